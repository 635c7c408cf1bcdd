// Starts one command line exactly as the system's own launchers do (Add/Remove
// Programs with an uninstall entry's command), waits for it, and exits with
// its exit code. Under Wine, handing the line to `wine` would split and quote
// it anew.
//   RunCommandLine "<command line>"
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::fputs("usage: RunCommandLine \"<command line>\"\n", stderr);
        return 2;
    }
    std::wstring line = argv[1];
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        std::fprintf(stderr, "RunCommandLine: cannot start it (error %lu)\n", ::GetLastError());
        return 127;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
