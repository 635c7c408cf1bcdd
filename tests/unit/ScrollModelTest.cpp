// One scroll axis: any content length through an int-valued native bar.
#include "tree/view/ScrollModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

using namespace platform::view;

namespace {

ScrollModel Rows(std::int64_t rows, int viewport = 565 - 17, int rowHeight = 18)
{
    ScrollModel model;
    model.SetLineLength(rowHeight);
    model.SetViewportLength(viewport);
    model.SetContentLength(rows * rowHeight);
    return model;
}

} // namespace

TEST(ScrollModel, ShortContentCountsPixels)
{
    ScrollModel model = Rows(1'000'000);
    EXPECT_TRUE(model.Exact());
    EXPECT_TRUE(Rows(119'304'647).Exact()) << "INT_MAX / 18 rows still count pixels";
    ScrollModel whole;
    whole.SetViewportLength(548);
    whole.SetContentLength(INT32_MAX);
    EXPECT_TRUE(whole.Exact()) << "content of INT_MAX pixels still fits an int";
    EXPECT_EQ(whole.NativeMaximum() + static_cast<std::int64_t>(whole.NativePage()), INT32_MAX);
    EXPECT_EQ(model.NativeMaximum() + model.NativePage(), 18'000'000);
    EXPECT_EQ(model.NativeLine(), 18);
    EXPECT_EQ(model.Apply(ScrollAction::Thumb, 12345), 12345);
    EXPECT_EQ(model.Offset(), 12345);
    EXPECT_EQ(model.NativeValue(), 12345);
    EXPECT_EQ(model.Apply(ScrollAction::LineForward), 18);
    EXPECT_EQ(model.Apply(ScrollAction::PageBack), -model.ViewportLength());
}

