#include "layout/LayoutReader.h"

#include "errors/Exception.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace layout {
namespace {

using Json = nlohmann::json;

// How far the lexer has read. nlohmann hands SAX callbacks no positions, so the
// input iterator keeps them as the lexer pulls characters.
struct Cursor
{
    const char *consumed = nullptr; // one past the last character read
    int line = 1;                   // the line `consumed` is on
};

class CountingIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char *;
    using reference = const char &;

    CountingIterator() = default;
    CountingIterator(const char *at, Cursor *cursor) : at_(at), cursor_(cursor) {}

    reference operator*() const { return *at_; }
    CountingIterator &operator++()
    {
        if (*at_ == '\n') {
            ++cursor_->line;
        }
        cursor_->consumed = ++at_;
        return *this;
    }
    CountingIterator operator++(int)
    {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const CountingIterator &other) const { return at_ == other.at_; }

private:
    const char *at_ = nullptr;
    Cursor *cursor_ = nullptr;
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence starting at text[i], or 0.
std::size_t SequenceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;   // overlong
        high = lead == 0xED ? 0x9F : high; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;   // overlong
        high = lead == 0xF4 ? 0x8F : high; // beyond U+10FFFF
    } else {
        return 0;
    }
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (!IsContinuation(text[i + k])) {
            return 0;
        }
    }
    return length;
}

// nlohmann echoes the raw bytes it choked on; messages must stay valid UTF-8.
std::string Sanitized(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = SequenceLength(text, i); length != 0) {
            result.append(text.substr(i, length));
            i += length;
        } else {
            const auto byte = static_cast<unsigned char>(text[i++]);
            result += "<0x";
            result += kHex[byte >> 4];
            result += kHex[byte & 0xF];
            result += '>';
        }
    }
    return result;
}

// Turns nlohmann's "[json.exception.parse_error.101] parse error at line 1,
// column 2: syntax error while parsing value - invalid literal; last read: 'x'"
// into "invalid literal; last read: 'x'": our prefix already says where and what.
std::string Describe(std::string_view what)
{
    if (what.starts_with("[json.exception.")) {
        if (const auto end = what.find("] "); end != std::string_view::npos) {
            what.remove_prefix(end + 2);
        }
    }
    if (what.starts_with("parse error")) {
        if (const auto end = what.find(": "); end != std::string_view::npos) {
            what.remove_prefix(end + 2);
        }
    }
    if (what.starts_with("syntax error ")) {
        if (const auto end = what.find("- "); end != std::string_view::npos) {
            what.remove_prefix(end + 2);
        }
    }

    // The token read can be a whole long string; its tail is where it went wrong.
    static constexpr std::string_view kLastRead = "; last read: '";
    static constexpr std::size_t kKeep = 24;
    const auto open = what.find(kLastRead);
    if (open == std::string_view::npos) {
        return Sanitized(what);
    }
    const std::size_t tokenBegin = open + kLastRead.size();
    // After the token: its closing quote, or "'; expected ..." where the parser names what it wanted.
    const std::string_view after = what.substr(tokenBegin);
    std::size_t tokenLength = after.rfind("'; expected ");
    if (tokenLength == std::string_view::npos) {
        tokenLength = after.ends_with('\'') ? after.size() - 1 : after.size();
    }
    std::string_view token = after.substr(0, tokenLength);
    // The lexer does not always restart its token at a line break; earlier lines
    // are noise next to the line we report, and so is the break it stopped at.
    static constexpr std::string_view kLineFeed = "<U+000A>";
    static constexpr std::string_view kReturn = "<U+000D>";
    while (token.ends_with(kLineFeed) || token.ends_with(kReturn)) {
        token.remove_suffix(kLineFeed.size());
    }
    if (const auto lineFeed = token.rfind(kLineFeed); lineFeed != std::string_view::npos) {
        token.remove_prefix(lineFeed + kLineFeed.size());
    }
    std::string result = Sanitized(what.substr(0, tokenBegin));
    if (token.size() > kKeep) {
        token.remove_prefix(token.size() - kKeep);
        while (!token.empty() && IsContinuation(token.front())) {
            token.remove_prefix(1);
        }
        result += "...";
    }
    result += Sanitized(token);
    result += Sanitized(after.substr(tokenLength));
    return result;
}

std::string Located(std::string_view source, int line, int column, std::string_view what)
{
    std::string message(source);
    message += ", line " + std::to_string(line) + ", column " + std::to_string(column) + ": syntax error: ";
    message += what;
    return message;
}

// Builds the tree straight from nlohmann's SAX events. The callback names are
// the ones nlohmann looks for.
class Builder
{
public:
    Builder(std::string_view text, std::string_view source, const Cursor &cursor)
        : begin_(text.data()), source_(source), cursor_(cursor)
    {
    }

