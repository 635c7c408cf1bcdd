#pragma once

#include <string_view>

class AnsiString;
class WideString;

// The process's ANSI code page: the encoding of every AnsiString. It is a
// platform setting, 949 (Korean) unless changed, so that the built-in texts
// read the same under any locale.
namespace AnsiCodePage {

constexpr unsigned Default = 949;

unsigned Current() noexcept;
// Throws Exception if the platform cannot convert that code page.
void Set(unsigned codePage);

// Appends the UTF-16 reading of `bytes` in the current code page to `out`.
// Implemented by the platform backend.
void Decode(std::string_view bytes, WideString &out);
// The text in the current code page; what the page cannot hold becomes its
// substitution character.
AnsiString Encode(const WideString &text);

} // namespace AnsiCodePage
