/*
 * Computes where the parts of one row go, without drawing them. LayOutRow walks the column spans,
 * drops those outside the exposed range and shifts the others by the horizontal offset. The main
 * column also takes its lines and button from DecorateRow, moved from row-relative to rows-area
 * pixels. StaticTextRect is for later, when the normal text has been measured.
 */
#include "tree/view/RowPaint.h"

#include "tree/BaseVirtualTree.h"

#include <algorithm>

namespace platform::view {

namespace {

LineSegment Moved(const LineSegment &line, int dx, int dy) noexcept
{
    return {line.x1 + dx, line.y1 + dy, line.x2 + dx, line.y2 + dy};
}

ViewRect Moved(const ViewRect &rect, int dx, int dy) noexcept
{
    return {rect.left + dx, rect.top + dy, rect.width, rect.height};
}

} // namespace

// With text starting at 10 and 100 wide, a textWidth of 30 and a gap of 4 give left 44 and width
// 66. When the normal text leaves no room, the width is 0.
ViewRect CellPaint::StaticTextRect(int textWidth) const noexcept
{
    const int left = text.left + std::max(0, textWidth) + staticGap;
    return {left, clip.top, std::max(0, text.Right() - left), clip.height};
}

RowPaint LayOutRow(const TBaseVirtualTree &tree, PVirtualNode node, const ColumnLayout &columns,
                   const RowPlace &place, int exposedLeft, int exposedRight)
{
    RowPaint row;
    row.node = node;
    row.linePhase = place.linePhase;
    const auto &options = tree.TreeOptions();
    const bool fullRow = options.SelectionOptions.Contains(toFullRowSelect);
    const bool selected = tree.Selected(node);
    const bool focusFrame =
        place.viewFocused && node == tree.FocusedNode() && !options.PaintOptions.Contains(toHideFocusRect);
    const bool staticText = options.PaintOptions.Contains(toShowStaticText);
    const int margin = place.scale(CellTextMargin);
    const int h = place.height;

    for (const ColumnSpan &span : columns.Spans()) {
        const int left = span.left - place.horizontalOffset;
        // A column that only touches the exposed range at an edge is left out. Leaving out the
        // main column also leaves the row without lines and button.
        if (left >= exposedRight || left + span.width <= exposedLeft)
            continue;
        CellPaint cell;
        cell.column = span.column;
        cell.main = span.column == columns.MainColumn();
        cell.clip = {left, place.top, span.width, h};
        int textLeft = left;
        if (cell.main) {
            const RowDecoration decoration = DecorateRow(tree, node, h, place.scale);
            textLeft += decoration.textLeft;
            for (const LineSegment &line : decoration.lines)
                row.lines.push_back(Moved(line, left, place.top));
            if (decoration.button) {
                TreeButton button = *decoration.button;
                button.box = Moved(button.box, left, place.top);
                button.inside = Moved(button.inside, left, place.top);
                button.bar = Moved(button.bar, left, place.top);
                if (button.stem)
                    button.stem = Moved(*button.stem, left, place.top);
                row.button = button;
            }
        }
        // A deep node's indent can reach past the column's right edge; the width then stops at 0
        // instead of going negative.
        cell.area = {textLeft, place.top, std::max(0, left + span.width - textLeft), h};
        cell.text = {cell.area.left + margin, place.top, std::max(0, cell.area.width - 2 * margin), h};
        // Without toFullRowSelect only the main cell is highlighted, and since area starts after
        // the indent, the tree lines stay outside the highlight.
        if (selected && (fullRow || cell.main))
            cell.highlight = place.viewFocused ? Highlight::Focused : Highlight::Unfocused;
        cell.focusFrame = cell.main && focusFrame;
        cell.staticText = staticText;
        cell.staticGap = 2 * margin;
        row.cells.push_back(cell);
    }
    return row;
}

} // namespace platform::view
