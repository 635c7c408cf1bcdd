#pragma once

#include "win32/Win32Api.h"

// The window messages this backend posts to itself, each id once.
namespace platform::win32 {

// Posted to the header's parent when the user has dropped a column elsewhere.
inline constexpr UINT HeaderOrderChangedMessage = WM_APP;
// The list's core asked to hear when the loop has turned.
inline constexpr UINT CoreTurnEndMessage = WM_APP + 1;
// Raises the rows-changed event a turn of the loop after the first change.
inline constexpr UINT RowsChangedMessage = WM_APP + 0x101;
// Raises the focused row's focus event once the system has raised the list's.
inline constexpr UINT RowFocusMessage = WM_APP + 0x102;

} // namespace platform::win32
