#pragma once

#include "tree/view/ScrollModel.h"
#include "tree/view/ViewTypes.h"
#include "win32/Win32Api.h"

#include <optional>

namespace platform::win32 {

// The scroll position a scroll bar request (SB_LINEUP, SB_PAGEDOWN, a thumb
// drag, ...) asks for, `line` pixels a line; none for requests that move
// nothing. The caller clamps it to the bar's range.
std::optional<long long> ScrollRequestTarget(const SCROLLINFO &info, UINT request, int line);

// What a scroll bar request (SB_LINEUP, SB_PAGEDOWN, a thumb drag, ...) asks
// for; none for requests that move nothing (SB_ENDSCROLL).
std::optional<platform::view::ScrollAction> ScrollActionOf(UINT request) noexcept;

// Where SB_THUMBTRACK or SB_THUMBPOSITION puts the thumb of `window`'s
// `bar`. While the system tracks the thumb its 32-bit track position is the
// one to use; a message that a program sends carries only its 16 bits.
int ThumbPosition(HWND window, int bar, WPARAM wParam) noexcept;

// A window's native scroll bar showing a scroll model. Only a change reaches
// the system, which redraws the bar for each.
class NativeScrollBar
{
public:
    NativeScrollBar(HWND window, int bar) noexcept : window_(window), bar_(bar) {}

    // Returns whether the bar changed.
    bool Show(const platform::view::ScrollModel &model) noexcept;

private:
    HWND window_;
    int bar_;
    std::optional<SCROLLINFO> shown_;
};

} // namespace platform::win32
