// The process entry of the Qt build: brings up Qt and the application object
// with the Qt backend, then hands over to the program.
#include "forms/Application.h"
#include "forms/EntryPoint.h"
#include "qt/QtBackend.h"

#include <QApplication>
#include <QtGlobal>

#include <cerrno> // program_invocation_short_name
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace platform {
struct EntryArguments
{
    int argc;
    char **argv;
};
} // namespace platform

namespace {

// While Qt connects to the window system, its messages are held back: if it
// cannot, the user gets one line saying so instead of Qt's diagnostics and
// an abort.
void StartUpMessages(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type != QtFatalMsg)
        return;
    const char *display = std::getenv("DISPLAY");
    const std::string where = display && *display ? std::string("DISPLAY=") + display : "DISPLAY is not set";
    std::fprintf(stderr, "%s: cannot open its window: no display could be reached (%s)\n",
                 program_invocation_short_name, where.c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

int main(int argc, char **argv)
{
    // The command line is the program's to ignore, so Qt does not see it
    // either: only the program name goes on.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    const QtMessageHandler previous = qInstallMessageHandler(StartUpMessages);
    QApplication qt(qtArgc, qtArgv);
    qInstallMessageHandler(previous);
    QApplication::setQuitOnLastWindowClosed(false);

    TApplication application(std::make_unique<platform::qt::QtBackend>());
    const platform::EntryArguments arguments{argc, argv};
    return GuiMain(arguments);
}
