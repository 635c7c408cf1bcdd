#pragma once

#include "qt/QtUserPosition.h"

#include <optional>
#include <string>

// The command line as Linux programs have it: the program's own options,
// read before Qt connects to a display (so --help works without one), and
// Qt's standard options, which go on to Qt.
namespace platform::qt {

struct CommandLine
{
    enum class Action
    {
        Run,     // open the window; Qt's options stay in argv for QApplication
        Help,    // print `text` to stdout, exit 0
        Version, // print `text` to stdout, exit 0
        Error    // print `text` to stderr, exit 2
    };
    Action action = Action::Run;
    std::string text;
    // The last -geometry's or -qwindowgeometry's position, for the first window.
    std::optional<UserPosition> position;
    // Whether -icon or -qwindowicon gave the first window an icon, which Qt sets.
    bool icon = false;
};

// Reads argv without changing it. `version` is what --version names.
CommandLine ReadCommandLine(int argc, const char *const *argv, const std::string &version);

// What Qt left of argv after it took its own options: the error for the
// first argument it did not take, or empty when nothing is left.
std::string LeftOverError(int argc, const char *const *argv);

// The exit code for an unusable command line, as getopt-based programs use.
constexpr int kUsageExitCode = 2;

} // namespace platform::qt
