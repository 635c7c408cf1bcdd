/*
 * Applies the settings common to all controls to the window a derived peer creates and passes to
 * Adopt. Bounds, font and colour are also remembered as declared, in layout units or as a colour
 * index, because pixels and resolved colours go stale. DpiChanged and SystemColorsChanged work the
 * native values out again from those.
 */
#include "win32/Win32ControlPeer.h"

#include "forms/Font.h"
#include "win32/Win32Colors.h"
#include "win32/Win32Dpi.h"
#include "win32/Win32FontMapping.h"
#include "win32/Win32Strings.h"

namespace platform::win32 {

// The brush can read declaredColor_ here because that member is declared earlier and already holds
// clBtnFace.
Win32ControlPeer::Win32ControlPeer()
    : background_(::CreateSolidBrush(ToColorRef(declaredColor_))), textColor_(::GetSysColor(COLOR_WINDOWTEXT))
{
}

Win32ControlPeer::~Win32ControlPeer() = default;

COLORREF Win32ControlPeer::BackgroundColor() const noexcept
{
    return ToColorRef(declaredColor_);
}

void Win32ControlPeer::Adopt(WindowHandle window)
{
    window_ = std::move(window);
}

void Win32ControlPeer::SetParent(ControlPeer *parent)
{
    auto *native = dynamic_cast<Win32ControlPeer *>(parent);
    // Without a parent the window waits under the message-only window, where
    // nothing shows and a parent's destruction cannot take it along.
    ::SetParent(Handle(), native ? native->Container() : HWND_MESSAGE);
    // The new top-level window may be laid out for another density.
    DpiChanged();
}

void Win32ControlPeer::SetBounds(const TRect &bounds)
{
    bounds_ = bounds;
    // At 144 dpi a left of 11 and a width of 11 give edges 17 and 33, so 16 pixels, not the 17
    // that scaling the width alone would give.
    const RECT scaled = ScaledRect(bounds.Left, bounds.Top, bounds.Width, bounds.Height, DpiOf(Handle()));
    ::SetWindowPos(Handle(), nullptr, scaled.left, scaled.top, scaled.right - scaled.left,
                   scaled.bottom - scaled.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32ControlPeer::SetVisible(bool visible)
{
    ::ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
}

void Win32ControlPeer::SetCaption(const WideString &caption)
{
    ::SetWindowTextW(Handle(), AsWide(caption));
}

void Win32ControlPeer::SetFont(const TFont &font)
{
    // MapFont throws on failure, so it runs before anything is changed.
    FontHandle mapped = MapFont(font, DpiOf(Handle()));
    declaredFont_ = font;
    ::SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(mapped.get()), TRUE);
    // The old font is let go only now that the window has been given the new one.
    font_ = std::move(mapped);
    textColor_ = ToColorRef(font.Color);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Win32ControlPeer::SetColor(TColor color)
{
    declaredColor_ = color;
    // If no brush can be made, the previous one stays in use.
    if (BrushHandle brush{::CreateSolidBrush(ToColorRef(color))}) {
        background_ = std::move(brush);
        ::InvalidateRect(Handle(), nullptr, TRUE);
    }
}

void Win32ControlPeer::SetFocusable(bool focusable)
{
    const LONG_PTR style = ::GetWindowLongPtrW(Handle(), GWL_STYLE);
    ::SetWindowLongPtrW(Handle(), GWL_STYLE, focusable ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP});
}

void Win32ControlPeer::SetFocus()
{
    ::SetFocus(Handle());
}

void Win32ControlPeer::DpiChanged()
{
    // The qualified call bypasses overrides. A form's own SetBounds records nothing here, so this
    // step leaves a form alone.
    if (bounds_)
        Win32ControlPeer::SetBounds(*bounds_);
    if (declaredFont_)
        SetFont(*declaredFont_);
}

void Win32ControlPeer::SystemColorsChanged()
{
    // A brush holds the colour it was made with, not the index it came from.
    if (BrushHandle brush{::CreateSolidBrush(ToColorRef(declaredColor_))})
        background_ = std::move(brush);
    textColor_ = declaredFont_ ? ToColorRef(declaredFont_->Color) : ::GetSysColor(COLOR_WINDOWTEXT);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

bool Win32ControlPeer::Focused() const
{
    // GetFocus can return null, which would otherwise match a peer without a window.
    return Handle() && ::GetFocus() == Handle();
}

} // namespace platform::win32
