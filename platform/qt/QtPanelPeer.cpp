#include "qt/QtPanelPeer.h"

#include <QFrame>

namespace platform::qt {

QtPanelPeer::QtPanelPeer() : QtControlPeer(new QFrame), frame_(static_cast<QFrame *>(Widget()))
{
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
