// Peers exist only while a Qt application object does; without one, controls
// live without a native side.
#include "forms/backend/PeerFactory.h"
#include "qt/QtApplicationPeer.h"
#include "qt/QtButtonPeer.h"
#include "qt/QtFormPeer.h"
#include "qt/QtPanelPeer.h"
#include "qt/QtTreePeer.h"
#include "tree/TreePeerFactory.h"

#include <QApplication>

namespace platform::backend {

namespace {
// The cast gives null for a plain QCoreApplication or QGuiApplication as well as for no
// application at all. Qt aborts when a widget is made without a QApplication, so each function
// here asks first.
bool HaveWindowSystem()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

std::unique_ptr<ApplicationPeer> CreateApplicationPeer(TApplication &)
{
    // The check is made anew on every call: a null result holds only for that call, and callers
    // must be ready for it.
    return HaveWindowSystem() ? std::make_unique<platform::qt::QtApplicationPeer>() : nullptr;
}

std::unique_ptr<FormPeer> CreateFormPeer(TCustomForm &form)
{
    return HaveWindowSystem() ? std::make_unique<platform::qt::QtFormPeer>(form) : nullptr;
}

std::unique_ptr<PanelPeer> CreatePanelPeer(TPanel &)
{
    return HaveWindowSystem() ? std::make_unique<platform::qt::QtPanelPeer>() : nullptr;
}

// The caller owns the returned peer, or gets null without a QApplication.
std::unique_ptr<ControlPeer> CreateButtonPeer(TButton &button)
{
    return HaveWindowSystem() ? std::make_unique<platform::qt::QtButtonPeer>(button) : nullptr;
}

std::unique_ptr<TreePeer> CreateStringTreePeer(TVirtualStringTree &tree)
{
    return HaveWindowSystem() ? std::make_unique<platform::qt::QtTreePeer>(tree) : nullptr;
}

} // namespace platform::backend
