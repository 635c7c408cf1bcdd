/*
 * Turns input and tree notifications into scrolling, focus moves and repaint requests, for a host
 * window that does the drawing. Two scroll models hold the offsets as 64-bit pixels; rows share
 * one height, so a row's place comes from arithmetic rather than from walking the tree. Key,
 * wheel, thumb and panning scrolls all end in one routine that moves the offsets and tells the
 * host which pixels to shift or redraw. Changes to the tree come back as notifications, which must
 * refresh the scroll ranges before they work out what to repaint. Scroll-bar updates after inserts
 * and failures during painting wait until the host reports the end of its loop turn.
 */
#include "tree/view/TreeViewCore.h"

#include "tree/BaseVirtualTree.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace platform::view {

namespace {

// Unscaled pixels per sideways step; SetScale() passes it through the scale, while the constructor
// can use it as it is.
constexpr int horizontalLine = 20;

// Half of int's range, so that adding a height or a small offset to the result cannot overflow.
int ClampToInt(std::int64_t value) noexcept
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN / 2, INT_MAX / 2));
}

} // namespace

TreeViewCore::TreeViewCore(TBaseVirtualTree &tree, ViewHost &host) : tree_(tree), host_(host)
{
    // Only the models are touched here; nothing is called on the host during construction.
    horizontal_.SetLineLength(horizontalLine);
    UpdateRanges();
}

int TreeViewCore::RowHeight() const noexcept
{
    // At least 1, because the row arithmetic below divides by it.
    return std::max(1, scale_(tree_.DefaultNodeHeight()));
}

void TreeViewCore::SetScale(ViewScale scale)
{
    if (scale.dpi <= 0 || scale.dpi == scale_.dpi)
        return;
    // Set before UpdateRanges(), which reads the row height and the columns through it.
    scale_ = scale;
    horizontal_.SetLineLength(scale_(horizontalLine));
    UpdateRanges();
    ScrollBarsChanged();
    InvalidateAll();
}

void TreeViewCore::SetViewportSize(int width, int height)
{
    // Compared before the members are overwritten; negative sizes count as zero on both sides.
    const bool resized = std::max(0, width) != width_ || std::max(0, height) != height_;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Remembered because new ranges can pull an offset back: 2000 pixels of content at offset 1600
    // in a view 400 high can only stay at 1500 once the view is 500 high.
    const std::int64_t top = vertical_.Offset();
    const std::int64_t left = horizontal_.Offset();
    UpdateRanges();
    ScrollBarsChanged();
    // Otherwise a resize exposes new rows and columns at the edges only,
    // unless growing pulled the content back into sight.
    const bool full = resized && tree_.TreeOptions().MiscOptions.Contains(toFullRepaintOnResize);
    if (full || vertical_.Offset() != top || horizontal_.Offset() != left)
        InvalidateAll();
}

void TreeViewCore::UpdateRanges()
{
    UpdateVerticalRange();
    horizontal_.SetViewportLength(width_);
    // The layout depends on width_, so the width has to be stored before this runs.
    horizontal_.SetContentLength(Columns().TotalWidth());
}

void TreeViewCore::UpdateVerticalRange()
{
    const int h = RowHeight();
    const std::uint64_t rows = tree_.VisibleCount();
    // The largest row count whose total height still fits 64 bits; anything above it is pinned to
    // INT64_MAX instead of overflowing.
    const auto limit = static_cast<std::uint64_t>(INT64_MAX / h);
    vertical_.SetLineLength(h);
    vertical_.SetViewportLength(height_);
    vertical_.SetContentLength(rows > limit ? INT64_MAX : static_cast<std::int64_t>(rows) * h);
}

std::int64_t TreeViewCore::RowTop(std::uint64_t row) const noexcept
{
    // Saturates like the content length. The result is relative to the viewport: with rows of 20
    // and an offset of 150, row 10 is at 50 and row 5 at -50.
    const auto h = static_cast<std::uint64_t>(RowHeight());
    const std::uint64_t limit = static_cast<std::uint64_t>(INT64_MAX) / h;
    const std::int64_t top = row > limit ? INT64_MAX : static_cast<std::int64_t>(row * h);
    return top - vertical_.Offset();
}

ViewRect TreeViewCore::RowRect(std::uint64_t row) const noexcept
{
    return {0, ClampToInt(RowTop(row)), width_, RowHeight()};
}

