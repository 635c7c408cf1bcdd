#include "tree/view/PanMark.h"

#include <algorithm>

namespace platform::view {

PanMarkShape PanMarkIn(const ViewRect &box) noexcept
{
    const int size = std::min(box.width, box.height);
    const int cx = box.left + box.width / 2;
    const int cy = box.top + box.height / 2;
    // At 24 pixels: arrows 8 wide and 6 high, their tips 3 pixels inside the
    // ring, a dot of 4 by 4.
    const int half = std::max(1, size / 6);
    const int tip = std::max(1, size / 2 - 3);
    const int base = std::max(1, size / 8);
    const int dot = std::max(1, size / 12);
    PanMarkShape shape;
    shape.ring = box;
    shape.up = {ViewPoint{cx - half, cy - base}, ViewPoint{cx + half, cy - base}, ViewPoint{cx, cy - tip}};
    shape.down = {ViewPoint{cx - half, cy + base}, ViewPoint{cx + half, cy + base}, ViewPoint{cx, cy + tip}};
    shape.dot = {cx - dot, cy - dot, 2 * dot, 2 * dot};
    return shape;
}

} // namespace platform::view
