#include "ImportOverride.h"

#include "win32/Win32Api.h"

#include <stdexcept>
#include <string>

namespace testing_support {

namespace {

// The executable's import slot that holds `function`'s address.
void **ImportSlotOf(void *function)
{
    auto *base = reinterpret_cast<BYTE *>(::GetModuleHandleW(nullptr));
    const auto &dos = *reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto &nt = *reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos.e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto *module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         module->Name; ++module)
        for (auto *slot = reinterpret_cast<void **>(base + module->FirstThunk); *slot; ++slot)
            if (*slot == function)
                return slot;
    return nullptr;
}

void Replace(void **slot, void *to)
{
    DWORD old = 0;
    ::VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
    *slot = to;
    ::VirtualProtect(slot, sizeof *slot, old, &old);
}

} // namespace

ImportOverride::ImportOverride(const wchar_t *module, const char *function, void *replacement)
    : real_(reinterpret_cast<void *>(::GetProcAddress(::GetModuleHandleW(module), function))),
      slot_(real_ ? ImportSlotOf(real_) : nullptr)
{
    if (!slot_)
        throw std::runtime_error(std::string("the executable does not import ") + function);
    Replace(slot_, replacement);
}

ImportOverride::~ImportOverride()
{
    Replace(slot_, real_);
}

} // namespace testing_support
