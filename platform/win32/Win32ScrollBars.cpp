/*
 * Translates between native scroll bars and the scroll model: requests become a target position or
 * an action, a thumb's 16-bit position is widened where the system's tracking confirms it, and a
 * model reaches the bar when it differs from the one last shown.
 */
#include "win32/Win32ScrollBars.h"

namespace platform::win32 {

using platform::view::ScrollAction;

std::optional<long long> ScrollRequestTarget(const SCROLLINFO &info, UINT request, int line)
{
    // Widened before the arithmetic, so a step past the range of int cannot overflow: 2147483000
    // plus a page of 1000 gives 2147484000.
    const long long position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        return position - line;
    case SB_LINEDOWN:
        return position + line;
    case SB_PAGEUP:
        return position - static_cast<long long>(info.nPage);
    case SB_PAGEDOWN:
        return position + static_cast<long long>(info.nPage);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return info.nTrackPos;
    case SB_TOP:
        return info.nMin;
    case SB_BOTTOM:
        return info.nMax;
    default:
        return std::nullopt;
    }
}

std::optional<ScrollAction> ScrollActionOf(UINT request) noexcept
{
    switch (request) {
    case SB_LINEUP:
        return ScrollAction::LineBack;
    case SB_LINEDOWN:
        return ScrollAction::LineForward;
    case SB_PAGEUP:
        return ScrollAction::PageBack;
    case SB_PAGEDOWN:
        return ScrollAction::PageForward;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return ScrollAction::Thumb;
    case SB_TOP:
        return ScrollAction::ToStart;
    case SB_BOTTOM:
        return ScrollAction::ToEnd;
    default:
        return std::nullopt;
    }
}

int ThumbPosition(HWND window, int bar, WPARAM wParam) noexcept
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    // A thumb at 70000 arrives as 70000 - 65536 = 4464. The low 16 bits of the track position
    // agree, so 70000 is returned.
    const auto sent = static_cast<int>(HIWORD(wParam));
    if (!::GetScrollInfo(window, bar, &info))
        return sent;
    // The system's own message agrees with the track position in its low
    // 16 bits; one that does not came from elsewhere and means what it says.
    return (info.nTrackPos & 0xFFFF) == sent ? info.nTrackPos : sent;
}

bool NativeScrollBar::Show(const platform::view::ScrollModel &model) noexcept
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nPage = static_cast<UINT>(model.NativePage());
    // A bar stops at nMax - nPage + 1, so the page less one is added. A maximum of 100 with a page
    // of 20 gives 119, and 119 - 20 + 1 is 100 again.
    info.nMax = model.NativeMaximum() + model.NativePage() - 1;
    info.nPos = model.NativeValue();
    if (shown_ && shown_->nMax == info.nMax && shown_->nPage == info.nPage && shown_->nPos == info.nPos)
        return false;
    shown_ = info;
    ::SetScrollInfo(window_, bar_, &info, TRUE);
    return true;
}

} // namespace platform::win32
