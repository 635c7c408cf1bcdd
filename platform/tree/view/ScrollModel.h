#pragma once

#include "tree/view/ViewTypes.h"

#include <climits>
#include <cstdint>

namespace platform::view {

// One axis of scrolling: content of any length, in 64-bit pixels, seen
// through a viewport, and the int-valued native scroll bar that stands for
// it. The offset (the content pixel at the viewport's start) is the truth;
// the native bar is derived from it.
//
// While the content fits an int, a native unit is a pixel. Longer content
// (a list of more than INT_MAX / row height rows) is mapped onto ScaledSpan
// native units, ends to ends: the thumb at its end shows the end of the
// content and at its start the start, however long the content is.
//
// Qt:    setRange(0, NativeMaximum()), setPageStep(NativePage()), setValue(NativeValue()).
// Win32: nMin 0, nMax NativeMaximum() + NativePage() - 1, nPage NativePage(), nPos NativeValue();
//        SB_THUMBTRACK / SB_THUMBPOSITION: Apply(ScrollAction::Thumb, nTrackPos).
class ScrollModel
{
public:
    static constexpr std::int64_t ExactLimit = INT_MAX;
    static constexpr int ScaledSpan = 1 << 30;

    void SetContentLength(std::int64_t length) noexcept;
    void SetViewportLength(int length) noexcept;
    // One arrow click; a page is a viewport, but at least a line.
    void SetLineLength(int length) noexcept;

    std::int64_t ContentLength() const noexcept { return content_; }
    int ViewportLength() const noexcept { return viewport_; }
    int LineLength() const noexcept { return line_; }
    int PageLength() const noexcept { return viewport_ > line_ ? viewport_ : line_; }
    std::int64_t MaxOffset() const noexcept;
    std::int64_t Offset() const noexcept { return offset_; }

    // Each returns how far the offset moved (new minus old).
    std::int64_t ScrollTo(std::int64_t offset) noexcept;
    std::int64_t ScrollBy(std::int64_t delta) noexcept;
    // `nativePosition` is read for ScrollAction::Thumb only.
    std::int64_t Apply(ScrollAction action, int nativePosition = 0) noexcept;

    // True while a native unit is a pixel.
    bool Exact() const noexcept { return content_ <= ExactLimit; }
    int NativeMaximum() const noexcept;
    int NativePage() const noexcept;
    int NativeValue() const noexcept { return native_; }
    // An arrow click in native units (Qt's single step).
    int NativeLine() const noexcept;
    std::int64_t OffsetOfNative(int value) const noexcept;
    int NativeOfOffset(std::int64_t offset) const noexcept;

private:
    void Clamp() noexcept;

    std::int64_t content_ = 0;
    int viewport_ = 0;
    int line_ = 1;
    std::int64_t offset_ = 0;
    // Kept as the user dragged it: mapping it to an offset and back must not
    // make the thumb jump.
    int native_ = 0;
};

} // namespace platform::view
