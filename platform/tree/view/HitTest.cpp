/*
 * Resolves a content point to a row by division, to a node through the tree and to a column
 * through the layout, then splits the main column into indent, button and cell. Each early return
 * leaves the fields not yet reached at their defaults.
 */
#include "tree/view/HitTest.h"

#include "tree/BaseVirtualTree.h"
#include "tree/view/ColumnLayout.h"
#include "tree/view/RowDecoration.h"

namespace platform::view {

HitInfo HitTest(TBaseVirtualTree &tree, const ColumnLayout &columns, int rowHeight, std::int64_t contentX,
                std::int64_t contentY, ViewScale scale) noexcept
{
    HitInfo hit;
    // Tested before the division, which rounds towards zero and would put a y of -5 in row 0.
    if (contentY < 0 || rowHeight <= 0)
        return hit;
    hit.row = static_cast<std::uint64_t>(contentY / rowHeight);
    hit.node = tree.GetNodeAtRow(hit.row);
    const ColumnSpan *span = columns.SpanAt(contentX);
    if (!hit.node || !span)
        return hit;
    hit.column = span->column;
    hit.part = HitPart::Cell;
    if (span->column != columns.MainColumn())
        return hit;
    const std::int64_t x = contentX - span->left;
    // With a scaled indent of 18 and textLeft 36, x from 18 to 35 can be the button and x from 0
    // to 17 is plain indent.
    const int textLeft = IndentOf(tree, tree.GetNodeLevel(hit.node), scale);
    if (x >= textLeft)
        return hit;
    // The whole step left of the text answers for the button, not just the
    // box: a small target would be missed.
    const bool button = tree.HasChildren(hit.node) && x >= textLeft - scale(tree.Indent()) &&
                        tree.TreeOptions().PaintOptions.Contains(toShowButtons);
    hit.part = button ? HitPart::Button : HitPart::Indent;
    return hit;
}

} // namespace platform::view
