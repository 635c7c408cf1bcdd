/*
 * Converts between UTF-8 and UTF-16 in two system calls: one without a buffer to measure, one to
 * fill a string of exactly that size.
 */
#include "win32/Win32Strings.h"

#include "win32/Win32Api.h"
#include "win32/Win32TextConversion.h"

namespace platform::win32 {

std::wstring WideFromUtf8(std::string_view utf8)
{
    // The system fails on a length of zero.
    if (utf8.empty())
        return {};
    const int length = SystemLength(utf8.size());
    const int needed = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, text.data(), needed);
    return text;
}

std::string Utf8FromWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int length = SystemLength(text.size());
    // With an explicit length no terminator is counted: one é needs 2 bytes.
    const int needed = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

} // namespace platform::win32
