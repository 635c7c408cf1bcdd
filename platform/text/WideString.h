#pragma once

#include <string>
#include <string_view>

class AnsiString;

// UTF-16 text: every text the user sees passes through this type.
class WideString
{
public:
    WideString() = default;
    WideString(const char16_t *text) : text_(text ? text : u"") {}
    explicit WideString(std::u16string text) noexcept : text_(std::move(text)) {}
    // Converts from the process's ANSI code page.
    WideString(const AnsiString &text);
    // The same, into the text already held, reusing its buffer.
    WideString &operator=(const AnsiString &text);

    bool IsEmpty() const noexcept { return text_.empty(); }
    int Length() const noexcept { return static_cast<int>(text_.size()); }
    const char16_t *c_bstr() const noexcept { return text_.c_str(); }
    std::u16string_view view() const noexcept { return text_; }
    std::u16string &str() noexcept { return text_; }
    const std::u16string &str() const noexcept { return text_; }

    // UTF-8 form, for messages, layouts and diagnostics. Malformed input
    // (a lone surrogate, a broken sequence) reads as U+FFFD.
    std::string ToUtf8() const;
    static WideString FromUtf8(std::string_view utf8);

    friend bool operator==(const WideString &, const WideString &) = default;

private:
    std::u16string text_;
};
