#pragma once

#include <QRect>

namespace platform::qt {

// Where a window's frame goes so that all of it can be reached, by the rule
// both backends share (forms/backend/FrameFit.h); `area` is a screen's
// available area.
QRect FitFrameInto(const QRect &frame, const QRect &area);

} // namespace platform::qt
