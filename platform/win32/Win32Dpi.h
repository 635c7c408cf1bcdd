#pragma once

#include "win32/Win32Api.h"

namespace platform::win32 {

// Layouts give every size at 96 dots per inch; the backend draws them at the
// density of the window they are in. A top-level window has the density the
// system gives it until it is told of a move between monitors, and from then
// on the one it was last laid out for; its children go by it.
inline constexpr UINT designDpi = 96;

// The density `window`'s top-level window is laid out for.
UINT DpiOf(HWND window) noexcept;
// Records the density `topLevel` is laid out for from now on.
void SetLaidOutDpi(HWND topLevel, UINT dpi) noexcept;
// A density the system reports, or the layouts' where it reports none (a
// screen that could not be asked).
UINT ReportedDpiOrDesign(int reported) noexcept;

// A layout size at `dpi`, and a size at `dpi` back in layout units.
int Scaled(int value, UINT dpi) noexcept;
int Unscaled(int value, UINT dpi) noexcept;

// A rectangle of the layout at `dpi`. Its edges are scaled, not its size,
// so that rectangles that meet in the layout meet on the screen.
RECT ScaledRect(int left, int top, int width, int height, UINT dpi) noexcept;

// A layout size at the density of `window`.
inline int ScaledFor(HWND window, int value) noexcept
{
    return Scaled(value, DpiOf(window));
}

// The system's frame around a client area at `dpi`.
RECT FrameFor(RECT client, DWORD style, DWORD exStyle, UINT dpi) noexcept;

} // namespace platform::win32
