// Peers exist only in a process whose entry brought up the window classes;
// elsewhere (tests of the program's logic) controls live without a native
// side.
#include "vcl/backend/PeerFactory.h"
#include "virtualtrees/TreePeerFactory.h"
#include "win32/Win32ApplicationPeer.h"
#include "win32/Win32ButtonPeer.h"
#include "win32/Win32FormPeer.h"
#include "win32/Win32PanelPeer.h"
#include "win32/Win32TreePeer.h"
#include "win32/Win32Window.h"

namespace vcl::backend {

namespace {
bool HaveWindowSystem() noexcept
{
    return vcl::win32::WindowClassesRegistered();
}
} // namespace

std::unique_ptr<ApplicationPeer> CreateApplicationPeer(TApplication &)
{
    return HaveWindowSystem() ? std::make_unique<vcl::win32::Win32ApplicationPeer>() : nullptr;
}

std::unique_ptr<FormPeer> CreateFormPeer(TCustomForm &form)
{
    return HaveWindowSystem() ? std::make_unique<vcl::win32::Win32FormPeer>(form) : nullptr;
}

std::unique_ptr<PanelPeer> CreatePanelPeer(TPanel &)
{
    return HaveWindowSystem() ? std::make_unique<vcl::win32::Win32PanelPeer>() : nullptr;
}

std::unique_ptr<ControlPeer> CreateButtonPeer(TButton &button)
{
    return HaveWindowSystem() ? std::make_unique<vcl::win32::Win32ButtonPeer>(button) : nullptr;
}

std::unique_ptr<TreePeer> CreateStringTreePeer(TVirtualStringTree &tree)
{
    return HaveWindowSystem() ? std::make_unique<vcl::win32::Win32TreePeer>(tree) : nullptr;
}

} // namespace vcl::backend