std::uint64_t TreeViewCore::TopRow() const noexcept
{
    // Rounds down, so a row partly scrolled off the top counts as the top row: offset 50 with rows
    // of 20 gives row 2.
    return static_cast<std::uint64_t>(vertical_.Offset()) / static_cast<std::uint64_t>(RowHeight());
}

std::uint64_t TreeViewCore::RowsPerPage() const noexcept
{
    return static_cast<std::uint64_t>(std::max(1, height_ / RowHeight()));
}

RowsToPaint TreeViewCore::RowsIn(const ViewRect &exposed) const noexcept
{
    RowsToPaint rows;
    // Only the part of the exposed area inside the viewport counts; if none is left, the result
    // has no rows.
    const int top = std::max(0, exposed.top);
    const int bottom = std::min(height_, exposed.Bottom());
    if (exposed.Empty() || top >= bottom)
        return rows;
    const auto h = static_cast<std::uint64_t>(RowHeight());
    const auto offset = static_cast<std::uint64_t>(vertical_.Offset());
    const std::uint64_t first = (offset + static_cast<std::uint64_t>(top)) / h;
    // The bottom edge is exclusive, hence the -1. With rows of 20, offset 50 and an area from 0 to
    // 100, the rows are 2 (50 / 20) to 7 (149 / 20), and the first one's top is at -10.
    const std::uint64_t last = (offset + static_cast<std::uint64_t>(bottom) - 1) / h;
    const std::uint64_t total = tree_.VisibleCount();
    // The area lies below the last row. This also catches an empty tree, where total - 1 further
    // down would wrap around.
    if (first >= total)
        return rows;
    rows.firstRow = first;
    rows.first = tree_.GetNodeAtRow(first);
    rows.top = ClampToInt(RowTop(first));
    rows.count = std::min(last, total - 1) - first + 1;
    return rows;
}

ColumnLayout TreeViewCore::Columns() const
{
    return ColumnLayout(tree_.Header(), width_, scale_);
}

int TreeViewCore::HorizontalOffset() const noexcept
{
    return static_cast<int>(horizontal_.Offset());
}

int TreeViewCore::LinePhase() const noexcept
{
    // ForEachDot draws where x + y + phase is even. After scrolling down one pixel, a dot at y 5
    // sits at y 4 and the phase flips, so the sum keeps its parity and moved pixels match newly
    // drawn ones.
    return static_cast<int>((horizontal_.Offset() + vertical_.Offset()) & 1);
}

RowDecoration TreeViewCore::Decorate(PVirtualNode node) const
{
    return DecorateRow(tree_, node, RowHeight(), scale_);
}

RowPaint TreeViewCore::PaintOf(PVirtualNode node, int top, const ViewRect &exposed) const
{
    const RowPlace place{top, RowHeight(), HorizontalOffset(), LinePhase(), scale_, hasFocus_};
    return LayOutRow(tree_, node, Columns(), place, exposed.left, exposed.Right());
}

void TreeViewCore::RequestTurnEnd()
{
    // One request stays outstanding until TurnEnded() clears the flag, however many callers ask.
    if (!std::exchange(turnEndRequested_, true))
        host_.RequestTurnEnd();
}

void TreeViewCore::HoldPaintFailure(std::exception_ptr error) noexcept
{
    // The first failure is kept and later ones are dropped until it has been reported.
    if (paintFailure_)
        return;
    paintFailure_ = std::move(error);
    RequestTurnEnd();
}

void TreeViewCore::ScrollBarsChanged()
{
    // Clears the waiting mark too, so the end of the turn does not show the same state again.
    scrollBarsStale_ = false;
    host_.ShowScrollBars();
}

void TreeViewCore::ScrollBarsChangedByAppend()
{
    // Appends come faster than the loop turns: they share one update.
    scrollBarsStale_ = true;
    RequestTurnEnd();
}

void TreeViewCore::FlushScrollBars()
{
    // Reset before the host is called, so a flush made from inside that call does nothing.
    if (std::exchange(scrollBarsStale_, false))
        host_.ShowScrollBars();
}

void TreeViewCore::TurnEnded()
{
    // Cleared first: work that the calls below set off can then ask for another turn.
    turnEndRequested_ = false;
    FlushScrollBars();
    // Moved out before reporting, so a paint that fails during the report is held as a new
    // failure.
    if (std::exception_ptr error = std::exchange(paintFailure_, nullptr))
        host_.ReportError(std::move(error));
}

