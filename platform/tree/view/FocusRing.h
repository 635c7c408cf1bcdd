#pragma once

#include "tree/view/ViewTypes.h"

#include <optional>

namespace platform::view {

// A list with the keyboard focus says so with the innermost line of its
// frame, whether or not a row has the focus: an empty list has no row to
// frame, and rows none of which is focused yet would show nothing. The rest
// of the frame stays the system's.
//
// The ring's outline in a window of `width` × `height` (frame included)
// whose frame is `frameWidth` thick; none while the list lacks the focus or
// has no frame to draw it in.
std::optional<ViewRect> FocusRingOf(bool focused, int width, int height, int frameWidth) noexcept;

} // namespace platform::view
