// The fonts the Win32 backend makes for a declared font, at each density: the
// declared character height (the layout's -11) scaled, so that text keeps its
// size against the scaled layout.
#include "forms/Font.h"
#include "win32/Win32FontMapping.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform::win32;

TEST(FontScale, TheCharacterHeightFollowsTheDensity)
{
    // -11 times the density over 96, halves away from zero.
    const struct
    {
        UINT dpi;
        LONG height;
    } cases[] = {{96, -11}, {120, -14}, {144, -17}, {192, -22}};
    for (const auto [dpi, height] : cases) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi");
        const FontHandle font = MapFont(TFont{}, dpi);
        LOGFONTW declared{};
        ASSERT_EQ(::GetObjectW(font.get(), sizeof declared, &declared), static_cast<int>(sizeof declared));
        EXPECT_EQ(declared.lfHeight, height);
        // What the system makes of it: the characters, without leading, as high as asked.
        HDC dc = ::CreateCompatibleDC(nullptr);
        const HGDIOBJ before = ::SelectObject(dc, font.get());
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        ::SelectObject(dc, before);
        ::DeleteDC(dc);
        EXPECT_LE(std::abs((metrics.tmHeight - metrics.tmInternalLeading) - 11 * static_cast<int>(dpi) / 96),
                  1)
            << "height " << metrics.tmHeight << ", leading " << metrics.tmInternalLeading;
    }
}