template <class Call> void TreeViewCore::CallHandler(Call &&call)
{
    // The exception stops here, and the caller carries on after the failed call.
    try {
        call();
    } catch (...) {
        host_.ReportError(std::current_exception());
    }
}

HitInfo TreeViewCore::HitTestAt(ViewPoint point) const
{
    // Adding the offsets to a negative coordinate could land on a row or column that is scrolled
    // out of sight.
    if (point.y < 0 || point.x < 0)
        return {};
    return HitTest(tree_, Columns(), RowHeight(), horizontal_.Offset() + point.x,
                   vertical_.Offset() + point.y, scale_);
}

PVirtualNode TreeViewCore::NodeAt(ViewPoint point) const
{
    return HitTestAt(point).node;
}

const ScrollModel &TreeViewCore::Scroll(ScrollAxis axis) const noexcept
{
    return axis == ScrollAxis::Vertical ? vertical_ : horizontal_;
}

void TreeViewCore::MoveBy(std::int64_t dx, std::int64_t dy)
{
    // The distance really moved, which is shorter than asked at the ends of the content; if
    // neither axis moved, the host hears nothing.
    const std::int64_t mx = dx ? horizontal_.ScrollBy(dx) : 0;
    const std::int64_t my = dy ? vertical_.ScrollBy(dy) : 0;
    if (mx == 0 && my == 0)
        return;
    ScrollBarsChanged();
    // A move of a whole viewport leaves no drawn pixel to reuse. Below that limit the distances
    // fit the int casts that follow.
    if (std::abs(mx) >= width_ || std::abs(my) >= height_) {
        InvalidateAll();
        return;
    }
    // Pixels move against the offset: scrolling 20 down shifts the drawn rows by -20.
    host_.Scrolled(static_cast<int>(-mx), static_cast<int>(-my));
    // The anchor's mark stays where it is: its copy that moved with the rows
    // goes, and it is drawn again in its place.
    if (const std::optional<ViewRect> mark = PanMark()) {
        host_.Invalidate(
            {mark->left - static_cast<int>(mx), mark->top - static_cast<int>(my), mark->width, mark->height});
        host_.Invalidate(*mark);
    }
}

void TreeViewCore::ScrollBar(ScrollAxis axis, ScrollAction action, int nativePosition)
{
    const ScrollModel &model = axis == ScrollAxis::Vertical ? vertical_ : horizontal_;
    // Applied to a copy first so that MoveBy sees the whole move at once. A dragged thumb stays where the
    // user holds it: an offset is finer than a thumb position, so the offset gives the position back.
    ScrollModel target = model;
    target.Apply(action, nativePosition);
    const std::int64_t delta = target.Offset() - model.Offset();
    if (axis == ScrollAxis::Vertical)
        MoveBy(0, delta);
    else
        MoveBy(delta, 0);
}

void TreeViewCore::ScrollToOffset(ScrollAxis axis, std::int64_t offset)
{
    // Passed on as a distance, so that absolute jumps get the same limits and repainting as
    // relative ones.
    if (axis == ScrollAxis::Vertical)
        MoveBy(0, offset - vertical_.Offset());
    else
        MoveBy(offset - horizontal_.Offset(), 0);
}

void TreeViewCore::Wheel(int delta, int linesPerNotch, ScrollAxis axis)
{
    const ScrollModel &model = Scroll(axis);
    // Fine-grained wheels send fractions of a notch; they add up.
    wheelRemainder_ += delta;
    // Division truncates toward zero and the remainder keeps its sign, so fractions add up in both
    // directions: of four quarter notches, the fourth one scrolls.
    const int notches = wheelRemainder_ / WheelNotch;
    wheelRemainder_ %= WheelNotch;
    if (notches == 0)
        return;
    // The page setting is tested before the clamp; any other negative line count scrolls nothing.
    // Two notches of 3 lines with rows of 20 give a move of -120.
    const std::int64_t step =
        linesPerNotch == WheelScrollsPage
            ? model.PageLength()
            : static_cast<std::int64_t>(std::max(0, linesPerNotch)) * model.LineLength();
    // Turning the wheel away from the user shows what is above.
    const std::int64_t by = -notches * step;
    if (axis == ScrollAxis::Vertical)
        MoveBy(0, by);
    else
        MoveBy(by, 0);
}

