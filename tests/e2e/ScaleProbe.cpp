// The phone book's window through the program's own process entry, which
// also writes what Qt gave it of the user's scaling settings, as the plain
// Qt program does (PointFontProbe.h): dpi_e2e.sh compares the two.
#include "PointFontProbe.h"
#include "forms/EntryPoint.h"
#include "phonebook/phonebook.h"

int GuiMain(const platform::EntryArguments &)
{
    Application->Initialize();
    Application->CreateForm(Form1);
    e2e::PrintScaleOnceShown(QStringLiteral("Form1"));
    Application->Run();
    return 0;
}
