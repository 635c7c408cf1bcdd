// Starts one command line exactly as the system's own launchers do (Add/Remove
// Programs with an uninstall entry's command), waits for it, and exits with
// its exit code. Under Wine, handing the line to `wine` would split and quote
// it anew. With --standard-user the command runs as a user without
// administrator rights would run it: the Administrators group only denies.
//   RunCommandLine [--standard-user] "<command line>"
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The caller's token with the Administrators group for denying only, as a standard user's has it; null if
// none can be made.
HANDLE standardUserToken()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ALL_ACCESS, &token))
        return nullptr;
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    HANDLE restricted = nullptr;
    if (::AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0,
                                   0, 0, 0, 0, &administrators)) {
        SID_AND_ATTRIBUTES denied{administrators, 0};
        if (!::CreateRestrictedToken(token, DISABLE_MAX_PRIVILEGE, 1, &denied, 0, nullptr, 0, nullptr,
                                     &restricted))
            restricted = nullptr;
        ::FreeSid(administrators);
    }
    ::CloseHandle(token);
    return restricted;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    const bool standardUser = argc == 3 && std::wstring(argv[1]) == L"--standard-user";
    if (argc != 2 && !standardUser) {
        std::fputs("usage: RunCommandLine [--standard-user] \"<command line>\"\n", stderr);
        return 2;
    }
    std::wstring line = argv[argc - 1];
    HANDLE token = nullptr;
    if (standardUser && !(token = standardUserToken())) {
        std::fprintf(stderr, "RunCommandLine: cannot make a standard user's token (error %lu)\n",
                     ::GetLastError());
        return 127;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = token ? ::CreateProcessAsUserW(token, nullptr, line.data(), nullptr, nullptr, FALSE,
                                                        0, nullptr, nullptr, &startup, &process)
                               : ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                                  nullptr, &startup, &process);
    if (token)
        ::CloseHandle(token);
    if (!started) {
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
