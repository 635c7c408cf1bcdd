#include "qt/QtPanelPeer.h"

#include <QFrame>

namespace vcl::qt {

QtPanelPeer::QtPanelPeer() : QtControlPeer(new QFrame), frame_(static_cast<QFrame *>(Widget()))
{
    frame_->setAutoFillBackground(true);
    frame_->setFocusPolicy(Qt::NoFocus);
}

void QtPanelPeer::SetBevel(vcl::backend::BevelCut outer, int width)
{
    using vcl::backend::BevelCut;
    frame_->setFrameShape(outer == BevelCut::None ? QFrame::NoFrame : QFrame::Panel);
    frame_->setFrameShadow(outer == BevelCut::Lowered ? QFrame::Sunken : QFrame::Raised);
    frame_->setLineWidth(width);
}

} // namespace vcl::qt
