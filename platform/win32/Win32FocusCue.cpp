#include "win32/Win32FocusCue.h"

#include "tree/view/FocusFrame.h"
#include "tree/view/FocusRing.h"
#include "win32/Win32SystemColors.h"

namespace platform::win32 {

void PaintDottedFrame(HDC dc, const RECT &box, COLORREF color)
{
    platform::view::ForEachFocusFrameDot({box.left, box.top, box.right - box.left, box.bottom - box.top},
                                         [&](int x, int y) { ::SetPixelV(dc, x, y, color); });
}

void PaintFocusRing(HWND window, COLORREF color)
{
    RECT frame;
    ::GetWindowRect(window, &frame);
    POINT client{0, 0};
    ::ClientToScreen(window, &client);
    // The last argument is the frame's thickness at the left.
    const auto ring = platform::view::FocusRingOf(::GetFocus() == window, frame.right - frame.left,
                                                  frame.bottom - frame.top, client.x - frame.left);
    if (!ring)
        return;
    HDC dc = ::GetWindowDC(window);
    const RECT outline{ring->left, ring->top, ring->Right(), ring->Bottom()};
    ::FrameRect(dc, &outline, SolidBrush(dc, color));
    ::ReleaseDC(window, dc);
}

void RepaintFrame(HWND window)
{
    // 1: the whole frame.
    ::SendMessageW(window, WM_NCPAINT, 1, 0);
}

} // namespace platform::win32
