// Tells the program's window that it moved to a screen of density <dpi>, as
// the system does after a move between monitors: WM_DPICHANGED with the
// density and the rectangle the system suggests, here <left> <top> <width>
// <height> in screen pixels. Exits non-zero when there is no window to tell.
//   SendDpiChanged <dpi> <left> <top> <width> <height>
#include "SharedRect.h"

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
    const SharedRect shared(form, suggested);
    if (!shared.Valid()) {
        std::fputs("SendDpiChanged: no RECT at one address in both processes\n", stderr);
        return 1;
    }
    const auto dpi = static_cast<WORD>(number(1));
    ::SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), shared.Param());
    return 0;
}
