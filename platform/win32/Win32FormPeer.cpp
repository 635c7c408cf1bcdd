#include "win32/Win32FormPeer.h"

#include "forms/Application.h"
#include "forms/CustomForm.h"
#include "win32/Win32Dpi.h"
#include "win32/Win32Icons.h"
#include "win32/Win32ScrollBars.h"
#include "win32/Win32WorkAreaFit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace platform::win32 {

namespace {

constexpr DWORD formStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr int scrollLine = 20;

bool ModifierDown(int key) noexcept
{
    return ::GetKeyState(key) < 0;
}

BOOL CALLBACK TellDpiChanged(HWND window, LPARAM)
{
    if (WindowHandler *handler = HandlerOf(window))
        handler->DpiChanged();
    return TRUE;
}

} // namespace

Win32FormPeer::Win32FormPeer(TCustomForm &form) : form_(form)
{
    Adopt(CreateHandledWindow(FormClassName, formStyle, WS_EX_CONTROLPARENT, *this, nullptr));
    content_ = CreateHandledWindow(ContainerClassName, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                   WS_EX_CONTROLPARENT, *this, Handle());
    // No layout here: the window is not sized yet, and telling the form its client area now would
    // shrink the form to nothing before its bounds reach the window.
}

void Win32FormPeer::SetBounds(const TRect &bounds)
{
    // The bounds give the client area; the frame around it is the system's.
    // Scroll bars come and go with the size and are left out.
    const UINT dpi = DpiOf(Handle());
    const auto style =
        static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_STYLE)) & ~(WS_HSCROLL | WS_VSCROLL);
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_EXSTYLE));
    const RECT outer =
        FrameFor({0, 0, Scaled(bounds.Width, dpi), Scaled(bounds.Height, dpi)}, style, exStyle, dpi);
    // The user may have moved the window since; only a position the program
    // asks for anew moves it. Either way all of the frame stays within reach.
    POINT place{Scaled(bounds.Left, dpi), Scaled(bounds.Top, dpi)};
    if (requestedPosition_ != TPoint{bounds.Left, bounds.Top}) {
        requestedPosition_ = {bounds.Left, bounds.Top};
    } else {
        RECT current{};
        ::GetWindowRect(Handle(), &current);
        place = {current.left, current.top};
    }
    MoveFrame(FitToWorkArea(
        {place.x, place.y, place.x + outer.right - outer.left, place.y + outer.bottom - outer.top}));
}

void Win32FormPeer::MoveFrame(const RECT &frame)
{
    ::SetWindowPos(Handle(), nullptr, frame.left, frame.top, frame.right - frame.left,
                   frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormPeer::SetVisible(bool visible)
{
    visible ? Show() : Hide();
}

void Win32FormPeer::SetColor(TColor color)
{
    Win32ControlPeer::SetColor(color);
    if (content_)
        ::InvalidateRect(content_.get(), nullptr, TRUE);
}

void Win32FormPeer::SetScrollExtent(const TPoint &extent)
{
    extent_ = extent;
    UpdateScrolling();
}

void Win32FormPeer::SetTabChain(const std::vector<ControlPeer *> &chain)
{
    tabChain_.clear();
    for (ControlPeer *peer : chain)
        if (auto *native = dynamic_cast<Win32ControlPeer *>(peer))
            tabChain_.push_back(native->Handle());
}

void Win32FormPeer::SetIcon(std::span<const unsigned char>)
{
    // The bytes are the icon's group, which only lists its images; the
    // system loads them from the same resource by name.
    hasIcon_ = true;
    LoadIcons();
}

void Win32FormPeer::LoadIcons()
{
    const UINT dpi = DpiOf(Handle());
    IconHandle large = LoadResourceIcon(L"MAINICON", IconSizeFor(SM_CXICON, dpi));
    IconHandle little = LoadResourceIcon(L"MAINICON", IconSizeFor(SM_CXSMICON, dpi));
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large.get()));
    ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(little.get()));
    // The window no longer shows the icons it had: they can go.
    bigIcon_ = std::move(large);
    smallIcon_ = std::move(little);
}

void Win32FormPeer::Show()
{
    ::ShowWindow(Handle(), SW_SHOW);
    ::SetForegroundWindow(Handle());
}

void Win32FormPeer::Hide()
{
    ::ShowWindow(Handle(), SW_HIDE);
}

bool Win32FormPeer::IsShowing() const
{
    return ::IsWindowVisible(Handle()) != 0;
}

LRESULT Win32FormPeer::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The form's window is the one made first; the content comes after it.
    if (Handle() && window != Handle())
        return ContainerMessage(window, message, wParam, lParam, Background());
    if (IsSystemColorsMessage(message)) {
        ForwardSystemColorsMessage(window, message, wParam, lParam);
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return FormMessage(window, message, wParam, lParam);
}

LRESULT Win32FormPeer::FormMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            UpdateScrolling();
        return 0;
    case WM_HSCROLL:
        Scroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_VSCROLL:
        Scroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        // What no control inside took scrolls the window.
        const int lines = -GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        for (int i = 0; i < std::abs(lines); ++i)
            Scroll(SB_VERT, lines > 0 ? SB_LINEDOWN : SB_LINEUP);
        return 0;
    }
    case WM_ACTIVATE:
        // Not the default, which would give the focus to the frame itself.
        Activate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_CLOSE:
        // The form decides; the window stays until the form goes.
        DispatchMessage([this] { form_.CloseRequested(); });
        return 0;
    case WM_ERASEBKGND:
        return ContainerMessage(window, message, wParam, lParam, Background());
    case WM_DPICHANGED:
        MovedToDpi(LOWORD(wParam), *reinterpret_cast<const RECT *>(lParam));
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

