#include "forms/Button.h"

#include "forms/LayoutLoader.h"
#include "forms/PropertyReader.h"
#include "forms/backend/ControlPeer.h"
#include "forms/backend/PeerFactory.h"

TButton::TButton(TComponent *Owner) : TWinControl(Owner)
{
    SetBounds({0, 0, 75, 25});
    SetPeer(platform::backend::CreateButtonPeer(*this));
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
