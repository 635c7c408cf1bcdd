/*
 * A push button that gets its native peer at construction, if there is a backend, and its click
 * handler from the layout.
 */
#include "forms/Button.h"

#include "forms/Application.h"
#include "forms/LayoutLoader.h"
#include "forms/PropertyReader.h"
#include "forms/backend/Backend.h"
#include "forms/backend/ControlPeer.h"

TButton::TButton(TComponent *Owner) : TWinControl(Owner)
{
    // Set before the peer exists; SetPeer passes the size on.
    SetBounds({0, 0, 75, 25});
    if (auto *backend = CurrentBackend())
        SetPeer(backend->CreateButtonPeer(*this));
}

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
}

bool TButton::ReadProperty(const PropertyReader &p)
{
    if (p.Name() == "OnClick")
        OnClick = p.Loader().Handler<TNotifyEvent>(p);
    else
        return TWinControl::ReadProperty(p);
    return true;
}