bool Win32FormPeer::PreTranslateMessage(MSG &message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || tabChain_.empty() ||
        ModifierDown(VK_CONTROL) || ModifierDown(VK_MENU))
        return false;
    MoveFocus(!ModifierDown(VK_SHIFT));
    return true;
}

void Win32FormPeer::MoveFocus(bool forward)
{
    std::vector<HWND> stops;
    for (HWND stop : tabChain_)
        if (::IsWindow(stop) && ::IsWindowVisible(stop) && ::IsWindowEnabled(stop))
            stops.push_back(stop);
    if (stops.empty())
        return;
    const HWND focus = ::GetFocus();
    const auto current = std::find_if(stops.begin(), stops.end(),
                                      [focus](HWND stop) { return stop == focus || ::IsChild(stop, focus); });
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    std::ptrdiff_t next = forward ? 0 : count - 1;
    if (current != stops.end())
        next = ((current - stops.begin()) + (forward ? 1 : count - 1)) % count;
    ::SetFocus(stops[static_cast<std::size_t>(next)]);
}

void Win32FormPeer::Activate(bool active)
{
    if (!active) {
        const HWND focus = ::GetFocus();
        if (focus && ::IsChild(Handle(), focus))
            lastFocus_ = focus;
        return;
    }
    if (lastFocus_ && ::IsWindow(lastFocus_) && ::IsChild(Handle(), lastFocus_))
        ::SetFocus(lastFocus_);
    DispatchMessage([this] { form_.Activated(); });
}

void Win32FormPeer::MovedToDpi(UINT dpi, const RECT &suggested)
{
    SetLaidOutDpi(Handle(), dpi);
    // Every control takes its bounds and font anew at the new density; the
    // window then takes the place the system suggests, as far as it keeps
    // the frame within reach, and the aligned controls follow its new client
    // area.
    ::EnumChildWindows(Handle(), TellDpiChanged, 0);
    if (hasIcon_)
        LoadIcons();
    MoveFrame(FitToWorkArea(suggested));
    UpdateScrolling();
}

void Win32FormPeer::UpdateScrolling()
{
    if (!content_)
        return;
    const UINT dpi = DpiOf(Handle());
    const TPoint extent{Scaled(extent_.X, dpi), Scaled(extent_.Y, dpi)};
    // The bars follow from the client area without them, never from the bars shown before: one bar narrows
    // the area, which may call for the other, and any answer found from the bars shown could be one of two
    // that each hold, or none that does. So the layout that a bar's appearance starts from inside
    // SetScrollInfo (its WM_SIZE) finds the same bars and tells the form the same size.
    RECT client{};
    ::GetClientRect(Handle(), &client);
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_STYLE));
    const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    const int width = client.right + ((style & WS_VSCROLL) ? barWidth : 0);
    const int height = client.bottom + ((style & WS_HSCROLL) ? barHeight : 0);
    bool horizontal = extent.X > width;
    bool vertical = extent.Y > height;
    if (horizontal != vertical) {
        horizontal = horizontal || extent.X > width - barWidth;
        vertical = vertical || extent.Y > height - barHeight;
    }
    // A bar shows where its page is less than the range: the pages are the client area the bars leave.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = std::max(0, extent.X - 1);
    info.nPage = static_cast<UINT>(std::max(0, width - (vertical ? barWidth : 0)));
    info.nPos = scroll_.X;
    ::SetScrollInfo(Handle(), SB_HORZ, &info, TRUE);
    info.nMax = std::max(0, extent.Y - 1);
    info.nPage = static_cast<UINT>(std::max(0, height - (horizontal ? barHeight : 0)));
    info.nPos = scroll_.Y;
    ::SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
    ::GetClientRect(Handle(), &client);
    scroll_ = {::GetScrollPos(Handle(), SB_HORZ), ::GetScrollPos(Handle(), SB_VERT)};
    ::SetWindowPos(content_.get(), nullptr, -scroll_.X, -scroll_.Y, std::max<int>(client.right, extent.X),
                   std::max<int>(client.bottom, extent.Y), SWP_NOZORDER | SWP_NOACTIVATE);
    const int clientWidth = Unscaled(client.right, dpi);
    const int clientHeight = Unscaled(client.bottom, dpi);
    DispatchMessage([&] { form_.ClientResized(clientWidth, clientHeight); });
}

void Win32FormPeer::Scroll(int bar, int request)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(Handle(), bar, &info);
    const auto target =
        ScrollRequestTarget(info, static_cast<UINT>(request), ScaledFor(Handle(), scrollLine));
    if (!target)
        return;
    info.fMask = SIF_POS;
    info.nPos = static_cast<int>(std::clamp<long long>(*target, INT_MIN, INT_MAX));
    ::SetScrollInfo(Handle(), bar, &info, TRUE);
    (bar == SB_HORZ ? scroll_.X : scroll_.Y) = ::GetScrollPos(Handle(), bar);
    ::SetWindowPos(content_.get(), nullptr, -scroll_.X, -scroll_.Y, 0, 0,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

} // namespace platform::win32
