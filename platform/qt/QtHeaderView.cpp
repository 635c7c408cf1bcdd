#include "qt/QtHeaderView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

namespace platform::qt {

namespace {

// The same event at another horizontal place.
QMouseEvent MovedTo(const QMouseEvent &event, qreal x)
{
    return {event.type(),          QPointF(x, event.position().y()),
            event.scenePosition(), event.globalPosition(),
            event.button(),        event.buttons(),
            event.modifiers(),     event.pointingDevice()};
}

} // namespace

QtHeaderView::QtHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
}

QtHeaderView::~QtHeaderView()
{
    StopWatchingKeys();
}

void QtHeaderView::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    const int end = length() - offset();
    if (end >= viewport()->width())
        return;
    QPainter painter(viewport());
    QStyleOptionHeader band;
    initStyleOption(&band);
    band.rect = QRect(std::max(0, end), 0, viewport()->width() - std::max(0, end), viewport()->height());
    band.section = count();
    band.position = QStyleOptionHeader::End;
    style()->drawControl(QStyle::CE_HeaderSection, &band, &painter, this);
}

void QtHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader section;
    initStyleOption(&section);
    section.rect = rect;
    initStyleOptionForIndex(&section, logicalIndex);
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &section, painter, this);
    // The style's margin applies along the section; across it the label may
    // use all but the section's edge.
    QStyleOptionHeader label = section;
    const QRect inner = style()->subElementRect(QStyle::SE_HeaderLabel, &section, this);
    label.rect = QRect(inner.left(), rect.top() + 1, inner.width(), rect.height() - 2);
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    painter->restore();
}

QLabel *QtHeaderView::DragImage() const
{
    return viewport()->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
}

bool QtHeaderView::Dragging() const
{
    const QLabel *image = DragImage();
    return image && image->isVisible();
}

void QtHeaderView::mousePressEvent(QMouseEvent *event)
{
    cancelled_ = false;
    pressedAt_ = event->position().toPoint();
    if (event->button() == Qt::LeftButton && sectionsMovable() && !watchingKeys_) {
        // Keys go to the focused widget, never to the header.
        qApp->installEventFilter(this);
        watchingKeys_ = true;
    }
    QHeaderView::mousePressEvent(event);
}

void QtHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    if (cancelled_)
        return;
    const qreal x = event->position().x();
    const qreal last = length() - offset() - 1;
    if (event->buttons() == Qt::NoButton || (x >= 0 && x <= last)) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    // Qt ignores a dragged section's positions outside its sections: past
    // either end the pointer is over the nearest end, and the picture of the
    // section is moved on to where the pointer really is.
    const qreal inside = std::clamp<qreal>(x, 0, std::max<qreal>(0, last));
    QMouseEvent clamped = MovedTo(*event, inside);
    QHeaderView::mouseMoveEvent(&clamped);
    event->setAccepted(clamped.isAccepted());
    if (QLabel *image = Dragging() ? DragImage() : nullptr)
        image->move(image->x() + static_cast<int>(x - inside), image->y());
}

void QtHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    StopWatchingKeys();
    if (cancelled_) {
        cancelled_ = false;
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

bool QtHeaderView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        Dragging()) {
        CancelDrag();
        return true;
    }
    return QHeaderView::eventFilter(watched, event);
}

void QtHeaderView::CancelDrag()
{
    // Back over the section's own place, the drop moves nothing.
    const QPointF at(pressedAt_);
    const QPointF global = viewport()->mapToGlobal(at);
    QMouseEvent back(QEvent::MouseMove, at, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QHeaderView::mouseMoveEvent(&back);
    QMouseEvent drop(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QHeaderView::mouseReleaseEvent(&drop);
    cancelled_ = true;
    StopWatchingKeys();
}

void QtHeaderView::StopWatchingKeys()
{
    if (watchingKeys_ && qApp)
        qApp->removeEventFilter(this);
    watchingKeys_ = false;
}

} // namespace platform::qt
