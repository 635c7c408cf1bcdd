#include "text/WideString.h"

#include "text/AnsiCodePage.h"
#include "text/AnsiString.h"

#include <cwchar>
#include <locale>

namespace {

// UTF-8 and UTF-16 are fixed encodings: the standard library's converter
// serves every platform alike, with no backend involved.
using Utf8Facet = std::codecvt<char16_t, char8_t, std::mbstate_t>;

const Utf8Facet &Utf8() noexcept
{
    return std::use_facet<Utf8Facet>(std::locale::classic());
}

} // namespace

WideString::WideString(const AnsiString &text)
{
    if (!text.IsEmpty())
        AnsiCodePage::Decode(text.view(), *this);
}

WideString &WideString::operator=(const AnsiString &text)
{
    text_.clear();
    if (!text.IsEmpty())
        AnsiCodePage::Decode(text.view(), *this);
    return *this;
}

std::string WideString::ToUtf8() const
{
    const Utf8Facet &facet = Utf8();
    // At most three bytes for each UTF-16 unit (a pair makes four from two).
    std::u8string bytes(text_.size() * 3, u8'\0');
    const char16_t *from = text_.data();
    const char16_t *const end = from + text_.size();
    char8_t *to = bytes.data();
    while (from != end) {
        std::mbstate_t state{};
        const char16_t *fromNext = from;
        char8_t *toNext = to;
        const auto result = facet.out(state, from, end, fromNext, to, bytes.data() + bytes.size(), toNext);
        from = fromNext;
        to = toNext;
        if (result == Utf8Facet::ok)
            break;
        // A lone surrogate: one replacement character for it, then on.
        for (const char8_t byte : u8"\uFFFD")
            if (byte)
                *to++ = byte;
        ++from;
    }
    return std::string(reinterpret_cast<const char *>(bytes.data()),
                       static_cast<std::size_t>(to - bytes.data()));
}

WideString WideString::FromUtf8(std::string_view utf8)
{
    const Utf8Facet &facet = Utf8();
    // Never more UTF-16 units than bytes.
    std::u16string text(utf8.size(), u'\0');
    const auto *from = reinterpret_cast<const char8_t *>(utf8.data());
    const char8_t *const end = from + utf8.size();
    char16_t *to = text.data();
    while (from != end) {
        std::mbstate_t state{};
        const char8_t *fromNext = from;
        char16_t *toNext = to;
        const auto result = facet.in(state, from, end, fromNext, to, text.data() + text.size(), toNext);
        from = fromNext;
        to = toNext;
        if (result == Utf8Facet::ok)
            break;
        // A broken or cut-off sequence: one replacement character for its
        // first byte, then on with the next.
        *to++ = u'\uFFFD';
        ++from;
    }
    text.resize(static_cast<std::size_t>(to - text.data()));
    return WideString(std::move(text));
}
