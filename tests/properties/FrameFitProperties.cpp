// Where a window's frame goes on a monitor's work area: a table written out by
// hand, work areas away from the origin among them, and the rule over any
// frame and any area.
#include "forms/backend/FrameFit.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <string>

using platform::backend::FitFrameInto;

namespace {

std::string Show(const TRect &r)
{
    return std::to_string(r.Width) + "x" + std::to_string(r.Height) + " at " + std::to_string(r.Left) + "," +
           std::to_string(r.Top);
}

bool Same(const TRect &a, const TRect &b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height;
}

} // namespace

TEST(FrameFit, FramesOnWorkAreasAsWorkedOutByHand)
{
    struct Case
    {
        const char *what;
        TRect frame;
        TRect area;
        TRect fitted;
    };
    // The phone book's frame at 96 dpi is 870x633.
    const Case cases[] = {
        {"fits the whole screen where it asked",
         {515, 137, 870, 633},
         {0, 0, 1920, 1080},
         {515, 137, 870, 633}},
        {"a panel along the top: still fits",
         {515, 137, 870, 633},
         {0, 40, 1920, 1040},
         {515, 137, 870, 633}},
        {"a panel along the top: under it", {515, 10, 870, 633}, {0, 40, 1920, 1040}, {515, 40, 870, 633}},
        {"a panel along the left: beside it", {20, 137, 870, 633}, {64, 0, 1856, 1080}, {64, 137, 870, 633}},
        {"a panel along the bottom", {515, 600, 870, 633}, {0, 0, 1920, 1040}, {515, 407, 870, 633}},
        {"a second monitor to the right, past its corner",
         {3000, 500, 870, 633},
         {1920, 0, 1280, 1024},
         {2330, 391, 870, 633}},
        {"a second monitor to the right, in its far corner",
         {2330, 391, 870, 633},
         {1920, 0, 1280, 1024},
         {2330, 391, 870, 633}},
        {"a second monitor to the right, a pixel past its corner",
         {2331, 392, 870, 633},
         {1920, 0, 1280, 1024},
         {2330, 391, 870, 633}},
        {"a monitor left of the first, past its right edge",
         {-100, 137, 870, 633},
         {-1280, 0, 1280, 1024},
         {-870, 137, 870, 633}},
        {"a monitor left of the first, past its left edge",
         {-1500, 137, 870, 633},
         {-1280, 0, 1280, 1024},
         {-1280, 137, 870, 633}},
        {"a monitor above, its taskbar at the bottom",
         {515, -100, 870, 633},
         {0, -1080, 1920, 1050},
         {515, -663, 870, 633}},
        {"larger than an area away from the origin",
         {515, 137, 870, 633},
         {100, 50, 800, 600},
         {100, 50, 800, 600}},
        {"taller only, on the second monitor",
         {2000, 100, 870, 633},
         {1920, 24, 1280, 600},
         {2000, 24, 870, 600}},
        {"wider only, left of the area", {0, 300, 1400, 633}, {1920, 0, 1280, 1024}, {1920, 300, 1280, 633}},
        {"no area known", {515, 137, 870, 633}, {0, 0, 0, 0}, {515, 137, 870, 633}},
        {"an area without height", {515, 137, 870, 633}, {1920, 0, 1280, 0}, {515, 137, 870, 633}},
        {"an area of negative width", {515, 137, 870, 633}, {1920, 0, -5, 1024}, {515, 137, 870, 633}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TRect fitted = FitFrameInto(c.frame, c.area);
        EXPECT_TRUE(Same(fitted, c.fitted)) << Show(fitted) << ", not " << Show(c.fitted);
    }
}

namespace {

// One axis of the rule, with the frame's span `start`, `length` and the
// area's: the fitted span is `fittedStart`, `fittedLength`.
void CheckAxis(int start, int length, int areaStart, int areaLength, int fittedStart, int fittedLength)
{
    // It keeps its size where that fits, and takes the area's where not.
    RC_ASSERT(fittedLength == (length <= areaLength ? length : areaLength));
    // All of it can be reached.
    RC_ASSERT(fittedStart >= areaStart);
    RC_ASSERT(fittedStart + fittedLength <= areaStart + areaLength);
    // It stays where it asked when it can, else moves as little as it can:
    // a pixel nearer to where it asked would leave the area.
    const auto inside = [&](int s) { return s >= areaStart && s + fittedLength <= areaStart + areaLength; };
    if (inside(start))
        RC_ASSERT(fittedStart == start);
    else if (fittedStart > start)
        RC_ASSERT(!inside(fittedStart - 1));
    else
        RC_ASSERT(!inside(fittedStart + 1));
}

} // namespace

// Areas anywhere a desktop reaches; frames around them, from far off to well inside.
RC_GTEST_PROP(FrameFit, AnyFrameOnAnyAreaIsWhollyInsideMovedAsLittleAsItCan, ())
{
    const TRect area{*rc::gen::inRange(-40000, 40001), *rc::gen::inRange(-40000, 40001),
                     *rc::gen::inRange(-10, 12001), *rc::gen::inRange(-10, 12001)};
    const TRect frame{area.Left + *rc::gen::inRange(-10000, 10001),
                      area.Top + *rc::gen::inRange(-10000, 10001), *rc::gen::inRange(0, 10001),
                      *rc::gen::inRange(0, 10001)};
    const TRect fitted = FitFrameInto(frame, area);
    RC_CLASSIFY(area.Width > 0 && area.Height > 0 && (area.Left != 0 || area.Top != 0),
                "an area off the origin");
    RC_CLASSIFY(fitted.Width < frame.Width || fitted.Height < frame.Height, "shrunk");
    RC_CLASSIFY(Same(fitted, frame), "where it asked");
    if (area.Width <= 0 || area.Height <= 0) {
        RC_ASSERT(Same(fitted, frame));
        return;
    }
    CheckAxis(frame.Left, frame.Width, area.Left, area.Width, fitted.Left, fitted.Width);
    CheckAxis(frame.Top, frame.Height, area.Top, area.Height, fitted.Top, fitted.Height);
}
