/*
 * A panel shown as a Qt frame, with its bevel made from the frame's shape, shadow and line width.
 */
#pragma once

#include "forms/backend/FormPeer.h"
#include "qt/QtControlPeer.h"

class QFrame;

namespace platform::qt {

class QtPanelPeer final : public QtControlPeer, public platform::backend::PanelPeer
{
public:
    explicit QtPanelPeer(FontCache &fonts);
    void SetBevel(platform::backend::BevelCut outer, int width) override;

private:
    // The base's Widget(), typed as a frame.
    QFrame *frame_;
};

} // namespace platform::qt
