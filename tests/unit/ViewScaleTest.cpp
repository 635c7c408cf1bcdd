// The view core at a window's density: every size of the tree (rows, indent,
// columns, the expand button) in device pixels, and hit-testing in the same.
#include "behaviour/CoreHarness.h"

#include <gtest/gtest.h>

using namespace behaviour;

TEST(ViewScale, RoundsSizesToTheNearestPixelHalvesAwayFromZero)
{
    struct Case
    {
        int dpi, size, scaled;
    };
    // The factor is dpi / 96. At 120 dpi 18 becomes 22.5 and so 23; at 144 dpi 17 becomes 25.5 and
    // so 26. The negative sizes pin the direction of halves: -11 at 144 dpi is -16.5 and must give
    // -17, where adding a half and rounding down would give -16.
    const Case cases[] = {{96, 18, 18},    {120, 18, 23},   {144, 17, 26},   {144, 41, 62},
                          {192, 200, 400}, {120, -11, -14}, {144, -11, -17}, {192, 0, 0}};
    for (const Case &k : cases)
        EXPECT_EQ((ViewScale{k.dpi}(k.size)), k.scaled) << k.size << " at " << k.dpi << " dpi";
}

TEST(ViewScale, TheCoreDrawsEverySizeOfTheTreeAtItsScale)
{
    CoreHarness h(960, 360);
    PVirtualNode a = h.tree.AddChild(nullptr);
    PVirtualNode b = h.tree.AddChild(nullptr);
    PVirtualNode b0 = h.tree.AddChild(b);
    h.tree.SetExpanded(b, true);
    // 192 dpi doubles every size. The scale is set after the nodes exist, so the core must not
    // hold on to sizes worked out at the earlier scale.
    h.core->SetScale({192});

    EXPECT_EQ(h.core->RowHeight(), 36);
    EXPECT_EQ(h.core->RowTop(2), 72);
    const ColumnLayout columns = h.core->Columns();
    std::vector<int> widths;
    for (const ColumnSpan &span : columns.Spans())
        widths.push_back(span.width);
    EXPECT_EQ(widths, (std::vector<int>{400, 400, 140}));
    EXPECT_EQ(columns.TotalWidth(), 940);

    // One indent step of 36 per level, the text after the root's step.
    EXPECT_EQ(h.core->Decorate(a).textLeft, 36);
    EXPECT_EQ(h.core->Decorate(b0).textLeft, 72);
    const RowDecoration button = h.core->Decorate(b);
    ASSERT_TRUE(button.button);
    // The doubled box is 17 wide, not 18. An odd width has a middle pixel: 17 / 2 = 8, so a left
    // edge at 10 puts the middle at 18, half of the 36-pixel step.
    EXPECT_EQ(button.button->box.width, 17) << "a 9-pixel box at 96 dpi";
    EXPECT_EQ(button.button->box.left + button.button->box.width / 2, 18) << "centred in the first step";

    EXPECT_EQ(h.core->HitTestAt({10, 36 + 18}).part, HitPart::Button) << "b's step, 0..35";
    EXPECT_EQ(h.core->HitTestAt({40, 36 + 18}).part, HitPart::Cell) << "b's text from 36";
    EXPECT_EQ(h.core->HitTestAt({10, 72 + 18}).node, b0);
    // The two points sit on either side of the first column's edge: its 400 pixels are 0 to 399,
    // and 400 already belongs to the next.
    EXPECT_EQ(h.core->HitTestAt({399, 0}).column, 0);
    EXPECT_EQ(h.core->HitTestAt({400, 0}).column, 1);
}

TEST(ViewScale, ANewScaleRedrawsEverythingAndResizesTheScrollRange)
{
    CoreHarness h(480, 180);
    for (int i = 0; i < 20; ++i)
        h.tree.AddChild(nullptr);
    const std::int64_t before = h.core->Scroll(ScrollAxis::Vertical).ContentLength();
    h.host.dirty.clear();
    const int updates = h.host.scrollBarUpdates;
    h.core->SetScale({144});
    // At 144 dpi a row of 18 becomes 27, and the content grows in the same ratio. Multiplying
    // before dividing keeps the integer arithmetic from cutting 27 / 18 down to 1.
    EXPECT_EQ(h.core->Scroll(ScrollAxis::Vertical).ContentLength(), before * 27 / 18);
    EXPECT_GT(h.host.scrollBarUpdates, updates);
    ASSERT_FALSE(h.host.dirty.empty());
    // The last rectangle asked for must cover the whole 480 by 180 view, since a new scale moves
    // every row and column.
    EXPECT_GE(h.host.dirty.back().width, 480);
    EXPECT_GE(h.host.dirty.back().height, 180);
}
