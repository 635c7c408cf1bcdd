#include "text/AnsiString.h"
#include "errors/Exception.h"
#include "text/AnsiCodePage.h"
#include "text/TextConversion.h"
#include "text/WideString.h"

#include "support/HeapInUse.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::HeapBytesInUse;

TEST(AnsiString, EmptyIsTheNullHandle)
{
    static_assert(sizeof(AnsiString) == sizeof(void *));
    alignas(AnsiString) unsigned char zeros[sizeof(AnsiString)] = {};
    AnsiString fromZeros;
    EXPECT_EQ(std::memcmp(&fromZeros, zeros, sizeof zeros), 0);
    EXPECT_TRUE(AnsiString("").IsEmpty());
    EXPECT_TRUE(AnsiString(nullptr).IsEmpty());
    EXPECT_STREQ(fromZeros.c_str(), "");
    EXPECT_EQ(fromZeros.Length(), 0);
    EXPECT_EQ(fromZeros.UseCount(), 0);
}

TEST(AnsiString, AssignmentSharesTheText)
{
    AnsiString a("02-1234-5678");
    AnsiString b = a;
    AnsiString c;
    c = b;
    EXPECT_EQ(a.c_str(), c.c_str());
    EXPECT_EQ(a.UseCount(), 3);
    c = AnsiString("other");
    EXPECT_EQ(a.UseCount(), 2);
    // The move hands over b's share instead of adding one: a and moved hold the text, so the count
    // stays 2.
    AnsiString moved = std::move(b);
    EXPECT_TRUE(b.IsEmpty()); // NOLINT: moved-from is empty by design
    EXPECT_EQ(a.UseCount(), 2);
    const AnsiString &self = moved;
    moved = self; // self-assignment keeps the text
    EXPECT_EQ(moved.view(), "02-1234-5678");
    EXPECT_EQ(a.UseCount(), 2);
}