void TreeViewCore::EnsureVisible(PVirtualNode node)
{
    // A node under a collapsed parent has no row to scroll to.
    if (!node || !tree_.IsVisible(node))
        return;
    const std::int64_t top = RowTop(tree_.GetRowOf(node));
    const int h = RowHeight();
    // A viewport lower than one row shows the row's top. Otherwise the move is the smallest that
    // fits: in a view 100 high, a row of 20 at 95 moves by 15, and one at -30 by -30.
    if (top < 0 || height_ < h)
        MoveBy(0, top);
    else if (top + h > height_)
        MoveBy(0, top + h - height_);
}

void TreeViewCore::InvalidateAll()
{
    host_.Invalidate({0, 0, width_, height_});
}

void TreeViewCore::InvalidateRow(PVirtualNode node)
{
    if (!node || !tree_.IsVisible(node))
        return;
    const std::int64_t top = RowTop(tree_.GetRowOf(node));
    // Tested in 64 bits, before RowRect() clamps the top into int.
    if (top >= height_ || top + RowHeight() <= 0)
        return;
    host_.Invalidate(RowRect(tree_.GetRowOf(node)));
}

void TreeViewCore::InvalidateFromRow(std::uint64_t row)
{
    // A start above the view becomes 0 and redraws the whole view; after the check below, the top
    // fits an int.
    const std::int64_t top = std::max<std::int64_t>(0, RowTop(row));
    if (top >= height_)
        return;
    host_.Invalidate({0, static_cast<int>(top), width_, height_ - static_cast<int>(top)});
}

PVirtualNode TreeViewCore::NodeAtRowClamped(std::int64_t row) const noexcept
{
    // Capped before the signed cast. An empty tree gives null, which Focus() ignores.
    const auto total = static_cast<std::int64_t>(std::min<std::uint64_t>(tree_.VisibleCount(), INT64_MAX));
    if (total == 0)
        return nullptr;
    return tree_.GetNodeAtRow(static_cast<std::uint64_t>(std::clamp<std::int64_t>(row, 0, total - 1)));
}

void TreeViewCore::Focus(PVirtualNode node)
{
    if (!node)
        return;
    // Scrolled first, so that the two rows drawn again are where they end up.
    EnsureVisible(node);
    // Focusing the current node again still scrolls it into sight, but does not call the tree.
    if (node != tree_.FocusedNode())
        CallHandler([&] { tree_.SetFocusedNode(node); });
}

void TreeViewCore::Toggle(PVirtualNode node)
{
    // Ranges and repainting are not handled here: they follow in ExpansionChanged() when the
    // tree's notification is forwarded.
    CallHandler([&] { tree_.SetExpanded(node, !tree_.Expanded(node)); });
}

std::optional<ViewRect> TreeViewCore::PanMark() const noexcept
{
    if (!panning_.Active())
        return std::nullopt;
    // A third larger than a row: a row height of 18 gives 24, reaching 12 to the left of and above
    // the anchor.
    const int size = RowHeight() + RowHeight() / 3;
    const ViewPoint anchor = panning_.Anchor();
    return ViewRect{anchor.x - size / 2, anchor.y - size / 2, size, size};
}

void TreeViewCore::StopPanning()
{
    if (!panning_.Active())
        return;
    // Read while panning is active, since PanMark() returns nothing afterwards and the old mark
    // still has to be erased.
    const ViewRect mark = *PanMark();
    panning_.Stop();
    host_.Invalidate(mark);
    host_.PanningChanged(false);
}

bool TreeViewCore::ScrollKey(ViewKey key)
{
    switch (key) {
    case ViewKey::Up:
    case ViewKey::Down:
        MoveBy(0, key == ViewKey::Up ? -vertical_.LineLength() : vertical_.LineLength());
        return true;
    case ViewKey::PageUp:
    case ViewKey::PageDown:
        MoveBy(0, key == ViewKey::PageUp ? -vertical_.PageLength() : vertical_.PageLength());
        return true;
    case ViewKey::Home:
        ScrollToOffset(ScrollAxis::Vertical, 0);
        return true;
    case ViewKey::End:
        // Beyond the largest offset on purpose; the model stops at the end.
        ScrollToOffset(ScrollAxis::Vertical, vertical_.ContentLength());
        return true;
    case ViewKey::Left:
    case ViewKey::Right:
        MoveBy(key == ViewKey::Left ? -horizontal_.LineLength() : horizontal_.LineLength(), 0);
        return true;
    default:
        // Lets KeyDown() go on, so Plus, Minus and Backspace work the same with Ctrl held.
        return false;
    }
}

