// The longest text the system's converters are handed whole: what an int
// counts, no more. Past it a length would wrap to a negative or short count.
#include "win32/Win32TextConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

using platform::win32::SystemLength;

TEST(SystemLength, AnIntCountsUpToItsLargestAndNoFurther)
{
    constexpr std::size_t largest = 2'147'483'647; // 2^31 - 1
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, largest - 1, largest}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(static_cast<std::size_t>(SystemLength(size)), size);
    }
    for (const std::size_t size : {largest + 1, std::size_t{SIZE_MAX}}) {
        SCOPED_TRACE(size);
        EXPECT_THROW(SystemLength(size), std::length_error);
    }
}
