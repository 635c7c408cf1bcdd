// Korean text through the C library's CP949, both ways, for any mix of ASCII,
// Hangul syllables, characters the page lacks and bytes it leaves undefined:
// what each piece becomes is known without the converter (a byte for ASCII,
// a lead from 0x81 up and a trail for a syllable, '?' for what the page lacks,
// U+FFFD for an undefined byte).
#include "text/IconvTextConversion.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

enum class Piece
{
    Ascii,     // U+0000 to U+007F
    Syllable,  // U+AC00 to U+D7A3, every one of them in the page
    Lacking,   // U+1F600 to U+1F64F, a surrogate pair the page has no byte for
    Undefined, // the byte 0xFF, which the page never uses; only in bytes read
};

using Pieces = std::vector<std::pair<Piece, char32_t>>;

rc::Gen<std::pair<Piece, char32_t>> APiece()
{
    const auto of = [](Piece kind, char32_t low, char32_t high) {
        return rc::gen::map(rc::gen::inRange<char32_t>(low, high + 1),
                            [kind](char32_t c) { return std::make_pair(kind, c); });
    };
    return rc::gen::weightedOneOf<std::pair<Piece, char32_t>>({{8, of(Piece::Ascii, 0x00, 0x7F)},
                                                               {8, of(Piece::Syllable, 0xAC00, 0xD7A3)},
                                                               {1, of(Piece::Lacking, 0x1F600, 0x1F64F)},
                                                               {1, of(Piece::Undefined, 0xFF, 0xFF)}});
}

// The text the pieces spell (undefined bytes left out), and that text as the page reads it back.
std::pair<std::u16string, std::u16string> TextOf(const Pieces &pieces)
{
    std::u16string text;
    std::u16string readBack;
    for (const auto &[kind, c] : pieces) {
        switch (kind) {
        case Piece::Ascii:
        case Piece::Syllable:
            text += static_cast<char16_t>(c);
            readBack += static_cast<char16_t>(c);
            break;
        case Piece::Lacking:
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            readBack += u'?';
            break;
        case Piece::Undefined:
            readBack += u'\uFFFD';
            break;
        }
    }
    return {text, readBack};
}

} // namespace

RC_GTEST_PROP(CodePage, AnyHangulAndAsciiGoesThereAndBackPieceByPiece, ())
{
    const Pieces run = *rc::gen::container<Pieces>(APiece());
    const auto converter = platform::text::IconvTextConversion().Open(949);
    const auto [text, readBack] = TextOf(run);

    const std::string encoded = converter->Encode(text);
    // Each piece's bytes where the pieces before it leave them, 0xFF put in for the undefined ones.
    std::string bytes;
    std::vector<std::size_t> ends{0}; // where the bytes of the first n pieces end
    std::size_t at = 0;
    for (const auto &[kind, c] : run) {
        switch (kind) {
        case Piece::Ascii:
            RC_ASSERT(at < encoded.size());
            RC_ASSERT(encoded[at] == static_cast<char>(c));
            bytes += encoded.substr(at, 1);
            at += 1;
            break;
        case Piece::Syllable:
            RC_ASSERT(at + 2 <= encoded.size());
            RC_ASSERT(static_cast<unsigned char>(encoded[at]) >= 0x81);
            RC_ASSERT(static_cast<unsigned char>(encoded[at + 1]) >= 0x41);
            bytes += encoded.substr(at, 2);
            at += 2;
            break;
        case Piece::Lacking:
            RC_ASSERT(at < encoded.size());
            RC_ASSERT(encoded[at] == '?');
            bytes += '?';
            at += 1;
            break;
        case Piece::Undefined:
            bytes += '\xFF';
            break;
        }
        ends.push_back(bytes.size());
    }
    RC_ASSERT(at == encoded.size());

    std::u16string decoded;
    converter->Decode(bytes, decoded);
    RC_ASSERT(decoded == readBack);
    // The same converter, its buffer kept, reads the bytes of the first pieces next, onto what `out`
    // already holds.
    const std::size_t first = *rc::gen::inRange<std::size_t>(0, run.size() + 1);
    const Pieces head(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(first));
    std::u16string out = u"앞";
    converter->Decode(std::string_view(bytes).substr(0, ends[first]), out);
    std::u16string expected = u"앞";
    expected += TextOf(head).second;
    RC_ASSERT(out == expected);
    RC_CLASSIFY(text.size() > 64, "longer than 64 units");
    const auto has = [&](Piece kind) {
        return std::any_of(run.begin(), run.end(), [kind](const auto &p) { return p.first == kind; });
    };
    RC_CLASSIFY(!has(Piece::Lacking) && !has(Piece::Undefined), "ASCII and Hangul alone");
    RC_CLASSIFY(has(Piece::Lacking), "characters the page lacks");
    RC_CLASSIFY(has(Piece::Undefined), "undefined bytes");
}
