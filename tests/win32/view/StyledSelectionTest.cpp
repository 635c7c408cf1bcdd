// A visual style that draws the tree's items, as Windows' own do (Wine's
// defines no tree item, so that the classic selection shows there): the
// executable's calls into the style answer for the tree item as such a style
// would, and the selected row is read back from the window's pixels.
#include "ImportOverride.h"
#include "PhonebookWindow.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <vector>

using namespace testing_support;

namespace {

constexpr COLORREF focusedFill = RGB(0xCC, 0xE8, 0xFF);
constexpr COLORREF focusedText = RGB(0x80, 0x00, 0x00);
// Against white 2.17:1, against 0xC0C0C0 1.19:1 (worked out by hand).
constexpr COLORREF unfocusedFill = RGB(0xB0, 0xB0, 0xB0);

template <typename Function> Function Real(const char *name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void *>(::GetProcAddress(::GetModuleHandleW(L"uxtheme.dll"), name)));
}

BOOL WINAPI PartDefined(HTHEME theme, int part, int state)
{
    if (theme && part == TVP_TREEITEM)
        return TRUE;
    return Real<decltype(&PartDefined)>("IsThemePartDefined")(theme, part, state);
}

HRESULT WINAPI DrawBackground(HTHEME theme, HDC dc, int part, int state, const RECT *rect, const RECT *clip)
{
    if (!theme || part != TVP_TREEITEM)
        return Real<decltype(&DrawBackground)>("DrawThemeBackground")(theme, dc, part, state, rect, clip);
    const HBRUSH brush = ::CreateSolidBrush(state == TREIS_SELECTED ? focusedFill : unfocusedFill);
    ::FillRect(dc, rect, brush);
    ::DeleteObject(brush);
    return S_OK;
}

// A text colour for the focused selection only.
HRESULT WINAPI Colour(HTHEME theme, int part, int state, int property, COLORREF *colour)
{
    if (!theme || part != TVP_TREEITEM)
        return Real<decltype(&Colour)>("GetThemeColor")(theme, part, state, property, colour);
    if (state != TREIS_SELECTED || property != TMT_TEXTCOLOR)
        return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    *colour = focusedText;
    return S_OK;
}

class StyledSelection : public PhonebookWindow
{
protected:
    void SetUp() override
    {
        if (!::IsAppThemed())
            GTEST_SKIP() << "no visual style is active";
    }
    const ImportOverride defined_{L"uxtheme.dll", "IsThemePartDefined",
                                  reinterpret_cast<void *>(&PartDefined)};
    const ImportOverride drawn_{L"uxtheme.dll", "DrawThemeBackground",
                                reinterpret_cast<void *>(&DrawBackground)};
    const ImportOverride colour_{L"uxtheme.dll", "GetThemeColor", reinterpret_cast<void *>(&Colour)};
};

} // namespace

// The style's selection where it stands apart from the list, the classic one
// where it would hardly show.
TEST_F(StyledSelection, IsDrawnWhereItStandsApartFromTheList)
{
    const struct
    {
        const char *what;
        bool focused;
        TColor list;
        bool styled;
        COLORREF fill, text;
    } cases[] = {
        {"focused", true, clWindow, true, focusedFill, focusedText},
        {"without focus, on a white list", false, clWhite, true, unfocusedFill,
         ::GetSysColor(COLOR_WINDOWTEXT)},
        {"without focus, on a light grey list", false, 0xC0C0C0, false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild([&](TVirtualStringTree &tree) { tree.SetColor(c.list); });
        Press(3);
        driver->Click(driver->CellPoint(1, 0));
        if (!c.focused)
            driver->After([&] { ::SetFocus(WindowOf(*Form1->Button1)); });
        Expectation expected = ExpectedCells(SampleText);
        if (c.styled)
            for (ExpectedCell &cell : expected.cells)
                if (cell.name == "row 1 column 0")
                    cell.background = c.fill, cell.color = c.text;
        const Picture shot = Picture::OfWindow(driver->Window());
        Picture rendering = shot;
        const std::vector<std::string> problems = CompareCells(shot, rendering, expected.cells);
        EXPECT_TRUE(problems.empty()) << Lines(problems);
    }
}
