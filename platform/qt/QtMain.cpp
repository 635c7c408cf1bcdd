// The process entry of the Qt build: brings up Qt and the application object
// with the Qt backend, then hands over to the program.
#include "forms/Application.h"
#include "forms/EntryPoint.h"
#include "qt/QtBackend.h"
#include "qt/QtWindowOpenFailure.h"

#include <QApplication>

#include <memory>

namespace platform {
struct EntryArguments
{
    int argc;
    char **argv;
};
} // namespace platform

int main(int argc, char **argv)
{
    // The command line is the program's to ignore, so Qt does not see it
    // either: only the program name goes on.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    // A Wayland shell finds the window's name and icon by its app id, which
    // is the desktop entry's id.
    QGuiApplication::setDesktopFileName(QStringLiteral(PHONEBOOK_DESKTOP_ENTRY_ID));
    auto heldBack = std::make_unique<platform::qt::HeldStartUpMessages>();
    QApplication qt(qtArgc, qtArgv);
    heldBack.reset();
    QApplication::setQuitOnLastWindowClosed(false);

    TApplication application(std::make_unique<platform::qt::QtBackend>());
    const platform::EntryArguments arguments{argc, argv};
    return GuiMain(arguments);
}
