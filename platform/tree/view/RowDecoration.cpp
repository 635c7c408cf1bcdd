#include "tree/view/RowDecoration.h"

#include "tree/BaseVirtualTree.h"

#include <algorithm>

namespace platform::view {

int IndentOf(const TBaseVirtualTree &tree, unsigned level, ViewScale scale) noexcept
{
    const bool root = tree.TreeOptions().PaintOptions.Contains(toShowRoot);
    return scale(tree.Indent()) * static_cast<int>(level + (root ? 1 : 0));
}

bool HasNextSibling(const TBaseVirtualTree &tree, PVirtualNode node) noexcept
{
    PVirtualNode parent = node->Parent;
    return parent && node->Index + 1 < tree.ChildCount(parent);
}

RowDecoration DecorateRow(const TBaseVirtualTree &tree, PVirtualNode node, int rowHeight, ViewScale scale)
{
    RowDecoration decoration;
    const unsigned level = tree.GetNodeLevel(node);
    decoration.textLeft = IndentOf(tree, level, scale);
    const auto &paint = tree.TreeOptions().PaintOptions;
    // The joint of a node sits in the middle of the indent step just left of
    // its text; without lines from the root, top-level nodes have none.
    const int depth = static_cast<int>(level) - (paint.Contains(toShowRoot) ? 0 : 1);
    if (depth < 0)
        return decoration;
    const int indent = scale(tree.Indent());
    const int h = rowHeight;
    const int mid = h / 2;
    const auto jointX = [&](int d) { return d * indent + indent / 2; };
    const int jx = jointX(depth);

    if (paint.Contains(toShowTreeLines)) {
        const bool firstOfAll = !node->Parent->Parent && node->Index == 0;
        decoration.lines.push_back({jx, firstOfAll ? mid : 0, jx, HasNextSibling(tree, node) ? h - 1 : mid});
        decoration.lines.push_back({jx, mid, (depth + 1) * indent - 1, mid});
        // Ancestors with younger siblings carry their line on through this row.
        int d = depth - 1;
        for (PVirtualNode a = node->Parent; a->Parent && d >= 0; a = a->Parent, --d)
            if (HasNextSibling(tree, a))
                decoration.lines.push_back({jointX(d), 0, jointX(d), h - 1});
    }
    if (paint.Contains(toShowButtons) && tree.HasChildren(node)) {
        TreeButton button;
        // A box of 9 pixels at 96 dpi, its sign 2 pixels clear of the frame.
        const int half = scale(4);
        const int arm = std::max(1, half - 2);
        button.box = {jx - half, mid - half, 2 * half + 1, 2 * half + 1};
        button.inside = {button.box.left + 1, button.box.top + 1, button.box.width - 2,
                         button.box.height - 2};
        button.bar = {jx - arm, mid, jx + arm, mid};
        if (!tree.Expanded(node))
            button.stem = LineSegment{jx, mid - arm, jx, mid + arm};
        decoration.button = button;
    }
    return decoration;
}

} // namespace platform::view
