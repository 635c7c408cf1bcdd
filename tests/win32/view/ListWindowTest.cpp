// The phone book's list window under the system's own messages: what the keys,
// the mouse, the wheel and the scroll bar do to focus, selection and the view,
// what each paint asks for, and what it draws.
#include "ImportOverride.h"
#include "PhonebookWindow.h"
#include "behaviour/ViewBehaviourTable.h"

#include <oleacc.h>

#include <algorithm>
#include <array>

using namespace testing_support;

namespace {

// What posting answers on Windows while the thread's queue holds all the
// messages it may (10000): under Wine it never fills.
BOOL WINAPI PostToAFullQueue(HWND, UINT, WPARAM, LPARAM)
{
    ::SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return FALSE;
}

#define EXPECT_DRAWN(problems)                                                                               \
    do {                                                                                                     \
        const auto drawn = (problems);                                                                       \
        EXPECT_TRUE(drawn.empty()) << Lines(drawn);                                                          \
    } while (false)

} // namespace

class ListWindow : public PhonebookWindow
{
};

TEST_F(ListWindow, EveryVisibleCellShowsItsColumnsText)
{
    Press(3);
    const TreeWindowOutcome painted = driver->Settle();
    // One request per cell the paint drew, nothing twice and nothing else.
    EXPECT_EQ(painted.repaintedRows, (std::set<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(painted.textRequests, 9u);
    EXPECT_DRAWN(DrawnCellProblems(SampleText, "three-rows"));
}

// Clicks and right clicks on rows are the behaviour table's; its rows always
// fill the view.
TEST_F(ListWindow, AClickBelowTheLastRowSelectsNothing)
{
    Press(10);
    driver->Settle();
    TreeWindowOutcome outcome = driver->Click(driver->CellPoint(2, 1));
    EXPECT_EQ(outcome.focusedRow, 2u);
    EXPECT_EQ(::GetFocus(), driver->Window());
    outcome = driver->Click(driver->CellPoint(12, 0));
    EXPECT_EQ(outcome.focusedRow, 2u);
    EXPECT_EQ(outcome.selectedRows, std::vector<std::uint64_t>{2});
}

// A click on a row, a right click and a middle click take the keyboard focus
// from the button that had it; so does a double click's second press, which
// arrives as a message of its own.
TEST_F(ListWindow, AClickOnARowTakesTheFocus)
{
    Press(3);
    driver->Settle();
    const POINT at = driver->CellPoint(1, 1);
    const struct
    {
        UINT down, up;
        WPARAM keys;
    } clicks[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON},   {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON},
        {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON},   {WM_LBUTTONDBLCLK, WM_LBUTTONUP, MK_LBUTTON},
        {WM_RBUTTONDBLCLK, WM_RBUTTONUP, MK_RBUTTON}, {WM_MBUTTONDBLCLK, WM_MBUTTONUP, MK_MBUTTON},
    };
    for (const auto &[down, up, keys] : clicks) {
        SCOPED_TRACE(testing::Message() << "button message " << down);
        ::SetFocus(WindowOf(*Form1->Button1));
        ASSERT_NE(::GetFocus(), driver->Window());
        driver->Press(down, at, keys);
        driver->Press(up, at);
        EXPECT_EQ(::GetFocus(), driver->Window());
    }
}

TEST_F(ListWindow, DraggingTheThumbToTheEndShowsTheLastRow)
{
    // Forty rows are the behaviour table's; these many count the thumb's steps coarsely.
    for (const int rows : {5000, 300000}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        Press(rows - static_cast<int>(tree->RootNodeCount()));
        driver->Settle();
        const TreeWindowOutcome end = driver->DragThumb(1.0);
        const int view = driver->RowsArea().bottom - driver->RowsArea().top;
        EXPECT_EQ(end.topRow,
                  static_cast<std::uint64_t>((rows * driver->RowHeight() - view) / driver->RowHeight()));
        EXPECT_EQ(driver->PaintedRows().count(static_cast<std::uint64_t>(rows - 1)), 1u);
        const TreeWindowOutcome start = driver->DragThumb(0.0);
        EXPECT_EQ(start.topRow, 0u);
    }
}

TEST_F(ListWindow, EndAfterAFloodOfPressesReachesTheLastRow)
{
    Press(20);
    driver->Settle();
    // No turn of the message loop between the presses and the key.
    Press(20000);
    const TreeWindowOutcome outcome = driver->Key(VK_END);
    EXPECT_EQ(outcome.focusedRow, 20019u);
    const int view = driver->RowsArea().bottom - driver->RowsArea().top;
    EXPECT_EQ(outcome.vertical.nPos, 20020 * driver->RowHeight() - view);
    EXPECT_EQ(outcome.vertical.nMax + 1, 20020 * driver->RowHeight());
    EXPECT_EQ(driver->PaintedRows().count(20019u), 1u);
}

TEST_F(ListWindow, APressDrawsOnlyTheRowsItChanges)
{
    Press(2);
    driver->Settle();
    // The new row, and its elder sibling whose tree line now goes on down.
    TreeWindowOutcome outcome = driver->After([&] { Press(); });
    EXPECT_EQ(outcome.repaintedRows, (std::set<std::uint64_t>{1, 2}));
    EXPECT_EQ(outcome.textRequests, 6u);

    // Below the view a press draws nothing and only grows the range.
    Press(100);
    const int maxBefore = driver->Settle().vertical.nMax;
    outcome = driver->After([&] { Press(); });
    EXPECT_EQ(outcome.repaintedRows, std::set<std::uint64_t>{});
    EXPECT_EQ(outcome.textRequests, 0u);
    EXPECT_EQ(outcome.vertical.nMax, maxBefore + driver->RowHeight());
    EXPECT_EQ(outcome.topRow, 0u);
}

// With no room to post the end of its turn, the view does that turn's work at
// once, and appends after it share one update again once the queue drains.
TEST_F(ListWindow, AppendsToAFullQueueStillGrowTheRange)
{
    Press(100);
    const int maxBefore = driver->Settle().vertical.nMax;
    {
        const ImportOverride full(L"user32.dll", "PostMessageW", reinterpret_cast<void *>(&PostToAFullQueue));
        Press();
        SCROLLINFO bar{};
        bar.cbSize = sizeof bar;
        bar.fMask = SIF_RANGE;
        ::GetScrollInfo(driver->Window(), SB_VERT, &bar);
        EXPECT_EQ(bar.nMax, maxBefore + driver->RowHeight());
    }
    const TreeWindowOutcome outcome = driver->After([&] { Press(2); });
    EXPECT_EQ(outcome.vertical.nMax, maxBefore + 3 * driver->RowHeight());
}

// Two dirty rectangles, one's top at the other's bottom, of different widths so
// the system keeps them apart: the rows they cross are drawn once each, asked
// once per column, wherever the shared edge falls in a row.
TEST_F(ListWindow, RowsUnderTouchingDirtyRectanglesAreDrawnOnce)
{
    Press(10);
    driver->Settle();
    const HWND window = driver->Window();
    const RECT rows = driver->RowsArea();
    const int h = driver->RowHeight();
    for (const int edge : {2 * h + 1, 2 * h + h / 2, 3 * h - 1, 3 * h})
        for (const bool belowFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << "shared edge " << edge << " px into the rows, rows " << h
                                            << " px" << (belowFirst ? ", the lower made dirty first" : ""));
            const RECT above{rows.left, rows.top + h + 1, rows.right, rows.top + edge};
            const RECT below{rows.left + 1, rows.top + edge, rows.right, rows.top + 4 * h - 1};
            const TreeWindowOutcome outcome = driver->After([&] {
                for (const RECT *r : belowFirst ? std::array{&below, &above} : std::array{&above, &below})
                    ::InvalidateRect(window, r, FALSE);
            });
            EXPECT_EQ(outcome.repaintedRows, (std::set<std::uint64_t>{1, 2, 3}));
            EXPECT_EQ(outcome.textRequests, 9u);
        }
}

