/*
 * Keeps a scroll offset within its content and maps it to and from the int positions of a native
 * scroll bar. Changes of content or viewport length pass through Clamp, while Apply and ScrollBy
 * end in ScrollTo; both paths hold offset_ between 0 and MaxOffset() and update native_ with it.
 * While Exact() holds, native positions equal offsets; otherwise they are scaled to a range based
 * on ScaledSpan.
 */
#include "tree/view/ScrollModel.h"

#include <algorithm>
#include <cmath>

namespace platform::view {

std::int64_t ScrollModel::MaxOffset() const noexcept
{
    return std::max<std::int64_t>(0, content_ - viewport_);
}

void ScrollModel::SetContentLength(std::int64_t length) noexcept
{
    content_ = std::max<std::int64_t>(0, length);
    Clamp();
}

void ScrollModel::SetViewportLength(int length) noexcept
{
    viewport_ = std::max(0, length);
    Clamp();
}

void ScrollModel::SetLineLength(int length) noexcept
{
    line_ = std::max(1, length);
}

void ScrollModel::Clamp() noexcept
{
    // A new length can push MaxOffset() below the current offset and also changes the mapping, so
    // the offset is settled first and native_ is derived from it.
    offset_ = std::clamp<std::int64_t>(offset_, 0, MaxOffset());
    native_ = NativeOfOffset(offset_);
}

std::int64_t ScrollModel::ScrollTo(std::int64_t offset) noexcept
{
    const std::int64_t before = offset_;
    offset_ = std::clamp<std::int64_t>(offset, 0, MaxOffset());
    native_ = NativeOfOffset(offset_);
    // The distance really moved, after clamping: from 90 with a maximum of 100, a call for 150
    // returns 10.
    return offset_ - before;
}

std::int64_t ScrollModel::ScrollBy(std::int64_t delta) noexcept
{
    // Saturating: a delta from a far-away row must not wrap.
    const std::int64_t target = delta > 0 ? (offset_ > INT64_MAX - delta ? INT64_MAX : offset_ + delta)
                                          : (offset_ < INT64_MIN - delta ? INT64_MIN : offset_ + delta);
    return ScrollTo(target);
}

std::int64_t ScrollModel::Apply(ScrollAction action, int nativePosition) noexcept
{
    switch (action) {
    case ScrollAction::LineBack:
        return ScrollBy(-line_);
    case ScrollAction::LineForward:
        return ScrollBy(line_);
    case ScrollAction::PageBack:
        return ScrollBy(-PageLength());
    case ScrollAction::PageForward:
        return ScrollBy(PageLength());
    case ScrollAction::ToStart:
        return ScrollTo(0);
    case ScrollAction::ToEnd:
        return ScrollTo(MaxOffset());
    case ScrollAction::Thumb: {
        const int native = std::clamp(nativePosition, 0, NativeMaximum());
        const std::int64_t moved = ScrollTo(OffsetOfNative(native));
        // ScrollTo has just derived native_ from the rounded offset, which may differ from where
        // the thumb was put. Storing the thumb's own position keeps it from jumping during a drag.
        native_ = native;
        return moved;
    }
    }
    return 0;
}

int ScrollModel::NativePage() const noexcept
{
    if (Exact())
        return viewport_;
    // The thumb's share of the bar is the viewport's share of the content.
    const long double share = static_cast<long double>(viewport_) / static_cast<long double>(content_);
    const auto page = static_cast<long long>(std::llround(share * ScaledSpan));
    // The lower bound keeps a page of at least 1 for huge content. The upper bound leaves
    // NativeMaximum() at least half the span, so the divisions by it don't meet zero.
    return static_cast<int>(std::clamp<long long>(page, 1, ScaledSpan / 2));
}

int ScrollModel::NativeMaximum() const noexcept
{
    if (Exact())
        return static_cast<int>(MaxOffset());
    return ScaledSpan - NativePage();
}

int ScrollModel::NativeLine() const noexcept
{
    if (Exact())
        return line_;
    const long double perUnit = static_cast<long double>(MaxOffset()) / NativeMaximum();
    // If one native unit stands for 100 units of content, a line of 20 would round to 0; the
    // minimum of 1 keeps a line step moving.
    return static_cast<int>(std::max<long long>(1, std::llround(line_ / perUnit)));
}

std::int64_t ScrollModel::OffsetOfNative(int value) const noexcept
{
    if (Exact())
        return std::clamp<std::int64_t>(value, 0, MaxOffset());
    const int maximum = NativeMaximum();
    if (value <= 0)
        return 0;
    // The end is the end, whatever the rounding in between.
    if (value >= maximum)
        return MaxOffset();
    const long double offset = static_cast<long double>(value) * MaxOffset() / maximum;
    return std::clamp<std::int64_t>(std::llround(offset), 0, MaxOffset());
}

int ScrollModel::NativeOfOffset(std::int64_t offset) const noexcept
{
    if (Exact())
        return static_cast<int>(std::clamp<std::int64_t>(offset, 0, MaxOffset()));
    const int maximum = NativeMaximum();
    if (offset <= 0)
        return 0;
    // Both ends map exactly, as in OffsetOfNative. In between, several offsets can share one
    // native position, so a round trip need not return the offset it began with.
    if (offset >= MaxOffset())
        return maximum;
    const long double value = static_cast<long double>(offset) * maximum / MaxOffset();
    return static_cast<int>(std::clamp<long long>(std::llround(value), 0, maximum));
}

} // namespace platform::view
