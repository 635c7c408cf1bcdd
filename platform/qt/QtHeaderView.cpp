#include "qt/QtHeaderView.h"

#include "qt/QtStretchedPaint.h"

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
    paintSectionBackground(painter, band);
}

void QtHeaderView::paintSectionBackground(QPainter &painter, const QStyleOptionHeader &section) const
{
    // Stretched: some styles draw a section's edges as lines as long as it.
    PaintStretched(painter, section.rect, Qt::Horizontal, 4, [&](QPainter &small, const QRect &smallRect) {
        QStyleOptionHeader shrunk = section;
        shrunk.rect = smallRect;
        style()->drawControl(QStyle::CE_HeaderSection, &shrunk, &small, this);
    });
}

void QtHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader section;
    initStyleOption(&section);
    section.rect = rect;
    initStyleOptionForIndex(&section, logicalIndex);
    paintSectionBackground(*painter, section);
    // The style's margin applies along the section; across it the label may
    // use all but the section's edge.
    QStyleOptionHeader label = section;
    const QRect inner = style()->subElementRect(QStyle::SE_HeaderLabel, &section, this);
    label.rect = QRect(inner.left(), rect.top() + 1, inner.width(), rect.height() - 2);
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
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

bool QtHeaderView::OnResizeGrip(int x) const
{
    // Where Qt's header takes a press for a resize: near an edge between sections.
    const int visual = visualIndexAt(x);
    if (visual < 0)
        return false;
    const int logical = logicalIndex(visual);
    const int left = sectionViewportPosition(logical);
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int edge = x < left + grip                          ? logicalIndex(visual - 1)
                     : x > left + sectionSize(logical) - grip ? logical
                                                              : -1;
    return edge >= 0 && sectionResizeMode(edge) == Interactive;
}

void QtHeaderView::mousePressEvent(QMouseEvent *event)
{
    cancelled_ = false;
    pressedAt_ = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    resizing_ = left && OnResizeGrip(pressedAt_.x());
    moving_ = left && sectionsMovable() && !resizing_;
    if ((moving_ || resizing_) && !watchingKeys_) {
        // Keys go to the focused widget, never to the header. Qt forgets a
        // filter deleted while it watches.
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
    // Qt ignores positions left of the header while a button is down, and
    // right of the last section while a section is dragged: there the pointer
    // counts as over the nearest end (a resized column then reaches its
    // bound), and the picture of a dragged section moves on to where the
    // pointer really is.
    const qreal last = moving_ ? std::max<qreal>(0, length() - offset() - 1) : x;
    if (event->buttons() == Qt::NoButton || (x >= 0 && x <= last)) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    const qreal inside = std::clamp<qreal>(x, 0, std::max<qreal>(0, last));
    QMouseEvent clamped = MovedTo(*event, inside);
    QHeaderView::mouseMoveEvent(&clamped);
    if (QLabel *image = moving_ && Dragging() ? DragImage() : nullptr)
        image->move(image->x() + static_cast<int>(x - inside), image->y());
}

void QtHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    moving_ = false;
    StopWatchingKeys();
    resizing_ = false;
    if (cancelled_) {
        cancelled_ = false;
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

bool QtHeaderView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        (Dragging() || (resizing_ && !cancelled_))) {
        CancelDrag();
        return true;
    }
    return QHeaderView::eventFilter(watched, event);
}

void QtHeaderView::CancelDrag()
{
    // Back over the section's own place, the drop moves nothing; back at
    // the press, a resized column has its width again.
    const QPointF at(pressedAt_);
    const QPointF global = viewport()->mapToGlobal(at);
    QMouseEvent back(QEvent::MouseMove, at, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QHeaderView::mouseMoveEvent(&back);
    QMouseEvent drop(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QHeaderView::mouseReleaseEvent(&drop);
    cancelled_ = true;
    resizing_ = false;
    StopWatchingKeys();
}

void QtHeaderView::StopWatchingKeys()
{
    if (watchingKeys_)
        qApp->removeEventFilter(this);
    watchingKeys_ = false;
}

} // namespace platform::qt
