#include "win32/Win32TreeTheme.h"

#include "win32/Win32Dpi.h"

#include <vssym32.h>

#include <algorithm>
#include <utility>

namespace platform::win32 {

namespace {

// The classic expand button: a 9-pixel box at 96 dpi with a minus, and a
// plus while collapsed.
void PaintClassicButton(HDC dc, POINT centre, bool expanded, UINT dpi) noexcept
{
    const int half = Scaled(4, dpi);
    const int line = std::max(1, Scaled(1, dpi));
    RECT box{centre.x - half, centre.y - half, centre.x + half + 1, centre.y + half + 1};
    ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_WINDOW));
    ::FrameRect(dc, &box, ::GetSysColorBrush(COLOR_BTNSHADOW));
    const int inset = 2 * line;
    RECT bar{box.left + inset, centre.y, box.right - inset, centre.y + line};
    ::FillRect(dc, &bar, ::GetSysColorBrush(COLOR_WINDOWTEXT));
    if (!expanded) {
        RECT stem{centre.x, box.top + inset, centre.x + line, box.bottom - inset};
        ::FillRect(dc, &stem, ::GetSysColorBrush(COLOR_WINDOWTEXT));
    }
}

} // namespace

Win32TreeTheme::Win32TreeTheme(HWND window) noexcept : window_(window)
{
    Reopen();
}

Win32TreeTheme::~Win32TreeTheme()
{
    if (theme_)
        ::CloseThemeData(theme_);
}

void Win32TreeTheme::Reopen() noexcept
{
    if (theme_)
        ::CloseThemeData(std::exchange(theme_, nullptr));
    // Without an active style, or one without a tree view's parts, the
    // classic look stays.
    if (::IsAppThemed())
        theme_ = ::OpenThemeData(window_, L"TREEVIEW");
}

void Win32TreeTheme::PaintExpandButton(HDC dc, POINT centre, bool expanded) const noexcept
{
    const UINT dpi = DpiOf(window_);
    if (theme_ && ::IsThemePartDefined(theme_, TVP_GLYPH, 0)) {
        const int state = expanded ? GLPS_OPENED : GLPS_CLOSED;
        SIZE size{};
        if (FAILED(::GetThemePartSize(theme_, dc, TVP_GLYPH, state, nullptr, TS_DRAW, &size)) || size.cx <= 0)
            size = {Scaled(9, dpi), Scaled(9, dpi)};
        const RECT glyph{centre.x - size.cx / 2, centre.y - size.cy / 2, centre.x - size.cx / 2 + size.cx,
                         centre.y - size.cy / 2 + size.cy};
        if (SUCCEEDED(::DrawThemeBackground(theme_, dc, TVP_GLYPH, state, &glyph, nullptr)))
            return;
    }
    PaintClassicButton(dc, centre, expanded, dpi);
}

void Win32TreeTheme::PaintSelection(HDC dc, const RECT &cell, bool focused) const noexcept
{
    const int state = focused ? TREIS_SELECTED : TREIS_SELECTEDNOTFOCUS;
    if (theme_ && ::IsThemePartDefined(theme_, TVP_TREEITEM, 0) &&
        SUCCEEDED(::DrawThemeBackground(theme_, dc, TVP_TREEITEM, state, &cell, nullptr)))
        return;
    ::FillRect(dc, &cell, ::GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
}

COLORREF Win32TreeTheme::SelectedTextColor(bool focused) const noexcept
{
    COLORREF color{};
    const int state = focused ? TREIS_SELECTED : TREIS_SELECTEDNOTFOCUS;
    if (theme_ && ::IsThemePartDefined(theme_, TVP_TREEITEM, 0))
        // A style's selection is drawn light, for the window's text colour
        // unless it says otherwise.
        return SUCCEEDED(::GetThemeColor(theme_, TVP_TREEITEM, state, TMT_TEXTCOLOR, &color))
                   ? color
                   : ::GetSysColor(COLOR_WINDOWTEXT);
    return ::GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
}

} // namespace platform::win32
