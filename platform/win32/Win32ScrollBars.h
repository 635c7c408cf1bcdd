#pragma once

#include "win32/Win32Api.h"

#include <optional>

namespace platform::win32 {

// The scroll position a scroll bar request (SB_LINEUP, SB_PAGEDOWN, a thumb
// drag, ...) asks for, `line` pixels a line; none for requests that move
// nothing. The caller clamps it to the bar's range.
std::optional<long long> ScrollRequestTarget(const SCROLLINFO &info, UINT request, int line);

} // namespace platform::win32
