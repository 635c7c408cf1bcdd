// Tells the program's window that it moved to a screen of density <dpi>, as
// the system does after a move between monitors: WM_DPICHANGED with the
// density and the rectangle the system suggests, here <left> <top> <width>
// <height> in screen pixels. Exits non-zero when there is no window to tell.
//   SendDpiChanged <dpi> <left> <top> <width> <height>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fputs("usage: SendDpiChanged <dpi> <left> <top> <width> <height>\n", stderr);
        return 2;
    }
    const auto number = [&](int i) { return std::atoi(argv[i]); };
    const HWND form = ::FindWindowW(L"PhonebookForm", nullptr);
    if (!form) {
        std::fputs("SendDpiChanged: no window of class PhonebookForm\n", stderr);
        return 1;
    }
    const RECT suggested{number(2), number(3), number(2) + number(4), number(3) + number(5)};
    // The RECT must be readable in the program's process: it lies at the same
    // address in both, whether or not the message is carried across.
    DWORD process = 0;
    ::GetWindowThreadProcessId(form, &process);
    HANDLE target = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process);
    void *remote =
        target ? ::VirtualAllocEx(target, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)
               : nullptr;
    void *local =
        remote ? ::VirtualAlloc(remote, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE) : nullptr;
    int status = 1;
    if (remote && local == remote) {
        *static_cast<RECT *>(local) = suggested;
        ::WriteProcessMemory(target, remote, &suggested, sizeof suggested, nullptr);
        const auto dpi = static_cast<WORD>(number(1));
        ::SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
        status = 0;
    } else {
        std::fputs("SendDpiChanged: no RECT at one address in both processes\n", stderr);
    }
    if (local)
        ::VirtualFree(local, 0, MEM_RELEASE);
    if (remote)
        ::VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    if (target)
        ::CloseHandle(target);
    return status;
}