void TreeViewCore::FocusParent(PVirtualNode node)
{
    // A top-level node's parent is the hidden root: the focus stays.
    if (node && node->Parent && node->Parent != tree_.RootNode())
        Focus(node->Parent);
}

bool TreeViewCore::KeyDown(ViewKey key, KeyModifiers modifiers)
{
    // Escape is used up by ending the panning; any other key ends it and then has its usual
    // effect.
    if (panning_.Active()) {
        StopPanning();
        if (key == ViewKey::Escape)
            return true;
    }
    if (modifiers.control && ScrollKey(key))
        return true;
    PVirtualNode focused = tree_.FocusedNode();
    // -1 stands for no focused node, which the page keys turn into the first row.
    const auto row = focused ? static_cast<std::int64_t>(tree_.GetRowOf(focused)) : -1;
    const auto page = static_cast<std::int64_t>(RowsPerPage());
    switch (key) {
    case ViewKey::Down:
        Focus(focused ? tree_.GetNextVisible(focused) : NodeAtRowClamped(0));
        return true;
    case ViewKey::Up:
        Focus(focused ? tree_.GetPreviousVisible(focused) : NodeAtRowClamped(0));
        return true;
    case ViewKey::PageDown:
        // One less than a page keeps the old row in sight: with 4 rows to a page, row 10 leads to
        // 13 here and to 7 with Page Up. Results past either end are clamped.
        Focus(NodeAtRowClamped(row < 0 ? 0 : row + page - 1));
        return true;
    case ViewKey::PageUp:
        Focus(NodeAtRowClamped(row < 0 ? 0 : row - page + 1));
        return true;
    case ViewKey::Home:
        Focus(NodeAtRowClamped(0));
        return true;
    case ViewKey::End:
        Focus(NodeAtRowClamped(INT64_MAX));
        return true;
    case ViewKey::Plus:
    case ViewKey::Right:
        // Both keys expand; only Right goes on to the first child once the node is open.
        if (focused && tree_.HasChildren(focused) && !tree_.Expanded(focused))
            Toggle(focused);
        else if (key == ViewKey::Right && focused && tree_.Expanded(focused))
            Focus(tree_.GetChild(focused, 0));
        return true;
    case ViewKey::Minus:
    case ViewKey::Left:
        // A node marked expanded but without children has nothing to collapse, so Left goes to its
        // parent and Minus does nothing.
        if (focused && tree_.Expanded(focused) && tree_.HasChildren(focused))
            Toggle(focused);
        else if (key == ViewKey::Left)
            FocusParent(focused);
        return true;
    case ViewKey::Backspace:
        FocusParent(focused);
        return true;
    case ViewKey::Escape:
    case ViewKey::Other:
        break;
    }
    return false;
}

bool TreeViewCore::MouseDown(MouseButton button, ViewPoint point)
{
    // A click while panning only ends the panning.
    if (panning_.Active()) {
        // Returns before the hit test, so the click neither focuses nor toggles what lies under
        // it.
        StopPanning();
        return true;
    }
    host_.TakeFocus();
    const auto &options = tree_.TreeOptions();
    const HitInfo hit = HitTestAt(point);
    switch (button) {
    case MouseButton::Left:
        // A button click toggles without going through Focus(). Elsewhere the node may be null,
        // which Focus() ignores.
        if (hit.part == HitPart::Button)
            Toggle(hit.node);
        else
            Focus(hit.node);
        break;
    case MouseButton::Right:
        if (options.SelectionOptions.Contains(toRightClickSelect))
            Focus(hit.node);
        break;
    case MouseButton::Middle:
        if (options.SelectionOptions.Contains(toMiddleClickSelect))
            Focus(hit.node);
        // Comes after the selection, whose Focus() may scroll, so the mark is first requested on
        // rows already in their place.
        if (options.MiscOptions.Contains(toWheelPanning)) {
            panning_.Start(point);
            host_.Invalidate(*PanMark());
            host_.PanningChanged(true);
        }
        break;
    }
    return true;
}

bool TreeViewCore::MouseDoubleClick(MouseButton button, ViewPoint point)
{
    const HitInfo hit = HitTestAt(point);
    // When any condition fails, the second press counts as an ordinary one, so fast clicks on a
    // button each toggle it and a press during panning ends it.
    if (button == MouseButton::Left && !panning_.Active() && hit.node && tree_.HasChildren(hit.node) &&
        tree_.TreeOptions().MiscOptions.Contains(toToggleOnDblClick)) {
        Toggle(hit.node);
        return true;
    }
    return MouseDown(button, point);
}

