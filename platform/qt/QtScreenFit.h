#pragma once

#include <QRect>

namespace platform::qt {

// Where a window's frame goes so that all of it can be reached: where it
// asked to be if it fits inside `area` (a screen's available area), otherwise
// moved as little as fits, and no larger than the area.
QRect FitFrameInto(const QRect &frame, const QRect &area);

} // namespace platform::qt
