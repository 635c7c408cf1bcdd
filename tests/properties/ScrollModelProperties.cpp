// One scroll axis over any number of rows up to 2^50, any page and any
// sequence of what a user does to the bar: the thumb and the top row agree,
// each action moves the rows as far as it says, and the end can be reached.
#include "tree/view/ScrollModel.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

using namespace platform::view;

namespace {

// Wide enough for any product of an offset and a native position.
__extension__ typedef __int128 Wide;

Wide Abs(Wide v)
{
    return v < 0 ? -v : v;
}

// Row counts at the edges that matter: few rows, around the last count whose
// pixels fit an int, and up to 2^50.
rc::Gen<std::int64_t> AnyRows(int rowHeight)
{
    const std::int64_t exactRows = INT_MAX / rowHeight;
    return rc::gen::oneOf(rc::gen::inRange<std::int64_t>(0, 200),
                          rc::gen::inRange<std::int64_t>(exactRows - 3, exactRows + 4),
                          rc::gen::inRange<std::int64_t>(0, (std::int64_t{1} << 50) + 1));
}

struct Axis
{
    std::int64_t rows;
    int rowHeight;
    int viewport;

    std::int64_t Content() const { return rows * rowHeight; }
    std::int64_t Max() const { return std::max<std::int64_t>(0, Content() - viewport); }
};

// What the bar shows agrees with the rows in sight.
void CheckAgreement(const ScrollModel &bar, const Axis &axis)
{
    RC_ASSERT(bar.ContentLength() == axis.Content());
    RC_ASSERT(bar.MaxOffset() == axis.Max());
    RC_ASSERT(bar.Offset() >= 0);
    RC_ASSERT(bar.Offset() <= axis.Max());
    RC_ASSERT(bar.PageLength() == std::max(axis.viewport, axis.rowHeight));
    const int maximum = bar.NativeMaximum();
    const int value = bar.NativeValue();
    RC_ASSERT(value >= 0);
    RC_ASSERT(value <= maximum);
    RC_ASSERT(bar.NativePage() >= 1 || axis.viewport == 0);
    if (axis.Content() <= INT_MAX) {
        // A native unit is a pixel.
        RC_ASSERT(static_cast<std::int64_t>(maximum) == axis.Max());
        RC_ASSERT(static_cast<std::int64_t>(value) == bar.Offset());
        RC_ASSERT(bar.NativePage() == axis.viewport);
        return;
    }
    // The whole bar still fits a native int (Win32's nMax is maximum + page - 1).
    RC_ASSERT(static_cast<Wide>(maximum) + bar.NativePage() <= INT_MAX);
    RC_ASSERT(maximum > 0);
    // The thumb's share of the bar is the page's share of the rows, to a
    // native unit, and never less than one unit.
    const Wide page = bar.NativePage();
    const Wide span = static_cast<Wide>(maximum) + page;
    const Wide content = axis.Content();
    if (page > 1)
        RC_ASSERT(Abs(page * content - static_cast<Wide>(axis.viewport) * span) <= content);
    else
        RC_ASSERT(2 * static_cast<Wide>(axis.viewport) * span <= 3 * content);
    // The offset lies within one native unit's worth of rows of where the
    // thumb stands: |offset - value * max / maximum| <= max / maximum.
    const Wide max = axis.Max();
    RC_ASSERT(Abs(static_cast<Wide>(bar.Offset()) * maximum - static_cast<Wide>(value) * max) <= max);
    if (bar.Offset() == 0)
        RC_ASSERT(value == 0);
    if (bar.Offset() == axis.Max())
        RC_ASSERT(value == maximum);
}

// From wherever the bar is, the end key and the thumb at either end reach
// the first and the last row.
void CheckEndsReachable(const ScrollModel &bar, const Axis &axis)
{
    for (ScrollAction toEnd : {ScrollAction::ToEnd, ScrollAction::Thumb}) {
        ScrollModel copy = bar;
        copy.Apply(toEnd, copy.NativeMaximum());
        RC_ASSERT(copy.Offset() == axis.Max());
        RC_ASSERT(copy.NativeValue() == copy.NativeMaximum());
        // The last row's bottom is in sight.
        RC_ASSERT(axis.Content() <= copy.Offset() + axis.viewport);
    }
    for (ScrollAction toStart : {ScrollAction::ToStart, ScrollAction::Thumb}) {
        ScrollModel copy = bar;
        copy.Apply(toStart, 0);
        RC_ASSERT(copy.Offset() == 0);
        RC_ASSERT(copy.NativeValue() == 0);
    }
}

std::int64_t Clamped(Wide offset, std::int64_t max)
{
    return static_cast<std::int64_t>(std::clamp<Wide>(offset, 0, max));
}

} // namespace

