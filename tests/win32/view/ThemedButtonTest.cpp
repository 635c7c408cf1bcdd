// The list's expand buttons in the look the system is in: the visual style's
// glyph while one is active, the classic box while none is, and after the
// style is switched off while it shows. Run once in each look.
#include "PhonebookWindow.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <cstdlib>

using namespace testing_support;

namespace {

// A glyph's pixels that do not depend on what lies under it: drawn on black
// and on white, the ones that came out the same. Client coordinates.
std::vector<std::pair<POINT, std::uint32_t>> OpaqueGlyph(HTHEME theme, const RECT &box, int state, int width,
                                                         int height)
{
    Picture onBlack(width, height, RGB(0, 0, 0));
    Picture onWhite(width, height, RGB(255, 255, 255));
    onBlack.Paint([&](HDC dc) { ::DrawThemeBackground(theme, dc, TVP_GLYPH, state, &box, nullptr); });
    onWhite.Paint([&](HDC dc) { ::DrawThemeBackground(theme, dc, TVP_GLYPH, state, &box, nullptr); });
    std::vector<std::pair<POINT, std::uint32_t>> pixels;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (onBlack.At(x, y) == onWhite.At(x, y))
                pixels.push_back({{x, y}, onBlack.At(x, y)});
    return pixels;
}

// The classic closed button: a 9-pixel frame in the shadow colour around a
// plus in the text colour, centred on `centre`.
void ExpectClassicClosedBox(const Picture &shot, POINT centre)
{
    const std::uint32_t frame = PixelOf(::GetSysColor(COLOR_BTNSHADOW));
    const std::uint32_t sign = PixelOf(::GetSysColor(COLOR_WINDOWTEXT));
    for (int d = -4; d <= 4; ++d) {
        EXPECT_EQ(shot.At(centre.x + d, centre.y - 4), frame) << "top edge at " << d;
        EXPECT_EQ(shot.At(centre.x - 4, centre.y + d), frame) << "left edge at " << d;
    }
    for (int d = -2; d <= 2; ++d) {
        EXPECT_EQ(shot.At(centre.x + d, centre.y), sign) << "the plus's bar at " << d;
        EXPECT_EQ(shot.At(centre.x, centre.y + d), sign) << "the plus's stem at " << d;
    }
}

} // namespace

class ThemedButton : public PhonebookWindow
{
};

TEST_F(ThemedButton, IsDrawnInTheLookTheSystemIsIn)
{
    Press(2);
    PVirtualNode parent = Tree().GetNodeAtRow(0);
    Tree().AddChild(parent);
    driver->Settle();
    const POINT centre = driver->ButtonPoint(0, parent);
    const Picture shot = Picture::OfWindow(driver->Window());

    HTHEME theme = ::IsAppThemed() ? ::OpenThemeData(driver->Window(), L"TREEVIEW") : nullptr;
    if (theme && ::IsThemePartDefined(theme, TVP_GLYPH, 0)) {
        std::printf("a visual style is active: the glyph of the style's tree view\n");
        SIZE size{};
        ASSERT_TRUE(
            SUCCEEDED(::GetThemePartSize(theme, nullptr, TVP_GLYPH, GLPS_CLOSED, nullptr, TS_DRAW, &size)));
        size = {std::max<LONG>(size.cx, 9), std::max<LONG>(size.cy, 9)};
        const RECT box{centre.x - size.cx / 2, centre.y - size.cy / 2, centre.x - size.cx / 2 + size.cx,
                       centre.y - size.cy / 2 + size.cy};
        const auto glyph = OpaqueGlyph(theme, box, GLPS_CLOSED, shot.Width(), shot.Height());
        ::CloseThemeData(theme);
        ASSERT_GE(glyph.size(), 9u) << "the style's glyph has hardly a pixel of its own";
        int differing = 0;
        for (const auto &[point, color] : glyph)
            differing += shot.At(point.x, point.y) != color;
        EXPECT_EQ(differing, 0) << "of " << glyph.size() << " pixels of the style's glyph at " << centre.x
                                << "," << centre.y;
    } else {
        if (theme)
            ::CloseThemeData(theme);
        std::printf("no visual style: the classic box\n");
        ExpectClassicClosedBox(shot, centre);
        // Open, a minus: inside the frame nothing but the bar, though the
        // tree line runs on below the node.
        Tree().SetExpanded(parent, true);
        driver->Settle();
        const Picture open = Picture::OfWindow(driver->Window());
        const std::uint32_t window = PixelOf(::GetSysColor(COLOR_WINDOW));
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (dy != 0 || dx < -2 || dx > 2) {
                    EXPECT_EQ(open.At(centre.x + dx, centre.y + dy), window)
                        << "inside the frame at " << dx << "," << dy;
                }
    }
}

// The style switched off while the list shows: its buttons turn to the classic
// box. It leaves the prefix without a style, so it runs only in a prefix of
// its own, where PHONEBOOK_STYLE_SWITCH is set.
TEST_F(ThemedButton, TurnsToTheClassicBoxWhenTheStyleIsSwitchedOff)
{
    if (!std::getenv("PHONEBOOK_STYLE_SWITCH"))
        GTEST_SKIP() << "needs a prefix of its own";
    ASSERT_TRUE(::IsAppThemed()) << "no style to switch off";
    Press(2);
    PVirtualNode parent = Tree().GetNodeAtRow(0);
    Tree().AddChild(parent);
    driver->Settle();
    ASSERT_EQ(::EnableTheming(FALSE), S_OK);
    ASSERT_FALSE(::IsAppThemed());
    driver->After([&] { ::SendMessageW(driver->Window(), WM_THEMECHANGED, 0, 0); });
    ExpectClassicClosedBox(Picture::OfWindow(driver->Window()), driver->ButtonPoint(0, parent));
}
