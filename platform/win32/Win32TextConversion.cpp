#include "win32/Win32TextConversion.h"

#include "errors/Exception.h"
#include "win32/Win32Api.h"

#include <climits>
#include <stdexcept>
#include <string>

namespace platform::win32 {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is UTF-16");

class Win32CodePageConverter final : public platform::text::CodePageConverter
{
public:
    explicit Win32CodePageConverter(unsigned codePage) : codePage_(codePage) {}

    void Decode(std::string_view bytes, std::u16string &text) override
    {
        if (bytes.empty())
            return;
        // Each call starts afresh: a lead byte left at the end of one text
        // never joins the next.
        const int length = SystemLength(bytes.size());
        const int needed = ::MultiByteToWideChar(codePage_, 0, bytes.data(), length, nullptr, 0);
        const std::size_t start = text.size();
        text.resize(start + static_cast<std::size_t>(needed));
        ::MultiByteToWideChar(codePage_, 0, bytes.data(), length,
                              reinterpret_cast<wchar_t *>(text.data() + start), needed);
    }

    std::string Encode(std::u16string_view text) override
    {
        if (text.empty())
            return {};
        const int length = SystemLength(text.size());
        const auto *wide = reinterpret_cast<const wchar_t *>(text.data());
        const DWORD flags = EncodeFlags();
        const int needed =
            ::WideCharToMultiByte(codePage_, flags, wide, length, nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(needed), '\0');
        ::WideCharToMultiByte(codePage_, flags, wide, length, bytes.data(), needed, nullptr, nullptr);
        return bytes;
    }

private:
    // Best fit would turn what a page lacks into look-alikes; the
    // substitution character says plainly that something was lost. UTF-8
    // loses nothing and takes no flags.
    DWORD EncodeFlags() const noexcept { return codePage_ == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS; }

    unsigned codePage_;
};

} // namespace

int SystemLength(std::size_t size)
{
    if (size > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("text too long to convert");
    return static_cast<int>(size);
}

std::unique_ptr<platform::text::CodePageConverter> Win32TextConversion::Open(unsigned codePage) const
{
    // Checked on opening, so a missing page is reported by its number before any text is
    // converted.
    if (!::IsValidCodePage(codePage))
        throw Exception("Code page " + std::to_string(codePage) + " is not available");
    return std::make_unique<Win32CodePageConverter>(codePage);
}

} // namespace platform::win32
