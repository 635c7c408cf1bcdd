#include "qt/QtFormPeer.h"

#include "forms/Application.h"
#include "forms/CustomForm.h"
#include "qt/QtIconPictures.h"
#include "qt/QtScreenFit.h"
#include "text/WideString.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <chrono>
#include <cmath>
#include <functional>

namespace platform::qt {

class FormWindow final : public QWidget
{
public:
    explicit FormWindow(TCustomForm &form) : form_(form) {}

protected:
    // The event comes accepted; whether the form closes is the form's to decide.
    void closeEvent(QCloseEvent *) override
    {
        DispatchMessage([this] { form_.CloseRequested(); });
    }
    bool event(QEvent *event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::WindowActivate)
            DispatchMessage([this] { form_.Activated(); });
        return handled;
    }

private:
    TCustomForm &form_;
};

namespace {

// How long a framed window waits for the window manager's frame extents
// before it is placed without them (an undecorated window has none).
constexpr std::chrono::milliseconds kFrameExtentsPoll{50};
constexpr int kFrameExtentsPolls = 40;

// A plain top-level widget reads as a filler to a screen reader, which then
// takes whatever frame it finds further in for the window and, that one
// never being active, ignores the controls: the form is the window.
QAccessibleInterface *FormWindowAccessible(const QString &, QObject *object)
{
    auto *window = dynamic_cast<FormWindow *>(object);
    return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

// Tells the form the size of its visible client area whenever the window or
// its scroll bars change it.
class ClientSizeWatcher final : public QObject
{
public:
    ClientSizeWatcher(TCustomForm &form, QWidget &viewport) : QObject(&viewport), form_(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const QSize size = static_cast<QResizeEvent *>(event)->size();
            DispatchMessage([&] { form_.ClientResized(size.width(), size.height()); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TCustomForm &form_;
};

// Runs a function once, on the window's first event of a type: an expose
// once the window manager has framed it and the frame's size is known, or
// the show that comes before the window is mapped.
class FirstEventWatcher final : public QObject
{
public:
    FirstEventWatcher(QWindow &window, QEvent::Type type, std::function<void()> handle)
        : QObject(&window), window_(window), type_(type), handle_(std::move(handle))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == type_ && (type_ != QEvent::Expose || window_.isExposed())) {
            window_.removeEventFilter(this);
            handle_();
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWindow &window_;
    QEvent::Type type_;
    std::function<void()> handle_;
};

} // namespace

QtFormPeer::QtFormPeer(TCustomForm &form, FontCache &fonts, std::optional<UserPosition> userPosition,
                       bool userIcon)
    : QtControlPeer(new FormWindow(form), fonts), window_(static_cast<FormWindow *>(Widget())),
      scrollArea_(new QScrollArea(window_)), content_(new QWidget), userPosition_(userPosition),
      userIcon_(userIcon)
{
    QAccessible::installFactory(&FormWindowAccessible);
    // The layout places, orders and aligns everything from the left: under a
    // right-to-left application direction the window stays as declared.
    window_->setLayoutDirection(Qt::LeftToRight);
    auto *layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window may get as small as the user makes it; its contents scroll.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(scrollArea_);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidgetResizable(true);
    // The content, which setWidget has fill its background, shows the form's colour.
    scrollArea_->setWidget(content_);
    scrollArea_->viewport()->installEventFilter(new ClientSizeWatcher(form, *scrollArea_->viewport()));
}

QWidget *QtFormPeer::Container() const noexcept
{
    return content_;
}

void QtFormPeer::SetBounds(const TRect &bounds)
{
    // The window system may have moved the window since; only a position the
    // program asks for anew moves it.
    if (requestedPosition_ != TPoint{bounds.Left, bounds.Top}) {
        requestedPosition_ = {bounds.Left, bounds.Top};
        window_->move(bounds.Left, bounds.Top);
    }
    if (window_->size() != QSize(bounds.Width, bounds.Height))
        window_->resize(bounds.Width, bounds.Height);
    // Where the user has moved the window it stays, as long as it fits.
    if (window_->isVisible())
        FitOnScreen(window_->frameGeometry().topLeft());
}

void QtFormPeer::FitOnScreen(const QPoint &requested)
{
    if (!ProgramFitsWindows(QGuiApplication::platformName()))
        return;
    QScreen *screen = QGuiApplication::screenAt(requested);
    if (!screen)
        screen = window_->screen();
    if (!screen)
        return;
    // Before the window manager has framed the window its frame is the client area.
    const QRect client = window_->geometry();
    const QRect frame = window_->frameGeometry();
    // At a fractional scale a logical pixel rounds to one device pixel or two,
    // either way: one of slack keeps the frame's last device pixels on screen.
    const qreal ratio = window_->devicePixelRatioF();
    const int slack = ratio == std::floor(ratio) ? 0 : 1;
    const QRect area = screen->availableGeometry().adjusted(0, 0, -slack, -slack);
    const QRect fitted = FitFrameInto(QRect(requested, frame.size()), area);
    const QSize border = frame.size() - client.size();
    if (fitted.size() != frame.size())
        window_->resize(fitted.size() - border);
    if (fitted.topLeft() != frame.topLeft())
        MoveFrameTo(fitted.topLeft());
}

void QtFormPeer::MoveFrameTo(const QPoint &topLeft)
{
    // A created window's move places its client area by the frame Qt knows,
    // none until the window manager's extents have come in; the frame's own
    // position is right either way.
    if (QWindow *handle = window_->windowHandle())
        handle->setFramePosition(topLeft);
    else
        window_->move(topLeft);
}

void QtFormPeer::SetVisible(bool visible)
{
    visible ? Show() : Hide();
}

void QtFormPeer::SetCaption(const WideString &caption)
{
    window_->setWindowTitle(QString::fromUtf16(caption.c_bstr(), caption.Length()));
}

void QtFormPeer::SetColor(TColor color)
{
    QtControlPeer::SetColor(color);
    ApplyColours(*content_);
}

void QtFormPeer::SetScrollExtent(const TPoint &extent)
{
    content_->setMinimumSize(extent.X, extent.Y);
}

void QtFormPeer::SetTabChain(const std::vector<ControlPeer *> &chain)
{
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(dynamic_cast<QtControlPeer *>(chain[i - 1])->Widget(),
                             dynamic_cast<QtControlPeer *>(chain[i])->Widget());
}

void QtFormPeer::SetIcon(std::span<const unsigned char> picture)
{
    if (userIcon_)
        return;
    iconPicture_ =
        QByteArray(reinterpret_cast<const char *>(picture.data()), static_cast<qsizetype>(picture.size()));
    if (const QWindow *handle = window_->windowHandle(); handle && handle->isExposed())
        ApplyIcon();
}

void QtFormPeer::ApplyIcon()
{
    if (const QIcon icon = IconFromPictures(iconPicture_); !icon.isNull())
        window_->setWindowIcon(icon);
    iconPicture_.clear();
}

QPoint QtFormPeer::FirstPosition() const
{
    const QScreen *screen = window_->screen();
    if (!userPosition_ || !screen)
        return {requestedPosition_.X, requestedPosition_.Y};
    return FramePosition(*userPosition_, window_->frameGeometry().size(), screen->virtualGeometry());
}

void QtFormPeer::Show()
{
    if (!window_->isVisible()) {
        FitOnScreen(FirstPosition());
        window_->createWinId();
        if (QWindow *handle = window_->windowHandle()) {
            // A size alone on the command line resizes the window as Qt
            // shows it, which leaves the client area, not the frame, at the
            // place asked for: the frame's is asked for again before the map.
            new FirstEventWatcher(*handle, QEvent::Show,
                                  [handle] { handle->setFramePosition(handle->framePosition()); });
            new FirstEventWatcher(*handle, QEvent::Expose, [this] {
                PlaceFramed(kFrameExtentsPolls);
                // The icon is nothing the first picture needs: it follows the
                // paint this exposure brings.
                QMetaObject::invokeMethod(
                    window_, [this] { ApplyIcon(); }, Qt::QueuedConnection);
            });
        }
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void QtFormPeer::PlaceFramed(int polls)
{
    // Framed now: a place counted from the right or bottom edge, and a fit on
    // the screen, take the frame's own size. The window manager's extents may
    // reach Qt after the first expose: without them the frame is the client
    // area.
    if (window_->frameGeometry() == window_->geometry() && polls > 0) {
        QTimer::singleShot(kFrameExtentsPoll, window_, [this, polls] { PlaceFramed(polls - 1); });
        return;
    }
    FitOnScreen(FirstPosition());
    userPosition_.reset();
}

void QtFormPeer::Hide()
{
    window_->hide();
}

bool QtFormPeer::IsShowing() const
{
    return window_->isVisible();
}

} // namespace platform::qt
