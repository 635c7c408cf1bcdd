/*
 * Picks the list's colours from a palette and the focus state; nothing is kept, so a palette or
 * focus change needs a new call.
 */
#include "qt/QtListColors.h"

#include <QPalette>

namespace platform::qt {

namespace {

// A third of the way from `from` to `to`.
QColor ThirdOfTheWay(const QColor &from, const QColor &to)
{
    // Works per channel and in either direction: from 255 to 0 gives 255 - 85 = 170, from 0 to 255
    // gives 85.
    const auto mix = [](int a, int b) { return a + (b - a) / 3; };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

} // namespace

QtListColors ListColorsOf(const QPalette &palette, bool focused)
{
    QtListColors colors;
    colors.text = palette.color(focused ? QPalette::Active : QPalette::Inactive, QPalette::Text);
    colors.staticText = palette.color(QPalette::Disabled, QPalette::Text);
    if (focused) {
        colors.selection = palette.color(QPalette::Active, QPalette::Highlight);
        colors.selectedText = palette.color(QPalette::Active, QPalette::HighlightedText);
    } else {
        // Band and text come from the same button pair of the palette, so the text stays matched
        // to its background.
        colors.selection = palette.color(QPalette::Inactive, QPalette::Button);
        colors.selectedText = palette.color(QPalette::Inactive, QPalette::ButtonText);
    }
    colors.lines = ThirdOfTheWay(palette.color(QPalette::Base), palette.color(QPalette::Text));
    return colors;
}

} // namespace platform::qt
