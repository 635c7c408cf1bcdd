// The phone book's window with the behaviour table's fixture in its list, so
// that a client outside the process can read and drive nested rows:
// atspi_e2e.sh --client atspi_tree.py. The button is not for pressing: its
// handler expects entries of its own.
#include "behaviour/ViewBehaviourTable.h"
#include "forms/EntryPoint.h"
#include "phonebook/phonebook.h"

int GuiMain(const platform::EntryArguments &)
{
    Application->Initialize();
    Application->CreateForm(Form1);
    behaviour::InstallFixture(*Form1->VirtualStringTree1);
    Application->Run();
    return 0;
}
