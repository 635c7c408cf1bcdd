/*
 * Makes the native peer for each kind of control and hands the caller sole ownership, keeping no
 * record of it. The constructor throws unless the window classes are registered, so no factory
 * method can run on a backend that lacks them.
 */
#include "win32/Win32Backend.h"

#include "errors/Exception.h"
#include "win32/Win32ApplicationPeer.h"
#include "win32/Win32ButtonPeer.h"
#include "win32/Win32FormPeer.h"
#include "win32/Win32PanelPeer.h"
#include "win32/Win32TreePeer.h"
#include "win32/Win32Window.h"

namespace platform::win32 {

Win32Backend::Win32Backend()
{
    // The peers' windows are of our own classes.
    if (!WindowClassesRegistered())
        throw Exception("The Win32 backend needs its window classes registered");
}

std::unique_ptr<platform::backend::ApplicationPeer> Win32Backend::CreateApplicationPeer(TApplication &)
{
    return std::make_unique<Win32ApplicationPeer>();
}

std::unique_ptr<platform::backend::FormPeer> Win32Backend::CreateFormPeer(TCustomForm &form)
{
    return std::make_unique<Win32FormPeer>(form);
}

std::unique_ptr<platform::backend::PanelPeer> Win32Backend::CreatePanelPeer(TPanel &)
{
    return std::make_unique<Win32PanelPeer>();
}

std::unique_ptr<platform::backend::ControlPeer> Win32Backend::CreateButtonPeer(TButton &button)
{
    // The peer holds a reference to the button, not a copy, so the button has to outlive it.
    return std::make_unique<Win32ButtonPeer>(button);
}

std::unique_ptr<platform::backend::TreePeer> Win32Backend::CreateStringTreePeer(TVirtualStringTree &tree)
{
    return std::make_unique<Win32TreePeer>(tree);
}

} // namespace platform::win32
