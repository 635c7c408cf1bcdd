#include "app/StartUp.h"
#include "phonebook/phonebook.h"
#include "vcl/EntryPoint.h"

int GuiMain(const vcl::EntryArguments &)
{
    return StartUp(Form1);
}
