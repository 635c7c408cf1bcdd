#pragma once

#include <string_view>

class AnsiString;
class WideString;
namespace platform::text {
class TextConversion;
}

// The process's ANSI code page: the encoding of every AnsiString. It is a
// platform setting, 949 (Korean) unless changed, so that the built-in texts
// read the same under any locale. The conversion itself is the backend's.
namespace AnsiCodePage {

constexpr unsigned Default = 949;

unsigned Current() noexcept;
// Throws Exception if the conversion in use cannot convert that code page,
// or if there is none.
void Set(unsigned codePage);

// Appends the UTF-16 reading of `bytes` in the current code page to `out`.
void Decode(std::string_view bytes, WideString &out);
// The text in the current code page; what the page cannot hold becomes its
// substitution character.
AnsiString Encode(const WideString &text);

// Who converts from now on; null for nobody. Returns the one used before, so
// that whoever handed a conversion in can restore it. The current code page
// stays as it is and is opened in the new conversion when next used.
const platform::text::TextConversion *Use(const platform::text::TextConversion *conversion) noexcept;

} // namespace AnsiCodePage
