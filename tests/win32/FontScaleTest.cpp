// The fonts the Win32 backend makes for a declared font, at each density: the
// declared character height (the layout's -11) scaled, so that text keeps its
// size against the scaled layout; a face that draws Hangul, upright; and the
// density a window without one of its own goes by, the screen's. What the
// test's prefix holds comes in PHONEBOOK_SYSTEM_DPI (96 unless set) and
// PHONEBOOK_KOREAN_FACE (its one Korean face; NanumGothic unless set).
#include "forms/Font.h"
#include "win32/Win32Dpi.h"
#include "win32/Win32FontMapping.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

// A declared face that draws Hangul is kept; any other, and a name too long
// for the system, gives way to a Korean face: one the backend knows by name,
// or where none of those is installed, the first the system lists that is not
// a vertical-writing variant ('@' and the name).
TEST(FontFace, AFaceThatCannotDrawHangulOrCannotBeNamedGivesWayToAKoreanOne)
{
    const char *configured = std::getenv("PHONEBOOK_KOREAN_FACE");
    const std::string korean = configured ? configured : "NanumGothic";
    const std::wstring face(korean.begin(), korean.end());
    for (const std::string &declared : {
             korean,
             std::string("MS Sans Serif"), // the declared default, which has no Hangul
             std::string("Tahoma"),
             std::string(),
             std::string(LF_FACESIZE - 1, 'N'),
             std::string(LF_FACESIZE, 'N'),
             // Longer than a face name can be: the system would read a cut-off name.
             korean + std::string(LF_FACESIZE, 'x'),
         }) {
        SCOPED_TRACE(declared);
        TFont font;
        font.Name = declared;
        const FontHandle mapped = MapFont(font, 96);
        LOGFONTW logical{};
        ASSERT_EQ(::GetObjectW(mapped.get(), sizeof logical, &logical), static_cast<int>(sizeof logical));
        EXPECT_EQ(logical.lfFaceName, face);
        // What the user gets: glyphs for Hangul in the face the system chose.
        HDC dc = ::CreateCompatibleDC(nullptr);
        const HGDIOBJ before = ::SelectObject(dc, mapped.get());
        WORD glyphs[2]{};
        ::GetGlyphIndicesW(dc, L"\uAC00\uD7A3", 2, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
        ::SelectObject(dc, before);
        ::DeleteDC(dc);
        EXPECT_NE(glyphs[0], 0xFFFF);
        EXPECT_NE(glyphs[1], 0xFFFF);
    }
}

TEST(SystemDensity, IsWhatAWindowWithoutADensityOfItsOwnGoesBy)
{
    const char *configured = std::getenv("PHONEBOOK_SYSTEM_DPI");
    const UINT screen = configured ? static_cast<UINT>(std::atoi(configured)) : 96;
    EXPECT_EQ(platform::win32::DpiOf(nullptr), screen);
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                          nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(platform::win32::DpiOf(window), screen);
    ::DestroyWindow(window);
}

TEST(SystemDensity, AScreenThatReportsNoneHasTheLayoutsDensity)
{
    const struct
    {
        int reported;
        UINT dpi;
    } cases[] = {{0, 96}, {-1, 96}, {1, 1}, {96, 96}, {144, 144}, {192, 192}};
    for (const auto [reported, dpi] : cases)
        EXPECT_EQ(platform::win32::ReportedDpiOrDesign(reported), dpi) << reported;
}

// A window's frame at a density is the system's frame for that density, not
// the screen's: a caption and borders that grow with it, on any screen.
TEST(SystemDensity, AFrameIsTheSystemsAtTheWindowsDensity)
{
    const RECT client{0, 0, 400, 300};
    const RECT at96 = FrameFor(client, WS_OVERLAPPEDWINDOW, 0, 96);
    const RECT at192 = FrameFor(client, WS_OVERLAPPEDWINDOW, 0, 192);
    EXPECT_LT(at96.top, client.top);
    EXPECT_LT(at192.top, at96.top) << "the caption at 192 dpi is taller than at 96";
    EXPECT_LT(at192.left, at96.left) << "the border at 192 dpi is wider than at 96";
}

// Layout sizes to a density and back; a density of none leaves them as they are.
TEST(SystemDensity, ScalesLayoutSizesBothWays)
{
    const struct
    {
        int layout;
        UINT dpi;
        int scaled;
    } cases[] = {{100, 96, 100}, {100, 144, 150}, {100, 192, 200}, {11, 120, 14}, {-11, 144, -17}};
    for (const auto [layout, dpi, scaled] : cases) {
        SCOPED_TRACE(testing::Message() << layout << " at " << dpi << " dpi");
        EXPECT_EQ(Scaled(layout, dpi), scaled);
        EXPECT_EQ(Unscaled(scaled, dpi), layout);
    }
    EXPECT_EQ(Unscaled(123, 0), 123);
}
