/*
 * Fits a window frame into a screen area, one axis at a time: the length is cut first, then the
 * start is moved.
 */
#include "forms/backend/FrameFit.h"

#include <algorithm>
#include <utility>

namespace platform::backend {

namespace {

// One axis: the start and length of the frame after fitting.
std::pair<int, int> FitSpan(int start, int length, int areaStart, int areaLength) noexcept
{
    const int fitted = std::min(length, areaLength);
    // The cut length keeps the upper limit from falling below the lower one, as clamp requires. In
    // an area of 0 to 1000, a start of 900 with length 300 becomes 700.
    return {std::clamp(start, areaStart, areaStart + areaLength - fitted), fitted};
}

} // namespace

TRect FitFrameInto(const TRect &frame, const TRect &area) noexcept
{
    if (area.Width <= 0 || area.Height <= 0)
        return frame;
    const auto [left, width] = FitSpan(frame.Left, frame.Width, area.Left, area.Width);
    const auto [top, height] = FitSpan(frame.Top, frame.Height, area.Top, area.Height);
    return {left, top, width, height};
}

} // namespace platform::backend
