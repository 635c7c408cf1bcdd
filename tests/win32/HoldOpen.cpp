// Holds a file open as a virus scanner or an indexer does: others may read and write it, but not delete it,
// until a second file appears. Says "holding" once the file is open.
//   HoldOpen <file> <stop file>
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3) {
        std::fputs("usage: HoldOpen <file> <stop file>\n", stderr);
        return 2;
    }
    HANDLE file = ::CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "HoldOpen: cannot open it (error %lu)\n", ::GetLastError());
        return 127;
    }
    std::puts("holding");
    std::fflush(stdout);
    while (::GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES)
        ::Sleep(50);
    ::CloseHandle(file);
    return 0;
}