void TreeViewCore::MouseMove(ViewPoint point)
{
    if (panning_.Active())
        panning_.Move(point);
}

void TreeViewCore::MouseUp(MouseButton button, ViewPoint)
{
    if (button != MouseButton::Middle || !panning_.Active())
        return;
    // Fetched before Release(), which may end the panning and with it PanMark(). If it does not
    // end, the mark stays and the host is not told.
    const ViewRect mark = *PanMark();
    if (panning_.Release()) {
        host_.Invalidate(mark);
        host_.PanningChanged(false);
    }
}

void TreeViewCore::PanTick(int elapsedMs)
{
    const PanningMode::Step step = panning_.Tick(elapsedMs);
    // A zero step returns early in MoveBy() without reaching the host.
    MoveBy(step.dx, step.dy);
}

void TreeViewCore::FocusIn()
{
    // Set before the repaint, because PaintOf() hands it to the row layout; the focused row is the
    // one redrawn.
    hasFocus_ = true;
    InvalidateRow(tree_.FocusedNode());
}

void TreeViewCore::FocusOut()
{
    hasFocus_ = false;
    StopPanning();
    InvalidateRow(tree_.FocusedNode());
}

void TreeViewCore::NodesInserted(PVirtualNode parent, unsigned first, unsigned)
{
    // Rows only: the columns are as they were, and laying them out on every
    // append would cost more than the append.
    UpdateVerticalRange();
    // Runs even when the new nodes are hidden below, since the range has been recalculated either
    // way.
    ScrollBarsChangedByAppend();
    if (parent && !tree_.IsVisible(parent))
        return;
    // Only rows from the new nodes' elder sibling (its line now continues)
    // down can look different; below the view nothing needs painting.
    std::uint64_t from = 0;
    // Inserting child 3 repaints from child 2, whose line must now run down past its own
    // descendants; inserting child 0 repaints from the parent. With no parent and no elder
    // sibling, the start stays at row 0.
    if (parent && !tree_.Expanded(parent))
        from = tree_.GetRowOf(parent); // only its button appears
    else if (PVirtualNode elder = first > 0 ? tree_.GetChild(parent, first - 1) : parent)
        from = tree_.GetRowOf(elder);
    InvalidateFromRow(from);
}

void TreeViewCore::ExpansionChanged(PVirtualNode node)
{
    const std::int64_t before = vertical_.Offset();
    UpdateRanges();
    ScrollBarsChanged();
    // Collapsing near the end can shorten the content and pull the offset back, which shifts every
    // row rather than just those below the node.
    if (vertical_.Offset() != before || !tree_.IsVisible(node)) {
        InvalidateAll();
        return;
    }
    const std::uint64_t row = tree_.GetRowOf(node);
    if (tree_.Expanded(node) && tree_.TreeOptions().AutoOptions.Contains(toAutoScrollOnExpand)) {
        // Bring the new rows into sight, as many as fit below the node.
        PVirtualNode last = node;
        // Follows last children down to the lowest row of the opened branch, so the cost depends
        // on the depth and not on the number of rows.
        while (tree_.Expanded(last) && tree_.HasChildren(last))
            last = tree_.GetChild(last, tree_.ChildCount(last) - 1);
        const std::int64_t below = RowTop(tree_.GetRowOf(last)) + RowHeight() - height_;
        // Limited by the node's own top so that it never leaves the view: in a view 200 high with
        // rows of 20, a node at 100 with ten children is 120 short, but scrolls by 100 and ends at
        // the top.
        if (below > 0)
            MoveBy(0, std::min(below, std::max<std::int64_t>(0, RowTop(row))));
    }
    // The row's top is worked out anew here, after any scrolling above.
    InvalidateFromRow(row);
}

void TreeViewCore::FocusChanged(PVirtualNode from, PVirtualNode to)
{
    // Either node may be null or hidden; InvalidateRow() skips it.
    InvalidateRow(from);
    InvalidateRow(to);
}

void TreeViewCore::StructureChanged()
{
    // Rows and columns may both have changed, so both ranges are refreshed before the bars are
    // shown and the view is redrawn.
    UpdateRanges();
    ScrollBarsChanged();
    InvalidateAll();
}

} // namespace platform::view
