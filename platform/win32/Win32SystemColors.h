#pragma once

#include "win32/Win32Api.h"

namespace platform::win32 {

// The colours the list draws with, read from the system each time it paints:
// a scheme switched while the program runs (SetSysColors, high contrast) is
// followed by the next paint, with nothing cached to rebuild.

// The user asked for a high-contrast scheme.
bool HighContrastOn() noexcept;

// How far apart two colours are to the eye, 1 (same) to 21 (black on white):
// the ratio of their relative luminances, each plus 0.05.
double ContrastRatio(COLORREF a, COLORREF b) noexcept;

struct CellColors
{
    COLORREF fill;
    COLORREF text;
};

struct ListColors
{
    // The list's own, as its declared colour and font colour resolve now.
    COLORREF background;
    COLORREF text;
    COLORREF lines;
    // The ring inside the frame while the list has the keyboard focus.
    COLORREF focus;
    COLORREF staticText;
    CellColors selected;
    // A selection while the focus is elsewhere: still clearly apart from the
    // background.
    CellColors selectedInactive;
};

ListColors ListColorsNow(COLORREF background, COLORREF text) noexcept;

// A brush of `color` for the fills that follow on `dc`, owned by the system:
// nothing to make or free per fill.
HBRUSH SolidBrush(HDC dc, COLORREF color) noexcept;

// The weakest contrast an inactive selection may have against the list's
// background and still be seen.
inline constexpr double MinimumSelectionContrast = 1.5;

} // namespace platform::win32
