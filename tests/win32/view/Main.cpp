// The window tests' process: the common controls and our window classes, as
// the program's own entry brings them up, then the test cases.
#include "FillMeasurement.h"
#include "ReferencePicture.h"
#include "win32/Win32Api.h"
#include "win32/Win32Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    platform::win32::RegisterWindowClasses(::GetModuleHandleW(nullptr));
    if (argc >= 2 && std::strcmp(argv[1], "--measure-fill") == 0)
        return MeasureFill(argc >= 3 ? std::atoll(argv[2]) : 1000000);
    if (argc >= 4 && std::strcmp(argv[1], "--reference") == 0)
        return WriteReferencePicture(argv[2], std::atoi(argv[3]));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
