/*
 * Builds the application and its form inside the test process and works out, apart from the list's
 * own painting, what the list should show. Rebuild has to run first, because it fills in the
 * application, the tree pointer and the driver that the measuring and comparing methods use
 * without a check. ExpectedCells turns the tree's state, the scroll position, the focus and the
 * system colours into boxes with text and colours. DrawnCellProblems holds these against a capture
 * of the window and leaves two bitmaps behind when something differs.
 */
#include "PhonebookWindow.h"

#include "support/WcagContrast.h"
#include "win32/Win32Backend.h"
#include "win32/Win32ControlPeer.h"

#include <cstdlib>
#include <utility>

namespace testing_support {

namespace {

COLORREF BrushColor(HBRUSH brush)
{
    // Zeroed first, so that a failed GetObjectW yields 0, which is black, and not a random value.
    LOGBRUSH info{};
    ::GetObjectW(brush, sizeof info, &info);
    return info.lbColor;
}

// Where a failing test leaves its pictures: the test's name, in the
// directory PHONEBOOK_PICTURES names (or the test's build directory).
std::string PicturePath(const std::string &name)
{
    // A variable set to an empty string counts as unset; otherwise the path would begin with the
    // bare backslash.
    const char *directory = std::getenv("PHONEBOOK_PICTURES");
    return std::string(directory && *directory ? directory : PHONEBOOK_PICTURES_DIR) + "\\" + name;
}

testing_support::Rgb Of(COLORREF color)
{
    return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

// How a selection looks while the focus is elsewhere, from the rule itself
// and the tests' own contrast ratio: the first pair of the system's face
// colours whose fill stands 1.5:1 apart from the list and whose text reads on
// it at 3:1; in a scheme where none does, the focused selection's.
std::pair<COLORREF, COLORREF> UnfocusedHighlight(COLORREF background)
{
    // The order decides, as the first pair to pass both tests wins. On a white list with a white
    // face the first pair fails at 1:1. A shadow of RGB(64, 64, 64) then stands apart, but black
    // text reads on it at only about 2:1, so white highlight text on that shadow is taken.
    const std::pair<int, int> pairs[] = {{COLOR_BTNFACE, COLOR_BTNTEXT},
                                         {COLOR_BTNSHADOW, COLOR_BTNTEXT},
                                         {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}};
    for (const auto &[fill, text] : pairs)
        if (WcagContrast(Of(::GetSysColor(fill)), Of(background)) >= 1.5 &&
            WcagContrast(Of(::GetSysColor(text)), Of(::GetSysColor(fill))) >= 3.0)
            return {::GetSysColor(fill), ::GetSysColor(text)};
    return {::GetSysColor(COLOR_HIGHLIGHT), ::GetSysColor(COLOR_HIGHLIGHTTEXT)};
}

} // namespace

std::string Lines(const std::vector<std::string> &lines)
{
    // Each line brings its own line break in front, so the list starts below the message it is
    // appended to, and an empty list adds nothing.
    std::string all;
    for (const std::string &line : lines)
        all += "\n  " + line;
    return all;
}

void PhonebookWindow::Rebuild(const std::function<void(TVirtualStringTree &)> &prepare)
{
    // Without this, the assignment below would construct the new application while the old one and
    // its driver still existed.
    TearDown();
    application = std::make_unique<TApplication>(std::make_unique<platform::win32::Win32Backend>());
    Application->CreateForm(Form1);
    tree = Form1->VirtualStringTree1;
    // The driver is still empty here, so the callback must work on the tree it is given and not
    // call Driver().
    if (prepare)
        prepare(*tree);
    Form1->Show();
    driver.emplace(*tree);
    ::SetForegroundWindow(WindowOf(*Form1));
    ::SetFocus(driver->Window());
    driver->Settle();
}

void PhonebookWindow::FitRowsArea(int width, int height)
{
    const HWND form = WindowOf(*Form1);
    for (int tries = 0; tries < 4; ++tries) {
        const RECT rows = driver->RowsArea();
        // The error in the rows area is added to the outer window's size: 380 pixels where 400 are
        // wanted widen the window by 20. It is measured again after each resize, since the two
        // need not grow by the same amount.
        const int dw = width - (rows.right - rows.left);
        const int dh = height - (rows.bottom - rows.top);
        if (dw == 0 && dh == 0) {
            driver->Settle();
            return;
        }
        RECT frame;
        ::GetWindowRect(form, &frame);
        ::SetWindowPos(form, nullptr, 0, 0, frame.right - frame.left + dw, frame.bottom - frame.top + dh,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        driver->Settle();
    }
    const RECT rows = driver->RowsArea();
    // This failure is not fatal, so the caller carries on with the size it got.
    ADD_FAILURE() << "the rows area is " << rows.right - rows.left << "x" << rows.bottom - rows.top
                  << ", not " << width << "x" << height;
}

void PhonebookWindow::TearDown()
{
    // The driver was built on the tree, so it goes before the application. On the first Rebuild
    // all of this is empty and the resets do nothing.
    driver.reset();
    application.reset();
    Form1 = nullptr;
    tree = nullptr;
}

void PhonebookWindow::Press(int times)
{
    for (int i = 0; i < times; ++i)
        Form1->Button1->Click();
}

int PhonebookWindow::RowsPerPage() const
{
    const RECT rows = driver->RowsArea();
    // Integer division drops a row that is cut off: 205 pixels at 20 a row give 10.
    return (rows.bottom - rows.top) / driver->RowHeight();
}

std::wstring PhonebookWindow::SampleText(PVirtualNode, TColumnIndex column)
{
    switch (column) {
    case 0:
        return L"퀴마토";
    case 1:
        return L"02-1234-5678";
    case 2:
        return L"남자";
    default:
        return L"Node";
    }
}

PhonebookWindow::Expectation
PhonebookWindow::ExpectedCells(const std::function<std::wstring(PVirtualNode, TColumnIndex)> &text)
{
    driver->Pump();
    const std::optional<std::uint64_t> top = driver->TopRow();
    // Casting to a reference throws std::bad_cast if the tree has another kind of peer.
    const auto &peer = dynamic_cast<const platform::win32::Win32ControlPeer &>(*tree->Peer());
    const bool active = ::GetFocus() == driver->Window();
    const RECT rows = driver->RowsArea();
    const int h = driver->RowHeight();
    Expectation expected;
    expected.background = BrushColor(peer.Background());
    const auto [unfocusedFill, unfocusedText] = UnfocusedHighlight(expected.background);

    // While the range counts pixels, the bar's position is how far the rows
    // are scrolled.
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_ALL;
    ::GetScrollInfo(driver->Window(), SB_VERT, &bar);
    const long long offset = bar.nPos;
    PVirtualNode node = top ? tree->GetNodeAtRow(*top) : nullptr;
    // With rows.top 20, rows of 18 and an offset of 45, top row 2 starts at 20 + 36 - 45 = 11.
    // That is above the area, so it is skipped and the first cell expected is row 3 at 29.
    long long y = top ? rows.top + static_cast<long long>(*top) * h - offset : rows.top;
    for (; node && y + h <= rows.bottom; node = tree->GetNextVisible(node), y += h) {
        if (y < rows.top)
            continue; // partly hidden under the header
        for (TColumnIndex column = 0; column < tree->Header().ColumnCount(); ++column) {
            auto [left, right] = driver->ColumnEdges(column);
            const bool main = column == tree->Header().MainColumn;
            // The added one indents even the top level: with an indent of 18, level 0 moves by 18
            // and level 1 by 36.
            if (main)
                left += static_cast<int>(tree->GetNodeLevel(node) + 1) * tree->Indent();
            const bool highlight = main && tree->Selected(node);
            // The last column may reach past the rows area's right edge.
            right = std::min<int>(right, rows.right);
            ExpectedCell cell;
            cell.name = "row " + std::to_string(tree->GetRowOf(node)) + " column " + std::to_string(column);
            cell.box = {left + 2, static_cast<LONG>(y), right - 2, static_cast<LONG>(y + h)};
            cell.text = text(node, column);
            cell.font = peer.Font();
            cell.color = !highlight ? peer.TextColor()
                         : active   ? ::GetSysColor(COLOR_HIGHLIGHTTEXT)
                                    : unfocusedText;
            cell.background = !highlight ? expected.background
                              : active   ? ::GetSysColor(COLOR_HIGHLIGHT)
                                         : unfocusedFill;
            expected.cells.push_back(cell);
        }
    }
    // The node is null only if the list ran out, or was empty, before the area was full. A row cut
    // off at the bottom leaves it set, and then no blank area is expected.
    if (!node) {
        expected.blank = rows;
        expected.blank->top = static_cast<LONG>(std::max<long long>(rows.top, y));
    }
    return expected;
}

std::vector<std::string>
PhonebookWindow::DrawnCellProblems(const std::function<std::wstring(PVirtualNode, TColumnIndex)> &text,
                                   const std::string &keepAs)
{
    // The expectation comes before the capture because it pumps messages, which may still change
    // the window.
    const Expectation expectation = ExpectedCells(text);
    const Picture actual = Picture::OfWindow(driver->Window());
    // Starting from a copy keeps both bitmaps alike wherever no cell is rendered.
    Picture expected = actual;
    std::vector<std::string> problems = CompareCells(actual, expected, expectation.cells);
    if (expectation.blank) {
        // Nothing below the last row: no stray text, no lines.
        for (const std::string &problem :
             CompareFill(actual, *expectation.blank, expectation.background, "below the last row"))
            problems.push_back(problem);
    }
    if (!problems.empty()) {
        // Calls without keepAs share one pair of file names, so a test that compares several times
        // needs a name for each to keep them apart.
        const std::string name = keepAs.empty() ? "cells" : keepAs;
        actual.Write(PicturePath(name + "-drawn.bmp"));
        expected.Write(PicturePath(name + "-expected.bmp"));
        problems.push_back("pictures: " + PicturePath(name + "-drawn.bmp") + ", " + name + "-expected.bmp");
    }
    return problems;
}

} // namespace testing_support
