#pragma once

#include "tree/VirtualNode.h"
#include "tree/view/ViewTypes.h"

#include <optional>
#include <vector>

class TBaseVirtualTree;

namespace platform::view {

// A straight line, both ends included: vertical (x1 == x2) or horizontal.
struct LineSegment
{
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    friend bool operator==(const LineSegment &, const LineSegment &) = default;
};

// An expand/collapse button: a framed box with a minus bar, and a stem
// across it that makes a plus while the node is collapsed.
struct TreeButton
{
    ViewRect box; // the pixels the frame covers
    LineSegment bar;
    std::optional<LineSegment> stem;
};

// What a row draws in the main column besides its text, relative to the main
// column's left edge and the row's top: the tree lines (dotted), the button,
// and where the text's cell starts.
struct RowDecoration
{
    std::vector<LineSegment> lines;
    std::optional<TreeButton> button;
    int textLeft = 0;
};

// How far a cell's text keeps from the cell's left and right edges.
constexpr int CellTextMargin = 2;

// Where the text of a node at `level` starts, relative to the main column.
int IndentOf(const TBaseVirtualTree &tree, unsigned level, ViewScale scale = {}) noexcept;
bool HasNextSibling(const TBaseVirtualTree &tree, PVirtualNode node) noexcept;
RowDecoration DecorateRow(const TBaseVirtualTree &tree, PVirtualNode node, int rowHeight,
                          ViewScale scale = {});

} // namespace platform::view
