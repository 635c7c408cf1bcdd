// The view core at its edges: the first and last pixel of each part a click
// can hit, and a change of the row height after the view was made.
#include "behaviour/CoreHarness.h"

#include <gtest/gtest.h>

using namespace behaviour;

namespace {

// Rows: 0 a (expanded: 1 a0 (expanded: 2 a00)); indent 18, buttons and root shown.
struct EdgeTree
{
    EdgeTree()
    {
        a = h.tree.AddChild(nullptr);
        a0 = h.tree.AddChild(a);
        a00 = h.tree.AddChild(a0);
        h.tree.SetExpanded(a, true);
        h.tree.SetExpanded(a0, true);
        h.host.dirty.clear();
    }

    CoreHarness h;
    PVirtualNode a = nullptr, a0 = nullptr, a00 = nullptr;
};

} // namespace

TEST(HitTestEdges, EachPartStartsAndEndsAtItsPixel)
{
    EdgeTree t;
    struct Case
    {
        int x;
        int row;
        HitPart part;
    };
    // a's text starts at 18, a0's at 36 (its button step 18..35), a00's at 54 (no children: no button).
    const Case cases[] = {
        {0, 0, HitPart::Button},  {17, 0, HitPart::Button}, {18, 0, HitPart::Cell}, {17, 1, HitPart::Indent},
        {18, 1, HitPart::Button}, {35, 1, HitPart::Button}, {36, 1, HitPart::Cell}, {53, 2, HitPart::Indent},
        {54, 2, HitPart::Cell},   {199, 2, HitPart::Cell},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "x " << k.x << ", row " << k.row);
        const HitInfo hit = t.h.core->HitTestAt({k.x, 18 * k.row});
        EXPECT_EQ(hit.row, static_cast<std::uint64_t>(k.row));
        EXPECT_EQ(hit.column, 0);
        EXPECT_EQ(hit.part, k.part);
    }
    EXPECT_EQ(t.h.core->HitTestAt({200, 0}).column, 1) << "the next column's first pixel";
    EXPECT_EQ(t.h.core->HitTestAt({200, 0}).part, HitPart::Cell);
    EXPECT_EQ(t.h.core->HitTestAt({5, 18 * 2 + 17}).node, t.a00) << "a row's last pixel";
    EXPECT_EQ(t.h.core->HitTestAt({5, 18 * 3}).part, HitPart::Nowhere) << "the first pixel below the rows";
}

TEST(HitTestEdges, WithoutButtonsTheStepIsIndent)
{
    EdgeTree t;
    t.h.tree.TreeOptions().PaintOptions.Exclude(toShowButtons);
    EXPECT_EQ(t.h.core->HitTestAt({5, 0}).part, HitPart::Indent);
    EXPECT_EQ(t.h.core->HitTestAt({18, 0}).part, HitPart::Cell);
}

TEST(HitTestEdges, TheButtonsAreInTheMainColumnWhereverItIs)
{
    EdgeTree t;
    t.h.tree.Header().MainColumn = 1;
    t.h.core->StructureChanged();
    EXPECT_EQ(t.h.core->HitTestAt({5, 0}).part, HitPart::Cell);
    EXPECT_EQ(t.h.core->HitTestAt({200 + 5, 0}).part, HitPart::Button);
    // A main column the header does not have is the first.
    t.h.tree.Header().MainColumn = 3;
    t.h.core->StructureChanged();
    EXPECT_EQ(t.h.core->HitTestAt({5, 0}).part, HitPart::Button);
}

TEST(RowHeightChange, TheViewTakesTheNewHeightAtOnce)
{
    EdgeTree t;
    const int scrollBarsBefore = t.h.host.scrollBarUpdates;
    t.h.tree.SetDefaultNodeHeight(30);
    EXPECT_EQ(t.h.core->Scroll(ScrollAxis::Vertical).ContentLength(), 3 * 30);
    EXPECT_GT(t.h.host.scrollBarUpdates, scrollBarsBefore) << "the native bars must hear of the new range";
    EXPECT_EQ(t.h.TakeDirtyRows(), (std::set<std::uint64_t>{0, 1, 2})) << "every row is drawn anew";
    EXPECT_EQ(t.h.core->HitTestAt({5, 30}).node, t.a0);
}
