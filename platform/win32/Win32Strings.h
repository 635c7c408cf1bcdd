#pragma once

#include "text/WideString.h"

#include <string>
#include <string_view>

namespace platform::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is UTF-16");

// The W functions' view of a WideString.
inline const wchar_t *AsWide(const WideString &text) noexcept
{
    return reinterpret_cast<const wchar_t *>(text.c_bstr());
}

// Messages are UTF-8 on the platform's side and UTF-16 on the system's.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view text);

} // namespace platform::win32
