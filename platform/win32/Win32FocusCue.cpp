/*
 * Draws two focus cues in a given colour: a dotted outline inside a client area, and a solid ring
 * on the window's frame. The second needs a window DC.
 */
#include "win32/Win32FocusCue.h"

#include "tree/view/FocusRing.h"
#include "win32/Win32SystemColors.h"

namespace platform::win32 {

void PaintDottedFrame(HDC dc, const RECT &box, COLORREF color)
{
    if (box.right <= box.left || box.bottom <= box.top)
        return;
    // Parity counts from the box's own corner: with the corner at (5, 5), (5, 5) and (7, 5) are
    // painted and (6, 5) is not.
    const auto dot = [&](LONG x, LONG y) {
        if (((x - box.left) + (y - box.top)) % 2 == 0)
            ::SetPixelV(dc, x, y, color);
    };
    for (LONG x = box.left; x < box.right; ++x) {
        dot(x, box.top);
        dot(x, box.bottom - 1);
    }
    // The corners belong to the horizontal edges.
    for (LONG y = box.top + 1; y < box.bottom - 1; ++y) {
        dot(box.left, y);
        dot(box.right - 1, y);
    }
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
