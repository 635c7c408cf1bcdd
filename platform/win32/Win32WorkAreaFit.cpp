/*
 * Fits a window rectangle to its monitor by turning edges into position and size for the shared
 * fitting rule, then back into edges.
 */
#include "win32/Win32WorkAreaFit.h"

#include "forms/backend/FrameFit.h"

namespace platform::win32 {

namespace {

// Edges 100 and 900 become position 100 and size 800.
TRect ToRect(const RECT &rect) noexcept
{
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace

RECT FitToWorkArea(const RECT &frame) noexcept
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // If the monitor cannot be queried, the frame comes back unchanged.
    if (!::GetMonitorInfoW(::MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor))
        return frame;
    const TRect fitted = backend::FitFrameInto(ToRect(frame), ToRect(monitor.rcWork));
    return {fitted.Left, fitted.Top, fitted.Left + fitted.Width, fitted.Top + fitted.Height};
}

} // namespace platform::win32
