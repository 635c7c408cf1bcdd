/*
 * Passes the main form's pointer to StartUp and returns its result.
 */
#include "app/StartUp.h"
#include "forms/EntryPoint.h"
#include "phonebook/phonebook.h"

int GuiMain(const platform::EntryArguments &)
{
    return StartUp(Form1);
}
