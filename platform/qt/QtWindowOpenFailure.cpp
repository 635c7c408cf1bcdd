/*
 * Gathers Qt's messages while a program starts and, if Qt gives up, turns them into one line on
 * stderr saying why no window could open. While a HeldStartUpMessages object lives, Hold stores
 * each message in it; on a fatal one it passes them with two environment variables to
 * WindowOpenFailure and ends the process. WindowOpenFailure works from its arguments alone.
 */
#include "qt/QtWindowOpenFailure.h"

#include <QString>

#include <algorithm>
#include <cerrno> // program_invocation_short_name
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform::qt {

namespace {

// The quoted name after `prefix` in `message`, or nothing.
std::string QuotedAfter(std::string_view message, std::string_view prefix)
{
    const auto at = message.find(prefix);
    if (at == std::string_view::npos)
        return {};
    // The prefix includes the opening quote, so the name starts right behind it: with a message
    // ending in plugin "xcb" the result is xcb.
    const auto start = at + prefix.size();
    const auto end = message.find('"', start);
    return end == std::string_view::npos ? std::string() : std::string(message.substr(start, end - start));
}

// Keeps the order of first sight and drops the empty name that QuotedAfter returns when a message
// does not match.
void AddOnce(std::vector<std::string> &names, std::string name)
{
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(std::move(name));
}

std::string Joined(const std::vector<std::string> &parts, std::string_view separator)
{
    std::string joined;
    for (const auto &part : parts)
        joined += (joined.empty() ? "" : std::string(separator)) + part;
    return joined;
}

std::string Setting(const char *variable, const std::string &value)
{
    return value.empty() ? std::string(variable) + " is not set" : std::string(variable) + "=" + value;
}

bool IsWayland(std::string_view plugin)
{
    return plugin.starts_with("wayland");
}

} // namespace

std::string WindowOpenFailure(const std::vector<std::string> &qtMessages,
                              const DisplayEnvironment &environment)
{
    std::vector<std::string> missing;
    std::vector<std::string> unreachable;
    for (const auto &message : qtMessages) {
        AddOnce(missing, QuotedAfter(message, "Could not find the Qt platform plugin \""));
        // Found and loaded, but it could not connect.
        if (message.find("even though it was found") != std::string::npos)
            AddOnce(unreachable, QuotedAfter(message, "Could not load the Qt platform plugin \""));
    }

    std::vector<std::string> causes;
    for (const auto &plugin : missing)
        causes.push_back("Qt's platform plugin \"" + plugin + "\" is not installed" +
                         (IsWayland(plugin) ? " (Debian package qt6-wayland)" : ""));

    const bool noneNamed = environment.waylandDisplay.empty() && environment.display.empty();
    std::vector<std::string> servers;
    for (const auto &plugin : unreachable) {
        // Each kind of plugin is explained by its own variable; one of another kind adds nothing.
        if (IsWayland(plugin))
            servers.push_back(Setting("WAYLAND_DISPLAY", environment.waylandDisplay));
        else if (plugin == "xcb")
            servers.push_back(Setting("DISPLAY", environment.display));
    }
    // With neither variable set, that alone is the display cause. Otherwise the settings of the
    // plugins that failed to connect are named, and both settings only when no other cause was
    // found, so the result is never empty. An unreachable xcb with DISPLAY at :0 gives
    // (DISPLAY=:0).
    if (noneNamed)
        causes.push_back("no display could be reached (neither WAYLAND_DISPLAY nor DISPLAY is set)");
    else if (!servers.empty())
        causes.push_back("no display could be reached (" + Joined(servers, ", ") + ")");
    else if (causes.empty())
        causes.push_back("no display could be reached (" +
                         Setting("WAYLAND_DISPLAY", environment.waylandDisplay) + ", " +
                         Setting("DISPLAY", environment.display) + ")");
    return Joined(causes, ", and ");
}

namespace {

// Qt's handler takes no context: where the one instance holds them.
std::vector<std::string> *held = nullptr;

// Unset and empty variables both come back empty, and Setting reports both as not set.
std::string Variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

void Hold(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    held->push_back(message.toStdString());
    if (type != QtFatalMsg)
        return;
    const std::string cause = WindowOpenFailure(*held, {Variable("WAYLAND_DISPLAY"), Variable("DISPLAY")});
    std::fprintf(stderr, "%s: cannot open its window: %s\n", program_invocation_short_name, cause.c_str());
    std::fflush(stderr);
    // Ends the process here, before Qt can abort after a fatal message. Destructors and exit
    // handlers do not run, and streams may stay unflushed, hence the fflush.
    std::_Exit(EXIT_FAILURE);
}

} // namespace

HeldStartUpMessages::HeldStartUpMessages()
{
    // Set before Hold is installed, since Hold uses the pointer without a test.
    held = &messages_;
    previous_ = qInstallMessageHandler(Hold);
}

HeldStartUpMessages::~HeldStartUpMessages()
{
    // Hold is replaced before the pointer is cleared, for the same reason in reverse.
    qInstallMessageHandler(previous_);
    held = nullptr;
}

} // namespace platform::qt
