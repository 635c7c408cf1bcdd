#include "win32/Win32ApplicationPeer.h"

#include "win32/Win32Api.h"
#include "win32/Win32Strings.h"
#include "win32/Win32Window.h"

#include <string_view>

namespace platform::win32 {

namespace {

// Keyboard navigation comes before the message reaches its window: the
// focused control first (Enter on a button), then its top-level window (Tab).
bool PreTranslate(MSG &message)
{
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || !message.hwnd)
        return false;
    if (WindowHandler *control = HandlerOf(message.hwnd); control && control->PreTranslateMessage(message))
        return true;
    const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    WindowHandler *window = root != message.hwnd ? HandlerOf(root) : nullptr;
    return window && window->PreTranslateMessage(message);
}

} // namespace

void Win32ApplicationPeer::RunLoop()
{
    if (quit_) {
        quit_ = false;
        return;
    }
    running_ = true;
    MSG message;
    // Each handler runs inside the platform's DispatchMessage, which reports
    // what escapes it; the loop itself only fetches and hands on.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (PreTranslate(message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    running_ = false;
    quit_ = false;
}

void Win32ApplicationPeer::Quit()
{
    if (running_)
        ::PostQuitMessage(0);
    else
        quit_ = true;
}

void Win32ApplicationPeer::ShowErrorBox(const std::string &title, const std::string &message)
{
    // Task-modal: with no owner named, every window of the program waits for
    // the box.
    ::MessageBoxW(nullptr, WideFromUtf8(message).c_str(), WideFromUtf8(title).c_str(),
                  MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

std::string Win32ApplicationPeer::ProgramName() const
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
           path.size())
        path.resize(path.size() * 2);
    path.resize(length);
    std::wstring_view name = path;
    if (const auto slash = name.find_last_of(L"\\/"); slash != std::wstring_view::npos)
        name.remove_prefix(slash + 1);
    if (const auto dot = name.rfind(L'.'); dot != std::wstring_view::npos && dot > 0)
        name.remove_suffix(name.size() - dot);
    return Utf8FromWide(name);
}

} // namespace platform::win32
