// What a click hits, pixel for pixel against what is drawn there: for any
// tree, columns, scale, row height and scroll position, the row, column and
// part under a point are the ones whose rectangles RowPaint lays out there.
#include "TreeShape.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <vector>

using namespace behaviour;
using namespace properties;

namespace {

bool Holds(const ViewRect &r, int x, int y)
{
    return x >= r.left && x < r.Right() && y >= r.top && y < r.Bottom();
}

struct PaintedRow
{
    std::uint64_t row;
    int top;
    RowPaint paint;
};

// What the drawing says lies at (x, y): the row whose band holds y, the
// column whose band holds x, and in the main column the part: the text's
// area, the indent step left of it that holds a drawn button, or indent.
HitInfo Drawn(const std::vector<PaintedRow> &rows, int rowHeight, int step, int x, int y)
{
    HitInfo hit;
    if (x < 0 || y < 0)
        return hit;
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const PaintedRow &r) { return y >= r.top && y < r.top + rowHeight; });
    if (row == rows.end())
        return hit;
    hit.row = row->row;
    hit.node = row->paint.node;
    const auto &cells = row->paint.cells;
    const auto cell =
        std::find_if(cells.begin(), cells.end(), [&](const CellPaint &c) { return Holds(c.clip, x, y); });
    if (cell == cells.end())
        return hit;
    hit.column = cell->column;
    if (!cell->main || x >= cell->area.left)
        hit.part = HitPart::Cell;
    else if (row->paint.button && x >= cell->area.left - step)
        hit.part = HitPart::Button;
    else
        hit.part = HitPart::Indent;
    return hit;
}

void CheckPoint(TreeViewCore &core, const std::vector<PaintedRow> &rows, int step, int x, int y)
{
    const HitInfo hit = core.HitTestAt({x, y});
    const HitInfo drawn = Drawn(rows, core.RowHeight(), step, x, y);
    RC_ASSERT(hit.node == drawn.node);
    if (drawn.node)
        RC_ASSERT(hit.row == drawn.row);
    RC_ASSERT(hit.column == drawn.column);
    RC_ASSERT(hit.part == drawn.part);
}

} // namespace

RC_GTEST_PROP(HitTest, EveryPixelHitsWhatIsDrawnThere, ())
{
    const int width = *rc::gen::inRange(20, 700);
    const int height = *rc::gen::inRange(1, 300);
    CoreHarness h(width, height, 3);
    const int dpi = *rc::gen::element(96, 120, 144, 192);
    h.core->SetScale({dpi});
    h.tree.SetDefaultNodeHeight(*rc::gen::inRange(1, 41));
    const auto positions = *rc::gen::elementOf(
        std::vector<std::vector<int>>{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}});
    for (int c = 0; c < 3; ++c) {
        h.tree.Header().Column(c).Width = *rc::gen::inRange(1, 301);
        h.tree.Header().Column(c).Position = positions[static_cast<std::size_t>(c)];
    }
    h.tree.Header().MainColumn = *rc::gen::inRange(0, 3);
    auto &paint = h.tree.TreeOptions().PaintOptions;
    if (*rc::gen::arbitrary<bool>())
        paint.Exclude(toShowButtons);
    if (*rc::gen::arbitrary<bool>())
        paint.Exclude(toShowRoot);
    const PlainTree model = AnyTree(40);
    Build(h, model);
    h.tree.OptionsChanged();
    TreeViewCore &core = *h.core;
    core.ScrollToOffset(ScrollAxis::Vertical, *rc::gen::inRange<std::int64_t>(0, 2000));
    core.ScrollToOffset(ScrollAxis::Horizontal, *rc::gen::inRange<std::int64_t>(0, 1000));

    RC_CLASSIFY(core.HorizontalOffset() > 0, "scrolled sideways");
    RC_CLASSIFY(core.Scroll(ScrollAxis::Vertical).Offset() % core.RowHeight() != 0, "a row cut at the top");

    // The indent step at the view's scale: 18 px at 96 dpi, to the nearest pixel.
    const int step = (18 * dpi + 48) / 96;
    const ViewRect all{0, 0, width, height};
    const RowsToPaint span = core.RowsIn(all);
    std::vector<PaintedRow> rows;
    PVirtualNode node = span.first;
    for (std::uint64_t i = 0; i < span.count; ++i, node = h.tree.GetNextVisible(node)) {
        const int top = span.top + static_cast<int>(i) * core.RowHeight();
        rows.push_back({span.firstRow + i, top, core.PaintOf(node, top, all)});
    }

    // A line across, and a line down, through any pixel, from just outside the
    // rows area's top left corner.
    const int x0 = *rc::gen::inRange(0, width);
    const int y0 = *rc::gen::inRange(0, height);
    for (int x = -2; x < width; ++x)
        CheckPoint(core, rows, step, x, y0);
    for (int y = -2; y < height; ++y)
        CheckPoint(core, rows, step, x0, y);
    // Every pixel of every drawn button opens or closes its node, and the
    // button is drawn inside the step that answers for it.
    for (const PaintedRow &row : rows) {
        if (!row.paint.button)
            continue;
        const auto main = std::find_if(row.paint.cells.begin(), row.paint.cells.end(),
                                       [](const CellPaint &c) { return c.main; });
        RC_ASSERT(main != row.paint.cells.end());
        const ViewRect box = row.paint.button->box;
        RC_ASSERT(box.left >= main->area.left - step);
        RC_ASSERT(box.Right() <= main->area.left);
        for (int y = std::max(0, box.top); y < std::min(height, box.Bottom()); ++y)
            for (int x = std::max(0, box.left); x < std::min(width, box.Right()); ++x)
                if (Holds(main->clip, x, y))
                    RC_ASSERT(core.HitTestAt({x, y}).part == HitPart::Button);
    }
}
