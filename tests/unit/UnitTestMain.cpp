// The tests of the program's logic run with no window system: the only part
// of a backend they need is text conversion, and they hand in one that needs
// none either.
#include "text/AnsiCodePage.h"

#ifdef _WIN32
#include "win32/Win32TextConversion.h"
using TestTextConversion = platform::win32::Win32TextConversion;
#else
#include "text/IconvTextConversion.h"
using TestTextConversion = platform::text::IconvTextConversion;
#endif

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const TestTextConversion conversion;
    AnsiCodePage::Use(&conversion);
    const int result = RUN_ALL_TESTS();
    AnsiCodePage::Use(nullptr);
    return result;
}
