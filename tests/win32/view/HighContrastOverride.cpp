#include "HighContrastOverride.h"

#include "win32/Win32Api.h"

namespace testing_support {

namespace {

using Query = BOOL(WINAPI *)(UINT, UINT, PVOID, UINT);

// Looks the function up in user32's exports, not in the patched slot, so it still finds the real
// one during an override; calling it by name from HighContrastQuery would recurse.
Query RealQuery() noexcept
{
    return reinterpret_cast<Query>(reinterpret_cast<void *>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SystemParametersInfoW")));
}

BOOL WINAPI HighContrastQuery(UINT action, UINT size, PVOID value, UINT flags)
{
    if (action != SPI_GETHIGHCONTRAST || !value)
        return RealQuery()(action, size, value, flags);
    auto &contrast = *static_cast<HIGHCONTRASTW *>(value);
    contrast.dwFlags = HCF_HIGHCONTRASTON | HCF_AVAILABLE;
    contrast.lpszDefaultScheme = nullptr;
    return TRUE;
}

} // namespace

HighContrastOverride::HighContrastOverride()
    : query_(L"user32.dll", "SystemParametersInfoW", reinterpret_cast<void *>(&HighContrastQuery))
{
}

} // namespace testing_support
