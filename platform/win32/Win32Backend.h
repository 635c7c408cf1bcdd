#pragma once

#include "forms/backend/Backend.h"
#include "tree/TreePeerFactory.h"
#include "win32/Win32TextConversion.h"

namespace platform::win32 {

// The Win32 backend. Made by the program's entry once the window classes are
// registered, and handed to the application object.
class Win32Backend final : public platform::backend::Backend, public platform::backend::TreePeerFactory
{
public:
    Win32Backend();

    std::unique_ptr<platform::backend::ApplicationPeer>
    CreateApplicationPeer(TApplication &application) override;
    std::unique_ptr<platform::backend::FormPeer> CreateFormPeer(TCustomForm &form) override;
    std::unique_ptr<platform::backend::PanelPeer> CreatePanelPeer(TPanel &panel) override;
    std::unique_ptr<platform::backend::ControlPeer> CreateButtonPeer(TButton &button) override;
    std::unique_ptr<platform::backend::TreePeer> CreateStringTreePeer(TVirtualStringTree &tree) override;

    const platform::text::TextConversion &Text() const noexcept override { return text_; }
    platform::backend::TreePeerFactory &TreePeers() noexcept override { return *this; }

private:
    Win32TextConversion text_;
};

} // namespace platform::win32
