#pragma once

#include "qt/QtControlPeer.h"
#include "vcl/backend/FormPeer.h"

class QFrame;

namespace vcl::qt {

class QtPanelPeer final : public QtControlPeer, public vcl::backend::PanelPeer
{
public:
    QtPanelPeer();
    void SetBevel(vcl::backend::BevelCut outer, int width) override;

private:
    QFrame *frame_;
};

} // namespace vcl::qt
