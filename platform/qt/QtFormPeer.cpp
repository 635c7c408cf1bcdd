#include "qt/QtFormPeer.h"

#include "text/WideString.h"
#include "vcl/Application.h"
#include "vcl/CustomForm.h"

#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vcl::qt {

class FormWindow final : public QWidget
{
public:
    explicit FormWindow(TCustomForm &form) : form_(form) {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        DispatchMessage([this] { form_.CloseRequested(); });
        event->accept();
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

// The scrolled client area: tells the form its visible size whenever the
// window or its scroll bars change it.
class ClientArea final : public QWidget
{
public:
    ClientArea(TCustomForm &form, QScrollArea &area) : form_(form), area_(area) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const QSize visible = area_.viewport()->size();
        DispatchMessage([&] { form_.ClientResized(visible.width(), visible.height()); });
    }

private:
    TCustomForm &form_;
    QScrollArea &area_;
};

} // namespace

QtFormPeer::QtFormPeer(TCustomForm &form)
    : QtControlPeer(new FormWindow(form)), window_(static_cast<FormWindow *>(Widget())),
      scrollArea_(new QScrollArea(window_)), content_(new ClientArea(form, *scrollArea_))
{
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea_);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    scrollArea_->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setWidget(content_);
    content_->setAutoFillBackground(true);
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
    if (window_->size() != QSize(bounds.Width, bounds.Height) &&
        scrollArea_->viewport()->size() != QSize(bounds.Width, bounds.Height))
        window_->resize(bounds.Width, bounds.Height);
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
    QPalette p = content_->palette();
    p.setColor(QPalette::Window, ToQColor(color, *content_));
    content_->setPalette(p);
    window_->setPalette(p);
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
    QPixmap pixmap;
    if (pixmap.loadFromData(picture.data(), static_cast<uint>(picture.size()), "PNG"))
        window_->setWindowIcon(QIcon(pixmap));
}

void QtFormPeer::Show()
{
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void QtFormPeer::Hide()
{
    window_->hide();
}

bool QtFormPeer::IsShowing() const
{
    return window_->isVisible();
}

} // namespace vcl::qt
