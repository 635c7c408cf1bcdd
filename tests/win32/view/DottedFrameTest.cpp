// The focused row's dotted frame, drawn on a bitmap of its own: every other
// pixel of the outline, counted from the box's corner, and nothing outside it
// (a dot past an edge lands on the next row's cell and stays there).
#include "win32/Win32FocusCue.h"
#include "win32/Win32Handles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DottedFrame, DotsEveryOtherOutlinePixelAndNothingElse)
{
    constexpr int side = 24;
    constexpr COLORREF paper = RGB(255, 255, 255);
    constexpr COLORREF ink = RGB(200, 0, 100);
    const struct
    {
        RECT box;
    } cases[] = {
        {{5, 5, 11, 9}},  // even width and height
        {{5, 5, 12, 10}}, // odd ones
        {{3, 4, 5, 6}},   // two by two: the outline is all there is
        {{7, 2, 8, 9}},   // one pixel wide
        {{2, 7, 9, 8}},   // one pixel high
        {{6, 6, 6, 12}},  // empty: nothing
        {{6, 6, 12, 6}},
    };
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    const platform::win32::BitmapHandle bitmap(::CreateCompatibleBitmap(screen, side, side));
    ::ReleaseDC(nullptr, screen);
    ASSERT_TRUE(dc && bitmap);
    {
        const platform::win32::SelectedObject selected(dc, bitmap.get());
        for (const auto &c : cases) {
            const RECT &box = c.box;
            SCOPED_TRACE(std::to_string(box.left) + "," + std::to_string(box.top) + " to " +
                         std::to_string(box.right) + "," + std::to_string(box.bottom));
            const RECT all{0, 0, side, side};
            ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            platform::win32::PaintDottedFrame(dc, box, ink);
            std::string wrong;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                    const bool outline = inside && (x == box.left || x == box.right - 1 || y == box.top ||
                                                    y == box.bottom - 1);
                    const bool dotted = outline && (x - box.left + y - box.top) % 2 == 0;
                    const COLORREF seen = ::GetPixel(dc, x, y);
                    if (seen != (dotted ? ink : paper))
                        wrong.append(" ").append(std::to_string(x)).append(",").append(std::to_string(y));
                }
            EXPECT_EQ(wrong, "") << "pixels wrong";
        }
    }
    ::DeleteDC(dc);
}

} // namespace
