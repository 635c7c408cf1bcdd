// The panning mode's dead zone: a release ends a pan only after the pointer left it.
#include "tree/view/PanningMode.h"

#include <gtest/gtest.h>

using platform::view::PanningMode;
using platform::view::ViewPoint;

// A pan started at (100, 100) must survive a release exactly DeadZone pixels away and end with a
// release one pixel farther, checked along each axis in both directions.
TEST(PanningMode, AReleaseEndsThePanOnlyBeyondTheDeadZone)
{
    constexpr int zone = PanningMode::DeadZone;
    for (const ViewPoint step : {ViewPoint{1, 0}, ViewPoint{0, 1}, ViewPoint{-1, 0}, ViewPoint{0, -1}}) {
        SCOPED_TRACE(testing::Message() << step.x << "," << step.y);
        PanningMode pan;
        pan.Start({100, 100});
        pan.Move({100 + zone * step.x, 100 + zone * step.y});
        EXPECT_FALSE(pan.Release()) << "a click: the pan goes on until the next one";
        EXPECT_TRUE(pan.Active());
        // The failed release left the pan running, so this move continues it without another
        // Start.
        pan.Move({100 + (zone + 1) * step.x, 100 + (zone + 1) * step.y});
        EXPECT_TRUE(pan.Release()) << "dragged: the release ends it";
        EXPECT_FALSE(pan.Active());
    }
}