// Beyond INT_MAX / 18 rows a native bar cannot count pixels: the thumb's
// ends must still be the list's ends, at every size, and thumb positions in
// between must move the view forward, never back.
TEST(ScrollModel, TheThumbAtItsEndShowsTheLastRowAtAnyCount)
{
    // With the arrows' step on the bar, worked out by hand: a row's 18 px in units of the bar's 2^30 -
    // page positions, rounded, at least one.
    const std::pair<std::int64_t, int> sizes[] = {
        {119'304'648, 9}, {150'000'000, 7}, {4'000'000'000, 1}, {std::int64_t{1} << 50, 1}};
    for (const auto &[rows, line] : sizes) {
        ScrollModel model = Rows(rows);
        SCOPED_TRACE(rows);
        EXPECT_EQ(model.NativeLine(), line);
        EXPECT_FALSE(model.Exact());
        const int maximum = model.NativeMaximum();
        ASSERT_GT(maximum, 0);
        ASSERT_LE(static_cast<std::int64_t>(maximum) + model.NativePage() - 1, INT32_MAX) << "Win32's nMax";

        model.Apply(ScrollAction::Thumb, maximum);
        EXPECT_EQ(model.NativeValue(), maximum);
        // The last row's bottom is the viewport's bottom.
        const std::int64_t lastRowTop = (rows - 1) * 18 - model.Offset();
        EXPECT_EQ(lastRowTop + 18, model.ViewportLength());

        model.Apply(ScrollAction::Thumb, 0);
        EXPECT_EQ(model.Offset(), 0);

        std::int64_t previous = -1;
        for (int native = 0; native <= maximum; native += maximum / 997 + 1) {
            model.Apply(ScrollAction::Thumb, native);
            EXPECT_GE(model.Offset(), previous);
            EXPECT_EQ(model.NativeValue(), native) << "the thumb stays where it is dragged";
            previous = model.Offset();
        }
        model.Apply(ScrollAction::ToEnd);
        EXPECT_EQ(model.NativeValue(), maximum);
        // Arrow clicks still move a row at a time, in pixels.
        model.Apply(ScrollAction::ToStart);
        EXPECT_EQ(model.Apply(ScrollAction::LineForward), 18);
        EXPECT_GE(model.NativeLine(), 1);
    }
}

TEST(ScrollModel, ShrinkingContentOrGrowingViewportPullsTheOffsetBack)
{
    ScrollModel model = Rows(100, 180);
    model.Apply(ScrollAction::ToEnd);
    EXPECT_EQ(model.Offset(), 100 * 18 - 180);
    model.SetContentLength(20 * 18);
    EXPECT_EQ(model.Offset(), 20 * 18 - 180);
    model.SetViewportLength(1000);
    EXPECT_EQ(model.Offset(), 0);
    EXPECT_EQ(model.NativeMaximum(), 0);
    EXPECT_EQ(model.ScrollBy(INT64_MAX), 0);
}

// The view moves to the offset a dragged thumb stands for; the thumb must then read back where the user
// holds it, at every position of the bar, however far past INT_MAX pixels the rows go.
TEST(ScrollModel, TheOffsetOfAThumbPositionGivesThePositionBack)
{
    for (const std::int64_t rows :
         {std::int64_t{120'000'000}, std::int64_t{4'000'000'000}, std::int64_t{1} << 45}) {
        SCOPED_TRACE(rows);
        const ScrollModel start = Rows(rows);
        ASSERT_FALSE(start.Exact());
        const int maximum = start.NativeMaximum();
        for (const int held :
             {1, 2, 3, 7, 1000, maximum / 3, maximum / 3 + 1, maximum / 2, maximum - 2, maximum - 1}) {
            ScrollModel dragged = start;
            dragged.Apply(ScrollAction::Thumb, held);
            ScrollModel moved = start;
            moved.ScrollTo(dragged.Offset());
            EXPECT_EQ(moved.NativeValue(), held);
        }
    }
}

// Past INT_MAX pixels every way of scrolling moves the thumb, not only
// dragging it: the thumb stands where the offset is, in proportion, so that
// arrows, pages and the ends are seen on the bar as they are on the rows.
TEST(ScrollModel, EveryActionMovesTheThumbPastIntMax)
{
    for (const std::int64_t rows : {std::int64_t{200'000'000}, std::int64_t{4'000'000'000}}) {
        SCOPED_TRACE(rows);
        ScrollModel model = Rows(rows);
        ASSERT_FALSE(model.Exact());
        const int maximum = model.NativeMaximum();
        // Where the thumb must stand for the model's offset, worked out apart from the model.
        const auto expected = [&] {
            return static_cast<long double>(model.Offset()) * model.NativeMaximum() /
                   static_cast<long double>(model.MaxOffset());
        };
        const auto thumbFollows = [&](const char *what) {
            SCOPED_TRACE(what);
            EXPECT_LE(std::abs(model.NativeValue() - expected()), 1.0L);
            // And the offset the thumb stands for is the offset shown, within one native unit.
            const long double unit = static_cast<long double>(model.MaxOffset()) / model.NativeMaximum();
            EXPECT_LE(std::abs(static_cast<long double>(model.OffsetOfNative(model.NativeValue()) -
                                                        model.Offset())),
                      unit);
        };

        model.Apply(ScrollAction::ToEnd);
        EXPECT_EQ(model.NativeValue(), maximum);
        thumbFollows("end");
        model.Apply(ScrollAction::PageBack);
        thumbFollows("a page back from the end");
        EXPECT_LT(model.NativeValue(), maximum);
        model.Apply(ScrollAction::LineBack);
        thumbFollows("a line back");

        // From a third of the way, each page and line forward keeps the thumb in step.
        model.Apply(ScrollAction::Thumb, maximum / 3);
        const int third = model.NativeValue();
        for (int i = 0; i < 1000; ++i)
            model.Apply(ScrollAction::PageForward);
        thumbFollows("1000 pages on");
        EXPECT_GT(model.NativeValue(), third);
        for (int i = 0; i < 1000; ++i)
            model.Apply(ScrollAction::LineForward);
        thumbFollows("1000 lines on");

        // Near the start, far enough for the thumb to leave the top.
        model.Apply(ScrollAction::ToStart);
        EXPECT_EQ(model.NativeValue(), 0);
        const std::int64_t pages = 2 * model.MaxOffset() / maximum / model.PageLength() + 1;
        for (std::int64_t i = 0; i < pages; ++i)
            model.Apply(ScrollAction::PageForward);
        EXPECT_GE(model.NativeValue(), 1) << "the thumb left the top";
        thumbFollows("pages from the start");

        model.ScrollBy(-model.Offset() / 2);
        thumbFollows("a wheel turn back");
        model.SetViewportLength(model.ViewportLength() + 100);
        thumbFollows("a taller viewport");
        model.SetContentLength(model.ContentLength() / 2);
        thumbFollows("half the content");
    }
}
