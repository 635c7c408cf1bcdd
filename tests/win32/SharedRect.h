#pragma once

// A RECT for a message to another process's window whose lParam points at
// one (WM_DPICHANGED): it lies at the same address in both processes, so
// that it is read right whether or not the system carries the message across.
#include <windows.h>

class SharedRect
{
public:
    SharedRect(HWND window, const RECT &rect)
    {
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        target_ = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process);
        remote_ = target_ ? ::VirtualAllocEx(target_, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE,
                                             PAGE_READWRITE)
                          : nullptr;
        local_ = remote_ ? ::VirtualAlloc(remote_, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)
                         : nullptr;
        if (Valid()) {
            *static_cast<RECT *>(local_) = rect;
            ::WriteProcessMemory(target_, remote_, &rect, sizeof rect, nullptr);
        }
    }
    SharedRect(const SharedRect &) = delete;
    SharedRect &operator=(const SharedRect &) = delete;
    ~SharedRect()
    {
        if (local_)
            ::VirtualFree(local_, 0, MEM_RELEASE);
        if (remote_)
            ::VirtualFreeEx(target_, remote_, 0, MEM_RELEASE);
        if (target_)
            ::CloseHandle(target_);
    }

    bool Valid() const { return remote_ && local_ == remote_; }
    LPARAM Param() const { return reinterpret_cast<LPARAM>(remote_); }

private:
    HANDLE target_ = nullptr;
    void *remote_ = nullptr;
    void *local_ = nullptr;
};
