/*
 * Ties a system push button to its TButton. A click arrives as a notification code in
 * HandleCommand and goes on to the control; Enter is turned into a native click.
 */
#include "win32/Win32ButtonPeer.h"

#include "forms/Application.h"
#include "forms/Button.h"

namespace platform::win32 {

Win32ButtonPeer::Win32ButtonPeer(TButton &button) : button_(button)
{
    Adopt(CreateSystemControl(L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, *this));
}

void Win32ButtonPeer::HandleCommand(UINT code)
{
    if (code == BN_CLICKED)
        DispatchMessage([this] { button_.Click(); });
}

bool Win32ButtonPeer::PreTranslateMessage(MSG &message)
{
    // A negative state means the key is down; Enter with Shift, Ctrl or Alt is not taken.
    const bool modifiers =
        ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0;
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || modifiers)
        return false;
    // The click goes the native way, so the button shows it is pressed.
    ::SendMessageW(Handle(), BM_CLICK, 0, 0);
    return true;
}

} // namespace platform::win32
