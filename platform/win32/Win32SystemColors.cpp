/*
 * Reads the system's colours and high-contrast flag afresh at each call, gathers them into a
 * scheme, and has the shared backend code derive the list's colours from it.
 */
#include "win32/Win32SystemColors.h"

namespace platform::win32 {

namespace {

TColor System(int index) noexcept
{
    return static_cast<TColor>(::GetSysColor(index));
}

} // namespace

bool HighContrastOn() noexcept
{
    HIGHCONTRASTW contrast{};
    // The system checks this size and fails the call without it; a failed query counts as no high
    // contrast.
    contrast.cbSize = sizeof contrast;
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

platform::backend::SystemScheme SchemeNow() noexcept
{
    platform::backend::SystemScheme scheme;
    scheme.window = System(COLOR_WINDOW);
    scheme.windowText = System(COLOR_WINDOWTEXT);
    scheme.face = System(COLOR_BTNFACE);
    scheme.button = System(COLOR_BTNFACE);
    scheme.buttonText = System(COLOR_BTNTEXT);
    scheme.shadow = System(COLOR_BTNSHADOW);
    scheme.light = System(COLOR_BTNHIGHLIGHT);
    scheme.highlight = System(COLOR_HIGHLIGHT);
    scheme.highlightText = System(COLOR_HIGHLIGHTTEXT);
    scheme.grayText = System(COLOR_GRAYTEXT);
    scheme.highContrast = HighContrastOn();
    return scheme;
}

platform::backend::ListColours ListColorsNow(COLORREF background, COLORREF text) noexcept
{
    return platform::backend::ListColoursOf(SchemeNow(), static_cast<TColor>(background),
                                            static_cast<TColor>(text));
}

HBRUSH SolidBrush(HDC dc, COLORREF color) noexcept
{
    ::SetDCBrushColor(dc, color);
    // The stock brush paints in whatever colour the device context holds at the time, so a second
    // call for the same one also changes what the earlier brush paints.
    return static_cast<HBRUSH>(::GetStockObject(DC_BRUSH));
}

} // namespace platform::win32
