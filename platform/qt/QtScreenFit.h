#pragma once

#include <QRect>
#include <QStringView>

namespace platform::qt {

// Where a window's frame goes so that all of it can be reached, by the rule
// both backends share (forms/backend/FrameFit.h); `area` is a screen's
// available area.
QRect FitFrameInto(const QRect &frame, const QRect &area);

// Whether a window on Qt's platform `platformName` is fitted by the program.
// A Wayland client neither places itself nor learns the work area (Qt's
// available area is the whole output, panels included): the compositor
// places and constrains the window, as it does the desktop's own programs'.
bool ProgramFitsWindows(QStringView platformName);

} // namespace platform::qt