// Rows added and painted before the message loop turns, as a paint the system
// asks for at once: the scroll bar the paint leaves goes with the rows it drew.
TEST_F(ListWindow, APaintBeforeTheLoopTurnsShowsTheBarOfTheRowsItDraws)
{
    Press(2);
    driver->Settle();
    Press(100);
    ::UpdateWindow(driver->Window());
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE;
    ::GetScrollInfo(driver->Window(), SB_VERT, &bar);
    EXPECT_EQ(bar.nMax + 1, 102 * driver->RowHeight());
}

TEST_F(ListWindow, ScrolledAndSelectedCellsShowTheirText)
{
    Press(200);
    driver->Settle();
    driver->Scroll(SB_THUMBPOSITION, 37 * driver->RowHeight() + 5);
    driver->Click(driver->CellPoint(4, 2));
    EXPECT_DRAWN(DrawnCellProblems(SampleText, "scrolled"));
    driver->Key(VK_END);
    EXPECT_DRAWN(DrawnCellProblems(SampleText, "end"));
}

TEST_F(ListWindow, AScreenReaderMovingToARowOutOfSightBringsItIntoView)
{
    Press(100);
    driver->Settle();
    IAccessible *list = nullptr;
    ASSERT_EQ(::AccessibleObjectFromWindow(driver->Window(), static_cast<DWORD>(OBJID_CLIENT),
                                           IID_IAccessible, reinterpret_cast<void **>(&list)),
              S_OK);
    const int h = driver->RowHeight();
    const int view = driver->RowsArea().bottom - driver->RowsArea().top;
    const int lastAtBottom = 81 * h - view; // row 80 just in sight at the bottom
    // The reader moves to `row`; the view must then be scrolled by `offset` pixels.
    const auto select = [&](const char *name, long flags, std::uint64_t row, int offset) {
        SCOPED_TRACE(name);
        VARIANT child;
        ::VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = static_cast<long>(row) + 1;
        const TreeWindowOutcome outcome =
            driver->After([&] { EXPECT_EQ(list->accSelect(flags, child), S_OK); });
        EXPECT_EQ(outcome.focusedRow, row);
        EXPECT_EQ(outcome.selectedRows, std::vector<std::uint64_t>{row});
        EXPECT_EQ(outcome.vertical.nPos, offset);
        EXPECT_EQ(outcome.topRow, static_cast<std::uint64_t>(offset / h));
        // Where the reader is told the row is, it is on the screen.
        long left = 0, top = 0, width = 0, height = 0;
        list->accLocation(&left, &top, &width, &height, child);
        RECT rows = driver->RowsArea();
        ::MapWindowPoints(driver->Window(), nullptr, reinterpret_cast<POINT *>(&rows), 2);
        EXPECT_GE(top, rows.top);
        EXPECT_LE(top + height, rows.bottom);
    };
    select("below the view, taking the focus", SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, 80, lastAtBottom);
    select("within it", SELFLAG_TAKESELECTION, static_cast<std::uint64_t>(lastAtBottom / h + 1),
           lastAtBottom);
    select("above it", SELFLAG_TAKESELECTION, 3, 3 * h);
    EXPECT_DRAWN(DrawnCellProblems(SampleText, "reader-moved"));
    list->Release();
}

