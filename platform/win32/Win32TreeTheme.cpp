#include "win32/Win32TreeTheme.h"

#include "win32/Win32Dpi.h"
#include "win32/Win32Handles.h"
#include "win32/Win32SystemColors.h"

#include <vssym32.h>

#include <algorithm>
#include <utility>

namespace platform::win32 {

namespace {

// What a part fills its middle with, drawn on a scrap bitmap: styles paint
// gradients and images that no colour property describes.
std::optional<TColor> DrawnFill(HTHEME theme, int part, int state) noexcept
{
    constexpr int side = 16;
    HDC screen = ::GetDC(nullptr);
    HDC scrap = ::CreateCompatibleDC(screen);
    const BitmapHandle bitmap(::CreateCompatibleBitmap(screen, side, side));
    ::ReleaseDC(nullptr, screen);
    std::optional<TColor> fill;
    if (scrap && bitmap) {
        const SelectedObject selected(scrap, bitmap.get());
        const RECT box{0, 0, side, side};
        // Where the part lets the list show through, the list's colour shows.
        ::FillRect(scrap, &box, ::GetSysColorBrush(COLOR_WINDOW));
        if (SUCCEEDED(::DrawThemeBackground(theme, scrap, part, state, &box, nullptr)))
            fill = static_cast<TColor>(::GetPixel(scrap, side / 2, side / 2));
    }
    if (scrap)
        ::DeleteDC(scrap);
    return fill;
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
    // Read only where the style defines the item; with no style, none.
    inactiveFill_ = DrawnFill(theme_, TVP_TREEITEM, TREIS_SELECTEDNOTFOCUS);
}

bool Win32TreeTheme::DrawsSelection(bool focused, COLORREF background) const noexcept
{
    // No style (a null handle) defines no part.
    if (!::IsThemePartDefined(theme_, TVP_TREEITEM, 0))
        return false;
    return platform::backend::StyleSelectionShows(focused, inactiveFill_, static_cast<TColor>(background));
}

bool Win32TreeTheme::PaintExpandButton(HDC dc, POINT centre, bool expanded) const noexcept
{
    if (!::IsThemePartDefined(theme_, TVP_GLYPH, 0))
        return false;
    const int state = expanded ? GLPS_OPENED : GLPS_CLOSED;
    SIZE size{};
    // The style's size is for 96 dpi where it cannot tell the window's.
    if (FAILED(::GetThemePartSize(theme_, dc, TVP_GLYPH, state, nullptr, TS_DRAW, &size)) || size.cx <= 0)
        size = {9, 9};
    const UINT dpi = DpiOf(window_);
    size = {std::max<LONG>(size.cx, Scaled(9, dpi)), std::max<LONG>(size.cy, Scaled(9, dpi))};
    const RECT glyph{centre.x - size.cx / 2, centre.y - size.cy / 2, centre.x - size.cx / 2 + size.cx,
                     centre.y - size.cy / 2 + size.cy};
    return SUCCEEDED(::DrawThemeBackground(theme_, dc, TVP_GLYPH, state, &glyph, nullptr));
}

bool Win32TreeTheme::PaintSelection(HDC dc, const RECT &cell, bool focused,
                                    COLORREF background) const noexcept
{
    const int state = focused ? TREIS_SELECTED : TREIS_SELECTEDNOTFOCUS;
    return DrawsSelection(focused, background) &&
           SUCCEEDED(::DrawThemeBackground(theme_, dc, TVP_TREEITEM, state, &cell, nullptr));
}

std::optional<COLORREF> Win32TreeTheme::SelectedTextColor(bool focused, COLORREF background) const noexcept
{
    if (!DrawsSelection(focused, background))
        return std::nullopt;
    // A style's selection is drawn light, for the window's text colour
    // unless it says otherwise.
    COLORREF color{};
    const int state = focused ? TREIS_SELECTED : TREIS_SELECTEDNOTFOCUS;
    return SUCCEEDED(::GetThemeColor(theme_, TVP_TREEITEM, state, TMT_TEXTCOLOR, &color))
               ? color
               : ::GetSysColor(COLOR_WINDOWTEXT);
}

} // namespace platform::win32
