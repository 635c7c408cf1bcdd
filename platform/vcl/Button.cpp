/*
 * Implements a push button as a control that creates its own native peer, passes clicks on to an
 * optional handler and loads that handler from a layout.
 */
#include "vcl/Button.h"

#include "vcl/LayoutLoader.h"
#include "vcl/PropertyReader.h"
#include "vcl/backend/ControlPeer.h"
#include "vcl/backend/PeerFactory.h"

TButton::TButton(TComponent *Owner) : TWinControl(Owner)
{
    SetBounds({0, 0, 75, 25});
    SetPeer(vcl::backend::CreateButtonPeer(*this));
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
