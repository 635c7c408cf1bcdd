// The list, the strip and the header in the system's colours of the moment:
// a scheme changed while the program runs (SetSysColors in this process, then
// the messages the system sends), one in force before the window opens, and
// high contrast. Each is read back from the pixels the windows draw and
// compared with a rendering in the new colours. Then what shows where the
// focus is: a ring inside the list's frame whether or not a row has the focus,
// and a selection without focus clearly apart from the list.
#include "HighContrastOverride.h"
#include "PhonebookWindow.h"
#include "support/WcagContrast.h"
#include "win32/Win32SystemColors.h"

#include <uxtheme.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

using namespace testing_support;

namespace {

struct SchemeEntry
{
    int index;
    COLORREF color;
};

// Every colour the three controls could take from the system, each unlike the
// defaults and unlike each other.
const std::vector<SchemeEntry> dusk = {
    {COLOR_WINDOW, RGB(16, 32, 64)},      {COLOR_WINDOWTEXT, RGB(250, 240, 200)},
    {COLOR_BTNFACE, RGB(64, 96, 64)},     {COLOR_BTNTEXT, RGB(255, 255, 0)},
    {COLOR_BTNSHADOW, RGB(200, 100, 0)},  {COLOR_BTNHIGHLIGHT, RGB(180, 220, 180)},
    {COLOR_3DDKSHADOW, RGB(10, 20, 10)},  {COLOR_3DLIGHT, RGB(120, 160, 120)},
    {COLOR_HIGHLIGHT, RGB(160, 0, 80)},   {COLOR_HIGHLIGHTTEXT, RGB(0, 255, 255)},
    {COLOR_GRAYTEXT, RGB(128, 128, 160)},
};
// A high-contrast black scheme, in the colours it gives them.
const std::vector<SchemeEntry> highContrastBlack = {
    {COLOR_WINDOW, RGB(0, 0, 0)},           {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(0, 0, 0)},          {COLOR_BTNTEXT, RGB(255, 255, 255)},
    {COLOR_BTNSHADOW, RGB(128, 128, 128)},  {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {COLOR_3DDKSHADOW, RGB(128, 128, 128)}, {COLOR_3DLIGHT, RGB(192, 192, 192)},
    {COLOR_HIGHLIGHT, RGB(26, 235, 255)},   {COLOR_HIGHLIGHTTEXT, RGB(0, 0, 0)},
    {COLOR_GRAYTEXT, RGB(63, 242, 0)},
};

void Apply(const std::vector<SchemeEntry> &scheme)
{
    std::vector<int> indices;
    std::vector<COLORREF> colors;
    for (const SchemeEntry &entry : scheme) {
        indices.push_back(entry.index);
        colors.push_back(entry.color);
    }
    ASSERT_TRUE(::SetSysColors(static_cast<int>(indices.size()), indices.data(), colors.data()));
}

// The whole of `window`, frame included, as it is on the screen.
Picture WholeWindow(HWND window)
{
    RECT frame;
    ::GetWindowRect(window, &frame);
    Picture picture(frame.right - frame.left, frame.bottom - frame.top, 0);
    picture.Paint([&](HDC target) {
        HDC dc = ::GetWindowDC(window);
        ::BitBlt(target, 0, 0, picture.Width(), picture.Height(), dc, 0, 0, SRCCOPY);
        ::ReleaseDC(window, dc);
    });
    return picture;
}

// The colours `picture` has in `area`, with how many pixels of each.
std::map<std::uint32_t, int> ColoursIn(const Picture &picture, const RECT &area)
{
    std::map<std::uint32_t, int> counts;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ++counts[picture.At(x, y)];
    return counts;
}

std::string Describe(const std::map<std::uint32_t, int> &counts)
{
    std::string text;
    char buffer[32];
    for (const auto &[pixel, count] : counts) {
        std::snprintf(buffer, sizeof buffer, " %06X×%d", static_cast<unsigned>(pixel), count);
        text += buffer;
    }
    return text;
}

// A pixel read back, 0xRRGGBB.
Rgb OfPixel(std::uint32_t pixel)
{
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)};
}

double Contrast(std::uint32_t a, std::uint32_t b)
{
    return WcagContrast(OfPixel(a), OfPixel(b));
}

bool Themed(HWND window, const wchar_t *classes)
{
    HTHEME theme = ::IsAppThemed() ? ::OpenThemeData(window, classes) : nullptr;
    if (theme)
        ::CloseThemeData(theme);
    return theme != nullptr;
}

} // namespace

