// The view core's own rules that the behaviour table does not walk through:
// hit-testing, tree lines, what an insert repaints, panning speed.
#include "behaviour/CoreHarness.h"
#include "tree/view/FocusRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

using namespace behaviour;

namespace {

class ViewCore : public ::testing::Test
{
protected:
    // Rows: 0 a, 1 b (expanded: 2 b0 (expanded: 3 b00), 4 b1), 5 c.
    void SetUp() override
    {
        a = h.tree.AddChild(nullptr);
        b = h.tree.AddChild(nullptr);
        b0 = h.tree.AddChild(b);
        b00 = h.tree.AddChild(b0);
        b1 = h.tree.AddChild(b);
        c = h.tree.AddChild(nullptr);
        h.tree.SetExpanded(b, true);
        h.tree.SetExpanded(b0, true);
        h.host.dirty.clear();
    }

    CoreHarness h;
    PVirtualNode a = nullptr, b = nullptr, b0 = nullptr, b00 = nullptr, b1 = nullptr, c = nullptr;
};

TEST_F(ViewCore, HitTestingNamesTheRowColumnAndPart)
{
    struct Case
    {
        ViewPoint point;
        PVirtualNode node;
        TColumnIndex column;
        HitPart part;
    };
    const Case cases[] = {
        {{5, 18 * 1 + 9}, b, 0, HitPart::Button},    // level 0: the first step
        {{20, 18 * 1 + 9}, b, 0, HitPart::Cell},     // text starts at 18
        {{5, 18 * 2 + 9}, b0, 0, HitPart::Indent},   // left of b0's step
        {{25, 18 * 2 + 9}, b0, 0, HitPart::Button},  // b0's step: 18..35
        {{40, 18 * 3 + 9}, b00, 0, HitPart::Indent}, // no children: no button
        {{5, 18 * 0 + 9}, a, 0, HitPart::Indent},    // a has no children
        {{250, 18 * 5 + 1}, c, 1, HitPart::Cell},
        {{469, 18 * 5 + 17}, c, 2, HitPart::Cell},
        {{470, 18 * 5 + 9}, c, NoColumn, HitPart::Nowhere}, // right of the last column
    };
    for (const Case &k : cases) {
        const HitInfo hit = h.core->HitTestAt(k.point);
        SCOPED_TRACE(testing::Message() << k.point.x << "," << k.point.y);
        EXPECT_EQ(hit.node, k.node);
        EXPECT_EQ(hit.column, k.column);
        EXPECT_EQ(hit.part, k.part);
    }
    EXPECT_EQ(h.core->HitTestAt({5, 18 * 6}).node, nullptr) << "below the last row";
    // Columns follow their on-screen order, and horizontal scrolling.
    h.tree.Header().ColumnMoved({2, 0, 1});
    EXPECT_EQ(h.core->HitTestAt({10, 9}).column, 2);
    EXPECT_EQ(h.core->HitTestAt({75, 9}).part, HitPart::Indent);
    EXPECT_EQ(h.core->HitTestAt({75, 18 + 9}).part, HitPart::Button);
}

TEST(ViewCoreScrolledSideways, HitTestingCountsTheScroll)
{
    // 300 px of a 470 px wide table: it scrolls sideways by up to 170 px. Columns 0..199, 200..399, 400..469.
    CoreHarness narrow(300, 180);
    narrow.tree.AddChild(nullptr);
    struct Case
    {
        std::int64_t offset;
        int x;
        TColumnIndex column;
    };
    const Case cases[] = {{0, 60, 0}, {150, 60, 1}, {170, 29, 0}, {170, 30, 1}, {170, 250, 2}, {170, 299, 2}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "scrolled " << k.offset << ", at " << k.x);
        narrow.core->ScrollToOffset(ScrollAxis::Horizontal, k.offset);
        ASSERT_EQ(narrow.core->HorizontalOffset(), k.offset);
        EXPECT_EQ(narrow.core->HitTestAt({k.x, 9}).column, k.column);
    }
}

