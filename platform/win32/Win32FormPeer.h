#pragma once

#include "forms/backend/FormPeer.h"
#include "win32/Win32ControlPeer.h"

#include <vector>

class TCustomForm;

namespace platform::win32 {

// A form as a top-level window. Its controls sit on a content window the
// size of the client area, or larger while the client area is smaller than
// what the aligned controls need; the window then scrolls the content.
class Win32FormPeer final : public Win32ControlPeer, public platform::backend::FormPeer
{
public:
    explicit Win32FormPeer(TCustomForm &form);

    HWND Container() const noexcept override { return content_.get(); }

    void SetParent(ControlPeer *) override {}
    void SetBounds(const TRect &bounds) override;
    void SetVisible(bool visible) override;
    void SetCaption(const WideString &caption) override { Win32ControlPeer::SetCaption(caption); }
    void SetFont(const TFont &font) override { Win32ControlPeer::SetFont(font); }
    void SetColor(TColor color) override;
    void SetFocusable(bool) override {}
    void SetFocus() override { Win32ControlPeer::SetFocus(); }
    bool Focused() const override { return Win32ControlPeer::Focused(); }

    void SetScrollExtent(const TPoint &extent) override;
    void SetTabChain(const std::vector<ControlPeer *> &chain) override;
    void SetIcon(std::span<const unsigned char> picture) override;
    void Show() override;
    void Hide() override;
    bool IsShowing() const override;

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG &message) override;

private:
    LRESULT FormMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Activate(bool active);
    // The window went to a screen of density `dpi`, at the system's
    // suggested place and size.
    void MovedToDpi(UINT dpi, const RECT &suggested);
    // Places the frame at `frame`, in screen pixels.
    void MoveFrame(const RECT &frame);
    // Fits the scroll bars and the content window to the client area.
    void UpdateScrolling();
    void Scroll(int bar, int request);
    void MoveFocus(bool forward);
    // The icons at the size of the system's at the window's density.
    void LoadIcons();

    TCustomForm &form_;
    IconHandle bigIcon_;
    IconHandle smallIcon_;
    // The content is a child of the window, destroyed with it.
    WindowHandle content_;
    // In layout units.
    TPoint extent_;
    TPoint requestedPosition_{-1, -1};
    // In pixels.
    TPoint scroll_;
    std::vector<HWND> tabChain_;
    HWND lastFocus_ = nullptr;
    bool hasIcon_ = false;
};

} // namespace platform::win32