TEST_F(ListWindow, PanningShowsItsMarkAtTheAnchorAndNowhereElse)
{
    // Nested rows, for tree lines at every level.
    Rebuild([](TVirtualStringTree &tree) { behaviour::InstallFixture(tree); });
    FitRowsArea(behaviour::FixtureWidth, behaviour::FixtureHeight);
    driver->Settle();
    HWND window = driver->Window();
    // In the first column, right of its text.
    const POINT anchor{driver->ColumnEdges(0).second - 30, driver->CellPoint(4, 0).y};
    const std::uint32_t text = PixelOf(::GetSysColor(COLOR_WINDOWTEXT));
    // The window's own messages for about `ms` milliseconds and the paints
    // they leave, without the driver's reading, which repaints everything.
    const auto runFor = [&](int ms) {
        const DWORD end = ::GetTickCount() + static_cast<DWORD>(ms);
        do {
            driver->Pump();
            ::Sleep(5);
        } while (static_cast<int>(end - ::GetTickCount()) > 0);
        ::UpdateWindow(window);
        driver->Pump();
        return Picture::OfWindow(window);
    };
    const auto post = [&](UINT message, WPARAM wParam, POINT at) {
        ::PostMessageW(window, message, wParam, MAKELPARAM(at.x, at.y));
    };
    // The window as a full repaint draws it now.
    const auto fresh = [&] {
        driver->After([&] { ::InvalidateRect(window, nullptr, FALSE); });
        return Picture::OfWindow(window);
    };
    const auto differences = [](const Picture &a, const Picture &b) {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                n += a.At(x, y) != b.At(x, y);
        return n;
    };

    post(WM_MBUTTONDOWN, MK_MBUTTON, anchor);
    post(WM_MBUTTONUP, 0, anchor);
    const Picture marked = runFor(0);
    EXPECT_EQ(marked.At(anchor.x, anchor.y), text) << "no mark at the anchor";
    {
        // Half way between each arrow's base and its tip, on the mark's axis.
        const int size = driver->RowHeight() + driver->RowHeight() / 3;
        const int middle = (std::max(1, size / 8) + std::max(1, size / 2 - 3)) / 2;
        EXPECT_EQ(marked.At(anchor.x, anchor.y - middle), text) << "no arrow up";
        EXPECT_EQ(marked.At(anchor.x, anchor.y + middle), text) << "no arrow down";
    }
    ASSERT_TRUE(driver->ShowsPanningCursor());

    // Scrolled under it, the mark stays where it was and leaves no copy.
    post(WM_MOUSEMOVE, 0, {anchor.x, anchor.y + 40});
    runFor(200);
    post(WM_MOUSEMOVE, 0, anchor); // inside the dead zone the view holds still
    const Picture scrolled = runFor(50);
    ASSERT_GT(::GetScrollPos(window, SB_VERT), 0);
    EXPECT_EQ(scrolled.At(anchor.x, anchor.y), text) << "the mark left the anchor";
    EXPECT_EQ(differences(scrolled, fresh()), 0) << "the window shows what a repaint would not draw";

    // Under the capture the pointer goes past the window's edges, where its client coordinates are
    // negative or beyond the window: the rows follow it up above the window, down below it, and neither
    // way beside it.
    ASSERT_EQ(::GetCapture(), window) << "the panning holds the mouse";
    RECT client{};
    ::GetClientRect(window, &client);
    struct Past
    {
        const char *edge;
        POINT at;
        int direction;
    };
    const Past pasts[] = {
        {"above", {anchor.x, -200}, -1},
        {"below", {anchor.x, client.bottom + 200}, +1},
        {"left", {-200, anchor.y}, 0},
        {"right", {client.right + 200, anchor.y}, 0},
    };
    for (const Past &past : pasts) {
        SCOPED_TRACE(past.edge);
        const int before = ::GetScrollPos(window, SB_VERT);
        post(WM_MOUSEMOVE, 0, past.at);
        runFor(150);
        const int after = ::GetScrollPos(window, SB_VERT);
        if (past.direction < 0)
            EXPECT_LT(after, before);
        else if (past.direction > 0)
            EXPECT_GT(after, before);
        else
            EXPECT_EQ(after, before);
        post(WM_MOUSEMOVE, 0, anchor);
        runFor(50);
    }

    ::PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
    const Picture ended = runFor(0);
    ASSERT_FALSE(driver->ShowsPanningCursor());
    EXPECT_NE(::GetCapture(), window) << "the list keeps the mouse after the panning ended";
    EXPECT_NE(ended.At(anchor.x, anchor.y), text) << "the mark stayed after the panning ended";
    EXPECT_EQ(differences(ended, fresh()), 0) << "the window shows what a repaint would not draw";

    // A middle double click: its first press starts the panning, its second ends it.
    post(WM_MBUTTONDOWN, MK_MBUTTON, anchor);
    post(WM_MBUTTONUP, 0, anchor);
    post(WM_MBUTTONDBLCLK, MK_MBUTTON, anchor);
    post(WM_MBUTTONUP, 0, anchor);
    runFor(0);
    EXPECT_FALSE(driver->ShowsPanningCursor()) << "a middle double click left the panning on";

    // Another window taking the mouse ends the panning, mark and all.
    post(WM_MBUTTONDOWN, MK_MBUTTON, anchor);
    post(WM_MBUTTONUP, 0, anchor);
    runFor(0);
    ASSERT_TRUE(driver->ShowsPanningCursor());
    const HWND button = WindowOf(*Form1->Button1);
    ::SetCapture(button);
    const Picture taken = runFor(0);
    EXPECT_FALSE(driver->ShowsPanningCursor()) << "the panning outlived the mouse";
    EXPECT_EQ(::GetCapture(), button);
    EXPECT_NE(taken.At(anchor.x, anchor.y), text) << "the mark stayed after the mouse went elsewhere";
    ::ReleaseCapture();
}

