#pragma once

#include "tree/view/ViewTypes.h"

#include <array>

namespace platform::view {

// The mark middle-button panning leaves at its anchor, as the shapes a
// backend draws: a ring filled with the list's background, an arrow above
// and one below the centre in the text colour, and a dot at the centre.
struct PanMarkShape
{
    ViewRect ring;
    std::array<ViewPoint, 3> up;
    std::array<ViewPoint, 3> down;
    ViewRect dot;
};

// The shapes of the mark that fills `box`.
PanMarkShape PanMarkIn(const ViewRect &box) noexcept;

} // namespace platform::view
