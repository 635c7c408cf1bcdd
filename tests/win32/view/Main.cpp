// The window tests' process: the common controls and our window classes, as
// the program's own entry brings them up, then the test cases.
#include "win32/Win32Api.h"
#include "win32/Win32Window.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    platform::win32::RegisterWindowClasses(::GetModuleHandleW(nullptr));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