// However a text changes hands, its buffer goes back to the heap when its last holder lets go, and a
// holder given another text lets its own go. Measured on the heap itself, which sees the texts while
// they are held.
TEST(AnsiString, EveryWayOfLettingGoGivesTheTextBack)
{
    const std::optional<std::size_t> start = HeapBytesInUse();
    if (!start)
        GTEST_SKIP() << "this C library does not count the heap's bytes";
    constexpr std::size_t kSize = 64 * 1024;
    constexpr int kRounds = 32;
    const std::string text(kSize, 'x');
    const auto grown = [](std::size_t from) { return static_cast<long long>(*HeapBytesInUse() - from); };
    {
        std::vector<AnsiString> held(kRounds, AnsiString(text)); // copies share one buffer
        for (AnsiString &s : held)
            s = AnsiString(text);
        EXPECT_GE(grown(*start), static_cast<long long>(kRounds * kSize));
    }
    const struct
    {
        const char *name;
        void (*run)(const std::string &);
    } cases[] = {
        {"dropped", [](const std::string &t) { const AnsiString a(t); }},
        {"copied",
         [](const std::string &t) {
             const AnsiString a(t);
             const AnsiString b = a;
         }},
        {"moved",
         [](const std::string &t) {
             AnsiString a(t);
             const AnsiString b = std::move(a);
         }},
        {"copied over another",
         [](const std::string &t) {
             const AnsiString a(t);
             AnsiString b(t);
             b = a;
         }},
        {"moved over another",
         [](const std::string &t) {
             AnsiString a(t);
             AnsiString b(t);
             b = std::move(a);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = *HeapBytesInUse();
        for (int i = 0; i < kRounds; ++i)
            c.run(text);
        EXPECT_LT(grown(before), static_cast<long long>(kSize)) << "bytes not given back";
    }
}

TEST(AnsiString, HoldsBytesNotCharacters)
{
    // The explicit length 4 keeps the zero byte and what follows it; without it the view would end
    // after the first byte.
    const std::string_view bytes("a\0b\xFF", 4);
    const AnsiString s(bytes);
    EXPECT_EQ(s.Length(), 4);
    EXPECT_EQ(s.view(), bytes);
}

struct Conversion
{
    unsigned codePage;
    std::string_view bytes;
    std::u16string_view text;
};

class AnsiConversion : public ::testing::TestWithParam<Conversion>
{
protected:
    void TearDown() override { AnsiCodePage::Set(AnsiCodePage::Default); }
};

TEST_P(AnsiConversion, ReadsAndWritesTheCodePage)
{
    const auto &c = GetParam();
    AnsiCodePage::Set(c.codePage);
    EXPECT_EQ(AnsiCodePage::Current(), c.codePage);
    // Neither conversion is told the page; both take the one set above.
    EXPECT_EQ(WideString(AnsiString(c.bytes)).view(), c.text);
    EXPECT_EQ(AnsiCodePage::Encode(WideString(std::u16string(c.text))).view(), c.bytes);
}

// The bytes C4 FB are one Korean syllable under 949 but two letters under 1252, so the page alone
// decides the result.
INSTANTIATE_TEST_SUITE_P(CodePages, AnsiConversion,
                         ::testing::Values(Conversion{949, "\xC4\xFB\xB8\xB6\xC5\xE4", u"퀴마토"},
                                           Conversion{949, "\xB3\xEB\xB5\xE5 \xC3\xDF\xB0\xA1", u"노드 추가"},
                                           Conversion{949, "02-1234-5678", u"02-1234-5678"},
                                           Conversion{1252, "\xC4\xFB", u"\u00C4\u00FB"},
                                           Conversion{1251, "\xCF\xF0\xE8", u"При"},
                                           Conversion{65001, "\xED\x80\xB4", u"퀴"}),
                         [](const auto &info) {
                             // The index keeps the names unique, as 949 occurs three times.
                             return "CP" + std::to_string(info.param.codePage) + "_" +
                                    std::to_string(info.index);
                         });

TEST(AnsiCodePageSetting, DefaultsToKoreanAndRefusesUnknownPages)
{
    EXPECT_EQ(AnsiCodePage::Current(), 949u);
    EXPECT_THROW(AnsiCodePage::Set(4242), Exception);
    EXPECT_EQ(AnsiCodePage::Current(), 949u);
}

TEST(AnsiCodePageSetting, BrokenBytesNeverCarryIntoTheNextConversion)
{
    // A lone lead byte at the end of one text must not eat the next one's
    // first character.
    const WideString broken(AnsiString("\xC4"));
    EXPECT_LE(broken.Length(), 1);
    EXPECT_EQ(WideString(AnsiString("A")).str(), u"A");
    EXPECT_EQ(WideString(AnsiString("\xC4\xFB")).str(), u"퀴");
}

#ifndef _WIN32
// Each byte the page leaves undefined reads as one U+FFFD, wherever it stands among defined ones. The C
// library's CP949 has no byte 0xFF; Windows reads it as a private-use character.
TEST(AnsiCodePageSetting, EachUndefinedByteReadsAsOneReplacement)
{
    const struct
    {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"\xFF", u"\uFFFD"},
        {"\xFF"
         "A\xFF"
         "B",
         u"\uFFFDA\uFFFDB"},
        {"\xFF\xFF"
         "AB\xFF"
         "CD\xFF",
         u"\uFFFD\uFFFDAB\uFFFDCD\uFFFD"},
        {"\xFF\xC4\xFB\xFF"
         "A",
         u"\uFFFD\uD034\uFFFDA"},
        {std::string(40, '\xFF') + "A", std::u16string(40, u'\uFFFD') + u"A"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(WideString(AnsiString(c.bytes.c_str())).str(), c.text);
    }
}

// A character outside the page is one '?' however many units it takes: a surrogate pair is one character,
// a lone surrogate is one unit and takes nothing after it along.
TEST(AnsiCodePageSetting, EachCharacterThePageLacksIsOneSubstitute)
{
    const char16_t lead = 0xD83D, trail = 0xDE00, firstTrail = 0xDC00;
    const struct
    {
        unsigned codePage;
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {1252, {u'a', lead, trail, u'b'}, "a?b"},
        {949, {u'a', lead, trail, u'b'}, "a?b"},
        {1252, {lead, trail, lead, trail}, "??"},
        {1252, {u'a', lead}, "a?"},
        {1252, {lead, u'x'}, "?x"},
        {949, {lead, u'\uB178'}, "?\xB3\xEB"}, // 노
        {1252, {lead, lead, trail}, "??"},
        {1252, {firstTrail, u'x'}, "?x"},
        {1252, {trail, u'x', u'y'}, "?xy"},
        {1252, {u'a', trail}, "a?"},
        {1252, {trail, lead, trail}, "??"},
        {1252, {char16_t{0xD800}, firstTrail, u'x'}, "?x"},       // the first character past the 16-bit range
        {1252, {char16_t{0xDBFF}, char16_t{0xDFFF}, u'x'}, "?x"}, // the last
        {1252, {firstTrail, firstTrail}, "??"},
        {1252, {lead, char16_t{0xE000}}, "??"}, // a private-use character just past the trails
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.codePage) + " " + testing::PrintToString(c.bytes));
        AnsiCodePage::Set(c.codePage);
        EXPECT_EQ(AnsiCodePage::Encode(WideString(c.text)).view(), c.bytes);
    }
    AnsiCodePage::Set(AnsiCodePage::Default);
}
#endif