TEST(ViewCoreScrolledSideways, AMoveNarrowerThanTheViewRepaintsOnlyTheStripThatCameIn)
{
    // Six columns, 940 px, on a view 400 px wide and 100 px tall: a move of 150 px is more than the view's
    // height but less than its width, so the pixels move and only the 150 px at the right are drawn anew.
    CoreHarness wide(400, 100, 6);
    wide.tree.AddChild(nullptr);
    wide.host.dirty.clear();
    wide.core->ScrollToOffset(ScrollAxis::Horizontal, 150);
    ASSERT_EQ(wide.core->HorizontalOffset(), 150);
    for (const ViewRect &r : wide.host.dirty)
        EXPECT_GE(r.left, 250) << "repainted from " << r.left << ", " << r.width << " px wide";
    EXPECT_FALSE(wide.host.dirty.empty());
}

TEST_F(ViewCore, TreeLinesJoinSiblingsAndCarryAncestorsOn)
{
    // b00 at level 2: its own joint at 2*18+9, b's line (b1 follows b0)
    // carried through at 18+9, nothing for b (c follows b) at 9... b has a
    // younger sibling, so its line runs on too.
    const RowDecoration d = h.core->Decorate(b00);
    EXPECT_EQ(d.textLeft, 54);
    const std::vector<LineSegment> expected = {
        {45, 0, 45, 9},  // joint: no younger sibling, so it stops at the middle
        {45, 9, 53, 9},  // to the text
        {27, 0, 27, 17}, // b0 has a younger sibling (b1)
        {9, 0, 9, 17},   // b has a younger sibling (c)
    };
    EXPECT_EQ(d.lines, expected);
    EXPECT_FALSE(d.button);

    const RowDecoration first = h.core->Decorate(a);
    EXPECT_EQ(first.lines.front(), (LineSegment{9, 9, 9, 17})) << "the first row's line starts at its middle";

    const RowDecoration expanded = h.core->Decorate(b0);
    ASSERT_TRUE(expanded.button);
    EXPECT_EQ(expanded.button->box, (ViewRect{23, 5, 9, 9}));
    EXPECT_FALSE(expanded.button->stem) << "an expanded node shows a minus";
    h.tree.SetExpanded(b0, false);
    EXPECT_TRUE(h.core->Decorate(b0).button->stem) << "a collapsed one a plus";
}

TEST_F(ViewCore, AnInsertRepaintsFromTheRowWhoseLookChanges)
{
    h.tree.AddChild(nullptr); // after c: c's line now continues
    EXPECT_EQ(h.TakeDirtyRows(), (std::set<std::uint64_t>{5, 6}));
    h.tree.AddChild(b00); // b00 gains a button, nothing above changes
    EXPECT_EQ(h.TakeDirtyRows(), (std::set<std::uint64_t>{3, 4, 5, 6}));
    h.tree.SetExpanded(b, false);
    h.host.dirty.clear();
    h.tree.AddChild(b0); // under a hidden node: nothing to draw
    EXPECT_TRUE(h.TakeDirtyRows().empty());
    // Below the view: nothing either.
    for (int i = 0; i < 20; ++i)
        h.tree.AddChild(nullptr);
    h.host.dirty.clear();
    h.tree.AddChild(nullptr);
    EXPECT_TRUE(h.TakeDirtyRows().empty());
}

TEST_F(ViewCore, PanningScrollsByTheDistanceFromTheAnchor)
{
    for (int i = 0; i < 100; ++i)
        h.tree.AddChild(nullptr);
    ASSERT_TRUE(h.core->MouseDown(MouseButton::Middle, {100, 90}));
    EXPECT_TRUE(h.host.panning);
    EXPECT_EQ(h.tree.FocusedNode(), nullptr) << "a middle click does not select";
    h.core->MouseMove({100, 90 + PanningMode::DeadZone});
    h.core->PanTick(1000);
    EXPECT_EQ(h.core->Scroll(ScrollAxis::Vertical).Offset(), 0) << "inside the dead zone";
    h.core->MouseMove({100, 90 + PanningMode::DeadZone + 10});
    h.core->PanTick(500);
    EXPECT_EQ(h.core->Scroll(ScrollAxis::Vertical).Offset(), 10 * PanningMode::SpeedPerPixel / 2);
    h.core->MouseMove({100, 90 + PanningMode::DeadZone + 20});
    h.core->PanTick(500);
    EXPECT_EQ(h.core->Scroll(ScrollAxis::Vertical).Offset(), 30 * PanningMode::SpeedPerPixel / 2)
        << "twice as far, twice as fast";
    h.core->MouseMove({100, 90 - PanningMode::DeadZone - 10});
    h.core->PanTick(250);
    EXPECT_EQ(h.core->Scroll(ScrollAxis::Vertical).Offset(),
              30 * PanningMode::SpeedPerPixel / 2 - 10 * PanningMode::SpeedPerPixel / 4)
        << "above the anchor it scrolls back";
    // The release after a drag ends it.
    h.core->MouseUp(MouseButton::Middle, {100, 70});
    EXPECT_FALSE(h.host.panning);

    // A click starts it, the release keeps it, Escape ends it.
    h.core->MouseDown(MouseButton::Middle, {100, 90});
    h.core->MouseUp(MouseButton::Middle, {100, 90});
    EXPECT_TRUE(h.core->Panning());
    EXPECT_TRUE(h.core->KeyDown(ViewKey::Escape));
    EXPECT_FALSE(h.core->Panning());
    EXPECT_FALSE(h.host.panning);

    // Without the option, nothing.
    h.tree.TreeOptions().MiscOptions.Exclude(toWheelPanning);
    h.core->MouseDown(MouseButton::Middle, {100, 90});
    EXPECT_FALSE(h.core->Panning());
}

