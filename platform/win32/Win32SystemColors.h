#pragma once

#include "forms/backend/SystemColours.h"
#include "win32/Win32Api.h"

namespace platform::win32 {

// The colours the list draws with, read from the system each time it paints:
// a scheme switched while the program runs (SetSysColors, high contrast) is
// followed by the next paint, with nothing cached to rebuild.

// The user asked for a high-contrast scheme.
bool HighContrastOn() noexcept;

// The system's colours now.
platform::backend::SystemScheme SchemeNow() noexcept;

inline double ContrastRatio(COLORREF a, COLORREF b) noexcept
{
    return platform::backend::ContrastRatio(static_cast<TColor>(a), static_cast<TColor>(b));
}

// The list's colours as its declared colour and font colour resolve now.
platform::backend::ListColours ListColorsNow(COLORREF background, COLORREF text) noexcept;

// A brush of `color` for the fills that follow on `dc`, owned by the system:
// nothing to make or free per fill.
HBRUSH SolidBrush(HDC dc, COLORREF color) noexcept;

} // namespace platform::win32
