// The process entry of the Qt build: brings up Qt and the application object
// with the Qt backend, then hands over to the program.
#include "forms/Application.h"
#include "forms/EntryPoint.h"
#include "qt/QtBackend.h"
#include "qt/QtCommandLine.h"
#include "qt/QtWindowOpenFailure.h"

#include <QApplication>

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
    const platform::qt::CommandLine commandLine =
        platform::qt::ReadCommandLine(argc, argv, PHONEBOOK_VERSION);
    if (const auto exitCode = Answer(commandLine))
        return *exitCode;
    // A Wayland shell finds the window's name and icon by its app id, which
    // is the desktop entry's id.
    QGuiApplication::setDesktopFileName(QStringLiteral(PHONEBOOK_DESKTOP_ENTRY_ID));
    // Qt takes its own options out of argc/argv; the program has none that
    // need a window, so whatever is left is one Qt did not take here.
    auto heldBack = std::make_unique<platform::qt::HeldStartUpMessages>();
    QApplication qt(argc, argv);
    heldBack.reset();
    if (const std::string leftOver = platform::qt::LeftOverError(argc, argv); !leftOver.empty()) {
        std::fputs(leftOver.c_str(), stderr);
        return platform::qt::kUsageExitCode;
    }
    QApplication::setQuitOnLastWindowClosed(false);

    TApplication application(
        std::make_unique<platform::qt::QtBackend>(commandLine.position, commandLine.icon));
    const platform::EntryArguments arguments{argc, argv};
    return GuiMain(arguments);
}
