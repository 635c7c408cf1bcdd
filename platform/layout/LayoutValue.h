#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A parsed layout description: a JSON document in which every value and every
// member remembers the line it was written on, so that errors can say where.
namespace layout {

struct Member;

struct Value
{
    enum class Kind
    {
        Null,
        Boolean,
        Integer,
        Number,
        String,
        Array,
        Object
    };

    Kind kind = Kind::Null;
    int line = 0;
    bool boolean = false;
    std::int64_t integer = 0;
    double number = 0;
    std::string string;          // UTF-8
    std::vector<Value> items;    // Kind::Array
    std::vector<Member> members; // Kind::Object, in the order written

    // The member called `name`, or null.
    const Value *Find(const std::string &name) const;
};

struct Member
{
    std::string name;
    int line = 0; // the line of the member's name
    Value value;
};

const char *KindName(Value::Kind kind);

} // namespace layout