TEST_F(ViewCore, ThePanningMarkStaysAtTheAnchorAndGoesWithThePanning)
{
    for (int i = 0; i < 100; ++i)
        h.tree.AddChild(nullptr);
    // Whether a window that drew what it was asked to would have drawn `rect` again.
    const auto redrawn = [&](const ViewRect &rect) {
        for (const ViewRect &d : h.host.dirty)
            if (d.left <= rect.left && d.top <= rect.top && d.Right() >= rect.Right() &&
                d.Bottom() >= rect.Bottom())
                return true;
        return false;
    };
    const ViewPoint anchor{100, 90};
    const std::vector<std::pair<const char *, std::function<void()>>> endings = {
        {"Escape", [&] { h.core->KeyDown(ViewKey::Escape); }},
        {"a click",
         [&] {
             h.core->MouseDown(MouseButton::Left, {10, 10});
         }},
        {"losing the focus", [&] { h.core->FocusOut(); }},
    };
    for (const auto &[name, end] : endings) {
        SCOPED_TRACE(name);
        h.core->ScrollToOffset(ScrollAxis::Vertical, 0);
        EXPECT_FALSE(h.core->PanMark());
        h.host.dirty.clear();
        h.core->MouseDown(MouseButton::Middle, anchor);
        h.core->MouseUp(MouseButton::Middle, anchor);
        ASSERT_TRUE(h.core->PanMark());
        const ViewRect mark = *h.core->PanMark();
        EXPECT_EQ(mark.left + mark.width / 2, anchor.x);
        EXPECT_EQ(mark.top + mark.height / 2, anchor.y);
        EXPECT_GT(mark.height, h.core->RowHeight());
        EXPECT_TRUE(redrawn(mark)) << "drawn when panning starts";

        // The rows scroll up under it; the mark drawn before went up with them.
        h.host.dirty.clear();
        h.core->MouseMove({100, 90 + PanningMode::DeadZone + 10});
        h.core->PanTick(250);
        const int moved = static_cast<int>(h.core->Scroll(ScrollAxis::Vertical).Offset());
        ASSERT_GT(moved, 0);
        ASSERT_LT(moved, mark.height) << "a small scroll, so that the copy overlaps the mark";
        EXPECT_TRUE(redrawn({mark.left, mark.top - moved, mark.width, mark.height})) << "the copy goes";
        EXPECT_TRUE(redrawn(mark)) << "the mark stays";
        EXPECT_EQ(h.core->PanMark()->top, mark.top);

        h.host.dirty.clear();
        end();
        EXPECT_FALSE(h.core->PanMark());
        EXPECT_TRUE(redrawn(mark)) << "erased when panning ends";
    }

    // Held down and dragged, the release ends it.
    h.core->MouseDown(MouseButton::Middle, anchor);
    const ViewRect held = *h.core->PanMark();
    h.core->MouseMove({100, 150});
    h.host.dirty.clear();
    h.core->MouseUp(MouseButton::Middle, {100, 150});
    EXPECT_FALSE(h.core->PanMark());
    EXPECT_TRUE(redrawn(held)) << "erased on the release";
}

