#pragma once

#include "tree/VirtualNode.h"
#include "tree/view/ColumnLayout.h"
#include "tree/view/HitTest.h"
#include "tree/view/PanningMode.h"
#include "tree/view/RowDecoration.h"
#include "tree/view/RowPaint.h"
#include "tree/view/ScrollModel.h"
#include "tree/view/ViewHost.h"
#include "tree/view/ViewTypes.h"

#include <cstdint>
#include <exception>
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
// Scroll(), draws what RowsIn() and PaintOf() describe, and does what the
// ViewHost calls ask.
//
// Contract:
// - Geometry is in pixels of the rows area (below any header); content
//   positions are 64-bit, so every row of any count has its place.
// - One node is focused and it is the selected one. The keys (Shift changes
//   none of them):
//
//     Key              Alone                               With Ctrl
//     Up, Down         focus the row above, below; with    scroll a row up, down;
//                      none focused, the first row         the focus stays
//     Page Up, Down    focus the row a page less one       scroll a page up, down
//                      above, below; none focused: first
//     Home, End        focus the first, the last row       scroll to the top, bottom
//     Right            expand a collapsed node; on an      scroll a step right
//                      expanded one, focus its first child
//     Left             collapse an expanded node; else     scroll a step left
//                      focus its parent; a top-level row
//                      keeps the focus
//     Plus, Minus      expand, collapse the focused node   the same
//     Backspace        focus the parent; a top-level row   the same
//                      keeps the focus
//     Escape           end panning (not handled otherwise)
//
//   While a column is dragged or resized in the header, Escape cancels that
//   instead (each backend's header).
//
//   A focus move scrolls as little as needed to show the row. A left click,
//   and a right or middle click where the tree's options make them select
//   (toRightClickSelect, toMiddleClickSelect), focus the node clicked. A
//   left click on a button and, with toToggleOnDblClick, a double click on a
//   node with children toggle it.
// - toWheelPanning: a middle click starts PanningMode; any other click or a
//   key ends it, as does losing the focus.
// - A wheel turn scrolls `linesPerNotch` rows per WheelNotch of delta, a page
//   with WheelScrollsPage; finer deltas add up. Sideways, a line is a step.
// - Repainting: a focus move draws the two rows again; an insert from the
//   row whose look changes (the new rows' elder sibling, or the parent) to
//   the bottom of the view; an expand or collapse from the node's row down;
//   scrolling moves what is drawn; a resize draws everything with
//   toFullRepaintOnResize, else what came into sight; anything else draws
//   everything.
// - Scroll bars: a change is shown at once, except one that appended rows
//   cause: appends come faster than the loop turns, and all those of a turn
//   share one update at its end (the first asks the host for it). Any
//   change shown at once takes the waiting ones with it.
// - Painting: RowPaint says what each cell shows and where. A handler that
//   fails while the window paints, or while a screen reader reads, leaves
//   its text blank; the failure is held and reported through the host once
//   the loop turns, once however many texts failed. A failure while
//   handling input is reported at once.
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
    // What the row of `node`, its top at `top`, draws within `exposed`.
    RowPaint PaintOf(PVirtualNode node, int top, const ViewRect &exposed) const;
    // Asks the tree for something a paint shows or a screen reader reads:
    // false if a handler failed, which is held and reported once the loop
    // turns (see the contract). No error box opens inside either.
    template <class Ask> bool AskWhilePainting(Ask &&ask) noexcept
    {
        try {
            ask();
            return true;
        } catch (...) {
            HoldPaintFailure(std::current_exception());
            return false;
        }
    }
    // The host's loop turned after RequestTurnEnd.
    void TurnEnded();
    // Shows scroll-bar changes that wait for the end of the turn (see the
    // contract); a window calls it before it paints or reads a native bar.
    void FlushScrollBars();
    HitInfo HitTestAt(ViewPoint point) const;
    PVirtualNode NodeAt(ViewPoint point) const;

    // Scrolling.
    const ScrollModel &Scroll(ScrollAxis axis) const noexcept;
    void ScrollBar(ScrollAxis axis, ScrollAction action, int nativePosition = 0);
    void ScrollToOffset(ScrollAxis axis, std::int64_t offset);
    void Wheel(int delta, int linesPerNotch, ScrollAxis axis = ScrollAxis::Vertical);
    void EnsureVisible(PVirtualNode node);

    // Input. Each returns whether the view acted on it.
    bool KeyDown(ViewKey key, KeyModifiers modifiers = {});
    bool MouseDown(MouseButton button, ViewPoint point);
    bool MouseDoubleClick(MouseButton button, ViewPoint point);
    void MouseMove(ViewPoint point);
    void MouseUp(MouseButton button, ViewPoint point);
    void PanTick(int elapsedMs);
    bool Panning() const noexcept { return panning_.Active(); }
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
    bool HasFocus() const noexcept { return hasFocus_; }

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
    bool ScrollKey(ViewKey key);
    void FocusParent(PVirtualNode node);
    // Runs a call into the tree's handlers; a failure goes to the host.
    template <class Call> void CallHandler(Call &&call);
    void HoldPaintFailure(std::exception_ptr error) noexcept;
    void ScrollBarsChanged();
    void ScrollBarsChangedByAppend();
    void RequestTurnEnd();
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
    bool hasFocus_ = false;
    bool scrollBarsStale_ = false;
    bool turnEndRequested_ = false;
    std::exception_ptr paintFailure_;
};

} // namespace platform::view
