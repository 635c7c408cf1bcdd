#pragma once

#include "tree/VirtualNode.h"
#include "tree/view/ColumnLayout.h"
#include "tree/view/RowDecoration.h"
#include "tree/view/ViewTypes.h"

#include <optional>
#include <vector>

class TBaseVirtualTree;

namespace platform::view {

// How a row's selected part is filled: in the colours of a list that has
// the keyboard focus, or of one that does not.
enum class Highlight
{
    None,
    Focused,
    Unfocused,
};

// One cell of a row as the window draws it, in rows-area pixels at the
// view's scale with the horizontal scroll applied. Nothing of it goes
// outside `clip`.
struct CellPaint
{
    TColumnIndex column = NoColumn;
    bool main = false;
    // The column's band across the row.
    ViewRect clip;
    // From where the text's part of the cell starts (past the tree's indent
    // in the main column) to the column's right edge: what the selection
    // fills and the focus frame goes around.
    ViewRect area;
    // Where the normal text goes, ended with an ellipsis if it is longer.
    ViewRect text;
    Highlight highlight = Highlight::None;
    bool focusFrame = false;
    // Whether the cell shows its static text, after the normal text.
    bool staticText = false;
    int staticGap = 0;

    // Where the static text goes once the normal text measured `textWidth`.
    ViewRect StaticTextRect(int textWidth) const noexcept;
};

// Everything a window draws for one row: its cells left to right, and the
// main column's tree lines (dotted, ForEachDot at `linePhase`) and button,
// all in rows-area pixels.
struct RowPaint
{
    PVirtualNode node = nullptr;
    std::vector<CellPaint> cells;
    std::vector<LineSegment> lines;
    std::optional<TreeButton> button;
    int linePhase = 0;
};

// Where a row stands and what the view around it is like.
struct RowPlace
{
    int top = 0;
    int height = 0;
    int horizontalOffset = 0;
    int linePhase = 0;
    ViewScale scale;
    // Whether the list has the keyboard focus.
    bool viewFocused = false;
};

// The cells of `node`'s row that reach into the columns `exposedLeft` to
// `exposedRight` (one past the last) of the rows area.
RowPaint LayOutRow(const TBaseVirtualTree &tree, PVirtualNode node, const ColumnLayout &columns,
                   const RowPlace &place, int exposedLeft, int exposedRight);

} // namespace platform::view
