#pragma once

#include "forms/Color.h"
#include "forms/Font.h"
#include "forms/Geometry.h"
#include "forms/backend/ControlPeer.h"
#include "win32/Win32Handles.h"
#include "win32/Win32Window.h"

#include <optional>

namespace platform::win32 {

// The part of every Win32 peer that is the same for all controls: a window
// the peer owns, with the font and background brush it is drawn with.
// Derived peers create the window in their constructor body, once they are
// whole enough to handle its messages. Bounds and fonts come in layout units
// and are drawn at the window's density.
class Win32ControlPeer : public virtual platform::backend::ControlPeer, public WindowHandler
{
public:
    Win32ControlPeer(const Win32ControlPeer &) = delete;
    Win32ControlPeer &operator=(const Win32ControlPeer &) = delete;
    virtual ~Win32ControlPeer();

    HWND Handle() const noexcept { return window_.get(); }
    // Where child controls' windows go.
    virtual HWND Container() const noexcept { return Handle(); }

    HFONT Font() const noexcept { return font_.get(); }
    COLORREF TextColor() const noexcept { return textColor_; }
    HBRUSH Background() const noexcept { return background_.get(); }
    // The colour the background brush was made in.
    COLORREF BackgroundColor() const noexcept;

    void SetParent(ControlPeer *parent) override;
    void SetBounds(const TRect &bounds) override;
    void SetVisible(bool visible) override;
    void SetCaption(const WideString &caption) override;
    void SetFont(const TFont &font) override;
    void SetColor(TColor color) override;
    void SetFocusable(bool focusable) override;
    void SetFocus() override;
    bool Focused() const override;

    // The window's density changed: bounds and font are applied anew.
    void DpiChanged() override;
    // A declared system colour (clBtnFace, clWindowText) is resolved anew.
    void SystemColorsChanged() override;

protected:
    Win32ControlPeer();
    void Adopt(WindowHandle window);

private:
    std::optional<TRect> bounds_;
    std::optional<TFont> declaredFont_;
    TColor declaredColor_ = clBtnFace;
    // Declared before the window, so that they outlive it.
    FontHandle font_;
    BrushHandle background_;
    COLORREF textColor_;
    WindowHandle window_;
};

} // namespace platform::win32
