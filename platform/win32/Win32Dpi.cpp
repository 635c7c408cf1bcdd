#include "win32/Win32Dpi.h"

namespace platform::win32 {

namespace {

constexpr const wchar_t *dpiProperty = L"Phonebook.Dpi";

// Per-monitor densities came with Windows 10; before, the one the system
// was started with holds for every window.
using DpiForWindow = UINT(WINAPI *)(HWND);
using AdjustForDpi = BOOL(WINAPI *)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <typename Function> Function User32Function(const char *name) noexcept
{
    FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name);
    // The signature is the documented one of the function looked up.
    return reinterpret_cast<Function>(reinterpret_cast<void *>(found));
}

UINT SystemDpi() noexcept
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return ReportedDpiOrDesign(dpi);
}

} // namespace

UINT ReportedDpiOrDesign(int reported) noexcept
{
    return reported > 0 ? static_cast<UINT>(reported) : designDpi;
}

UINT DpiOf(HWND window) noexcept
{
    HWND root = window ? ::GetAncestor(window, GA_ROOT) : nullptr;
    if (root) {
        if (const auto recorded = reinterpret_cast<UINT_PTR>(::GetPropW(root, dpiProperty)))
            return static_cast<UINT>(recorded);
        static const auto forWindow = User32Function<DpiForWindow>("GetDpiForWindow");
        if (forWindow)
            if (const UINT dpi = forWindow(root))
                return dpi;
    }
    return SystemDpi();
}

void SetLaidOutDpi(HWND topLevel, UINT dpi) noexcept
{
    ::SetPropW(topLevel, dpiProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(dpi)));
}

int Scaled(int value, UINT dpi) noexcept
{
    return dpi == designDpi ? value : ::MulDiv(value, static_cast<int>(dpi), designDpi);
}

int Unscaled(int value, UINT dpi) noexcept
{
    return dpi == designDpi || dpi == 0 ? value : ::MulDiv(value, designDpi, static_cast<int>(dpi));
}

RECT ScaledRect(int left, int top, int width, int height, UINT dpi) noexcept
{
    return {Scaled(left, dpi), Scaled(top, dpi), Scaled(left + width, dpi), Scaled(top + height, dpi)};
}

RECT FrameFor(RECT client, DWORD style, DWORD exStyle, UINT dpi) noexcept
{
    // The frame's own metrics follow the density only where the system
    // knows how; elsewhere they are the system's.
    static const auto adjustForDpi = User32Function<AdjustForDpi>("AdjustWindowRectExForDpi");
    if (!adjustForDpi || !adjustForDpi(&client, style, FALSE, exStyle, dpi))
        ::AdjustWindowRectEx(&client, style, FALSE, exStyle);
    return client;
}

} // namespace platform::win32
