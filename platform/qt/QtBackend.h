#pragma once

#include "forms/backend/Backend.h"
#include "qt/QtFontMapping.h"
#include "qt/QtTextConversion.h"
#include "qt/QtUserPosition.h"
#include "tree/TreePeerFactory.h"

#include <optional>

namespace platform::qt {

// The Qt Widgets backend. Made by the program's entry (or a test) once the
// QApplication is up, and handed to the application object.
class QtBackend final : public platform::backend::Backend, public platform::backend::TreePeerFactory
{
public:
    // `firstWindowPosition`: where the user asked the first window to open;
    // `firstWindowIconGiven`: the user gave it an icon, which Qt sets.
    explicit QtBackend(std::optional<UserPosition> firstWindowPosition = std::nullopt,
                       bool firstWindowIconGiven = false);

    std::unique_ptr<platform::backend::ApplicationPeer>
    CreateApplicationPeer(TApplication &application) override;
    std::unique_ptr<platform::backend::FormPeer> CreateFormPeer(TCustomForm &form) override;
    std::unique_ptr<platform::backend::PanelPeer> CreatePanelPeer(TPanel &panel) override;
    std::unique_ptr<platform::backend::ControlPeer> CreateButtonPeer(TButton &button) override;
    std::unique_ptr<platform::backend::TreePeer> CreateStringTreePeer(TVirtualStringTree &tree) override;

    const platform::text::TextConversion &Text() const noexcept override { return text_; }
    platform::backend::TreePeerFactory &TreePeers() noexcept override { return *this; }

private:
    QtTextConversion text_;
    FontCache fonts_;
    std::optional<UserPosition> firstWindowPosition_;
    bool firstWindowIconGiven_;
};

} // namespace platform::qt
