#pragma once

#include "win32/Win32Api.h"
#include "win32/Win32Handles.h"

namespace platform::win32 {

// The size in pixels of the system's icons at `dpi`: SM_CXICON for a
// window's large icon, SM_CXSMICON for its small one.
int IconSizeFor(int metric, UINT dpi) noexcept;

// The executable's icon `name` at `size` pixels: the image of that size
// where the icon has one, else the system scales down the nearest larger one.
IconHandle LoadResourceIcon(const wchar_t *name, int size) noexcept;

} // namespace platform::win32
