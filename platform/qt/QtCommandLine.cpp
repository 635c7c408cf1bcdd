/*
 * Checks the program's arguments before Qt takes its own from them. ReadCommandLine walks them
 * once from left to right, looks Qt's options up in kQtOptions, and returns at the first request
 * for help or the version, or at the first error. If nothing ends the walk, the answer keeps the
 * Run action, plus the position and icon flag picked up on the way. LeftOverError is the second
 * check, for the argv that Qt leaves behind, and words its error through the same Problem helper.
 */
#include "qt/QtCommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace platform::qt {
namespace {

constexpr std::string_view kProgram = "phonebook";

// Qt's standard options, as QGuiApplication, QApplication and the xcb
// plugin take them. Qt reads each with one dash or two.
struct QtOption
{
    std::string_view name;
    bool takesValue;  // the value is the next argument
    bool joinedValue; // the value may follow after '=' instead
};
// Names stand without dashes. The two flags give four forms: takesValue alone is "-title X", both
// are "-style X" or "-style=X", joinedValue alone is "-qmljsdebugger=X", and neither is a bare
// switch such as "-nograb".
constexpr std::array kQtOptions{
    QtOption{"platform", true, false},
    QtOption{"platformpluginpath", true, false},
    QtOption{"platformtheme", true, false},
    QtOption{"plugin", true, false},
    QtOption{"qwindowgeometry", true, false},
    QtOption{"qwindowicon", true, false},
    QtOption{"qwindowtitle", true, false},
    QtOption{"session", true, false},
    QtOption{"style", true, true},
    QtOption{"stylesheet", true, true},
    QtOption{"display", true, false},
    QtOption{"geometry", true, false},
    QtOption{"title", true, false},
    QtOption{"icon", true, false},
    QtOption{"name", true, false},
    QtOption{"qmljsdebugger", false, true},
    QtOption{"widgetcount", false, false},

    QtOption{"nograb", false, false},
    QtOption{"dograb", false, false},
};

// The option list is plain text, not built from kQtOptions, so a change to the table has to be
// made here as well. Likewise exit status 2 has to agree with kUsageExitCode.
std::string Usage()
{
    std::string text;
    text += "Usage: ";
    text += kProgram;
    text += " [OPTION]...\n"
            "Opens the phone-book window: a list of names, phone numbers and genders\n"
            "under a button that adds an entry. Nothing is read or stored.\n"
            "\n"
            "Options:\n"
            "  -h, --help                  print this help and exit\n"
            "      --version               print the version and exit\n"
            "\n"
            "Qt's standard options:\n"
            "  -platform NAME[:OPTIONS]    the window-system plugin (xcb, wayland, offscreen)\n"
            "  -platformpluginpath DIR     where to look for that plugin\n"
            "  -platformtheme NAME         the platform theme\n"
            "  -plugin NAME                loads an input plugin\n"
            "  -style NAME                 the widget style (Fusion, Windows)\n"
            "  -stylesheet FILE            applies a Qt style sheet\n"
            "  -session ID                 restores the session ID\n"
            "  -qwindowgeometry, -qwindowicon, -qwindowtitle, -widgetcount, -qmljsdebugger=...\n"
            "  and, on X11: -display HOST:SCREEN, -geometry, -title, -icon, -name,\n"
            "  -nograb, -dograb\n"
            "Qt's options take one dash or two. The environment variables Qt reads\n"
            "(QT_QPA_PLATFORM, QT_SCALE_FACTOR, ...) apply as well.\n"
            "\n"
            "Exit status:\n"
            "  0  the window was closed\n"
            "  1  the window could not be opened, or the program failed\n"
            "  2  the command line could not be used\n";
    return text;
}

// One line: "phonebook: <before>'<argument>'<after> (try 'phonebook --help')".
std::string Problem(std::string_view before, std::string_view argument, std::string_view after)
{
    std::string line;
    line += kProgram;
    line += ": ";
    line += before;
    line += "'";
    line += argument;
    line += "'";
    line += after;
    line += " (try '";
    line += kProgram;
    line += " --help')\n";
    return line;
}

// An answer that ends the program before a window opens: no place, no icon.
CommandLine Ending(CommandLine::Action action, std::string text)
{
    CommandLine answer;
    answer.action = action;
    answer.text = std::move(text);
    return answer;
}

// `before` brings its own trailing space and `after` its own leading one, because Problem adds
// none around the quotes.
CommandLine Failed(std::string_view before, std::string_view argument, std::string_view after = {})
{
    return Ending(CommandLine::Action::Error, Problem(before, argument, after));
}

// The match is exact and case-sensitive. The pointer leads into the constant table, so it stays
// valid; it is null for an unknown name.
const QtOption *FindQtOption(std::string_view name)
{
    const auto found = std::find_if(kQtOptions.begin(), kQtOptions.end(),
                                    [name](const QtOption &option) { return option.name == name; });
    return found == kQtOptions.end() ? nullptr : &*found;
}

} // namespace

