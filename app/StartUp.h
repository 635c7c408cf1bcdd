#pragma once

#include "forms/Application.h"
#include "errors/Exception.h"

// The program's start-up: builds the main form into `mainForm`, runs the
// message loop until it closes, and shows whatever escapes in an error box.
// The exit code is always 0.
template <class MainForm> int StartUp(MainForm *&mainForm)
{
    try {
        Application->Initialize();
        Application->CreateForm(mainForm);
        Application->Run();
    } catch (Exception &exception) {
        Application->ShowException(&exception);
    } catch (...) {
        try {
            throw Exception("");
        } catch (Exception &exception) {
            Application->ShowException(&exception);
        }
    }
    return 0;
}
