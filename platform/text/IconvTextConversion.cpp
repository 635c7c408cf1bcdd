#include "text/IconvTextConversion.h"

#include "errors/Exception.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <string>

namespace platform::text {

namespace {

// UTF-16 in the machine's own byte order, as char16_t holds it.
constexpr const char *Utf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One direction of one page, converting into a growing byte buffer.
class Descriptor
{
public:
    Descriptor(const char *to, const char *from) : cd_(::iconv_open(to, from)) {}
    ~Descriptor()
    {
        if (valid())
            ::iconv_close(cd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    bool valid() const noexcept { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `input` onto the end of `out`. `substitute` is called at each
    // stop (undefined input, or input cut off at its end) with what is left
    // and returns how many input bytes it stood in for.
    template <class Substitute> void convert(std::string_view input, std::string &out, Substitute substitute)
    {
        // Back to the initial shift state: no text carries into the next.
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // iconv's interface predates const; it does not write through the input.
        char *in = const_cast<char *>(input.data());
        std::size_t inLeft = input.size();
        std::size_t used = out.size();
        // The last round (no input left) writes what ends a shift state.
        for (bool flushed = false; !flushed;) {
            flushed = inLeft == 0;
            char *to = out.data() + used;
            std::size_t outLeft = out.size() - used;
            const bool done =
                ::iconv(cd_, flushed ? nullptr : &in, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1);
            const int error = errno;
            used = out.size() - outLeft;
            if (done)
                continue;
            if (error == E2BIG) {
                // Room for as many bytes as are left to read, and one for
                // what ends a shift state; a page that writes more for a
                // character runs short again, as the first round always does.
                flushed = false;
                out.resize(out.size() + inLeft + 1);
                continue;
            }
            if (flushed)
                break;
            const std::size_t skipped = std::min(inLeft, substitute(std::string_view(in, inLeft), out, used));
            in += skipped;
            inLeft -= skipped;
            ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(used);
    }

private:
    iconv_t cd_;
};

// Writes `bytes` at out[used], growing `out` if needed.
void Put(std::string &out, std::size_t &used, const void *bytes, std::size_t size)
{
    if (out.size() - used < size)
        out.resize(used + size);
    std::memcpy(out.data() + used, bytes, size);
    used += size;
}

class IconvConverter final : public CodePageConverter
{
public:
    explicit IconvConverter(const std::string &name)
        : decoder_(Utf16, name.c_str()), encoder_(name.c_str(), Utf16)
    {
    }

    bool valid() const noexcept { return decoder_.valid() && encoder_.valid(); }

    void Decode(std::string_view bytes, std::u16string &out) override
    {
        buffer_.clear();
        decoder_.convert(bytes, buffer_, [](std::string_view, std::string &to, std::size_t &used) {
            // Bytes the page does not define, or a sequence cut off at the
            // end: one replacement character for the first byte, then on.
            const char16_t replacement = u'\uFFFD';
            Put(to, used, &replacement, sizeof replacement);
            return std::size_t{1};
        });
        const std::size_t start = out.size();
        out.resize(start + buffer_.size() / sizeof(char16_t));
        std::memcpy(out.data() + start, buffer_.data(), buffer_.size());
    }

    std::string Encode(std::u16string_view text) override
    {
        std::string bytes;
        const std::string_view units(reinterpret_cast<const char *>(text.data()),
                                     text.size() * sizeof(char16_t));
        encoder_.convert(units, bytes, [](std::string_view left, std::string &to, std::size_t &used) {
            // A character the page cannot hold; a surrogate pair is one, a
            // lone lead takes nothing after it along.
            Put(to, used, "?", 1);
            char16_t head[2] = {};
            std::memcpy(head, left.data(), std::min(left.size(), sizeof head));
            const bool pair = head[0] >= 0xD800 && head[0] < 0xDC00 && head[1] >= 0xDC00 && head[1] < 0xE000;
            return (pair ? 2 : 1) * sizeof(char16_t);
        });
        return bytes;
    }

private:
    Descriptor decoder_;
    Descriptor encoder_;
    std::string buffer_; // kept between calls: cells are decoded without allocating
};

std::string IconvName(unsigned codePage)
{
    return codePage == 65001 ? "UTF-8" : "CP" + std::to_string(codePage);
}

} // namespace

std::unique_ptr<CodePageConverter> IconvTextConversion::Open(unsigned codePage) const
{
    auto converter = std::make_unique<IconvConverter>(IconvName(codePage));
    if (!converter->valid())
        throw Exception("Code page " + std::to_string(codePage) + " is not available");
    return converter;
}

} // namespace platform::text
