// The icon sizes a window asks for at each density, whatever the screen's own
// density: 32 and 16 px at 96 dpi, scaled with it.
#include "win32/Win32Icons.h"

#include <gtest/gtest.h>

using platform::win32::IconSizeFor;

TEST(IconSize, IsTheSystemsAtEveryDensity)
{
    const struct
    {
        UINT dpi;
        int large, small;
    } cases[] = {{96, 32, 16}, {120, 40, 20}, {144, 48, 24}, {168, 56, 28}, {192, 64, 32}};
    for (const auto [dpi, large, small] : cases) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi");
        EXPECT_EQ(IconSizeFor(SM_CXICON, dpi), large);
        EXPECT_EQ(IconSizeFor(SM_CXSMICON, dpi), small);
    }
}
