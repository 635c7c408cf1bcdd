#pragma once

#include <QtGlobal>

#include <string>
#include <vector>

namespace platform::qt {

// The display servers the environment names; empty where unset.
struct DisplayEnvironment
{
    std::string waylandDisplay;
    std::string display;
};

// Why Qt could not open a window, in words a user can act on: the platform
// plugins it could not find (by name) and the display servers it could not
// reach. Read from what Qt said while it looked for a window system, in Qt's
// own wording and order.
std::string WindowOpenFailure(const std::vector<std::string> &qtMessages,
                              const DisplayEnvironment &environment);

// While one exists, Qt's messages are held back. Should Qt give up on every
// platform meanwhile, the user gets one line, "NAME: cannot open its window:
// CAUSE", instead of Qt's diagnostics and an abort, and the process ends with 1.
class HeldStartUpMessages
{
public:
    HeldStartUpMessages();
    ~HeldStartUpMessages();
    HeldStartUpMessages(const HeldStartUpMessages &) = delete;
    HeldStartUpMessages &operator=(const HeldStartUpMessages &) = delete;

private:
    std::vector<std::string> messages_;
    QtMessageHandler previous_;
};

} // namespace platform::qt
