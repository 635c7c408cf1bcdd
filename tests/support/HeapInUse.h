#pragma once

// The bytes the heap has handed out and not had back, as the allocator counts
// them: the sanitizer runtime's count under AddressSanitizer (its heap is its
// own), glibc's otherwise, none elsewhere. For tests that a thing gives back
// what it took.
#include <cstddef>
#include <optional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PHONEBOOK_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PHONEBOOK_TEST_ASAN 1
#endif

#if defined(PHONEBOOK_TEST_ASAN)
// GCC installs no header that declares the runtime's count.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace testing_support {

inline std::optional<std::size_t> HeapBytesInUse()
{
#if defined(PHONEBOOK_TEST_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // large blocks are mapped apart
#else
    return std::nullopt;
#endif
}

} // namespace testing_support
