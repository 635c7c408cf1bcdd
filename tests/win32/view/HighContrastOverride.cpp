/*
 * Redirects the running executable's import slot for SystemParametersInfoW to a local function
 * that reports high contrast as on. The constructor swaps the real address for the local one, and
 * the destructor finds the slot by the local address and swaps back. Calls made by other modules
 * go through their own slots and are not affected.
 */
#include "HighContrastOverride.h"

#include "win32/Win32Api.h"

#include <cstring>
#include <stdexcept>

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

// The executable's import slot that holds `function`'s address.
ULONG_PTR *ImportSlotOf(void *function)
{
    auto *base = reinterpret_cast<BYTE *>(::GetModuleHandleW(nullptr));
    const auto &dos = *reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto &nt = *reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos.e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The loader has filled FirstThunk with resolved addresses, so a slot can be matched by value.
    // A descriptor without a name ends the modules, a zero slot ends each module's functions.
    for (auto *module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         module->Name; ++module)
        for (auto *slot = reinterpret_cast<ULONG_PTR *>(base + module->FirstThunk); *slot; ++slot)
            if (*slot == reinterpret_cast<ULONG_PTR>(function))
                return slot;
    throw std::runtime_error("the executable does not import SystemParametersInfoW");
}

void Replace(void *from, void *to)
{
    // The slot's page may be read-only, so it is made writable just for the store.
    ULONG_PTR *slot = ImportSlotOf(from);
    DWORD old = 0;
    ::VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
    *slot = reinterpret_cast<ULONG_PTR>(to);
    ::VirtualProtect(slot, sizeof *slot, old, &old);
}

} // namespace

// A second override alive at once would throw here, as no slot holds the real address any more.
HighContrastOverride::HighContrastOverride()
{
    Replace(reinterpret_cast<void *>(RealQuery()), reinterpret_cast<void *>(&HighContrastQuery));
}

HighContrastOverride::~HighContrastOverride()
{
    Replace(reinterpret_cast<void *>(&HighContrastQuery), reinterpret_cast<void *>(RealQuery()));
}

} // namespace testing_support
