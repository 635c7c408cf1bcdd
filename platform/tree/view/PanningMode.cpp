/*
 * Turns the pointer's distance from an anchor into scroll steps, each axis on its own. Start
 * resets the state, Move records the pointer and whether it ever left the dead zone, and Tick
 * yields whole pixels while the mode is active. Release ends the mode only if such a drag was
 * recorded.
 */
#include "tree/view/PanningMode.h"

#include <algorithm>
#include <cstdlib>

namespace platform::view {

void PanningMode::Start(ViewPoint anchor) noexcept
{
    active_ = true;
    dragged_ = false;
    anchor_ = pointer_ = anchor;
    remainderX_ = remainderY_ = 0;
}

void PanningMode::Move(ViewPoint pointer) noexcept
{
    pointer_ = pointer;
    if (std::abs(pointer.x - anchor_.x) > DeadZone || std::abs(pointer.y - anchor_.y) > DeadZone)
        dragged_ = true;
}

bool PanningMode::Release() noexcept
{
    if (active_ && dragged_)
        active_ = false;
    return !active_;
}

std::int64_t PanningMode::Advance(int distance, int elapsedMs, std::int64_t &remainder) const noexcept
{
    const int beyond = std::max(0, std::abs(distance) - DeadZone);
    if (beyond == 0) {
        remainder = 0;
        return 0;
    }
    // Speed in pixels per second times milliseconds: thousandths of a pixel.
    remainder += static_cast<std::int64_t>(beyond) * SpeedPerPixel * std::max(0, elapsedMs);
    // The fraction carries over: 9 pixels away adds 1 × 8 × 16 = 128 thousandths per 16 ms tick,
    // so the eighth tick gives the first pixel.
    const std::int64_t pixels = remainder / 1000;
    remainder %= 1000;
    return distance < 0 ? -pixels : pixels;
}

PanningMode::Step PanningMode::Tick(int elapsedMs) noexcept
{
    if (!active_)
        return {};
    return {Advance(pointer_.x - anchor_.x, elapsedMs, remainderX_),
            Advance(pointer_.y - anchor_.y, elapsedMs, remainderY_)};
}

} // namespace platform::view
