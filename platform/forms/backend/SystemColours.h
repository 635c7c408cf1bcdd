#pragma once

#include "forms/Color.h"

#include <optional>

namespace platform::backend {

// Which of the system's colours each part of a window takes. Both backends
// read the system's colours of the moment into a scheme as they paint and
// draw what these rules give, so a scheme changed while the program runs is
// followed by the next paint, and the two desktops decide alike.
//
//  - The window and the strip: their declared colours (clBtnFace: `face`).
//  - Buttons and header items: `button` and `buttonText`, drawn by the
//    system's own controls or style.
//  - The list: see ListColours.
//
// A declared system colour stays that system colour for the window's life; a
// declared plain colour stays as declared.

// The system's colours, each a plain colour (0x00BBGGRR), by what the desktop
// uses it for.
struct SystemScheme
{
    TColor window = clWhite;     // behind a list's rows
    TColor windowText = clBlack; // a list's text
    TColor face = clWhite;       // behind windows and strips
    TColor button = clWhite;     // buttons and header items
    TColor buttonText = clBlack;
    TColor shadow = clBlack; // a button's shaded edge
    TColor light = clWhite;  // a button's lit edge
    TColor highlight = clBlack;
    TColor highlightText = clWhite;
    TColor grayText = clBlack;
    // The user asked for a high-contrast scheme.
    bool highContrast = false;
};

// A declared colour as the scheme has it now; a plain colour as it is.
TColor ResolveColour(TColor declared, const SystemScheme &scheme) noexcept;

// How far apart two plain colours are to the eye, 1 (same) to 21 (black on
// white): the ratio of their relative luminances, each plus 0.05.
double ContrastRatio(TColor a, TColor b) noexcept;

// The weakest contrast a selection without the focus, or a tree line, may
// have against the list's background and still be seen.
inline constexpr double MinimumSelectionContrast = 1.5;
// Text on a selection as large as a list's is read at this contrast.
inline constexpr double MinimumTextContrast = 3.0;

struct CellColours
{
    TColor fill;
    TColor text;
};

// The list's colours. A focused row's dotted frame takes the colour of the
// text of the cell it goes around.
struct ListColours
{
    TColor background;
    TColor text;
    // Tree lines and the frames of expand buttons.
    TColor lines;
    // The ring inside the list's frame while it has the keyboard focus.
    TColor focusRing;
    TColor staticText;
    CellColours selected;
    // A selection while the focus is elsewhere, still clearly apart from
    // the background.
    CellColours selectedInactive;
};

// For a list whose declared colour and font colour resolve to `background`
// and `text` (see ResolveColour).
ListColours ListColoursOf(const SystemScheme &scheme, TColor background, TColor text) noexcept;

// Whether a visual style's own selection is drawn rather than the list's
// colours: with the focus, always; without it, only where the style's fill
// (as the style draws it, when that could be measured) stands apart from the
// background, since some styles draw it all but white.
bool StyleSelectionShows(bool focused, std::optional<TColor> unfocusedFill, TColor background) noexcept;

} // namespace platform::backend
