/*
 * Sets up a panel with its default size and raised bevel, and keeps its children inside that
 * bevel.
 */
#include "forms/Panel.h"

#include "forms/Application.h"
#include "forms/PropertyReader.h"
#include "forms/backend/Backend.h"
#include "forms/backend/FormPeer.h"

#include <algorithm>

TPanel::TPanel(TComponent *Owner) : TWinControl(Owner)
{
    SetBounds({0, 0, 185, 41});
    SetTabStop(false);
    auto *backend = CurrentBackend();
    auto peer = backend ? backend->CreatePanelPeer(*this) : nullptr;
    if (peer) {
        peer->SetBevel(platform::backend::BevelCut::Raised, bevelWidth_);
        // Told to the peer directly, as it is not yet attached when SetTabStop runs above.
        peer->SetFocusable(false);
    }
    SetPeer(std::move(peer));
}

TRect TPanel::ClientRect() const
{
    const int b = bevelWidth_;
    // At the default 185 by 41 with a bevel of 1 this gives {1, 1, 183, 39}.
    return {b, b, std::max(0, Width() - 2 * b), std::max(0, Height() - 2 * b)};
}

bool TPanel::ReadProperty(const PropertyReader &p)
{
    // A panel is never a Tab stop, whatever a layout says.
    if (p.Name() == "TabStop") {
        // Read and dropped, so that a value of the wrong type is still an error.
        static_cast<void>(p.Boolean());
        return true;
    }
    return TWinControl::ReadProperty(p);
}
