#pragma once

#include "win32/Win32Handles.h"

struct TFont;

namespace platform::win32 {

// The installed font that stands in for a declared one: the declared face if
// it is installed and covers Hangul, else a Korean face, else the shell's
// dialog face (which the system links to a Korean one). The height is the
// declared one at `dpi`, which the system reads as the layouts mean it.
FontHandle MapFont(const TFont &font, UINT dpi);

} // namespace platform::win32
