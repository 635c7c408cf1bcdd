#pragma once

#include "forms/WinControl.h"

#include <string_view>

class TFormClass;
namespace platform::backend {
class FormPeer;
}

// A top-level window. Its layout comes from the layout description named
// after its class; its bounds are the frame's position and the client area's
// size (the frame belongs to the window system).
class TCustomForm : public TWinControl
{
public:
    explicit TCustomForm(TComponent *Owner);
    ~TCustomForm() override;

    void Show();
    void Hide();
    // Closes the window; closing the main form ends the application.
    void Close();
    bool Showing() const noexcept;

    int ClientWidth() const noexcept { return Width(); }
    int ClientHeight() const noexcept { return Height(); }
    void SetClientSize(int width, int height);
    // The aligned area: the client area, or more while the window is too small
    // for its fixed-size controls (it then scrolls).
    TRect ClientRect() const override;

    // The control that gets the focus when the window is activated.
    TWinControl *FirstTabStop() const;

    bool ReadProperty(const PropertyReader &property) override;

    // Called by the backend.
    void ClientResized(int width, int height);
    void Activated();
    void CloseRequested();

protected:
    // Builds the controls from the layout resource named after the class.
    void LoadLayout(const TFormClass &formClass);
    // Builds the controls from `text`, named `source` in messages.
    void LoadLayout(const TFormClass &formClass, std::string_view text, std::string_view source);

private:
    platform::backend::FormPeer *FormPeer() const noexcept;
    void LayoutLoaded();
};

class TForm : public TCustomForm
{
public:
    using TCustomForm::TCustomForm;
};
