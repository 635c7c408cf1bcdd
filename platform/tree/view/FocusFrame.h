#pragma once

#include "tree/view/ViewTypes.h"

namespace platform::view {

// A focused row's frame, as native lists draw it: every other pixel of
// `box`'s outline, counted from its top left corner, each pixel once. `box`
// is in the pixels of the device drawn on, so that at any scale each of its
// four edges lies on pixels of its own inside the box.
template <class Dot> void ForEachFocusFrameDot(const ViewRect &box, Dot &&dot)
{
    if (box.Empty())
        return;
    const auto at = [&](int x, int y) {
        if (((x - box.left) + (y - box.top)) % 2 == 0)
            dot(x, y);
    };
    for (int x = box.left; x < box.Right(); ++x) {
        at(x, box.top);
        if (box.height > 1)
            at(x, box.Bottom() - 1);
    }
    for (int y = box.top + 1; y < box.Bottom() - 1; ++y) {
        at(box.left, y);
        if (box.width > 1)
            at(box.Right() - 1, y);
    }
}

} // namespace platform::view
