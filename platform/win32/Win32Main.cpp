// The process entry of the Windows build: brings up the common controls, the
// window classes and the application object with the Win32 backend, then
// hands over to the program.
#include "forms/Application.h"
#include "forms/EntryPoint.h"
#include "win32/Win32Api.h"
#include "win32/Win32Backend.h"
#include "win32/Win32Window.h"

#include <exception>
#include <memory>

namespace platform {
struct EntryArguments
{
    HINSTANCE instance;
    int show;
};
} // namespace platform

extern "C" int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    try {
        platform::win32::RegisterWindowClasses(instance);
    } catch (const std::exception &error) {
        // Without its window classes the program has no window to show the
        // error in but the system's box.
        ::MessageBoxA(nullptr, error.what(), "phonebook", MB_OK | MB_ICONERROR);
        return 1;
    }
    TApplication application(std::make_unique<platform::win32::Win32Backend>());
    const platform::EntryArguments arguments{instance, show};
    return GuiMain(arguments);
}
