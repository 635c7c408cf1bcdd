#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform::text {

// Converts between one code page and UTF-16. Every call stands alone: a
// sequence cut off at the end of one text never joins the next.
class CodePageConverter
{
public:
    virtual ~CodePageConverter() = default;
    // Appends the UTF-16 reading of `bytes` to `out`; what the page does not
    // define reads as U+FFFD.
    virtual void Decode(std::string_view bytes, std::u16string &out) = 0;
    // What the page cannot hold becomes its substitution character, one for
    // each character lost.
    virtual std::string Encode(std::u16string_view text) = 0;
};

// What a backend knows of code pages: the program's entry hands it in with
// the backend, a test hands in its own.
class TextConversion
{
public:
    virtual ~TextConversion() = default;
    // Throws Exception if the code page is not one it can convert.
    virtual std::unique_ptr<CodePageConverter> Open(unsigned codePage) const = 0;
};

} // namespace platform::text