TEST_F(ListWindow, EscapeCancelsAColumnResize)
{
    driver->Settle();
    const HWND header = driver->Header();
    ASSERT_TRUE(header);
    const int before = tree->Header().Column(0).Width;
    RECT item{};
    ::SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const int y = (item.top + item.bottom) / 2;
    const auto at = [&](int x) { return MAKELPARAM(x, y); };
    const int edge = item.right - 1;
    const auto drag = [&] {
        driver->After([&] {
            ::SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at(edge));
            ::SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, at(edge + 30));
            ::SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, at(edge + 60));
        });
    };
    const auto release = [&](int x) {
        driver->After([&] {
            ::SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, at(x));
            ::SendMessageW(header, WM_LBUTTONUP, 0, at(x));
        });
    };
    // Twice: a cancel must leave nothing behind for the next drag.
    for (const char *time : {"first", "second"}) {
        SCOPED_TRACE(time);
        drag();
        ASSERT_EQ(tree->Header().Column(0).Width, before + 60) << "the drag resizes the column as it goes";
        driver->Key(VK_ESCAPE);
        EXPECT_EQ(tree->Header().Column(0).Width, before);
        release(edge + 90);
        EXPECT_EQ(tree->Header().Column(0).Width, before) << "the rest of the drag changes nothing";
        ::SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(item.right - 1, edge);
    }
    drag();
    release(edge + 90);
    EXPECT_EQ(tree->Header().Column(0).Width, before + 90) << "a drag not cancelled keeps its width";
}
