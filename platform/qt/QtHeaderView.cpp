#include "qt/QtHeaderView.h"

#include <QMouseEvent>

namespace platform::qt {

QtHeaderView::QtHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
}

void QtHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->position().x() >= 0 || event->buttons() == Qt::NoButton) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    QMouseEvent inside(event->type(), QPointF(0, event->position().y()), event->scenePosition(),
                       event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                       event->pointingDevice());
    QHeaderView::mouseMoveEvent(&inside);
    event->setAccepted(inside.isAccepted());
}

} // namespace platform::qt
