#pragma once

#include <cstddef>
#include <string_view>

// 8-bit text in the process's ANSI code page, reference counted and shared on
// assignment. The empty string is the null handle, so an all-zero AnsiString
// is a valid empty value.
class AnsiString
{
public:
    AnsiString() noexcept = default;
    AnsiString(const char *text);
    explicit AnsiString(std::string_view text);
    AnsiString(const AnsiString &other) noexcept;
    AnsiString(AnsiString &&other) noexcept;
    AnsiString &operator=(const AnsiString &other) noexcept;
    AnsiString &operator=(AnsiString &&other) noexcept;
    ~AnsiString();

    bool IsEmpty() const noexcept { return data_ == nullptr; }
    int Length() const noexcept;
    // Never null: an empty string gives "".
    const char *c_str() const noexcept;
    std::string_view view() const noexcept { return {c_str(), static_cast<std::size_t>(Length())}; }

    // How many AnsiString values share this text (0 for the empty string).
    long UseCount() const noexcept;

    friend bool operator==(const AnsiString &a, const AnsiString &b) noexcept { return a.view() == b.view(); }

private:
    struct Buffer;
    void release() noexcept;

    Buffer *data_ = nullptr;
};
