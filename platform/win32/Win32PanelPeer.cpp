/*
 * Backs a panel with a container window and paints its bevel: SetBevel stores the cut and width
 * and invalidates the window, the next WM_PAINT draws them, and other messages go to the shared
 * container handling.
 */
#include "win32/Win32PanelPeer.h"

namespace platform::win32 {

Win32PanelPeer::Win32PanelPeer()
{
    Adopt(CreateHandledWindow(ContainerClassName, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                              0, *this));
}

void Win32PanelPeer::SetBevel(platform::backend::BevelCut outer, int width)
{
    bevel_ = outer;
    bevelWidth_ = width;
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

LRESULT Win32PanelPeer::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        Paint(window);
        return 0;
    }
    return ContainerMessage(window, message, wParam, lParam, Background());
}

void Win32PanelPeer::Paint(HWND window) const
{
    PAINTSTRUCT paint;
    // Called even without a bevel, since it validates the window, which would otherwise go on
    // receiving WM_PAINT.
    HDC dc = ::BeginPaint(window, &paint);
    if (bevel_ != platform::backend::BevelCut::None) {
        RECT edge;
        ::GetClientRect(window, &edge);
        // A bevel wider than one line is that line drawn inward again.
        const UINT kind = bevel_ == platform::backend::BevelCut::Raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER;
        // Stops early in a small window: at 5 pixels wide, a bevel of 4 draws at widths 5, 3 and
        // 1, then ends.
        for (int i = 0; i < bevelWidth_ && edge.right > edge.left && edge.bottom > edge.top; ++i) {
            ::DrawEdge(dc, &edge, kind, BF_RECT);
            ::InflateRect(&edge, -1, -1);
        }
    }
    ::EndPaint(window, &paint);
}

} // namespace platform::win32
