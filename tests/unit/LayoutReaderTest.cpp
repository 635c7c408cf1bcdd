#include "layout/LayoutReader.h"

#include "errors/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

using layout::Value;
using Kind = Value::Kind;

// The message of the EReadError that parsing `text` raises; fails the test if none.
std::string ReadError(std::string_view text, std::string_view source = "TFORM1")
{
    try {
        layout::Parse(text, source);
    } catch (const EReadError &error) {
        return error.Message();
    }
    // ADD_FAILURE lets the function go on to return a value, which FAIL would not. The text is cut
    // to 80 bytes because some inputs here are thousands of characters long.
    ADD_FAILURE() << "no EReadError for: " << text.substr(0, 80);
    return {};
}

const layout::Member &MemberAt(const Value &object, std::size_t index)
{
    // at() throws on an index past the end, so a missing member fails the test instead of reading
    // stray memory.
    return object.members.at(index);
}

TEST(LayoutReader, ReadsDocumentWithLinesOfEveryMemberAndValue)
{
    // The numbers in the margin are the lines the checks below expect, so inserting a line here
    // shifts the expected values of all that follow it.
    const std::string_view text = "{\n"                                                           // 1
                                  "  \"class\": \"TForm1\",\n"                                    // 2
                                  "  \"이름\": \"주소록\",\n"                                     // 3
                                  "  \"width\": 640,\n"                                           // 4
                                  "  \"ratio\": 1.5,\n"                                           // 5
                                  "  \"visible\": true,\n"                                        // 6
                                  "  \"hint\": null,\n"                                           // 7
                                  "  \"children\": [\n"                                           // 8
                                  "    {\n"                                                       // 9
                                  "      \"class\": \"TButton\",\n"                               // 10
                                  "      \"caption\": \"확인\\n\\u00e9\",\n"                      // 11
                                  "      \"tags\": [9223372036854775807, -9223372036854775808,\n" // 12
                                  "               9223372036854775808, 1e3]\n"                    // 13
                                  "    },\n"                                                      // 14
                                  "    { \"class\":\n"                                            // 15
                                  "      \"TEdit\" }\n"                                           // 16
                                  "  ]\n"                                                         // 17
                                  "}\n";
    const Value root = layout::Parse(text, "TFORM1");

    ASSERT_EQ(root.kind, Kind::Object);
    EXPECT_EQ(root.line, 1);
    ASSERT_EQ(root.members.size(), 7u);

    struct Expected
    {
        std::string_view name;
        int line;
        Kind kind;
    };
    const Expected top[] = {
        {"class", 2, Kind::String},   {"이름", 3, Kind::String},     {"width", 4, Kind::Integer},
        {"ratio", 5, Kind::Number},   {"visible", 6, Kind::Boolean}, {"hint", 7, Kind::Null},
        {"children", 8, Kind::Array},
    };
    for (std::size_t i = 0; i < std::size(top); ++i) {
        const layout::Member &member = MemberAt(root, i);
        SCOPED_TRACE(member.name);
        EXPECT_EQ(member.name, top[i].name);
        // For these seven members the name and the start of the value share a line; the TEdit
        // child at the end is the case where they differ.
        EXPECT_EQ(member.line, top[i].line);
        EXPECT_EQ(member.value.line, top[i].line);
        EXPECT_EQ(member.value.kind, top[i].kind);
    }
    // Find returns a pointer that is null when no member has the name, so each dereference relies
    // on the names checked above. Case matters: "width" is found and "Width" is not.
    EXPECT_EQ(root.Find("이름")->string, "주소록");
    EXPECT_EQ(root.Find("width")->integer, 640);
    EXPECT_DOUBLE_EQ(root.Find("ratio")->number, 1.5);
    EXPECT_TRUE(root.Find("visible")->boolean);
    EXPECT_EQ(root.Find("Width"), nullptr);

    const Value &children = *root.Find("children");
    ASSERT_EQ(children.items.size(), 2u);

    const Value &button = children.items[0];
    EXPECT_EQ(button.kind, Kind::Object);
    EXPECT_EQ(button.line, 9);
    ASSERT_EQ(button.members.size(), 3u);
    EXPECT_EQ(MemberAt(button, 0).line, 10);
    EXPECT_EQ(button.Find("class")->string, "TButton");
    EXPECT_EQ(MemberAt(button, 1).line, 11);
    // Both JSON escapes arrive decoded, as a line feed and as the single character U+00E9.
    EXPECT_EQ(button.Find("caption")->string, "확인\n\u00e9");

    const Value &tags = *button.Find("tags");
    EXPECT_EQ(tags.line, 12);
    ASSERT_EQ(tags.items.size(), 4u);
    // The first two items are the largest and the smallest 64-bit signed integers, the ends of the
    // range that still gives an Integer.
    EXPECT_EQ(tags.items[0].kind, Kind::Integer);
    EXPECT_EQ(tags.items[0].integer, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(tags.items[0].line, 12);
    EXPECT_EQ(tags.items[1].kind, Kind::Integer);
    EXPECT_EQ(tags.items[1].integer, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(tags.items[1].line, 12);
    EXPECT_EQ(tags.items[2].kind, Kind::Number);
    // 9223372036854775808 is one above the largest Integer, so it becomes a Number rather than
    // wrapping to a negative value. It is 2 to the power 63, which a double holds exactly.
    EXPECT_DOUBLE_EQ(tags.items[2].number, 9223372036854775808.0);
    EXPECT_EQ(tags.items[2].line, 13);
    // An exponent makes a Number even where the value is whole: 1e3 is 1000.0.
    EXPECT_EQ(tags.items[3].kind, Kind::Number);
    EXPECT_DOUBLE_EQ(tags.items[3].number, 1000.0);
    EXPECT_EQ(tags.items[3].line, 13);

    // A member's line is its name's, even when the value sits on the next line.
    const Value &edit = children.items[1];
    EXPECT_EQ(edit.line, 15);
    EXPECT_EQ(MemberAt(edit, 0).line, 15);
    EXPECT_EQ(MemberAt(edit, 0).value.line, 16);
    EXPECT_EQ(MemberAt(edit, 0).value.string, "TEdit");
}

TEST(LayoutReader, KeepsMembersInWrittenOrder)
{
    // The names are in neither rising nor falling order, so a container that sorts its keys would
    // be noticed: it would give a, m, z.
    const Value root = layout::Parse(R"({"z": 1, "a": 2, "m": 3})", "T");
    ASSERT_EQ(root.members.size(), 3u);
    EXPECT_EQ(MemberAt(root, 0).name, "z");
    EXPECT_EQ(MemberAt(root, 1).name, "a");
    EXPECT_EQ(MemberAt(root, 2).name, "m");
}

// The lexer reads one character past a number; a newline there must not move
// the number onto the next line.
TEST(LayoutReader, ScalarAtLineEndKeepsItsOwnLine)
{
    struct Case
    {
        std::string_view text;
        Kind kind;
    };
    // 18446744073709551615 is the largest unsigned 64-bit value and does not fit the signed
    // integer, so it is expected as a Number.
    const Case cases[] = {
        {"1", Kind::Integer},     {"-7", Kind::Integer}, {"18446744073709551615", Kind::Number},
        {"2.5", Kind::Number},    {"1e5", Kind::Number}, {"true", Kind::Boolean},
        {"false", Kind::Boolean}, {"null", Kind::Null},  {"\"s\"", Kind::String},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        for (const std::string_view newline : {"\n", "\r\n", "\n\n\n"}) {
            // Both as an array item and as a member value, then as the whole text.
            const std::string text = "[\n" + std::string(c.text) + std::string(newline) + "]";
            const Value array = layout::Parse(text, "T");
            ASSERT_EQ(array.items.size(), 1u);
            EXPECT_EQ(array.items[0].kind, c.kind);
            EXPECT_EQ(array.items[0].line, 2);

            const std::string object = "{\"k\":\n" + std::string(c.text) + std::string(newline) + "}";
            // The value is copied out, since the parsed root is a temporary that is gone at the
            // end of this statement.
            const Value member = layout::Parse(object, "T").members.at(0).value;
            EXPECT_EQ(member.kind, c.kind);
            EXPECT_EQ(member.line, 2);

            const Value whole =
                layout::Parse(std::string(newline) + std::string(c.text) + std::string(newline), "T");
            EXPECT_EQ(whole.kind, c.kind);
            EXPECT_EQ(whole.line, newline == "\n\n\n" ? 4 : 2);
        }
    }
}

TEST(LayoutReader, AcceptsNestingUpToTheLimit)
{
    const std::string text = std::string(layout::kMaxDepth, '[') + std::string(layout::kMaxDepth, ']');
    const Value root = layout::Parse(text, "T");
    const Value *inner = &root;
    // The root is level 1, so kMaxDepth - 1 steps lead to the innermost array: 63 steps for 64
    // levels. The assertion inside keeps items[0] from being read on an empty array.
    for (int depth = 1; depth < layout::kMaxDepth; ++depth) {
        ASSERT_EQ(inner->items.size(), 1u);
        inner = &inner->items[0];
    }
    EXPECT_EQ(inner->kind, Kind::Array);
    EXPECT_TRUE(inner->items.empty());
}

TEST(LayoutReader, SyntaxErrorsNameSourceAndLine)
{
    const std::string deep =
        "{\n\"a\":\n" + std::string(layout::kMaxDepth, '[') + std::string(layout::kMaxDepth, ']') + "\n}";
    std::string hostile(100001, '[');
    hostile.front() = '\n';
    struct Case
    {
        std::string_view name;
        std::string_view text;
        int line;
        std::string_view says;
    };
    const Case cases[] = {
        {"truncated", "{\n  \"a\": [1,\n  2\n\n", 3, "end of input"},
        {"truncated string", "{\n  \"a\": \"abc", 2, "missing closing quote"},
        {"missing comma", "{\n  \"a\": 1\n  \"b\": 2\n}", 3, "unexpected string literal"},
        {"missing colon", "{\n  \"a\"\n  1\n}", 3, "expected ':'"},
        {"trailing comma", "[1,\n2,\n]", 3, "unexpected ']'"},
        {"bad token", "{\n  \"a\": tru\n}", 2, "invalid literal"},
        {"bare word", "{\n  \"a\":\n  TButton\n}", 3, "invalid literal"},
        {"duplicate key", "{\n  \"a\": 1,\n  \"b\": 2,\n  \"a\": 3\n}", 4,
         "duplicate member \"a\" (first on line 2)"},
        {"duplicate nested", "[{\"a\": 1},\n {\"a\": 1,\n  \"a\": 2}]", 3, "duplicate member \"a\""},
        {"invalid UTF-8", "{\n  \"a\":\n  \"x\xFFy\"\n}", 3, "ill-formed UTF-8"},
        {"invalid UTF-8 in key", "{\n\"\xC0\xAF\": 1}", 2, "ill-formed UTF-8"},
        {"cut UTF-8", "[\n\"\xEC\x9D", 2, "UTF-8"},
        {"line feed in string", "{\n  \"a\": \"ab\ncd\"\n}", 2, "control character U+000A"},
        {"number overflow", "[\n1e999\n]", 2, "overflow"},
        {"too deep", deep, 3, "nesting deeper than 64 levels"},
        {"far too deep", hostile, 2, "nesting deeper than 64 levels"},
        {"trailing garbage", "{}\n\nx", 3, "expected end of input"},
        {"two documents", "{}\n{}", 2, "expected end of input"},
        {"empty", "", 1, "empty"},
        {"only blanks", " \n\t\r\n", 1, "empty"},
        // Cut after blanks, the error belongs to the last thing read, whichever blank follows it.
        {"cut after a space", "[1,\n2\n ", 2, "end of input"},
        {"cut after a tab", "[1,\n2\n\t", 2, "end of input"},
        {"cut after a return", "[1,\n2\n\r", 2, "end of input"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = ReadError(c.text, "TFORM1");
        const std::string where = "TFORM1, line " + std::to_string(c.line) + ", column ";
        EXPECT_EQ(message.rfind(where, 0), 0u) << message;
        EXPECT_NE(message.find(": syntax error: "), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        // The message goes to an error box as UTF-8: no raw bytes echoed from the input.
        EXPECT_EQ(message.find('\xFF'), std::string::npos) << message;
        EXPECT_EQ(message.find('\xC0'), std::string::npos) << message;
    }
}

// A repeated member is reported at the opening quote of its second key. In the last case the first
// key with its escapes takes columns 2 to 8, and the colon, the value, the comma and the blanks
// take 9 to 13, so the second key opens at column 14.
TEST(LayoutReader, ColumnCountsCharactersNotBytes)
{
    // The second "이름" starts at character 11 but byte 15.
    EXPECT_EQ(ReadError("{\"이름\": 1, \"이름\": 2}", "F").rfind("F, line 1, column 11: ", 0), 0u);
    // Columns start again at 1 on each line, so two blanks put the quote at column 3.
    EXPECT_EQ(ReadError("{\n  \"a\": 1,\n  \"a\": 2}", "F").rfind("F, line 3, column 3: ", 0), 0u);
    // An escaped quote inside the key does not hide where it starts.
    EXPECT_EQ(ReadError("{\"a\\\"\\\\\": 1, \"a\\\"\\\\\": 2}", "F").rfind("F, line 1, column 14: ", 0), 0u);
}

// What the message echoes of the text keeps each well-formed character, of every length up to the last
// code point, and shows each byte of an ill-formed one by its value.
TEST(LayoutReader, EchoedTextKeepsWellFormedCharacters)
{
    const struct
    {
        std::string_view text, echoed;
    } cases[] = {
        {"[\"a\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\xFF\"]",
         "a\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBF<0xFF>"},
        {"[\"b\xF4\x90\"]", "b<0xF4><0x90>"}, // past U+10FFFF
        {"[\"c\xE0\x9F\"]", "c<0xE0><0x9F>"}, // overlong
        {"[\"d\xED\xA0\"]", "d<0xED><0xA0>"}, // a surrogate
        {"[\"e\xF0\x8F\"]", "e<0xF0><0x8F>"}, // overlong
        {"[\"f\xC1\xBF\"]", "f<0xC1>"},       // overlong
        {"[\"g\xF5\x80\"]", "g<0xF5>"},       // no such lead
        {"[\"\xEA\xB0\x80", "\xEA\xB0\x80"},  // cut right after a whole character
    };
    for (const auto &c : cases) {
        const std::string message = ReadError(std::string(c.text));
        EXPECT_NE(message.find(c.echoed), std::string::npos) << message;
    }
}

TEST(LayoutReader, ShortensLongEchoedTokens)
{
    // The bad byte comes after 5000 valid ones in the same string, so a message that echoed the
    // whole token would be far over the limit checked below.
    const std::string text = "[\"" + std::string(5000, 'x') + "\xFF\"]";
    const std::string message = ReadError(text);
    EXPECT_LT(message.size(), 200u) << message;
    // The shortening has to keep the end of the token, as that is where the bad byte is; it is
    // shown as readable text and not as the byte itself.
    EXPECT_NE(message.find("<0xFF>"), std::string::npos) << message;
}

// The echoed token is the last line of what the lexer read, and of a long one its last 24 bytes, cut
// where a character starts.
TEST(LayoutReader, EchoesTheTokensLastLineAndItsTail)
{
    const std::string y22(22, 'y');
    const std::string y23(23, 'y');
    const struct
    {
        std::string text, tail;
    } cases[] = {
        {"{\n  \"a\":\n  TButton\n}", "; last read: '  T'"},
        {"[\n\"" + y22 + "\xFF\"]", "; last read: '\"" + y22 + "<0xFF>'"},              // 24 bytes, whole
        {"[\n\"" + y23 + "\xFF\"]", "; last read: '..." + y23 + "<0xFF>'"},             // 25 bytes
        {"[\n\"\xEA\xB0\x80" + y22 + "\xFF\"]", "; last read: '..." + y22 + "<0xFF>'"}, // cut inside U+AC00
    };
    for (const auto &c : cases) {
        const std::string message = ReadError(c.text);
        EXPECT_TRUE(message.ends_with(c.tail)) << message;
    }
}

// A token the lexer choked on where the parser also names what it wanted: the echo ends at the token, and
// what was expected follows it whole, however long the token.
TEST(LayoutReader, EchoedTokenStopsWhereWhatWasExpectedBegins)
{
    const std::string x23(23, 'x');
    const struct
    {
        std::string text, message;
    } cases[] = {
        {"{tru}",
         "F, line 1, column 5: syntax error: invalid literal; last read: '{tru}'; expected string literal"},
        {"{\"a\" \"" + std::string(30, 'x') + "\xFF\"}",
         "F, line 1, column 37: syntax error: invalid string: ill-formed UTF-8 byte; last read: '..." + x23 +
             "<0xFF>'; expected ':'"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ReadError(c.text, "F"), c.message);
    }
}

// Blanks and breaks before the first token: the error names the line and column of what the lexer read
// last, counted from the text's own first byte even where the bytes before it in memory are breaks.
TEST(LayoutReader, ErrorsAfterLeadingBlanksNameTheirOwnPlace)
{
    const std::string_view afterBreaks = std::string_view("\n\n\n ]").substr(2); // "\n ]"
    const struct
    {
        std::string_view text, where;
    } cases[] = {
        {"\n\n]", "F, line 3, column 1: "},
        {" \r\n\t}", "F, line 2, column 2: "},
        {"\n  tru\n", "F, line 2, column 5: "},
        {afterBreaks, "F, line 2, column 2: "},
    };
    for (const auto &c : cases) {
        const std::string message = ReadError(c.text, "F");
        EXPECT_TRUE(message.starts_with(c.where)) << message;
    }
}

} // namespace
