#pragma once

#include "win32/Win32Api.h"

#include <uxtheme.h>

namespace platform::win32 {

// The parts of the list that the system's visual style draws while one is
// active (the tree's expand buttons and its selection), and the classic
// look while none is. Reopened when the user switches the style.
class Win32TreeTheme
{
public:
    explicit Win32TreeTheme(HWND window) noexcept;
    ~Win32TreeTheme();
    Win32TreeTheme(const Win32TreeTheme &) = delete;
    Win32TreeTheme &operator=(const Win32TreeTheme &) = delete;

    // WM_THEMECHANGED.
    void Reopen() noexcept;
    bool Themed() const noexcept { return theme_ != nullptr; }

    // The button that expands or collapses a node, centred on `centre`.
    void PaintExpandButton(HDC dc, POINT centre, bool expanded) const noexcept;
    // The background of a selected cell, and the colour of its text; `focused`
    // while the list has the keyboard focus.
    void PaintSelection(HDC dc, const RECT &cell, bool focused) const noexcept;
    COLORREF SelectedTextColor(bool focused) const noexcept;

private:
    HWND window_;
    HTHEME theme_ = nullptr;
};

} // namespace platform::win32