CommandLine ReadCommandLine(int argc, const char *const *argv, const std::string &version)
{
    CommandLine read;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A closing "--" is accepted, but an argument after it is an error, since the program
        // takes no operands.
        if (argument == "--") {
            if (i + 1 < argc)
                return Failed("unexpected argument ", argv[i + 1]);
            break;
        }
        // Order decides: "--help -foo" prints the help, while "-foo --help" fails at "-foo" first.
        if (argument == "-h" || argument == "--help")
            return Ending(CommandLine::Action::Help, Usage());
        if (argument == "--version")
            return Ending(CommandLine::Action::Version, std::string(kProgram) + " " + version + "\n");
        // The size test comes first so that an empty argument is never indexed; it also turns away
        // a lone "-".
        if (argument.size() < 2 || argument[0] != '-')
            return Failed("unexpected argument ", argument);

        // "--style=Fusion" and "-style=Fusion" both give the name "style" with `joined` set.
        // Without '=', `equals` is npos and the whole name is kept.
        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        const bool joined = equals != std::string_view::npos;
        name = name.substr(0, equals);
        if (joined && (name == "help" || name == "version"))
            return Failed("", argument, " takes no value");
        // The layout places, orders and aligns everything from the left, and
        // its texts are Korean: a mirrored window would contradict it.
        if (name == "reverse")
            return Failed("", argument, " is not taken: the window is laid out from left to right");
        const QtOption *option = FindQtOption(name);
        if (!option)
            return Failed("unknown option ", argument);
        if (joined && !option->joinedValue)
            return Failed("", argument,
                          option->takesValue ? " takes its value as the next argument" : " takes no value");
        // The increment runs only for a value in the next argument, and steps over it so that the
        // loop doesn't read it as an option: in "-title --help" the title is "--help". From here
        // argv[i] is the value, while `argument` still names the option.
        if (!joined && option->takesValue && ++i >= argc)
            return Failed("", argument, " needs a value");
        // Both options refuse '=', so argv[i] is surely the separate value here.
        if (name == "geometry" || name == "qwindowgeometry") {
            const GeometryPosition geometry = ReadGeometryPosition(argv[i]);
            if (!geometry.valid)
                return Failed("", argument,
                              " needs WIDTHxHEIGHT{+-}X{+-}Y, not '" + std::string(argv[i]) + "'");
            // A valid geometry without a position leaves an earlier one in place.
            if (geometry.position)
                read.position = geometry.position;
        }
        if (name == "icon" || name == "qwindowicon")
            read.icon = true;
        // Catches a bare "-qmljsdebugger", whose value can only follow '='.
        if (!joined && !option->takesValue && option->joinedValue)
            return Failed("", argument, " needs '=' and a value");
    }
    return read;
}

std::string LeftOverError(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        // ReadCommandLine lets a closing "--" through, so one still in argv is no error.
        if (std::string_view(argv[i]) != "--")
            return Problem("Qt did not take ", argv[i], " on this platform");
    }
    return {};
}

} // namespace platform::qt
