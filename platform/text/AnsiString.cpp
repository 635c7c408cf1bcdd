/*
 * Keeps 8-bit text in one heap block that copies share through an atomic count; empty text has no
 * block. Copying adds a reference, moving hands the block over and leaves the source empty, and
 * the last holder to let go frees it.
 */
#include "text/AnsiString.h"

#include "text/AllocationProbe.h"

#include <atomic>
#include <cstring>
#include <new>

struct AnsiString::Buffer
{
    std::atomic<long> refs;
    int length;
    char *chars() noexcept { return reinterpret_cast<char *>(this + 1); }
};

AnsiString::AnsiString(const char *text) : AnsiString(std::string_view(text ? text : ""))
{
}

AnsiString::AnsiString(std::string_view text)
{
    if (text.empty())
        return;
    allocation_probe::Check();
    // Header, text and terminator share one allocation: "abc" takes sizeof(Buffer) + 4 bytes.
    void *memory = ::operator new(sizeof(Buffer) + text.size() + 1);
    data_ = new (memory) Buffer{{1}, static_cast<int>(text.size())};
    std::memcpy(data_->chars(), text.data(), text.size());
    data_->chars()[text.size()] = '\0';
}

AnsiString::AnsiString(const AnsiString &other) noexcept : data_(other.data_)
{
    if (data_)
        data_->refs.fetch_add(1, std::memory_order_relaxed);
}

AnsiString::AnsiString(AnsiString &&other) noexcept : data_(other.data_)
{
    other.data_ = nullptr;
}

AnsiString &AnsiString::operator=(const AnsiString &other) noexcept
{
    Buffer *const shared = other.data_; // `other` may be this very string
    if (shared)
        shared->refs.fetch_add(1, std::memory_order_relaxed);
    // Comes after the new reference is counted; on self-assignment the count would otherwise reach
    // zero and free the text.
    release();
    data_ = shared;
    return *this;
}

AnsiString &AnsiString::operator=(AnsiString &&other) noexcept
{
    if (this != &other) {
        release();
        data_ = other.data_;
        other.data_ = nullptr;
    }
    return *this;
}

AnsiString::~AnsiString()
{
    release();
}

int AnsiString::Length() const noexcept
{
    return data_ ? data_->length : 0;
}

const char *AnsiString::c_str() const noexcept
{
    return data_ ? data_->chars() : "";
}

long AnsiString::UseCount() const noexcept
{
    return data_ ? data_->refs.load(std::memory_order_relaxed) : 0;
}

void AnsiString::release() noexcept
{
    // fetch_sub returns the count before the decrease, so 1 means this was the last holder.
    if (data_ && data_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        data_->~Buffer();
        ::operator delete(data_);
    }
    data_ = nullptr;
}
