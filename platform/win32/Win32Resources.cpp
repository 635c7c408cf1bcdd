// The resources are the executable's own, compiled in by the resource
// compiler: the lookup is the system's.
#include "resources/Resources.h"
#include "win32/Win32Api.h"

#include <array>

namespace resources {

std::span<const unsigned char> Find(Type type, std::string_view name) noexcept
{
    // Resource names are plain ASCII identifiers; a name that does not fit
    // names nothing here.
    std::array<wchar_t, 64> wide{};
    if (name.empty() || name.size() >= wide.size())
        return {};
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (static_cast<unsigned char>(name[i]) >= 0x80)
            return {};
        wide[i] = static_cast<wchar_t>(name[i]);
    }
    const wchar_t *kind = RT_RCDATA;
    const wchar_t *id = wide.data();
    switch (type) {
    case Type::RCData:
        break;
    case Type::Icon:
        // An icon's name is that of its group; the group lists the images.
        kind = RT_GROUP_ICON;
        break;
    case Type::Version:
        // There is one version record, and it has number 1 whatever it is
        // called elsewhere.
        kind = RT_VERSION;
        id = MAKEINTRESOURCEW(VS_VERSION_INFO);
        break;
    }
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC info = ::FindResourceW(module, id, kind);
    if (!info)
        return {};
    HGLOBAL loaded = ::LoadResource(module, info);
    const void *bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes)
        return {};
    // Resources stay mapped for as long as the executable is.
    return {static_cast<const unsigned char *>(bytes), ::SizeofResource(module, info)};
}

} // namespace resources
