#pragma once

#include "forms/Color.h"
#include "win32/Win32Api.h"

namespace platform::win32 {

// A plain colour has the system's own layout; a system colour's index is the
// system's colour index.
inline COLORREF ToColorRef(TColor color) noexcept
{
    if (IsSystemColor(color))
        return ::GetSysColor(SystemColorIndex(color));
    return static_cast<COLORREF>(color) & 0x00FFFFFF;
}

} // namespace platform::win32
