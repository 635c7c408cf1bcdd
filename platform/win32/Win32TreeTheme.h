#pragma once

#include "forms/Color.h"
#include "win32/Win32Api.h"

#include <uxtheme.h>

#include <optional>

namespace platform::win32 {

// The parts of the list that the system's visual style draws while one is
// active: the tree's expand buttons and its selection. Each call draws
// through the style and says so, or draws nothing and leaves the classic
// look to the caller. Reopened when the user switches the style.
class Win32TreeTheme
{
public:
    explicit Win32TreeTheme(HWND window) noexcept;
    ~Win32TreeTheme();
    Win32TreeTheme(const Win32TreeTheme &) = delete;
    Win32TreeTheme &operator=(const Win32TreeTheme &) = delete;

    // WM_THEMECHANGED, or the system's colours changed.
    void Reopen() noexcept;
    bool Themed() const noexcept { return theme_ != nullptr; }

    // The button that expands or collapses a node, centred on `centre`.
    bool PaintExpandButton(HDC dc, POINT centre, bool expanded) const noexcept;
    // The background of a selected cell, and the colour of its text; `focused`
    // while the list has the keyboard focus. A style's selection that would
    // hardly stand apart from `background` is left to the caller.
    bool PaintSelection(HDC dc, const RECT &cell, bool focused, COLORREF background) const noexcept;
    std::optional<COLORREF> SelectedTextColor(bool focused, COLORREF background) const noexcept;

private:
    bool DrawsSelection(bool focused, COLORREF background) const noexcept;

    HWND window_;
    HTHEME theme_ = nullptr;
    // The middle of the style's selection without focus, as it draws it.
    std::optional<TColor> inactiveFill_;
};

} // namespace platform::win32
