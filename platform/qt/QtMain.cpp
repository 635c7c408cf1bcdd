// The process entry of the Qt build: brings up Qt and the application object,
// then hands over to the program.
#include "vcl/Application.h"
#include "vcl/EntryPoint.h"

#include <QApplication>

namespace vcl {
struct EntryArguments
{
    int argc;
    char **argv;
};
} // namespace vcl

int main(int argc, char **argv)
{
    // The command line is the program's to ignore, so Qt does not see it
    // either: only the program name goes on.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication qt(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);
    TApplication application;
    const vcl::EntryArguments arguments{argc, argv};
    return GuiMain(arguments);
}
