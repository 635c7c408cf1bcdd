/*
 * Runs a top-level window from its construction, through loading its layout, to showing, resizing
 * and closing. The constructor sets hidden default state and attaches a native peer if a backend
 * exists; a derived constructor then calls LoadLayout, which ends in LayoutLoaded handing the
 * finished scroll extent and tab chain to the peer. Without a peer the form still keeps its own
 * state, and the native steps are skipped.
 */
#include "forms/CustomForm.h"

#include "forms/Application.h"
#include "forms/FormClass.h"
#include "forms/LayoutLoader.h"
#include "forms/PropertyReader.h"
#include "forms/backend/Backend.h"
#include "forms/backend/FormPeer.h"
#include "resources/Resources.h"

#include <algorithm>
#include <cctype>
#include <climits>

TCustomForm::TCustomForm(TComponent *Owner) : TWinControl(Owner)
{
    SetVisible(false);
    SetBounds({0, 0, 320, 240});
    if (auto *backend = CurrentBackend())
        SetPeer(backend->CreateFormPeer(*this));
    if (auto *peer = FormPeer()) {
        const auto icon = resources::Find(resources::Type::Icon, "MAINICON");
        if (!icon.empty())
            peer->SetIcon(icon);
    }
}

TCustomForm::~TCustomForm()
{
    if (Application)
        Application->FormDestroyed(this);
}

platform::backend::FormPeer *TCustomForm::FormPeer() const noexcept
{
    // The cast of a null Peer() is null too, so callers need only one test.
    return dynamic_cast<platform::backend::FormPeer *>(Peer());
}

void TCustomForm::LoadLayout(const TFormClass &formClass)
{
    std::string name = formClass.ClassName();
    // The cast to unsigned char matters because toupper is undefined for negative char values.
    // "TForm1" becomes "TFORM1", which also serves as the source name in error messages.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    LayoutLoader(*this, formClass, name).LoadResource();
    LayoutLoaded();
}

void TCustomForm::LoadLayout(const TFormClass &formClass, std::string_view text, std::string_view source)
{
    LayoutLoader(*this, formClass, std::string(source)).Load(text);
    LayoutLoaded();
}

void TCustomForm::LayoutLoaded()
{
    // Runs after loading because both values depend on the complete set of controls.
    if (auto *peer = FormPeer()) {
        peer->SetScrollExtent(AlignedExtent());
        std::vector<platform::backend::ControlPeer *> chain;
        for (TWinControl *c : TabOrderList())
            if (c->Peer())
                chain.push_back(c->Peer());
        peer->SetTabChain(chain);
    }
}

void TCustomForm::Show()
{
    SetVisible(true);
    if (auto *peer = FormPeer())
        peer->Show();
}

void TCustomForm::Hide()
{
    SetVisible(false);
    if (auto *peer = FormPeer())
        peer->Hide();
}

void TCustomForm::Close()
{
    // The form is hidden, not destroyed, so its owner still holds it and it can be shown again.
    Hide();
    if (Application && Application->MainForm() == this)
        Application->Terminate();
}

bool TCustomForm::Showing() const noexcept
{
    return FormPeer() ? FormPeer()->IsShowing() : Visible();
}

void TCustomForm::SetClientSize(int width, int height)
{
    SetBounds({Left(), Top(), width, height});
}

void TCustomForm::ClientResized(int width, int height)
{
    NativeBoundsChanged({Left(), Top(), width, height});
}

TRect TCustomForm::ClientRect() const
{
    const TPoint extent = AlignedExtent();
    // A 200x300 window whose aligned extent is 320x240 yields 320x300.
    return {0, 0, std::max(Width(), extent.X), std::max(Height(), extent.Y)};
}

TWinControl *TCustomForm::FirstTabStop() const
{
    for (TWinControl *c : TabOrderList())
        if (c->CanFocus())
            return c;
    return nullptr;
}

void TCustomForm::Activated()
{
    // A control that already has the focus keeps it when the window is reactivated.
    for (TWinControl *c : TabOrderList())
        if (c->Focused())
            return;
    if (TWinControl *first = FirstTabStop())
        first->SetFocus();
}

void TCustomForm::CloseRequested()
{
    Close();
}

bool TCustomForm::ReadProperty(const PropertyReader &p)
{
    // Each property keeps the other dimension, so their order is free: from 320x240, ClientWidth
    // 500 gives 500x240.
    if (p.Name() == "ClientWidth")
        SetClientSize(p.Integer(0, INT_MAX / 4), Height());
    else if (p.Name() == "ClientHeight")
        SetClientSize(Width(), p.Integer(0, INT_MAX / 4));
    else
        return TWinControl::ReadProperty(p);
    return true;
}
