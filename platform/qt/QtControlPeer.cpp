#include "qt/QtControlPeer.h"

#include "forms/Font.h"
#include "qt/QtFontMapping.h"
#include "qt/QtSystemColours.h"
#include "text/WideString.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace platform::qt {

namespace {

// Fills a widget with a plain colour before it paints itself.
class FixedFill final : public QObject
{
public:
    explicit FixedFill(QWidget &widget) : QObject(&widget) { widget.installEventFilter(this); }

    QColor colour;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            QPainter painter(static_cast<QWidget *>(watched));
            painter.fillRect(static_cast<QPaintEvent *>(event)->rect(), colour);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QtControlPeer::QtControlPeer(QWidget *widget, FontCache &fonts)
    : widget_(widget), fonts_(fonts), naturalBackground_(widget->backgroundRole())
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
    widget_->setParent(container);
    // Taken off its parent, a widget is hidden: put back, it shows as the
    // control says, not as it was left.
    if (container && visible_)
        widget_->show();
}

void QtControlPeer::SetBounds(const TRect &bounds)
{
    if (widget_)
        widget_->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

void QtControlPeer::SetVisible(bool visible)
{
    visible_ = visible;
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
    // The font's colour is the text roles' own: the list draws its text in
    // it, the system's controls in theirs.
    widget_->setFont(fonts_.Font(font));
}

void QtControlPeer::SetColor(TColor color)
{
    if (!widget_)
        return;
    background_ = color;
    ApplyColours(*widget_);
}

void QtControlPeer::ApplyColours(QWidget &widget) const
{
    // Nothing set in a fresh palette: every role not fixed below follows the
    // application's, and with it a palette or theme changed later.
    QPalette fixed;
    FixedFill *fill = nullptr;
    for (QObject *child : widget.children())
        if (auto *found = dynamic_cast<FixedFill *>(child))
            fill = found;
    widget.setBackgroundRole(IsSystemColor(background_) ? BackgroundRoleOf(background_, naturalBackground_)
                                                        : naturalBackground_);
    if (IsSystemColor(background_)) {
        delete fill;
    } else if (naturalBackground_ == QPalette::Button) {
        // A button has no children to hand its palette on to.
        fixed.setColor(naturalBackground_, ToQColor(background_));
    } else {
        // In the palette the colour would reach the children, whose own
        // system colours would then be this one.
        if (!fill)
            fill = new FixedFill(widget);
        fill->colour = ToQColor(background_);
    }
    widget.setPalette(fixed);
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