// The program's ratio, which picks the colours, against the published pairs.
TEST(ContrastRatio, PublishedPairs)
{
    for (const PublishedContrast &c : PublishedContrasts) {
        SCOPED_TRACE(testing::Message() << int(c.a.r) << "," << int(c.a.g) << "," << int(c.a.b) << " on "
                                        << int(c.b.r) << "," << int(c.b.g) << "," << int(c.b.b));
        EXPECT_NEAR(platform::win32::ContrastRatio(RGB(c.a.r, c.a.g, c.a.b), RGB(c.b.r, c.b.g, c.b.b)),
                    c.ratio, PublishedContrastTolerance);
    }
}

// Puts the colours it found back when it goes, after the windows.
class SchemeKeeper
{
public:
    explicit SchemeKeeper(const std::vector<SchemeEntry> &which)
    {
        for (const SchemeEntry &entry : which)
            saved_.push_back({entry.index, ::GetSysColor(entry.index)});
    }
    ~SchemeKeeper() { Restore(); }
    SchemeKeeper(const SchemeKeeper &) = delete;
    SchemeKeeper &operator=(const SchemeKeeper &) = delete;
    void Restore() const { Apply(saved_); }
    const std::vector<SchemeEntry> &Saved() const noexcept { return saved_; }

private:
    std::vector<SchemeEntry> saved_;
};

