/*
 * Places the outline on the frame's innermost pixels: a 100 × 50 window with a 2-pixel frame gives
 * {1, 1, 98, 48}.
 */
#include "tree/view/FocusRing.h"

namespace platform::view {

std::optional<ViewRect> FocusRingOf(bool focused, int width, int height, int frameWidth) noexcept
{
    const int inset = frameWidth - 1;
    const ViewRect ring{inset, inset, width - 2 * inset, height - 2 * inset};
    if (!focused || frameWidth <= 0 || ring.Empty())
        return std::nullopt;
    return ring;
}

} // namespace platform::view
