#pragma once

#include <QColor>

class QPalette;

namespace platform::qt {

// The colours the list draws with beyond text and background, made from its
// palette so that they read in a light and in a dark theme alike.
struct QtListColors
{
    QColor text;
    // A cell's static text: the palette's disabled text.
    QColor staticText;
    // Selected rows: the highlight while the list has the focus; without it
    // a plain button-face band, clearly apart from it, as native lists do.
    QColor selection;
    QColor selectedText;
    // Tree lines and the frames of expand buttons: a third of the way from
    // the background to the text, whatever the theme's own line colours are.
    QColor lines;
};

QtListColors ListColorsOf(const QPalette &palette, bool focused);

} // namespace platform::qt
