/*
 * Translates between Qt's palette and the program's packed colours, keeping no state. One path
 * packs palette colours into a scheme, another unpacks a single value for painting; the third
 * answers with a role instead of a colour, so the palette still decides the shade.
 */
#include "qt/QtSystemColours.h"

namespace platform::qt {

namespace {

TColor Plain(const QColor &color)
{
    // Red sits in the lowest byte and alpha is dropped: red 255, green 128, blue 0 gives 0x0080FF.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace

platform::backend::SystemScheme SchemeOf(const QPalette &palette)
{
    // Naming the group keeps the result independent of the palette's current one.
    const auto role = [&](QPalette::ColorRole r) { return Plain(palette.color(QPalette::Active, r)); };
    platform::backend::SystemScheme scheme;
    scheme.window = role(QPalette::Base);
    scheme.windowText = role(QPalette::Text);
    scheme.face = role(QPalette::Window);
    scheme.button = role(QPalette::Button);
    scheme.buttonText = role(QPalette::ButtonText);
    scheme.shadow = role(QPalette::Dark);
    scheme.light = role(QPalette::Light);
    scheme.highlight = role(QPalette::Highlight);
    scheme.highlightText = role(QPalette::HighlightedText);
    scheme.grayText = Plain(palette.color(QPalette::Disabled, QPalette::Text));
    return scheme;
}

QColor ToQColor(TColor plain)
{
    // Bits above the low 24 are ignored, and the result is opaque.
    return QColor(plain & 0xFF, (plain >> 8) & 0xFF, (plain >> 16) & 0xFF);
}

QPalette::ColorRole BackgroundRoleOf(TColor system, QPalette::ColorRole natural)
{
    switch (SystemColorIndex(system)) {
    case SystemColorIndex(clWindow):
        return QPalette::Base;
    case SystemColorIndex(clWindowText):
        return QPalette::Text;
    case SystemColorIndex(clHighlight):
        return QPalette::Highlight;
    case SystemColorIndex(clHighlightText):
        return QPalette::HighlightedText;
    case SystemColorIndex(clBtnText):
        return QPalette::ButtonText;
    default:
        // The face: a button's own, or the window's behind everything else.
        return natural == QPalette::Button ? QPalette::Button : QPalette::Window;
    }
}

} // namespace platform::qt
