#pragma once

#include <exception>
#include <string>

// The base of every failure the platform and the program raise. The message
// is UTF-8 and is what the user sees in the error box.
class Exception : public std::exception
{
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string &Message() const noexcept { return message_; }
    const char *what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A resource the program asked for is not in the executable.
class EResNotFound : public Exception
{
    using Exception::Exception;
};

// A layout description could not be read: bad syntax, or a class, property,
// value or handler that does not exist.
class EReadError : public Exception
{
    using Exception::Exception;
};

// A broken rule of use, e.g. asking a tree for node data before it knows the
// record size. Never undefined behaviour: always this exception.
class EAssertionFailed : public Exception
{
    using Exception::Exception;
};

// Memory ran out while handling a message.
class EOutOfMemory : public Exception
{
    using Exception::Exception;
};
