#include "qt/QtScreenFit.h"

#include <algorithm>
#include <utility>

namespace platform::qt {

namespace {

// One axis: the start and length of the frame after fitting.
std::pair<int, int> FitSpan(int start, int length, int areaStart, int areaLength)
{
    const int fitted = std::min(length, areaLength);
    return {std::clamp(start, areaStart, areaStart + areaLength - fitted), fitted};
}

} // namespace

QRect FitFrameInto(const QRect &frame, const QRect &area)
{
    if (area.isEmpty())
        return frame;
    const auto [x, width] = FitSpan(frame.x(), frame.width(), area.x(), area.width());
    const auto [y, height] = FitSpan(frame.y(), frame.height(), area.y(), area.height());
    return {x, y, width, height};
}

bool ProgramFitsWindows(QStringView platformName)
{
    return !platformName.startsWith(u"wayland");
}

} // namespace platform::qt
