// Text conversions on the system's own converters, which know every code page
// the system has installed.
#include "forms/Exception.h"
#include "text/AnsiCodePage.h"
#include "text/AnsiString.h"
#include "text/WideString.h"
#include "win32/Win32Api.h"
#include "win32/Win32Strings.h"

#include <climits>
#include <stdexcept>
#include <string>

namespace {

unsigned &Setting() noexcept
{
    // The process-wide code page setting.
    static unsigned codePage = AnsiCodePage::Default;
    return codePage;
}

int Length(std::size_t size)
{
    if (size > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("text too long to convert");
    return static_cast<int>(size);
}

// Best fit would turn what a page lacks into look-alikes; the substitution
// character says plainly that something was lost. UTF-8 loses nothing and
// takes no flags.
DWORD EncodeFlags(unsigned codePage) noexcept
{
    return codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
}

} // namespace

unsigned AnsiCodePage::Current() noexcept
{
    return Setting();
}

void AnsiCodePage::Set(unsigned codePage)
{
    if (!::IsValidCodePage(codePage))
        throw Exception("Code page " + std::to_string(codePage) + " is not available");
    Setting() = codePage;
}

void AnsiCodePage::Decode(std::string_view bytes, WideString &out)
{
    if (bytes.empty())
        return;
    // Each call starts afresh: a lead byte left at the end of one text never
    // joins the next.
    const unsigned codePage = Setting();
    const int length = Length(bytes.size());
    const int needed = ::MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    std::u16string &text = out.str();
    const std::size_t start = text.size();
    text.resize(start + static_cast<std::size_t>(needed));
    const int written = ::MultiByteToWideChar(codePage, 0, bytes.data(), length,
                                              reinterpret_cast<wchar_t *>(text.data() + start), needed);
    text.resize(start + static_cast<std::size_t>(written));
}

AnsiString AnsiCodePage::Encode(const WideString &text)
{
    if (text.IsEmpty())
        return {};
    const unsigned codePage = Setting();
    const int length = text.Length();
    const wchar_t *wide = platform::win32::AsWide(text);
    const DWORD flags = EncodeFlags(codePage);
    const int needed = ::WideCharToMultiByte(codePage, flags, wide, length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    const int written =
        ::WideCharToMultiByte(codePage, flags, wide, length, bytes.data(), needed, nullptr, nullptr);
    return AnsiString(std::string_view(bytes.data(), static_cast<std::size_t>(written)));
}

std::string WideString::ToUtf8() const
{
    return platform::win32::Utf8FromWide({reinterpret_cast<const wchar_t *>(text_.data()), text_.size()});
}

WideString WideString::FromUtf8(std::string_view utf8)
{
    const std::wstring text = platform::win32::WideFromUtf8(utf8);
    return WideString(std::u16string(reinterpret_cast<const char16_t *>(text.data()), text.size()));
}
