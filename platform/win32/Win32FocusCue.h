#pragma once

#include "win32/Win32Api.h"

namespace platform::win32 {

// A focused row's frame: every other pixel of `box`'s outline in `color`,
// as the system's lists draw it, but in a colour of our choosing rather than
// inverted (an inversion by the text colour of a black-on-white scheme leaves
// a highlighted row unchanged).
void PaintDottedFrame(HDC dc, const RECT &box, COLORREF color);

// The ring inside the frame of `window` (a window with a client edge) while it
// has the keyboard focus; nothing while it lacks it. Drawn over the frame the
// system drew, in `color`.
void PaintFocusRing(HWND window, COLORREF color);

// Draws the frame again, ring and all, and leaves the client area be: the
// ring comes and goes with the focus.
void RepaintFrame(HWND window);

} // namespace platform::win32