TEST_F(ViewCore, ClicksSelectAsTheOptionsSay)
{
    h.core->MouseDown(MouseButton::Right, {100, 9});
    EXPECT_EQ(h.tree.FocusedNode(), nullptr);
    h.tree.TreeOptions().SelectionOptions.Include(toRightClickSelect);
    h.core->MouseDown(MouseButton::Right, {100, 9});
    EXPECT_EQ(h.tree.FocusedNode(), a);
    EXPECT_TRUE(h.tree.Selected(a));
    h.tree.TreeOptions().SelectionOptions.Include(toMiddleClickSelect);
    h.tree.TreeOptions().MiscOptions.Exclude(toWheelPanning);
    h.core->MouseDown(MouseButton::Middle, {100, 18 + 9});
    EXPECT_EQ(h.tree.FocusedNode(), b);
    EXPECT_EQ(h.host.focusTaken, 3);
}

TEST_F(ViewCore, CollapsingPullsTheViewBackWhenItEndsAboveTheBottom)
{
    for (int i = 0; i < 30; ++i)
        h.tree.AddChild(b1);
    h.tree.SetExpanded(b1, true);
    h.tree.SetFocusedNode(h.tree.GetChild(b1, 29));
    h.core->EnsureVisible(h.tree.FocusedNode());
    ASSERT_GT(h.core->TopRow(), 0u);
    h.host.dirty.clear();
    h.tree.SetExpanded(b, false);
    EXPECT_EQ(h.core->TopRow(), 0u);
    EXPECT_EQ(h.tree.FocusedNode(), b) << "the focus leaves the hidden rows for their ancestor";
    EXPECT_EQ(h.TakeDirtyRows().size(), 3u) << "all rows in sight: a, b, c";
}

TEST_F(ViewCore, ExpandingBringsTheNewRowsIntoSightButNeverTheNodeOutOfIt)
{
    // Rows 18 px, ten to the 180 px page; the node is row 5. Worked out by hand: the view moves until the
    // last new row ends at the page's bottom, but never further than puts the node at the top.
    struct Case
    {
        const char *name;
        int children;
        std::uint64_t topRow;
    };
    const Case cases[] = {
        {"two rows, in sight already", 2, 0},
        {"six rows, two of them below the page", 6, 2},
        {"25 rows, more than two pages", 25, 5},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        CoreHarness view;
        for (int i = 0; i < 5; ++i)
            view.tree.AddChild(nullptr);
        PVirtualNode node = view.tree.AddChild(nullptr);
        for (int i = 0; i < test.children; ++i)
            view.tree.AddChild(node);
        // Twice: what the first expansion leaves must not change the second.
        for (const char *time : {"first", "second"}) {
            SCOPED_TRACE(time);
            view.core->ScrollToOffset(ScrollAxis::Vertical, 0);
            view.tree.SetExpanded(node, true);
            EXPECT_EQ(view.core->TopRow(), test.topRow);
            view.tree.SetExpanded(node, false);
        }
    }
}

TEST_F(ViewCore, AKeyToTheRowBelowThePageScrollsItWhollyIntoSight)
{
    for (int i = 0; i < 10; ++i)
        h.tree.AddChild(nullptr);
    // Row 9 ends exactly at the page's bottom (180 px); Down to row 10 must show all of it, by one row.
    h.tree.SetFocusedNode(h.tree.GetNodeAtRow(9));
    h.core->EnsureVisible(h.tree.FocusedNode());
    ASSERT_EQ(h.core->TopRow(), 0u);
    h.core->KeyDown(ViewKey::Down);
    EXPECT_EQ(h.tree.GetRowOf(h.tree.FocusedNode()), 10u);
    EXPECT_EQ(h.core->Scroll(ScrollAxis::Vertical).Offset(), 18);
    h.core->KeyDown(ViewKey::Up);
    h.core->KeyDown(ViewKey::Up);
    EXPECT_EQ(h.core->Scroll(ScrollAxis::Vertical).Offset(), 18) << "row 8 is in sight";
}

TEST_F(ViewCore, AResizeRepaintsAllOnlyWithFullRepaintOnResize)
{
    h.core->SetViewportSize(480, 200);
    EXPECT_EQ(h.TakeDirtyRows().size(), 6u) << "toFullRepaintOnResize is in force by default";
    h.core->SetViewportSize(480, 200);
    EXPECT_TRUE(h.TakeDirtyRows().empty()) << "the same size again";
    h.tree.TreeOptions().MiscOptions.Exclude(toFullRepaintOnResize);
    h.core->SetViewportSize(300, 150);
    EXPECT_TRUE(h.TakeDirtyRows().empty()) << "the window draws what came into sight";
}

