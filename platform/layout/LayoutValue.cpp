#include "layout/LayoutValue.h"

namespace layout {

const Value *Value::Find(const std::string &name) const
{
    // Objects in layouts are small and names are unique, so a scan beats an index.
    for (const Member &member : members) {
        if (member.name == name) {
            return &member.value;
        }
    }
    return nullptr;
}

const char *KindName(Value::Kind kind)
{
    switch (kind) {
    case Value::Kind::Null:
        return "null";
    case Value::Kind::Boolean:
        return "boolean";
    case Value::Kind::Integer:
        return "integer";
    case Value::Kind::Number:
        return "number";
    case Value::Kind::String:
        return "string";
    case Value::Kind::Array:
        return "array";
    case Value::Kind::Object:
        return "object";
    }
    return "unknown";
}

} // namespace layout
