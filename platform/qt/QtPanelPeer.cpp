#include "qt/QtPanelPeer.h"

#include <QAccessibleWidget>
#include <QFrame>

namespace platform::qt {

namespace {

class PanelFrame final : public QFrame
{
};

// A frame reads as a window of its own to a screen reader; a panel is a
// part of the form it sits on.
QAccessibleInterface *PanelAccessible(const QString &, QObject *object)
{
    auto *panel = dynamic_cast<PanelFrame *>(object);
    return panel ? new QAccessibleWidget(panel, QAccessible::Pane) : nullptr;
}

} // namespace

QtPanelPeer::QtPanelPeer(FontCache &fonts)
    : QtControlPeer(new PanelFrame, fonts), frame_(static_cast<QFrame *>(Widget()))
{
    QAccessible::installFactory(&PanelAccessible);
    frame_->setAutoFillBackground(true);
    frame_->setFocusPolicy(Qt::NoFocus);
}

void QtPanelPeer::SetBevel(platform::backend::BevelCut outer, int width)
{
    using platform::backend::BevelCut;
    frame_->setFrameShape(outer == BevelCut::None ? QFrame::NoFrame : QFrame::Panel);
    frame_->setFrameShadow(outer == BevelCut::Lowered ? QFrame::Sunken : QFrame::Raised);
    frame_->setLineWidth(width);
}

} // namespace platform::qt