// With toToggleOnDblClick only the left button's double click toggles, and only a node with children;
// any other double click is a press.
TEST_F(ViewCore, ADoubleClickTogglesOnlyWithTheLeftButtonAndOnlyANodeWithChildren)
{
    h.tree.TreeOptions().MiscOptions.Include(toToggleOnDblClick);
    h.tree.SetFocusedNode(c);
    h.core->MouseDoubleClick(MouseButton::Right, {100, 18 * 1 + 9}); // b
    EXPECT_TRUE(h.tree.Expanded(b));
    h.core->MouseDoubleClick(MouseButton::Left, {100, 18 * 0 + 9}); // a, childless
    EXPECT_EQ(h.tree.FocusedNode(), a);
    h.core->MouseDoubleClick(MouseButton::Left, {100, 18 * 1 + 9});
    EXPECT_FALSE(h.tree.Expanded(b));
}

// Without toFullRepaintOnResize, growing that pulls the content back on either axis moves every pixel.
TEST(ViewCoreResized, ContentPulledBackOnEitherAxisRepaintsAll)
{
    struct Case
    {
        const char *name;
        bool scrolledToTheEnds;
        int width;
        int height;
        bool all;
    };
    const Case cases[] = {
        {"taller at the bottom", true, 300, 180, true},
        {"wider at the right end", true, 400, 90, true},
        {"larger at both ends", true, 400, 180, true},
        {"larger at the top left", false, 400, 180, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // 20 rows, 360 px, and 470 px of columns on a view of 300 x 90.
        CoreHarness view(300, 90);
        view.tree.TreeOptions().MiscOptions.Exclude(toFullRepaintOnResize);
        for (int i = 0; i < 20; ++i)
            view.tree.AddChild(nullptr);
        if (k.scrolledToTheEnds) {
            view.core->ScrollToOffset(ScrollAxis::Vertical, 270);
            view.core->ScrollToOffset(ScrollAxis::Horizontal, 170);
            ASSERT_EQ(view.core->Scroll(ScrollAxis::Vertical).Offset(), 270);
            ASSERT_EQ(view.core->HorizontalOffset(), 170);
        }
        view.host.dirty.clear();
        view.host.width = k.width;
        view.host.height = k.height;
        view.core->SetViewportSize(k.width, k.height);
        const bool all =
            std::ranges::find(view.host.dirty, ViewRect{0, 0, k.width, k.height}) != view.host.dirty.end();
        EXPECT_EQ(all, k.all);
    }
}

// A focused list outlines itself with its frame's innermost line; without a frame it has no ring.
TEST(FocusRing, IsTheFramesInnermostLine)
{
    struct Case
    {
        bool focused;
        int width;
        int height;
        int frame;
        std::optional<ViewRect> ring;
    };
    const Case cases[] = {
        {true, 100, 50, 2, ViewRect{1, 1, 98, 48}}, {true, 100, 50, 1, ViewRect{0, 0, 100, 50}},
        {true, 3, 3, 2, ViewRect{1, 1, 1, 1}},      {true, 2, 2, 2, std::nullopt}, // no room inside the frame
        {false, 100, 50, 2, std::nullopt},          {true, 100, 50, 0, std::nullopt},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.focused << " " << k.width << "x" << k.height << " frame " << k.frame);
        EXPECT_EQ(FocusRingOf(k.focused, k.width, k.height, k.frame), k.ring);
    }
}

} // namespace

