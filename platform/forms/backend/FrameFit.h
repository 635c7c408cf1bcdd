#pragma once

#include "forms/Geometry.h"

namespace platform::backend {

// Where a window's frame goes so that all of it can be reached: where it
// asked to be if it fits inside `area` (a screen's work area), otherwise
// moved as little as fits, and no larger than the area. An empty area, one
// the system does not know, leaves the frame as it is.
TRect FitFrameInto(const TRect &frame, const TRect &area) noexcept;

} // namespace platform::backend