class SystemColours : public PhonebookWindow
{
protected:
    // What the system does when the user picks another scheme, in this
    // process: the new colours, then the news to the top-level windows.
    void Switch(const std::vector<SchemeEntry> &scheme)
    {
        Apply(scheme);
        const HWND form = WindowOf(*Form1);
        ::SendMessageW(form, WM_SYSCOLORCHANGE, 0, 0);
        ::SendMessageW(form, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
        ::SendMessageW(form, WM_THEMECHANGED, 0, 0);
        driver->Settle();
    }

    // Problems with the rows, the strip and the header against a rendering
    // in the system's colours now: cells and the space below the last row in
    // the list's colours, tree lines in `lines` and nothing else between
    // them, the strip and the header items in the face colour.
    std::vector<std::string> ProblemsInCurrentColours(COLORREF lines)
    {
        const COLORREF window = ::GetSysColor(COLOR_WINDOW);
        const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
        Expectation expected = ExpectedCells(SampleText);
        for (ExpectedCell &cell : expected.cells) {
            cell.background = window;
            cell.color = text;
        }
        const Picture shot = Picture::OfWindow(driver->Window());
        Picture rendering = shot;
        std::vector<std::string> problems = CompareCells(shot, rendering, expected.cells);
        if (expected.blank)
            for (const std::string &problem :
                 CompareFill(shot, *expected.blank, window, "below the last row"))
                problems.push_back(problem);

        // The main column's indent holds the lines and the list's background.
        const auto [left, right] = driver->ColumnEdges(Tree().Header().MainColumn);
        const RECT rows = driver->RowsArea();
        const RECT indent{left, rows.top, left + Tree().Indent(),
                          rows.top + static_cast<LONG>(Tree().RootNodeCount()) * driver->RowHeight()};
        std::map<std::uint32_t, int> colours = ColoursIn(shot, indent);
        const int linePixels = colours[PixelOf(lines)];
        colours.erase(PixelOf(lines));
        colours.erase(PixelOf(window));
        if (linePixels == 0 || !colours.empty())
            problems.push_back("tree lines: " + std::to_string(linePixels) +
                               " pixels in the lines' colour, others:" + Describe(colours));

        // The strip right of its button, inside its bevel.
        const HWND panel = WindowOf(*Form1->Panel1);
        const Picture strip = Picture::OfWindow(panel);
        const RECT face{strip.Width() / 2, 4, strip.Width() - 4, strip.Height() - 4};
        colours = ColoursIn(strip, face);
        if (colours.size() != 1 || colours.begin()->first != PixelOf(::GetSysColor(COLOR_BTNFACE)))
            problems.push_back("strip:" + Describe(colours));

        // A header item's empty right part, in the classic look; a style
        // draws its own and keeps it.
        if (!Themed(driver->Header(), L"HEADER")) {
            const Picture header = Picture::OfWindow(driver->Header());
            const auto [first, last] = driver->ColumnEdges(0);
            const RECT empty{last - 40, 4, last - 6, header.Height() - 4};
            colours = ColoursIn(header, empty);
            if (colours.size() != 1 || colours.begin()->first != PixelOf(::GetSysColor(COLOR_BTNFACE)))
                problems.push_back("header item:" + Describe(colours));
            // Its caption, at the item's left, in the face's text colour.
            const RECT caption{first + 2, 2, first + 60, header.Height() - 2};
            colours = ColoursIn(header, caption);
            if (!colours.count(PixelOf(::GetSysColor(COLOR_BTNTEXT))))
                problems.push_back("header caption:" + Describe(colours));
        }
        std::printf("checked in the colours of now: %zu cells pixel for pixel, %d rows of blank list, %d "
                    "tree line dots among the list's background, %d pixels of strip%s\n",
                    expected.cells.size(),
                    expected.blank ? static_cast<int>(expected.blank->bottom - expected.blank->top) : 0,
                    linePixels, static_cast<int>((face.right - face.left) * (face.bottom - face.top)),
                    Themed(driver->Header(), L"HEADER") ? "" : ", the header's face and caption");
        if (!problems.empty()) {
            shot.Write("colours-drawn.bmp");
            rendering.Write("colours-expected.bmp");
        }
        return problems;
    }

    // Empty if the ring inside the list's frame is all `color`; else what
    // it is.
    std::string RingProblem(COLORREF color)
    {
        const auto ring = RingColours();
        if (ring.size() == 1 && ring.begin()->first == PixelOf(color))
            return {};
        return "the focus ring:" + Describe(ring);
    }

    // The colours of the ring inside the list's frame, less its corners.
    std::map<std::uint32_t, int> RingColours()
    {
        const Picture whole = WholeWindow(driver->Window());
        std::map<std::uint32_t, int> counts;
        for (int x = 4; x < whole.Width() - 4; ++x) {
            ++counts[whole.At(x, 1)];
            ++counts[whole.At(x, whole.Height() - 2)];
        }
        for (int y = 4; y < whole.Height() - 4; ++y) {
            ++counts[whole.At(1, y)];
            ++counts[whole.At(whole.Width() - 2, y)];
        }
        return counts;
    }

    // Put back once TearDown has closed the windows.
    SchemeKeeper scheme_{dusk};
};

TEST_F(SystemColours, ALiveSchemeChangeIsDrawnInTheNewColours)
{
    Press(3);
    driver->Settle();
    const std::vector<std::string> before = ProblemsInCurrentColours(::GetSysColor(COLOR_BTNSHADOW));
    ASSERT_TRUE(before.empty()) << Lines(before);
    Switch(dusk);
    const std::vector<std::string> problems = ProblemsInCurrentColours(RGB(200, 100, 0));
    EXPECT_TRUE(problems.empty()) << Lines(problems);
    EXPECT_EQ(RingProblem(RGB(160, 0, 80)), "");
    std::printf("after a live change to a dark scheme: rows, lines, strip, header and focus ring in the new "
                "colours\n");
}

TEST_F(SystemColours, AHighContrastSchemeInForceAtStartDrawsLinesAndFocusInTheTextColour)
{
    const HighContrastOverride highContrast;
    Apply(highContrastBlack);
    Rebuild([](TVirtualStringTree &) {});
    Press(3);
    driver->Settle();
    // White on black: the shadow grey would carry lines, but not as well as
    // the scheme's text does.
    const std::vector<std::string> problems = ProblemsInCurrentColours(RGB(255, 255, 255));
    EXPECT_TRUE(problems.empty()) << Lines(problems);
    EXPECT_EQ(RingProblem(RGB(255, 255, 255)), "");
}

TEST_F(SystemColours, HighContrastSwitchedOnWhileRunning)
{
    Press(3);
    driver->Settle();
    {
        const HighContrastOverride highContrast;
        Switch(highContrastBlack);
        const std::vector<std::string> problems = ProblemsInCurrentColours(RGB(255, 255, 255));
        EXPECT_TRUE(problems.empty()) << Lines(problems);
        EXPECT_EQ(RingProblem(RGB(255, 255, 255)), "");
    }
    // And back, as the user switches it off.
    Switch(scheme_.Saved());
    const std::vector<std::string> problems = ProblemsInCurrentColours(::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST_F(SystemColours, TheFocusedListShowsItBeforeAnyRowHasTheFocus)
{
    const COLORREF focus = ::GetSysColor(COLOR_HIGHLIGHT);
    struct Case
    {
        const char *name;
        int rows;
    };
    for (const Case &c : {Case{"empty", 0}, Case{"100 rows, none focused", 100}}) {
        SCOPED_TRACE(c.name);
        Rebuild();
        Press(c.rows);
        driver->Settle();
        ASSERT_EQ(::GetFocus(), driver->Window());
        ASSERT_EQ(Tree().FocusedNode(), nullptr);
        EXPECT_EQ(RingProblem(focus), "");
        // The focus leaves for the button: the ring goes with it.
        driver->After([&] { ::SetFocus(WindowOf(*Form1->Button1)); });
        const auto ring = RingColours();
        EXPECT_EQ(ring.count(PixelOf(focus)), 0u) << Describe(ring);
        driver->After([&] { ::SetFocus(driver->Window()); });
        EXPECT_EQ(RingProblem(focus), "") << "back in the list";
    }
}

TEST_F(SystemColours, ASelectionWithoutFocusStandsApartFromTheList)
{
    struct Case
    {
        const char *name;
        std::vector<SchemeEntry> scheme;
        // The fill the classic look must take, worked out by hand (Wine's face is 1.09:1 on its white list,
        // its shadow 2.43:1; black text on pure blue reads at 2.44:1, on mid grey at 5.3:1).
        int fill;
    };
    const Case cases[] = {
        {"the system's scheme", {}, COLOR_BTNSHADOW},
        {"a face colour as light as the list",
         {{COLOR_BTNFACE, ::GetSysColor(COLOR_WINDOW)}},
         COLOR_BTNSHADOW},
        {"high contrast black", highContrastBlack, COLOR_BTNSHADOW},
        {"a dark scheme, its face standing 2.27:1 from the list with yellow text on it", dusk, COLOR_BTNFACE},
        {"a dark shadow, under which the face's text would not read",
         {{COLOR_BTNFACE, ::GetSysColor(COLOR_WINDOW)},
          {COLOR_BTNSHADOW, RGB(64, 64, 64)},
          {COLOR_BTNTEXT, RGB(0, 0, 0)},
          {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}},
         COLOR_BTNSHADOW},
        {"face and shadow both the list's colour",
         {{COLOR_BTNFACE, ::GetSysColor(COLOR_WINDOW)}, {COLOR_BTNSHADOW, ::GetSysColor(COLOR_WINDOW)}},
         COLOR_HIGHLIGHT},
        {"a pure blue face, under which black text would not read",
         {{COLOR_WINDOW, RGB(255, 255, 255)},
          {COLOR_BTNFACE, RGB(0, 0, 255)},
          {COLOR_BTNTEXT, RGB(0, 0, 0)},
          {COLOR_BTNSHADOW, RGB(128, 128, 128)}},
         COLOR_BTNSHADOW},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.scheme.empty())
            Apply(c.scheme);
        Rebuild();
        Press(3);
        driver->Click(driver->CellPoint(1, 0));
        ASSERT_EQ(Tree().FocusedNode(), Tree().GetNodeAtRow(1));
        driver->After([&] { ::SetFocus(WindowOf(*Form1->Button1)); });
        const Picture shot = Picture::OfWindow(driver->Window());
        const POINT cell = driver->CellPoint(1, 0);
        const std::uint32_t selection = shot.At(cell.x, cell.y);
        const std::uint32_t list = shot.At(cell.x, driver->RowsArea().bottom - 2);
        const double contrast = Contrast(selection, list);
        std::printf("%s (face %06X, shadow %06X): selection without focus %06X on %06X, %.2f:1\n", c.name,
                    PixelOf(::GetSysColor(COLOR_BTNFACE)), PixelOf(::GetSysColor(COLOR_BTNSHADOW)), selection,
                    list, contrast);
        EXPECT_GE(contrast, 1.5) << "selection " << std::hex << selection << " on " << list;
        if (!::IsAppThemed()) {
            EXPECT_EQ(selection, PixelOf(::GetSysColor(c.fill))) << std::hex << "selection " << selection;
        }
        // Its text is still readable on it: some pixel of the cell stands
        // apart from the fill as far.
        const auto [left, right] = driver->ColumnEdges(0);
        const RECT box{left + Tree().Indent() + 4, cell.y - driver->RowHeight() / 2 + 2, right - 4,
                       cell.y + driver->RowHeight() / 2 - 2};
        double best = 1;
        for (const auto &[pixel, count] : ColoursIn(shot, box))
            best = std::max(best, Contrast(pixel, selection));
        EXPECT_GE(best, 3.0) << "the text on the selection";
        // Every cell as the scheme's rule has it, the selection included.
        const std::vector<std::string> problems = DrawnCellProblems(SampleText);
        EXPECT_TRUE(problems.empty()) << Lines(problems);
        scheme_.Restore();
    }
}

TEST_F(SystemColours, AFocusedRowIsFramedInTheColourOfItsText)
{
    Press(3);
    driver->Click(driver->CellPoint(1, 0));
    ASSERT_EQ(Tree().FocusedNode(), Tree().GetNodeAtRow(1));
    ASSERT_EQ(::GetFocus(), driver->Window());
    const Picture shot = Picture::OfWindow(driver->Window());
    const auto [left, right] = driver->ColumnEdges(Tree().Header().MainColumn);
    const int textLeft = left + Tree().Indent();
    const int top = driver->RowsArea().top + driver->RowHeight();
    const int bottom = top + driver->RowHeight() - 1;
    // Every other pixel of the frame's edges, from its top left corner.
    const std::uint32_t ink = PixelOf(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    int dots = 0, missing = 0;
    for (int x = textLeft; x < right; x += 2, ++dots)
        missing += shot.At(x, top) != ink;
    for (int y = top; y < bottom; y += 2, ++dots)
        missing += shot.At(textLeft, y) != ink;
    EXPECT_EQ(missing, 0) << "of " << dots << " dots of the focused row's frame, " << std::hex
                          << shot.At(textLeft, top) << " at its corner";
}

TEST_F(SystemColours, TheFocusedRowsFrameIsWholeAtEveryDensity)
{
    for (const UINT dpi : {96u, 120u, 144u, 192u}) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi");
        Rebuild();
        // What the system tells a window moved to a monitor of that density.
        const HWND form = WindowOf(*Form1);
        RECT place;
        ::GetWindowRect(form, &place);
        const RECT suggested{place.left, place.top, place.left + ::MulDiv(place.right - place.left, dpi, 96),
                             place.top + ::MulDiv(place.bottom - place.top, dpi, 96)};
        ::SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        Press(3);
        driver->Settle();
        const int rowHeight = ::MulDiv(Tree().DefaultNodeHeight(), dpi, 96);
        const int indent = ::MulDiv(static_cast<int>(Tree().Indent()), dpi, 96);
        const auto [left, right] = driver->ColumnEdges(Tree().Header().MainColumn);
        const RECT rows = driver->RowsArea();
        driver->Click({right - 4, rows.top + rowHeight + rowHeight / 2});
        ASSERT_EQ(Tree().FocusedNode(), Tree().GetNodeAtRow(1));
        ASSERT_EQ(::GetFocus(), driver->Window());
        const Picture shot = Picture::OfWindow(driver->Window());
        // The main cell right of the indent, row 1: dots on every other pixel of each edge from
        // its top left corner in the selected text's colour, and none between.
        const int x0 = left + indent, y0 = rows.top + rowHeight;
        const int x1 = right - 1, y1 = y0 + rowHeight - 1;
        const std::uint32_t ink = PixelOf(::GetSysColor(COLOR_HIGHLIGHTTEXT));
        const struct
        {
            const char *name;
            int x, y, dx, dy, length;
        } edges[] = {{"top", x0, y0, 1, 0, x1 - x0 + 1},
                     {"bottom", x0, y1, 1, 0, x1 - x0 + 1},
                     {"left", x0, y0, 0, 1, y1 - y0 + 1},
                     {"right", x1, y0, 0, 1, y1 - y0 + 1}};
        for (const auto &edge : edges) {
            std::string wrong;
            for (int i = 0; i < edge.length; ++i) {
                const int x = edge.x + edge.dx * i, y = edge.y + edge.dy * i;
                const bool dot = (x - x0 + y - y0) % 2 == 0;
                if ((shot.At(x, y) == ink) != dot)
                    wrong.append(" ").append(std::to_string(x)).append(",").append(std::to_string(y));
            }
            EXPECT_EQ(wrong, "") << "the " << edge.name << " edge";
        }
    }
}
