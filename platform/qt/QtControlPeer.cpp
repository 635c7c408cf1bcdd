/*
 * Carries out the operations common to all controls on the QWidget each peer owns, translating
 * colours and fonts into Qt's terms. Qt may delete the widget along with its parent, so methods
 * that use it test widget_ first and do nothing once it is gone. Colours go through ToQColor into
 * the widget's palette.
 */
#include "qt/QtControlPeer.h"

#include "forms/Font.h"
#include "qt/QtFontMapping.h"
#include "text/WideString.h"

#include <QPalette>

namespace platform::qt {

// A plain colour holds red in its lowest byte, then green, then blue: 0xFF8000 gives red 0, green
// 128, blue 255. A system colour is looked up in the widget's palette at the time of the call, and
// one not listed gets the button colour.
QColor ToQColor(TColor color, const QWidget &widget)
{
    if (!IsSystemColor(color))
        return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    const QPalette &p = widget.palette();
    switch (SystemColorIndex(color)) {
    case SystemColorIndex(clWindow):
        return p.color(QPalette::Base);
    case SystemColorIndex(clWindowText):
        return p.color(QPalette::Text);
    case SystemColorIndex(clHighlight):
        return p.color(QPalette::Highlight);
    case SystemColorIndex(clHighlightText):
        return p.color(QPalette::HighlightedText);
    case SystemColorIndex(clBtnText):
        return p.color(QPalette::ButtonText);
    default:
        return p.color(QPalette::Button);
    }
}

QtControlPeer::QtControlPeer(QWidget *widget, FontCache &fonts) : widget_(widget), fonts_(fonts)
{
}

QtControlPeer::~QtControlPeer()
{
    // Null if a parent widget has already deleted it, which makes this a no-op.
    delete widget_.data();
}

void QtControlPeer::SetParent(ControlPeer *parent)
{
    if (!widget_)
        return;
    auto *container = parent ? dynamic_cast<QtControlPeer *>(parent)->Container() : nullptr;
    // Read before setParent, which hides the widget. isHidden() tells whether the widget itself is
    // hidden, so a control on a form not yet shown still counts as visible and is shown again
    // below.
    const bool visible = !widget_->isHidden();
    widget_->setParent(container);
    if (container && visible)
        widget_->show();
}

void QtControlPeer::SetBounds(const TRect &bounds)
{
    if (widget_)
        widget_->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

void QtControlPeer::SetVisible(bool visible)
{
    if (widget_)
        widget_->setVisible(visible);
}

void QtControlPeer::SetCaption(const WideString &)
{
}

void QtControlPeer::SetFont(const TFont &font)
{
    if (!widget_)
        return;
    widget_->setFont(fonts_.Font(font));
    QPalette p = widget_->palette();
    p.setColor(QPalette::WindowText, ToQColor(font.Color, *widget_));
    p.setColor(QPalette::Text, ToQColor(font.Color, *widget_));
    widget_->setPalette(p);
}

void QtControlPeer::SetColor(TColor color)
{
    if (!widget_)
        return;
    QPalette p = widget_->palette();
    // The role differs by widget: QtButtonPeer picks Window, so the colour is stored under
    // whichever role the widget fills its background with.
    p.setColor(widget_->backgroundRole(), ToQColor(color, *widget_));
    widget_->setPalette(p);
}

void QtControlPeer::SetFocusable(bool focusable)
{
    if (widget_)
        widget_->setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
}

void QtControlPeer::SetFocus()
{
    if (widget_)
        widget_->setFocus(Qt::OtherFocusReason);
}

bool QtControlPeer::Focused() const
{
    return widget_ && widget_->hasFocus();
}

} // namespace platform::qt