namespace {

// What each cell of a row shows, as the core lays it out for the windows.
TEST_F(ViewCore, ARowSaysWhereEachCellsPartsGoAndWhatIsHighlighted)
{
    for (int i = 0; i < 3; ++i)
        h.tree.Header().Column(i).Width = 300; // 900 px of columns in a view of 480
    h.core->StructureChanged();
    h.core->ScrollToOffset(ScrollAxis::Horizontal, 250);
    ASSERT_EQ(h.core->HorizontalOffset(), 250);
    h.core->FocusIn();
    h.tree.SetFocusedNode(b0); // row 2, level 1: its text starts at 36
    const ViewRect all{0, 0, 480, 180};

    const RowPaint row = h.core->PaintOf(b0, 36, all);
    ASSERT_EQ(row.cells.size(), 3u);
    const CellPaint &main = row.cells[0];
    EXPECT_TRUE(main.main);
    EXPECT_EQ(main.clip, (ViewRect{-250, 36, 300, 18}));
    EXPECT_EQ(main.area, (ViewRect{-250 + 36, 36, 300 - 36, 18}));
    EXPECT_EQ(main.text, (ViewRect{-250 + 38, 36, 300 - 40, 18}));
    EXPECT_EQ(main.highlight, Highlight::Focused);
    EXPECT_TRUE(main.focusFrame);
    const CellPaint &second = row.cells[1];
    EXPECT_EQ(second.clip, (ViewRect{50, 36, 300, 18}));
    EXPECT_EQ(second.text, (ViewRect{52, 36, 296, 18}));
    EXPECT_EQ(second.highlight, Highlight::None) << "only the main column, without toFullRowSelect";
    EXPECT_FALSE(second.focusFrame);
    // The lines and the button move with the main column.
    ASSERT_TRUE(row.button);
    EXPECT_EQ(row.button->box, (ViewRect{-250 + 23, 36 + 5, 9, 9}));
    EXPECT_EQ(row.button->inside, (ViewRect{-250 + 24, 36 + 6, 7, 7}));
    EXPECT_EQ(row.lines.front(), (LineSegment{-250 + 27, 36, -250 + 27, 36 + 17}));

    // Only the cells that reach into the exposed part; the static text after the text.
    h.tree.TreeOptions().PaintOptions.Include(toShowStaticText);
    const RowPaint strip = h.core->PaintOf(b0, 36, {100, 0, 20, 180});
    ASSERT_EQ(strip.cells.size(), 1u);
    EXPECT_TRUE(strip.cells[0].staticText);
    EXPECT_EQ(strip.cells[0].StaticTextRect(40), (ViewRect{52 + 40 + 4, 36, 296 - 44, 18}));

    struct Case
    {
        const char *what;
        std::function<void()> change;
        Highlight main, second;
        bool frame;
    };
    const Case cases[] = {
        {"full-row selection", [&] { h.tree.TreeOptions().SelectionOptions.Include(toFullRowSelect); },
         Highlight::Focused, Highlight::Focused, true},
        {"the view without the focus", [&] { h.core->FocusOut(); }, Highlight::Unfocused,
         Highlight::Unfocused, false},
        {"the focus back, its frame hidden",
         [&] {
             h.core->FocusIn();
             h.tree.TreeOptions().PaintOptions.Include(toHideFocusRect);
         },
         Highlight::Focused, Highlight::Focused, false},
        {"another row focused", [&] { h.tree.SetFocusedNode(a); }, Highlight::None, Highlight::None, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        const RowPaint now = h.core->PaintOf(b0, 36, all);
        ASSERT_EQ(now.cells.size(), 3u);
        EXPECT_EQ(now.cells[0].highlight, k.main);
        EXPECT_EQ(now.cells[1].highlight, k.second);
        EXPECT_EQ(now.cells[0].focusFrame, k.frame);
    }
}

// The focused row is drawn again when the view gains or loses the focus, since its highlight changes;
// nothing else is.
TEST_F(ViewCore, GainingOrLosingTheFocusRedrawsTheFocusedRow)
{
    h.tree.SetFocusedNode(b0);
    const ViewRect row{0, 36, 480, 18}; // row 2
    const std::pair<const char *, std::function<void()>> changes[] = {
        {"gaining the focus", [&] { h.core->FocusIn(); }},
        {"losing it", [&] { h.core->FocusOut(); }},
        {"gaining it again", [&] { h.core->FocusIn(); }},
    };
    for (const auto &[what, change] : changes) {
        SCOPED_TRACE(what);
        h.host.dirty.clear();
        change();
        ASSERT_FALSE(h.host.dirty.empty());
        for (const ViewRect &d : h.host.dirty)
            EXPECT_EQ(d, row);
    }
}

// An appended node changes the rows from its elder sibling, whose line now runs on, down; a first child
// changes its parent's row, which gains a button. The rows above are not drawn again.
TEST_F(ViewCore, AnAppendRedrawsFromTheRowItChanges)
{
    const struct
    {
        const char *what;
        PVirtualNode parent;
        int top;
    } cases[] = {
        // one after the other
        {"under an expanded node, after b1 (row 4)", b, 4 * 18},
        {"at the top level, after c (row 6 now)", nullptr, 6 * 18},
        {"the first child of a collapsed node (row 0)", a, 0},
        {"the second child of b0, after b00 (row 3)", b0, 3 * 18},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        h.host.dirty.clear();
        h.tree.AddChild(c.parent);
        ASSERT_FALSE(h.host.dirty.empty());
        for (const ViewRect &d : h.host.dirty)
            EXPECT_EQ(d, (ViewRect{0, c.top, 480, 180 - c.top}));
    }
}

TEST_F(ViewCore, HandlerFailuresReachTheHostAndAPaintsOnceAfterIt)
{
    // A window whose drawing of a row fails, as a handler under it would.
    struct Failure
    {
    };
    h.host.failInvalidate = true;
    h.core->KeyDown(ViewKey::Down);
    h.host.failInvalidate = false;
    ASSERT_EQ(h.host.errors.size(), 1u) << "reported at once while handling input";
    EXPECT_THROW(std::rethrow_exception(h.host.errors[0]), std::runtime_error);
    EXPECT_EQ(h.tree.FocusedNode(), a);

    // While painting: held, however many cells fail, and reported once the loop has turned.
    h.host.errors.clear();
    int asked = 0;
    for (int cell = 0; cell < 3; ++cell)
        EXPECT_FALSE(h.core->AskWhilePainting([&] {
            ++asked;
            throw Failure{};
        }));
    EXPECT_TRUE(h.core->AskWhilePainting([&] { ++asked; }));
    EXPECT_EQ(asked, 4);
    EXPECT_TRUE(h.host.errors.empty()) << "nothing is reported inside the paint";
    EXPECT_EQ(h.host.turnEndsRequested, 1);
    h.core->TurnEnded();
    ASSERT_EQ(h.host.errors.size(), 1u);
    EXPECT_THROW(std::rethrow_exception(h.host.errors[0]), Failure);
    h.core->TurnEnded();
    EXPECT_EQ(h.host.errors.size(), 1u) << "reported once";
    // The next paint's failure is a new one.
    h.core->AskWhilePainting([] { throw Failure{}; });
    EXPECT_EQ(h.host.turnEndsRequested, 2);
}

} // namespace

namespace {

TEST_F(ViewCore, AppendsShareOneScrollBarUpdateAtTheTurnsEnd)
{
    h.core->TurnEnded(); // what SetUp's appends left waiting
    const int shown = h.host.scrollBarUpdates;
    const int turns = h.host.turnEndsRequested;
    for (int i = 0; i < 50; ++i)
        h.tree.AddChild(nullptr);
    EXPECT_EQ(h.host.scrollBarUpdates, shown) << "nothing while the appends come";
    EXPECT_EQ(h.host.turnEndsRequested, turns + 1) << "the first asks for the turn's end";
    h.core->TurnEnded();
    EXPECT_EQ(h.host.scrollBarUpdates, shown + 1);
    h.core->TurnEnded();
    h.core->FlushScrollBars();
    EXPECT_EQ(h.host.scrollBarUpdates, shown + 1) << "nothing waits any more";

    // Anything else is shown at once, and takes waiting appends with it.
    h.tree.AddChild(nullptr);
    h.core->KeyDown(ViewKey::End);
    EXPECT_EQ(h.host.scrollBarUpdates, shown + 2);
    h.core->TurnEnded();
    EXPECT_EQ(h.host.scrollBarUpdates, shown + 2);
    // A window about to paint shows what waits.
    h.tree.AddChild(nullptr);
    h.core->FlushScrollBars();
    EXPECT_EQ(h.host.scrollBarUpdates, shown + 3);
}

} // namespace

// A sideways arrow steps 20 px at 96 dpi and as many more as the density scales them by.
TEST_F(ViewCore, ASidewaysArrowStepsTwentyScaledPixels)
{
    h.core->SetViewportSize(100, 200);
    h.core->ScrollBar(ScrollAxis::Horizontal, ScrollAction::LineForward, 0);
    EXPECT_EQ(h.core->Scroll(ScrollAxis::Horizontal).Offset(), 20);
    h.core->SetScale({192});
    const std::int64_t before = h.core->Scroll(ScrollAxis::Horizontal).Offset();
    h.core->ScrollBar(ScrollAxis::Horizontal, ScrollAction::LineForward, 0);
    EXPECT_EQ(h.core->Scroll(ScrollAxis::Horizontal).Offset() - before, 40);
}
