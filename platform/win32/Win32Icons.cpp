#include "win32/Win32Icons.h"

#include "win32/Win32Dpi.h"

namespace platform::win32 {

namespace {

// It came with Vista's common controls; before, the system's own loader holds.
using ScaleDownLoader = HRESULT(WINAPI *)(HINSTANCE, PCWSTR, int, int, HICON *);

template <typename Function> Function SystemFunction(const wchar_t *module, const char *name) noexcept
{
    const HMODULE loaded = ::GetModuleHandleW(module);
    FARPROC found = loaded ? ::GetProcAddress(loaded, name) : nullptr;
    // The signature is the documented one of the function looked up.
    return reinterpret_cast<Function>(reinterpret_cast<void *>(found));
}

} // namespace

int IconSizeFor(int metric, UINT dpi) noexcept
{
    // The system's icon sizes are its 96-dpi ones scaled with the density, so
    // the size at its own density scales to any other.
    return ::MulDiv(::GetSystemMetrics(metric), static_cast<int>(dpi), static_cast<int>(DpiOf(nullptr)));
}

IconHandle LoadResourceIcon(const wchar_t *name, int size) noexcept
{
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // The manifest's common controls of version 6 are the ones that have it.
    static const auto scaleDown = SystemFunction<ScaleDownLoader>(L"comctl32.dll", "LoadIconWithScaleDown");
    HICON icon = nullptr;
    if (scaleDown && SUCCEEDED(scaleDown(instance, name, size, size, &icon)) && icon)
        return IconHandle(icon);
    return IconHandle(static_cast<HICON>(::LoadImageW(instance, name, IMAGE_ICON, size, size, 0)));
}

} // namespace platform::win32
