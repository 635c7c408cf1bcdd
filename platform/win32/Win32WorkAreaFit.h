#pragma once

#include "win32/Win32Api.h"

namespace platform::win32 {

// `frame` (screen pixels) as it must be so that all of it can be reached on
// the monitor it lands on: unchanged when it lies within that monitor's work
// area, otherwise moved the least that fits, and shrunk to the work area
// when larger (the rule of forms/backend/FrameFit.h). The monitor is the one
// the frame overlaps most, or the nearest when it overlaps none.
RECT FitToWorkArea(const RECT &frame) noexcept;

} // namespace platform::win32
