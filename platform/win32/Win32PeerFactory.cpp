// Peers exist only in a process whose entry brought up the window classes;
// elsewhere (tests of the program's logic) controls live without a native
// side.
#include "forms/backend/PeerFactory.h"
#include "tree/TreePeerFactory.h"
#include "win32/Win32ApplicationPeer.h"
#include "win32/Win32ButtonPeer.h"
#include "win32/Win32FormPeer.h"
#include "win32/Win32PanelPeer.h"
#include "win32/Win32TreePeer.h"
#include "win32/Win32Window.h"

namespace platform::backend {

namespace {
bool HaveWindowSystem() noexcept
{
    return platform::win32::WindowClassesRegistered();
}
} // namespace

std::unique_ptr<ApplicationPeer> CreateApplicationPeer(TApplication &)
{
    return HaveWindowSystem() ? std::make_unique<platform::win32::Win32ApplicationPeer>() : nullptr;
}

std::unique_ptr<FormPeer> CreateFormPeer(TCustomForm &form)
{
    return HaveWindowSystem() ? std::make_unique<platform::win32::Win32FormPeer>(form) : nullptr;
}

std::unique_ptr<PanelPeer> CreatePanelPeer(TPanel &)
{
    return HaveWindowSystem() ? std::make_unique<platform::win32::Win32PanelPeer>() : nullptr;
}

std::unique_ptr<ControlPeer> CreateButtonPeer(TButton &button)
{
    return HaveWindowSystem() ? std::make_unique<platform::win32::Win32ButtonPeer>(button) : nullptr;
}

std::unique_ptr<TreePeer> CreateStringTreePeer(TVirtualStringTree &tree)
{
    return HaveWindowSystem() ? std::make_unique<platform::win32::Win32TreePeer>(tree) : nullptr;
}

} // namespace platform::backend
