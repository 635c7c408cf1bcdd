/*
 * Makes the Qt side of the application, forms, panels, buttons and string trees, handing `fonts_`
 * to each widget peer and keeping the start-up position and icon flag until the first form takes
 * them.
 */
#include "qt/QtBackend.h"

#include "errors/Exception.h"
#include "qt/QtApplicationPeer.h"
#include "qt/QtButtonPeer.h"
#include "qt/QtFormPeer.h"
#include "qt/QtPanelPeer.h"
#include "qt/QtTreePeer.h"

#include <QApplication>

#include <utility>

namespace platform::qt {

// The cast yields null both when no application object exists and when it is a plain
// QCoreApplication, so either one throws here.
QtBackend::QtBackend(std::optional<UserPosition> firstWindowPosition, bool firstWindowIconGiven)
    : firstWindowPosition_(firstWindowPosition), firstWindowIconGiven_(firstWindowIconGiven)
{
    // Widgets need the QApplication; made without it, the first peer would abort.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw Exception("The Qt backend needs a QApplication");
}

std::unique_ptr<platform::backend::ApplicationPeer> QtBackend::CreateApplicationPeer(TApplication &)
{
    return std::make_unique<QtApplicationPeer>();
}

std::unique_ptr<platform::backend::FormPeer> QtBackend::CreateFormPeer(TCustomForm &form)
{
    // Each exchange empties its member as it reads it: the first form gets the values given to the
    // constructor, a second gets nullopt and false. They are used up even if making the peer
    // throws.
    return std::make_unique<QtFormPeer>(form, fonts_, std::exchange(firstWindowPosition_, std::nullopt),
                                        std::exchange(firstWindowIconGiven_, false));
}

std::unique_ptr<platform::backend::PanelPeer> QtBackend::CreatePanelPeer(TPanel &)
{
    return std::make_unique<QtPanelPeer>(fonts_);
}

std::unique_ptr<platform::backend::ControlPeer> QtBackend::CreateButtonPeer(TButton &button)
{
    return std::make_unique<QtButtonPeer>(button, fonts_);
}

std::unique_ptr<platform::backend::TreePeer> QtBackend::CreateStringTreePeer(TVirtualStringTree &tree)
{
    return std::make_unique<QtTreePeer>(tree, fonts_);
}

} // namespace platform::qt
