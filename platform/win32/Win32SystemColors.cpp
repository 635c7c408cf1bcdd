#include "win32/Win32SystemColors.h"

#include <algorithm>
#include <cmath>

namespace platform::win32 {

namespace {

double Linear(BYTE channel) noexcept
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(COLORREF color) noexcept
{
    return 0.2126 * Linear(GetRValue(color)) + 0.7152 * Linear(GetGValue(color)) +
           0.0722 * Linear(GetBValue(color));
}

COLORREF System(int index) noexcept
{
    return ::GetSysColor(index);
}

// The classic look's face colour for a selection without focus is too close
// to a white list in several schemes (Wine's among them): then the first of
// the system's darker face colours that stands apart, with its own text.
CellColors InactiveSelection(COLORREF background) noexcept
{
    const CellColors candidates[] = {
        {System(COLOR_BTNFACE), System(COLOR_BTNTEXT)},
        {System(COLOR_BTNSHADOW), System(COLOR_BTNTEXT)},
        {System(COLOR_BTNSHADOW), System(COLOR_BTNHIGHLIGHT)},
    };
    // Text on it as large as a list's is read at 3:1.
    constexpr double readable = 3.0;
    for (const CellColors &candidate : candidates)
        if (ContrastRatio(candidate.fill, background) >= MinimumSelectionContrast &&
            ContrastRatio(candidate.text, candidate.fill) >= readable)
            return candidate;
    // A scheme where none does: the focused selection's colours at least
    // stand apart from the list.
    return {System(COLOR_HIGHLIGHT), System(COLOR_HIGHLIGHTTEXT)};
}

} // namespace

bool HighContrastOn() noexcept
{
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

double ContrastRatio(COLORREF a, COLORREF b) noexcept
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ListColors ListColorsNow(COLORREF background, COLORREF text) noexcept
{
    const bool high = HighContrastOn();
    ListColors colors{};
    colors.background = background;
    colors.text = text;
    // A high-contrast scheme keeps its shadow colour for bevels; lines and
    // the focus must carry as well as the text does.
    colors.lines = high ? System(COLOR_WINDOWTEXT) : System(COLOR_BTNSHADOW);
    colors.focus = high ? System(COLOR_WINDOWTEXT) : System(COLOR_HIGHLIGHT);
    colors.staticText = System(COLOR_GRAYTEXT);
    colors.selected = {System(COLOR_HIGHLIGHT), System(COLOR_HIGHLIGHTTEXT)};
    colors.selectedInactive = InactiveSelection(background);
    return colors;
}

HBRUSH SolidBrush(HDC dc, COLORREF color) noexcept
{
    ::SetDCBrushColor(dc, color);
    return static_cast<HBRUSH>(::GetStockObject(DC_BRUSH));
}

} // namespace platform::win32
