#pragma once

#include "win32/Win32Api.h"
#include "win32/Win32Handles.h"

namespace platform::win32 {

// The C++ side of a window: windows of our own classes send it every message,
// system controls (buttons) have one attached so that their parent can hand
// it the notifications they send.
class WindowHandler
{
public:
    // A message for one of the windows this handler created.
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // A WM_COMMAND notification that this handler's control sent its parent.
    virtual void HandleCommand(UINT /*code*/) {}
    // A message about to be dispatched to a window inside this top-level
    // window; true if it was handled (keyboard navigation).
    virtual bool PreTranslateMessage(MSG & /*message*/) { return false; }
    // The density of the window's top-level window changed.
    virtual void DpiChanged() {}
    // The system's colours, high-contrast setting or visual style changed:
    // whatever was made from them is made anew.
    virtual void SystemColorsChanged() {}

protected:
    ~WindowHandler() = default;
};

// The window classes of ours.
inline constexpr const wchar_t *FormClassName = L"PhonebookForm";
inline constexpr const wchar_t *ContainerClassName = L"PhonebookContainer";
inline constexpr const wchar_t *TreeClassName = L"PhonebookTree";

// Registers the classes. Only the process entry of the program does: their
// presence is what tells the backend that it runs with windows (a process of
// logic tests never registers them).
void RegisterWindowClasses(HINSTANCE instance);
bool WindowClassesRegistered() noexcept;

// A window of one of our classes whose messages go to `handler`. Child
// windows start parked under the message-only window until given a parent.
WindowHandle CreateHandledWindow(const wchar_t *className, DWORD style, DWORD exStyle, WindowHandler &handler,
                                 HWND parent = HWND_MESSAGE);
// A system control parked like a child window, with `handler` attached.
WindowHandle CreateSystemControl(const wchar_t *className, DWORD style, DWORD exStyle,
                                 WindowHandler &handler);

WindowHandler *HandlerOf(HWND window) noexcept;

// Whether `message` tells that the system's colours, high-contrast setting or
// visual style changed.
bool IsSystemColorsMessage(UINT message) noexcept;
// Such a message reaches top-level windows only: `top` hands it on to every
// window inside it, ours and the system's controls, after each of our
// handlers has made anew what it made from the old colours; then all of it
// is drawn again.
void ForwardSystemColorsMessage(HWND top, UINT message, WPARAM wParam, LPARAM lParam);

// What a window that holds controls does with a message it leaves alone:
// passes its controls' notifications on to their handlers, paints its
// background with `background`, and else does the default.
LRESULT ContainerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HBRUSH background);

} // namespace platform::win32
