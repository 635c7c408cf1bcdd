/*
 * Ties windows to C++ handlers through a window property, so that one window procedure serves all
 * the classes registered here. CreateHandledWindow passes the handler as the creation parameter;
 * the procedure stores it at WM_NCCREATE and looks it up for each message until WM_NCDESTROY
 * removes it. System controls keep their own procedure and get the property after creation, which
 * lets ContainerMessage route their notifications. The classes must be registered before
 * CreateHandledWindow can succeed.
 */
#include "win32/Win32Window.h"

#include "errors/Exception.h"

#include <string>

namespace platform::win32 {

namespace {

// A window property rather than GWLP_USERDATA: system controls and dialogs
// may use their user data themselves, a property of this name is ours alone.
constexpr const wchar_t *handlerProperty = L"Phonebook.WindowHandler";

HINSTANCE Instance() noexcept
{
    return ::GetModuleHandleW(nullptr);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Stored before the lookup below, so that WM_NCCREATE itself already reaches the handler. Only
    // in this message does lParam point at the creation data.
    if (message == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        ::SetPropW(window, handlerProperty, create->lpCreateParams);
    }
    // Read before the property is removed, so that the handler still receives WM_NCDESTROY when
    // something other than WindowDeleter destroys the window.
    WindowHandler *handler = HandlerOf(window);
    if (message == WM_NCDESTROY)
        ::RemovePropW(window, handlerProperty);
    // Messages before WM_NCCREATE (WM_GETMINMAXINFO) have no handler yet.
    return handler ? handler->HandleMessage(window, message, wParam, lParam)
                   : ::DefWindowProcW(window, message, wParam, lParam);
}

// Throws if the name is already registered for this module, so the classes can be registered only
// once.
void Register(HINSTANCE instance, const wchar_t *name, UINT style, HICON icon)
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    info.style = style;
    info.lpfnWndProc = WindowProcedure;
    info.hInstance = instance;
    info.hIcon = icon;
    info.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    info.lpszClassName = name;
    // No class brush: each window paints its own background in its colour.
    if (!::RegisterClassExW(&info))
        throw Exception("Cannot register the window class (error " + std::to_string(::GetLastError()) + ")");
}

// Must run straight after the failed call: another system call could overwrite the thread's last
// error.
[[noreturn]] void CreationFailed()
{
    throw Exception("Cannot create a window (error " + std::to_string(::GetLastError()) + ")");
}

// Passed by address through the enumeration's LPARAM. It can live on the caller's stack because
// EnumChildWindows returns only when the enumeration is over.
struct ForwardedMessage
{
    WindowHandler *top;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

BOOL CALLBACK RefreshHandler(HWND window, LPARAM context)
{
    const auto &forwarded = *reinterpret_cast<const ForwardedMessage *>(context);
    // A form's content window shares the form's handler.
    if (WindowHandler *handler = HandlerOf(window); handler && handler != forwarded.top)
        handler->SystemColorsChanged();
    // FALSE would end the enumeration and leave the remaining windows with their old colours.
    return TRUE;
}

BOOL CALLBACK ForwardMessage(HWND window, LPARAM context)
{
    const auto &forwarded = *reinterpret_cast<const ForwardedMessage *>(context);
    ::SendMessageW(window, forwarded.message, forwarded.wParam, forwarded.lParam);
    return TRUE;
}

} // namespace

void WindowDeleter::operator()(HWND window) const noexcept
{
    // The handler is being destroyed: the messages of the destruction must
    // not reach it.
    ::RemovePropW(window, handlerProperty);
    ::DestroyWindow(window);
}

LRESULT WindowHandler::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void RegisterWindowClasses(HINSTANCE instance)
{
    const auto icon =
        static_cast<HICON>(::LoadImageW(instance, L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    // The icon is loaded as shared, so the system owns it and nobody here destroys it.
    Register(instance, FormClassName, 0, icon);
    Register(instance, ContainerClassName, CS_HREDRAW | CS_VREDRAW, nullptr);
    // Without CS_DBLCLKS the window would get a second plain press instead of a double-click
    // message.
    Register(instance, TreeClassName, CS_DBLCLKS, nullptr);
}

bool WindowClassesRegistered() noexcept
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    // Finds the class only if it was registered for the module that Instance returns.
    return ::GetClassInfoExW(Instance(), FormClassName, &info) != 0;
}

// The handler gets messages while CreateWindowExW is still running, before the caller holds the
// handle, so it must be ready for them by then.
WindowHandle CreateHandledWindow(const wchar_t *className, DWORD style, DWORD exStyle, WindowHandler &handler,
                                 HWND parent)
{
    HWND window =
        ::CreateWindowExW(exStyle, className, L"", style, 0, 0, 0, 0, parent, nullptr, Instance(), &handler);
    if (!window)
        CreationFailed();
    return WindowHandle(window);
}

WindowHandle CreateSystemControl(const wchar_t *className, DWORD style, DWORD exStyle, WindowHandler &handler)
{
    WindowHandle window(::CreateWindowExW(exStyle, className, L"", style, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          Instance(), nullptr));
    if (!window)
        CreationFailed();
    ::SetPropW(window.get(), handlerProperty, &handler);
    return window;
}

WindowHandler *HandlerOf(HWND window) noexcept
{
    // Null for a null window and for one without the property; callers rely on both.
    return window ? static_cast<WindowHandler *>(::GetPropW(window, handlerProperty)) : nullptr;
}

bool IsSystemColorsMessage(UINT message) noexcept
{
    return message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE || message == WM_THEMECHANGED;
}

void ForwardSystemColorsMessage(HWND top, UINT message, WPARAM wParam, LPARAM lParam)
{
    ForwardedMessage forwarded{HandlerOf(top), message, wParam, lParam};
    // When the top window has no handler, the comparison in RefreshHandler excludes none, and
    // every child's handler is refreshed.
    if (forwarded.top)
        forwarded.top->SystemColorsChanged();
    // Brushes first, so that a control the message makes paint at once
    // finds its parent's new background.
    ::EnumChildWindows(top, RefreshHandler, reinterpret_cast<LPARAM>(&forwarded));
    ::EnumChildWindows(top, ForwardMessage, reinterpret_cast<LPARAM>(&forwarded));
    ::RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

LRESULT ContainerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HBRUSH background)
{
    switch (message) {
    // Menu commands carry a zero lParam, so they find no handler and go on to the default
    // procedure.
    case WM_COMMAND:
        // System controls tell their parent what happened to them; the news
        // belongs to the control's own handler.
        if (WindowHandler *control = HandlerOf(reinterpret_cast<HWND>(lParam))) {
            control->HandleCommand(HIWORD(wParam));
            return 0;
        }
        break;
    case WM_ERASEBKGND: {
        RECT client;
        ::GetClientRect(window, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, background);
        // Nonzero tells the system that the background is already erased.
        return 1;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        // The system paints with this brush but does not take ownership; the caller must keep it
        // alive.
        return reinterpret_cast<LRESULT>(background);
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace platform::win32
