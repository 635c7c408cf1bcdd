#include "qt/QtButtonPeer.h"

#include "forms/Application.h"
#include "forms/Button.h"
#include "text/WideString.h"

#include <QKeyEvent>
#include <QPushButton>

namespace platform::qt {

namespace {

// Enter, on the main keys or the keypad, presses a focused button too, as
// Space does.
class PushButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            click();
        else
            QPushButton::keyPressEvent(event);
    }
};

} // namespace

QtButtonPeer::QtButtonPeer(TButton &button, FontCache &fonts) : QtControlPeer(new PushButton, fonts)
{
    auto *widget = static_cast<QPushButton *>(Widget());
    widget->setAutoDefault(false);
    widget->setFocusPolicy(Qt::StrongFocus);
    // Filled with its parent's own colour the button is opaque: a press
    // repaints the button alone, not the strip behind it as well.
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
    QObject::connect(widget, &QPushButton::clicked, [&button] { DispatchMessage([&] { button.Click(); }); });
}

void QtButtonPeer::SetCaption(const WideString &caption)
{
    if (auto *widget = static_cast<QPushButton *>(Widget()))
        widget->setText(QString::fromUtf16(caption.c_bstr(), caption.Length()));
}

} // namespace platform::qt
