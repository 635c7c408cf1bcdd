#pragma once

#include "tree/view/ViewTypes.h"

#include <cstdint>

namespace platform::view {

// Panning with the middle button, as Windows users know it: a middle click
// drops an anchor; while the pointer is away from it the view scrolls towards
// the pointer, the faster the farther; any click or key ends it. Holding the
// middle button down and moving pans the same way and ends on release.
class PanningMode
{
public:
    // Pointer movement closer than this to the anchor neither scrolls nor
    // makes the press a drag.
    static constexpr int DeadZone = 8;
    // Scroll speed in pixels per second for each pixel beyond the dead zone.
    static constexpr int SpeedPerPixel = 8;
    // How often the window should call the view's PanTick while panning.
    static constexpr int TickMs = 16;

    bool Active() const noexcept { return active_; }
    ViewPoint Anchor() const noexcept { return anchor_; }

    void Start(ViewPoint anchor) noexcept;
    void Stop() noexcept { active_ = false; }
    void Move(ViewPoint pointer) noexcept;
    // The middle button came up: after a drag the mode ends, after a click it
    // stays. Returns whether it ended.
    bool Release() noexcept;

    struct Step
    {
        std::int64_t dx = 0;
        std::int64_t dy = 0;
    };
    // How far to scroll for `elapsedMs` milliseconds of panning.
    Step Tick(int elapsedMs) noexcept;

private:
    std::int64_t Advance(int distance, int elapsedMs, std::int64_t &remainder) const noexcept;

    bool active_ = false;
    bool dragged_ = false;
    ViewPoint anchor_;
    ViewPoint pointer_;
    // Thousandths of a pixel not scrolled yet.
    std::int64_t remainderX_ = 0;
    std::int64_t remainderY_ = 0;
};

} // namespace platform::view