TEST(AnsiCodePageSetting, WhatThePageCannotHoldIsSubstitutedOneForOne)
{
    AnsiCodePage::Set(1252);
    const AnsiString encoded = AnsiCodePage::Encode(WideString(u"a퀴b"));
    // Restored before the ASSERT, which leaves the test on failure and would otherwise keep 1252
    // set for later tests.
    AnsiCodePage::Set(AnsiCodePage::Default);
    ASSERT_EQ(encoded.Length(), 3);
    EXPECT_EQ(encoded.c_str()[0], 'a');
    EXPECT_EQ(encoded.c_str()[2], 'b');
}

// A character the page lacks is not written as a look-alike the page has: the
// substitute says plainly that something was lost.
TEST(AnsiCodePageSetting, ALookAlikeIsNoStandIn)
{
    AnsiCodePage::Set(1252);
    for (const std::u16string_view text : {u"\u0100", u"\uFF21", u"\u2215"}) // Ā, fullwidth A, division slash
        EXPECT_EQ(AnsiCodePage::Encode(WideString(std::u16string(text))).view(), "?")
            << static_cast<unsigned>(text[0]);
    AnsiCodePage::Set(AnsiCodePage::Default);
}

// Text goes through the conversion handed in last, even after another one has converted text: a new
// application's backend converts from its start, and none left means no text can be read.
TEST(AnsiCodePageSetting, TheConversionHandedInLastConverts)
{
    // Reads every byte as '#' and writes '#' for every character.
    struct Hashes final : platform::text::TextConversion
    {
        std::unique_ptr<platform::text::CodePageConverter> Open(unsigned) const override
        {
            struct Converter final : platform::text::CodePageConverter
            {
                void Decode(std::string_view bytes, std::u16string &out) override
                {
                    out.append(bytes.size(), u'#');
                }
                std::string Encode(std::u16string_view text) override
                {
                    return std::string(text.size(), '#');
                }
            };
            return std::make_unique<Converter>();
        }
    } hashes;
    ASSERT_EQ(WideString(AnsiString("Ab")).str(), u"Ab");
    const auto *previous = AnsiCodePage::Use(&hashes);
    EXPECT_EQ(WideString(AnsiString("Ab")).str(), u"##");
    EXPECT_STREQ(AnsiCodePage::Encode(WideString(u"퀴")).c_str(), "#");
    AnsiCodePage::Use(nullptr);
    EXPECT_THROW(WideString(AnsiString("Ab")), Exception);
    AnsiCodePage::Use(previous);
    EXPECT_EQ(WideString(AnsiString("Ab")).str(), u"Ab");
}

// UTF-8, the form of messages and layouts, both ways; what is malformed reads as U+FFFD.
TEST(WideStringUtf8, ConvertsBothWaysAndReplacesWhatIsMalformed)
{
    struct Case
    {
        std::u16string text;
        std::string utf8;
        bool toUtf8;
        bool fromUtf8;
    };
    const Case cases[] = {
        {u"", "", true, true},
        {u"Form1", "Form1", true, true},
        {u"\uB178\uB4DC \uCD94\uAC00", "\xEB\x85\xB8\xEB\x93\x9C \xEC\xB6\x94\xEA\xB0\x80", true, true},
        {u"\u00E9\U0001F600", "\xC3\xA9\xF0\x9F\x98\x80", true, true},
        {std::u16string{u'a', char16_t{0xD800}, u'!'}, "a\xEF\xBF\xBD!", true,
         false},                                                                // a lone lead surrogate
        {std::u16string{u'a', char16_t{0xDC00}}, "a\xEF\xBF\xBD", true, false}, // a lone trail surrogate
        {u"a\uFFFD!", "a\xFF!", false, true},                                   // a byte UTF-8 never has
        {u"\uFFFD\uFFFD", "\xEC\xB6", false, true},                             // a sequence cut off
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        if (c.toUtf8) {
            EXPECT_EQ(WideString(c.text).ToUtf8(), c.utf8);
        }
        if (c.fromUtf8) {
            EXPECT_EQ(WideString::FromUtf8(c.utf8).str(), c.text);
        }
    }
}

} // namespace
