#pragma once

#include "win32/Win32Api.h"

#include <memory>
#include <type_traits>

namespace platform::win32 {

// Owning handles: each is released the one way its kind must be.
struct WindowDeleter
{
    void operator()(HWND window) const noexcept;
};
struct GdiObjectDeleter
{
    void operator()(HGDIOBJ object) const noexcept { ::DeleteObject(object); }
};
struct IconDeleter
{
    void operator()(HICON icon) const noexcept { ::DestroyIcon(icon); }
};

using WindowHandle = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using BrushHandle = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;
using PenHandle = std::unique_ptr<std::remove_pointer_t<HPEN>, GdiObjectDeleter>;
using BitmapHandle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;
using IconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// Selects a GDI object into a device context for one scope.
class SelectedObject
{
public:
    SelectedObject(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~SelectedObject() { ::SelectObject(dc_, previous_); }
    SelectedObject(const SelectedObject &) = delete;
    SelectedObject &operator=(const SelectedObject &) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

} // namespace platform::win32
