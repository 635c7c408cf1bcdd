// Which colour each part of the window takes from the system's scheme, as both backends draw it.
#include "forms/backend/SystemColours.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::backend::ListColoursOf;
using platform::backend::ResolveColour;
using platform::backend::StyleSelectionShows;
using platform::backend::SystemScheme;

constexpr TColor Rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

constexpr TColor Grey(int level)
{
    return Rgb(level, level, level);
}

TEST(ColourRule, DeclaredColoursResolveInTheSchemeOfNow)
{
    SystemScheme scheme;
    scheme.window = Rgb(1, 0, 0);
    scheme.windowText = Rgb(2, 0, 0);
    scheme.face = Rgb(3, 0, 0);
    scheme.button = Rgb(4, 0, 0);
    scheme.buttonText = Rgb(5, 0, 0);
    scheme.shadow = Rgb(6, 0, 0);
    scheme.light = Rgb(7, 0, 0);
    scheme.highlight = Rgb(8, 0, 0);
    scheme.highlightText = Rgb(9, 0, 0);
    scheme.grayText = Rgb(10, 0, 0);
    const struct
    {
        TColor declared;
        TColor expected;
    } cases[] = {
        {clWindow, Rgb(1, 0, 0)},
        {clWindowText, Rgb(2, 0, 0)},
        {clBtnFace, Rgb(3, 0, 0)},
        {clBtnText, Rgb(5, 0, 0)},
        {SystemColor(16), Rgb(6, 0, 0)},
        {SystemColor(20), Rgb(7, 0, 0)},
        {clHighlight, Rgb(8, 0, 0)},
        {clHighlightText, Rgb(9, 0, 0)},
        {SystemColor(17), Rgb(10, 0, 0)},
        {SystemColor(0), Rgb(3, 0, 0)},
        {Rgb(12, 34, 56), Rgb(12, 34, 56)},
        {clBlack, clBlack},
        {clWhite, clWhite},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResolveColour(c.declared, scheme), c.expected) << std::hex << c.declared;
}

TEST(ColourRule, ContrastIsTheRatioOfLuminances)
{
    EXPECT_DOUBLE_EQ(platform::backend::ContrastRatio(clBlack, clWhite), 21.0);
    EXPECT_DOUBLE_EQ(platform::backend::ContrastRatio(clWhite, clBlack), 21.0);
    EXPECT_DOUBLE_EQ(platform::backend::ContrastRatio(Grey(128), Grey(128)), 1.0);
    // Pure green carries 0.7152 of white's luminance: (0.7152 + 0.05) / 0.05.
    EXPECT_NEAR(platform::backend::ContrastRatio(Rgb(0, 255, 0), clBlack), 15.304, 1e-9);
}

struct SchemeCase
{
    const char *name;
    SystemScheme scheme;
    TColor unfocusedFill, unfocusedText, lines, ring;
};

SystemScheme Scheme(TColor window, TColor text, TColor button, TColor buttonText, TColor shadow, TColor light,
                    bool highContrast = false)
{
    SystemScheme s;
    s.window = window;
    s.windowText = text;
    s.face = s.button = button;
    s.buttonText = buttonText;
    s.shadow = shadow;
    s.light = light;
    s.highlight = Rgb(0, 120, 215);
    s.highlightText = clWhite;
    s.grayText = Grey(109);
    s.highContrast = highContrast;
    return s;
}

TEST(ColourRule, ASelectionWithoutTheFocusTakesTheFirstPairThatStandsApart)
{
    const SchemeCase cases[] = {
        // The face (1.09:1 on white) is too light: the shadow (2.6:1) with the face's black text.
        {"a light face", Scheme(clWhite, clBlack, Grey(245), clBlack, Grey(160), clWhite), Grey(160), clBlack,
         Grey(160), Rgb(0, 120, 215)},
        {"a face that stands apart", Scheme(clWhite, clBlack, Grey(180), clBlack, Grey(100), clWhite),
         Grey(180), clBlack, Grey(100), Rgb(0, 120, 215)},
        // Black on the dark shadow reads at 2.0:1 only: the shadow with the lit face's white.
        {"a dark shadow", Scheme(clWhite, clBlack, clWhite, clBlack, Grey(64), clWhite), Grey(64), clWhite,
         Grey(64), Rgb(0, 120, 215)},
        // Face and shadow sink into the dark list: the lit face; lines a third of the way to the text.
        {"dark", Scheme(Grey(36), Grey(230), Grey(53), Grey(230), Grey(26), Grey(80)), Grey(80), Grey(230),
         Grey(100), Rgb(0, 120, 215)},
        // Lines and the ring in the text's colour.
        {"high contrast", Scheme(clBlack, clWhite, clBlack, clWhite, Grey(128), clWhite, true), Grey(128),
         clWhite, clWhite, clWhite},
        // Black on pure blue reads at 2.44:1 only (blue carries 0.0722 of white's luminance, red 0.2126).
        {"a pure blue face", Scheme(clWhite, clBlack, Rgb(0, 0, 255), clBlack, Grey(128), clWhite), Grey(128),
         clBlack, Grey(128), Rgb(0, 120, 215)},
        {"nothing stands apart", Scheme(clWhite, clBlack, clWhite, clBlack, clWhite, clWhite),
         Rgb(0, 120, 215), clWhite, Grey(170), Rgb(0, 120, 215)},
    };
    for (const SchemeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto colours = ListColoursOf(c.scheme, c.scheme.window, c.scheme.windowText);
        EXPECT_EQ(colours.selectedInactive.fill, c.unfocusedFill);
        EXPECT_EQ(colours.selectedInactive.text, c.unfocusedText);
        EXPECT_EQ(colours.lines, c.lines);
        EXPECT_EQ(colours.focusRing, c.ring);
        EXPECT_EQ(colours.selected.fill, Rgb(0, 120, 215));
        EXPECT_EQ(colours.selected.text, clWhite);
        EXPECT_EQ(colours.staticText, Grey(109));
        EXPECT_EQ(colours.background, c.scheme.window);
        EXPECT_EQ(colours.text, c.scheme.windowText);
    }
}

// A style's own selection without the focus shows only where its fill stands 1.5:1 from the list.
TEST(ColourRule, AStylesSelectionWithoutTheFocusShowsOnlyWhereItStandsApart)
{
    const struct
    {
        const char *name;
        bool focused;
        std::optional<TColor> fill;
        TColor background;
        bool shows;
    } cases[] = {
        {"focused, fill unknown", true, std::nullopt, clWhite, true},
        {"focused, fill like the list", true, clWhite, clWhite, true},
        {"fill unknown", false, std::nullopt, clWhite, false},
        // Grey 230 is 1.25:1 from white, grey 128 3.95:1.
        {"all but white", false, Grey(230), clWhite, false},
        {"mid grey on white", false, Grey(128), clWhite, true},
        // On black: grey 64 stands 2.03:1, grey 40 1.42:1.
        {"grey 64 on black", false, Grey(64), clBlack, true},
        {"grey 40 on black", false, Grey(40), clBlack, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StyleSelectionShows(c.focused, c.fill, c.background), c.shows);
    }
}

} // namespace