RC_GTEST_PROP(ScrollModel, AnyRowsAnyPageAnyActions, ())
{
    Axis axis;
    // A row of one pixel puts a row count on every pixel count, INT_MAX itself among them.
    axis.rowHeight = *rc::gen::oneOf(rc::gen::just(1), rc::gen::inRange(1, 65));
    axis.rows = *AnyRows(axis.rowHeight);
    axis.viewport = *rc::gen::inRange(0, 1 << 16);
    RC_CLASSIFY(axis.Content() > INT_MAX, "more pixels than an int");

    ScrollModel bar;
    bar.SetLineLength(axis.rowHeight);
    bar.SetViewportLength(axis.viewport);
    bar.SetContentLength(axis.Content());
    CheckAgreement(bar, axis);

    // Each step: what is done (0-6 a bar action, 7 a new viewport, 8 rows
    // added or taken away, 9 a scroll to any offset) and its number.
    const auto steps = *rc::gen::container<std::vector<std::pair<int, int>>>(
        rc::gen::pair(rc::gen::inRange(0, 10), rc::gen::arbitrary<int>()));
    for (const auto &[what, number] : steps) {
        const std::int64_t before = bar.Offset();
        std::int64_t expected = before;
        std::optional<std::int64_t> moved;
        switch (what) {
        case 7:
            axis.viewport = std::clamp(number, 0, (1 << 16) - 1);
            bar.SetViewportLength(axis.viewport);
            expected = std::min(before, axis.Max());
            break;
        case 8:
            axis.rows = std::clamp<std::int64_t>(axis.rows + number, 0, std::int64_t{1} << 50);
            bar.SetContentLength(axis.Content());
            expected = std::min(before, axis.Max());
            break;
        case 9: {
            const Wide target = static_cast<Wide>(number) * axis.rowHeight * 65536;
            moved = bar.ScrollTo(static_cast<std::int64_t>(target));
            expected = Clamped(target, axis.Max());
            break;
        }
        default: {
            const auto action = static_cast<ScrollAction>(what);
            const Wide line = axis.rowHeight;
            const Wide page = std::max(axis.viewport, axis.rowHeight);
            moved = bar.Apply(action, number);
            switch (action) {
            case ScrollAction::LineBack:
                expected = Clamped(before - line, axis.Max());
                break;
            case ScrollAction::LineForward:
                expected = Clamped(before + line, axis.Max());
                break;
            case ScrollAction::PageBack:
                expected = Clamped(before - page, axis.Max());
                break;
            case ScrollAction::PageForward:
                expected = Clamped(before + page, axis.Max());
                break;
            case ScrollAction::ToStart:
                expected = 0;
                break;
            case ScrollAction::ToEnd:
                expected = axis.Max();
                break;
            case ScrollAction::Thumb: {
                // The thumb stays where it was dropped; the rows follow it.
                const int dropped = std::clamp(number, 0, bar.NativeMaximum());
                RC_ASSERT(bar.NativeValue() == dropped);
                expected = dropped == 0 ? 0 : dropped == bar.NativeMaximum() ? axis.Max() : bar.Offset();
                // Further along the bar is further down the rows.
                if (dropped < bar.NativeMaximum())
                    RC_ASSERT(bar.OffsetOfNative(dropped) <= bar.OffsetOfNative(dropped + 1));
                break;
            }
            }
        }
        }
        if (moved)
            RC_ASSERT(*moved == bar.Offset() - before);
        RC_ASSERT(bar.Offset() == expected);
        CheckAgreement(bar, axis);
        CheckEndsReachable(bar, axis);
    }
}
