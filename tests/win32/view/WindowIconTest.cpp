// The window's icons at the density it is laid out for: a window at 100, 125,
// 150 and 200 % shows the program's icon at the system's small and large icon
// size of that density (16 and 32 px at 96 dpi, scaled with it), loaded anew
// when it is told it moved to a screen of another density, and shown from the
// start, before any such move.
#include "PhonebookWindow.h"

#include "phonebook/phonebook.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using testing_support::PhonebookWindow;
using testing_support::WindowOf;

// The width and height of the icon the window shows as `which`.
SIZE IconSize(HWND window, WPARAM which)
{
    const auto icon = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, which, 0));
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info))
        return {};
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    // A monochrome icon's mask holds the AND and the XOR image one above the other.
    return {bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

using WindowIcon = PhonebookWindow;

TEST_F(WindowIcon, IsTheSystemsIconSizeAtEveryDensity)
{
    const HWND form = WindowOf(*Form1);
    // The prefix is at 96 dpi, and nothing has told the window of another yet.
    EXPECT_EQ(IconSize(form, ICON_SMALL).cx, 16) << "small icon as the window comes up";
    EXPECT_EQ(IconSize(form, ICON_BIG).cx, 32) << "large icon as the window comes up";
    struct Case
    {
        UINT dpi;
        LONG smallSide;
        LONG largeSide;
    };
    // Ending at 96 again: an icon loaded once per window would stay at 64 px.
    for (const Case c : {Case{120, 20, 40}, Case{144, 24, 48}, Case{192, 32, 64}, Case{96, 16, 32}}) {
        RECT suggested{};
        ::GetWindowRect(form, &suggested);
        ::SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&suggested));
        const SIZE smallIcon = IconSize(form, ICON_SMALL);
        const SIZE largeIcon = IconSize(form, ICON_BIG);
        EXPECT_EQ(smallIcon.cx, c.smallSide) << "small icon at " << c.dpi << " dpi";
        EXPECT_EQ(smallIcon.cy, c.smallSide) << "small icon at " << c.dpi << " dpi";
        EXPECT_EQ(largeIcon.cx, c.largeSide) << "large icon at " << c.dpi << " dpi";
        EXPECT_EQ(largeIcon.cy, c.largeSide) << "large icon at " << c.dpi << " dpi";
    }
}

} // namespace
