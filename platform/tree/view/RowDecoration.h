#pragma once

#include "tree/VirtualNode.h"
#include "tree/view/ViewTypes.h"

#include <algorithm>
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
    ViewRect box;    // the pixels the frame covers
    ViewRect inside; // within the frame: filled before the sign, hiding the lines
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

// Calls `dot(px, py)` for each pixel of a dotted line drawn at (x, y): every
// other pixel, in step with the rows' content, so that the lines of
// neighbouring rows join up and the dots stay in step with those the window
// moved when it scrolled. `phase` is the view's LinePhase().
template <class Dot> void ForEachDot(const LineSegment &line, int x, int y, int phase, Dot &&dot)
{
    const int x1 = x + std::min(line.x1, line.x2), x2 = x + std::max(line.x1, line.x2);
    const int y1 = y + std::min(line.y1, line.y2), y2 = y + std::max(line.y1, line.y2);
    for (int py = y1; py <= y2; ++py)
        for (int px = x1; px <= x2; ++px)
            if (((px + py + phase) & 1) == 0)
                dot(px, py);
}

// How far a cell's text keeps from the cell's left and right edges.
constexpr int CellTextMargin = 2;

// Where the text of a node at `level` starts, relative to the main column.
int IndentOf(const TBaseVirtualTree &tree, unsigned level, ViewScale scale = {}) noexcept;
bool HasNextSibling(const TBaseVirtualTree &tree, PVirtualNode node) noexcept;
RowDecoration DecorateRow(const TBaseVirtualTree &tree, PVirtualNode node, int rowHeight,
                          ViewScale scale = {});

} // namespace platform::view