    bool null()
    {
        Place(Value::Kind::Null, cursor_.line);
        return true;
    }
    bool boolean(bool value)
    {
        Value &slot = Place(Value::Kind::Boolean, cursor_.line);
        slot.boolean = value;
        return true;
    }
    bool number_integer(Json::number_integer_t value)
    {
        Value &slot = Place(Value::Kind::Integer, NumberLine());
        slot.integer = value;
        return true;
    }
    bool number_unsigned(Json::number_unsigned_t value)
    {
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Value &slot = Place(Value::Kind::Number, NumberLine());
            slot.number = static_cast<double>(value);
        } else {
            Value &slot = Place(Value::Kind::Integer, NumberLine());
            slot.integer = static_cast<std::int64_t>(value);
        }
        return true;
    }
    bool number_float(Json::number_float_t value, const Json::string_t & /*text*/)
    {
        Value &slot = Place(Value::Kind::Number, NumberLine());
        slot.number = value;
        return true;
    }
    bool string(Json::string_t &value)
    {
        // A string cannot span lines, so the line after its closing quote is its own.
        Value &slot = Place(Value::Kind::String, cursor_.line);
        slot.string = std::move(value);
        return true;
    }
    bool binary(Json::binary_t & /*value*/) { return Fail(LastRead(), "binary data is not JSON text"); }

    bool start_object(std::size_t /*size*/) { return Open(Value::Kind::Object); }
    bool key(Json::string_t &name)
    {
        Frame &object = stack_.back();
        const auto [earlier, fresh] = object.names.try_emplace(name, cursor_.line);
        if (!fresh) {
            return Fail(OpeningQuote(), "duplicate member \"" + name + "\" (first on line " +
                                            std::to_string(earlier->second) + ")");
        }
        Member &member = object.value->members.emplace_back();
        member.name = std::move(name);
        member.line = cursor_.line;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t /*size*/) { return Open(Value::Kind::Array); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t /*byte*/, const std::string & /*token*/, const Json::exception &error)
    {
        const char *at = LastRead();
        // Errors at a line end or at the end of the text belong to what came before.
        while (at > begin_ && IsSpace(*at)) {
            --at;
        }
        return Fail(at, Describe(error.what()));
    }

    const std::optional<std::string> &Error() const { return error_; }
    Value TakeRoot() { return std::move(root_); }

private:
    struct Frame
    {
        Value *value;
        std::unordered_map<std::string, int> names; // objects only: name -> line
    };

    Value &Slot()
    {
        if (stack_.empty()) {
            return root_;
        }
        Value &container = *stack_.back().value;
        if (container.kind == Value::Kind::Array) {
            return container.items.emplace_back();
        }
        return container.members.back().value; // key() just added it
    }

    Value &Place(Value::Kind kind, int line)
    {
        Value &slot = Slot();
        slot.kind = kind;
        slot.line = line;
        return slot;
    }

    bool Open(Value::Kind kind)
    {
        if (stack_.size() >= static_cast<std::size_t>(kMaxDepth)) {
            return Fail(LastRead(), "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        // Pointers into ancestors stay valid: only the innermost container grows.
        stack_.push_back({&Place(kind, cursor_.line), {}});
        return true;
    }

    bool Close()
    {
        stack_.pop_back();
        return true;
    }

    // The lexer reads one character past a number to see where it ends.
    int NumberLine() const
    {
        const bool lookedPastLineEnd = cursor_.consumed > begin_ && cursor_.consumed[-1] == '\n';
        return lookedPastLineEnd ? cursor_.line - 1 : cursor_.line;
    }

    const char *LastRead() const { return cursor_.consumed > begin_ ? cursor_.consumed - 1 : begin_; }

    // The key's closing quote was the last character read; its opening quote is
    // the nearest earlier one not escaped by an odd run of backslashes.
    const char *OpeningQuote() const
    {
        const char *quote = LastRead();
        while (quote > begin_) {
            --quote;
            if (*quote != '"') {
                continue;
            }
            const char *run = quote;
            while (run > begin_ && run[-1] == '\\') {
                --run;
            }
            if ((quote - run) % 2 == 0) {
                break;
            }
        }
        return quote;
    }

    bool Fail(const char *at, std::string_view what)
    {
        int line = cursor_.line;
        for (const char *p = at; p < cursor_.consumed; ++p) {
            line -= *p == '\n' ? 1 : 0;
        }
        const char *lineStart = at;
        while (lineStart > begin_ && lineStart[-1] != '\n') {
            --lineStart;
        }
        int column = 1;
        for (const char *p = lineStart; p < at; ++p) {
            column += IsContinuation(*p) ? 0 : 1;
        }
        error_ = Located(source_, line, column, what);
        return false;
    }

    const char *begin_;
    std::string_view source_;
    const Cursor &cursor_;
    Value root_;
    std::vector<Frame> stack_;
    std::optional<std::string> error_;
};

} // namespace

Value Parse(std::string_view text, std::string_view source)
{
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        throw EReadError(Located(source, 1, 1, "the text is empty"));
    }
    Cursor cursor;
    cursor.consumed = text.data();
    Builder builder(text, source, cursor);
    const bool ok = Json::sax_parse(CountingIterator(text.data(), &cursor),
                                    CountingIterator(text.data() + text.size(), &cursor), &builder);
    if (!ok) {
        throw EReadError(builder.Error() ? *builder.Error()
                                         : Located(source, cursor.line, 1, "unreadable text"));
    }
    return builder.TakeRoot();
}

} // namespace layout
