#pragma once

#include <span>
#include <string_view>

// Data built into the executable: the window layouts, the icon and the
// version record. Each platform build supplies the lookup (a generated table
// on Linux, the executable's resource section on Windows).
namespace resources {

enum class Type
{
    RCData,
    Icon,
    Version
};

// The bytes of the resource `name` of `type`; empty if there is none.
std::span<const unsigned char> Find(Type type, std::string_view name) noexcept;

} // namespace resources
