// The process entry of the Qt build: brings up Qt and the application object
// with the Qt backend, then hands over to the program.
#include "forms/Application.h"
#include "forms/EntryPoint.h"
#include "qt/QtBackend.h"
#include "qt/QtCommandLine.h"
#include "qt/QtTextScale.h"

#include <QApplication>
#include <QtGlobal>

#include <cerrno> // program_invocation_short_name
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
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

// What the command line asks for before a window is opened: an exit code
// when the program ends here, nothing when it goes on.
std::optional<int> Answer(const platform::qt::CommandLine &commandLine)
{
    using Action = platform::qt::CommandLine::Action;
    if (commandLine.action == Action::Run)
        return std::nullopt;
    const bool failed = commandLine.action == Action::Error;
    std::fputs(commandLine.text.c_str(), failed ? stderr : stdout);
    return failed ? platform::qt::kUsageExitCode : EXIT_SUCCESS;
}

} // namespace

int main(int argc, char **argv)
{
    if (const auto exitCode = Answer(platform::qt::ReadCommandLine(argc, argv, PHONEBOOK_VERSION)))
        return *exitCode;
    // Qt takes its own options out of argc/argv; the program has none that
    // need a window, so whatever is left is one Qt did not take here.
    const QtMessageHandler previous = qInstallMessageHandler(StartUpMessages);
    QApplication qt(argc, argv);
    qInstallMessageHandler(previous);
    if (const std::string leftOver = platform::qt::LeftOverError(argc, argv); !leftOver.empty()) {
        std::fputs(leftOver.c_str(), stderr);
        return platform::qt::kUsageExitCode;
    }
    QApplication::setQuitOnLastWindowClosed(false);
    platform::qt::FollowDesktopTextScale(qt);

    TApplication application(std::make_unique<platform::qt::QtBackend>());
    const platform::EntryArguments arguments{argc, argv};
    return GuiMain(arguments);
}
