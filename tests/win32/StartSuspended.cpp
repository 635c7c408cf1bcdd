// Starts a program suspended, as a copy of it that has no window yet, and keeps it so until a file appears;
// then ends it. Says "started" once the copy exists.
//   StartSuspended <program.exe> <stop file>
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3) {
        std::fputs("usage: StartSuspended <program.exe> <stop file>\n", stderr);
        return 2;
    }
    std::wstring line = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(argv[1], line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                          &startup, &process)) {
        std::fprintf(stderr, "StartSuspended: cannot start it (error %lu)\n", ::GetLastError());
        return 127;
    }
    std::puts("started");
    std::fflush(stdout);
    while (::GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES)
        ::Sleep(50);
    ::TerminateProcess(process.hProcess, 0);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return 0;
}
