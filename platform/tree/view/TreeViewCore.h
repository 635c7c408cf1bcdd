#pragma once

#include "tree/VirtualNode.h"
#include "tree/view/ColumnLayout.h"
#include "tree/view/HitTest.h"
#include "tree/view/PanningMode.h"
#include "tree/view/RowDecoration.h"
#include "tree/view/ScrollModel.h"
#include "tree/view/ViewHost.h"
#include "tree/view/ViewTypes.h"

#include <cstdint>
#include <optional>

class TBaseVirtualTree;

namespace platform::view {

// The rows an exposed area crosses, top to bottom: paint `first`, then
// GetNextVisible of each painted node, one row height apart from `top`, for
// at most `count` rows.
struct RowsToPaint
{
    std::uint64_t firstRow = 0;
    PVirtualNode first = nullptr;
    int top = 0;
    std::uint64_t count = 0;
};

// Everything a tree view decides that is not drawing, for any window system.
// The backend's window translates its native input into the calls below,
// forwards what the tree tells it, shows the native scroll bars from
// Scroll(), draws what RowsToPaint, Columns() and Decorate() describe, and
// does what the ViewHost calls ask.
//
// Contract:
// - Geometry is in pixels of the rows area (below any header); content
//   positions are 64-bit, so every row of any count has its place.
// - One node is focused and it is the selected one. Up/Down, PageUp/PageDown,
//   Home/End, a left click, and a right or middle click where the tree's
//   options make them select (toRightClickSelect, toMiddleClickSelect) move
//   the focus, scrolling as little as needed to show it. Right/Plus expand,
//   Left/Minus collapse; Right on an expanded node and Left on a collapsed
//   one move to its first child and to its parent. A left click on a button
//   and, with toToggleOnDblClick, a double click on a node with children
//   toggle it.
// - toWheelPanning: a middle click starts PanningMode; any other click or a
//   key ends it, as does losing the focus.
// - A wheel turn scrolls `linesPerNotch` rows per WheelNotch of delta, a page
//   with WheelScrollsPage; finer deltas add up.
// - Repainting: a focus move draws the two rows again; an insert from the
//   row whose look changes (the new rows' elder sibling, or the parent) to
//   the bottom of the view; an expand or collapse from the node's row down;
//   scrolling moves what is drawn; a resize draws everything with
//   toFullRepaintOnResize, else what came into sight; anything else draws
//   everything.
// - The core asks the tree for nothing per row it does not show: the cost
//   of an input, a paint or an insert does not grow with the number of rows.
class TreeViewCore
{
public:
    TreeViewCore(TBaseVirtualTree &tree, ViewHost &host);
    TreeViewCore(const TreeViewCore &) = delete;
    TreeViewCore &operator=(const TreeViewCore &) = delete;

    TBaseVirtualTree &Tree() const noexcept { return tree_; }

    // Geometry. The tree's sizes are drawn at `scale`, 96 dpi unless set.
    void SetScale(ViewScale scale);
    ViewScale Scale() const noexcept { return scale_; }
    void SetViewportSize(int width, int height);
    int ViewportWidth() const noexcept { return width_; }
    int ViewportHeight() const noexcept { return height_; }
    int RowHeight() const noexcept;
    // Where a row's top is, in the rows area; far rows lie far beyond an int.
    std::int64_t RowTop(std::uint64_t row) const noexcept;
    // A row's band across the whole rows area, its top clamped into int.
    ViewRect RowRect(std::uint64_t row) const noexcept;
    std::uint64_t TopRow() const noexcept;
    // Rows wholly in sight, at least one.
    std::uint64_t RowsPerPage() const noexcept;
    RowsToPaint RowsIn(const ViewRect &exposed) const noexcept;
    // The columns as drawn; their `left` is in content pixels: subtract
    // HorizontalOffset() for the rows area.
    ColumnLayout Columns() const;
    int HorizontalOffset() const noexcept;
    // The parity of the scroll offsets, which dotted lines keep in step with.
    int LinePhase() const noexcept;
    RowDecoration Decorate(PVirtualNode node) const;
    HitInfo HitTestAt(ViewPoint point) const;
    PVirtualNode NodeAt(ViewPoint point) const;

    // Scrolling.
    const ScrollModel &Scroll(ScrollAxis axis) const noexcept;
    void ScrollBar(ScrollAxis axis, ScrollAction action, int nativePosition = 0);
    void ScrollToOffset(ScrollAxis axis, std::int64_t offset);
    void Wheel(int delta, int linesPerNotch, ScrollAxis axis = ScrollAxis::Vertical);
    void EnsureVisible(PVirtualNode node);

    // Input. Each returns whether the view acted on it.
    bool KeyDown(ViewKey key);
    bool MouseDown(MouseButton button, ViewPoint point);
    bool MouseDoubleClick(MouseButton button, ViewPoint point);
    void MouseMove(ViewPoint point);
    void MouseUp(MouseButton button, ViewPoint point);
    void PanTick(int elapsedMs);
    bool Panning() const noexcept { return panning_.Active(); }
    ViewPoint PanAnchor() const noexcept { return panning_.Anchor(); }
    // While panning, where the anchor's mark goes: centred on the anchor, a
    // little larger than a row. The backend draws it over the rows; the core
    // asks for it to be drawn and erased as panning starts, scrolls and ends.
    std::optional<ViewRect> PanMark() const noexcept;
    // Moves the focus to the node's row as a key does: scrolled into sight
    // first, then focused and selected.
    void Focus(PVirtualNode node);
    // Expands a collapsed node or collapses an expanded one, as its button does.
    void Toggle(PVirtualNode node);
    // The window gained or lost the keyboard focus.
    void FocusIn();
    void FocusOut();

    // What the tree tells its view; the backend's tree peer forwards these.
    void NodesInserted(PVirtualNode parent, unsigned first, unsigned count);
    void ExpansionChanged(PVirtualNode node);
    void FocusChanged(PVirtualNode from, PVirtualNode to);
    // Rows were reordered or removed, columns or options changed.
    void StructureChanged();

private:
    void UpdateRanges();
    void UpdateVerticalRange();
    void MoveBy(std::int64_t dx, std::int64_t dy);
    void InvalidateAll();
    void InvalidateRow(PVirtualNode node);
    void InvalidateFromRow(std::uint64_t row);
    void StopPanning();
    PVirtualNode NodeAtRowClamped(std::int64_t row) const noexcept;

    TBaseVirtualTree &tree_;
    ViewHost &host_;
    ScrollModel vertical_;
    ScrollModel horizontal_;
    PanningMode panning_;
    int width_ = 0;
    int height_ = 0;
    int wheelRemainder_ = 0;
    ViewScale scale_;
};

} // namespace platform::view
