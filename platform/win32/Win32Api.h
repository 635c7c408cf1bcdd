#pragma once

// The one place the Windows headers come in. Their macros must not rename
// the platform's own names wherever both are seen: DispatchMessage (the
// message loop calls ::DispatchMessageW by its real name instead) and
// DEFAULT_CHARSET (TFontCharset's, whose value is the system's).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <commctrl.h>

#undef DispatchMessage
#undef DEFAULT_CHARSET
