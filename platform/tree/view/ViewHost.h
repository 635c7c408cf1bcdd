#pragma once

#include "tree/view/ViewTypes.h"

#include <exception>

namespace platform::view {

// What a tree view's core asks of the window that shows it. Each backend's
// view implements it; calls come during the core's handling of input or of
// the tree's notifications, on the user-interface thread.
class ViewHost
{
public:
    // Part of the rows area must be drawn again (the host need not draw at once).
    virtual void Invalidate(const ViewRect &rect) = 0;
    // What is drawn moved by (dx, dy) pixels (positive: right, down), less
    // than a viewport: the host moves the pixels and draws what came into
    // sight. Larger moves come as Invalidate of everything instead.
    virtual void Scrolled(int dx, int dy) = 0;
    // Show the native scroll bars as the core's Scroll() gives them now.
    virtual void ShowScrollBars() = 0;
    // Middle-button panning started or ended: while active, call the core's
    // PanTick about every PanningMode::TickMs and show a panning cursor.
    virtual void PanningChanged(bool active) = 0;
    // A click in the view gives it the keyboard focus.
    virtual void TakeFocus() = 0;
    // One of the tree's handlers failed: the host reports it as the
    // application reports whatever escapes a message. Never called inside a
    // paint.
    virtual void ReportError(std::exception_ptr error) = 0;
    // The core holds something back until the loop has turned (scroll-bar
    // changes, a failure met while painting or while a screen reader read):
    // the host calls the core's TurnEnded() once what is queued now has been
    // handled.
    virtual void RequestTurnEnd() = 0;

protected:
    ~ViewHost() = default;
};

} // namespace platform::view
