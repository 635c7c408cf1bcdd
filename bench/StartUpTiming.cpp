/*
 * Starts a program as a child process and times from outside, over one X connection, when its
 * window is mapped and when its pixels settle. The constructor asks the root window for events
 * about its children. A run throws away old events, spawns the child, waits for a map event of a
 * window with the wanted title, then samples three pixels until they hold still. It ends by
 * killing the child and waiting for its window's destroy event. Runs share the connection's event
 * queue, so they must follow one another and not overlap.
 */
#include "StartUpTiming.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A painted window is one whose probed pixels have not changed for this long.
constexpr auto settleTime = 400ms;
// Counted from the spawn, so the wait for the window and the wait for steady pixels share these 20
// s.
constexpr auto giveUpAfter = 20s;

struct FreeDeleter
{
    // xcb hands out replies, events and errors as malloc blocks that the caller releases with
    // free.
    void operator()(void *p) const noexcept { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The child runs with the display and the xcb platform, whatever this
// process itself uses, and says nothing into the benchmark's table.
pid_t Spawn(const std::string &program, std::vector<std::string> arguments, const std::string &display)
{
    // envp will hold bare pointers into these strings, so the vector must be complete before the
    // first pointer is taken: a later push_back could move them. The same goes for the arguments
    // and argv.
    std::vector<std::string> environment;
    for (char **e = environ; *e; ++e) {
        const std::string_view entry(*e);
        // Inherited settings are dropped, not just followed by new ones: with a name in the list
        // twice, the child might read the old value.
        if (!entry.starts_with("QT_QPA_PLATFORM=") && !entry.starts_with("DISPLAY="))
            environment.emplace_back(entry);
    }
    environment.push_back("QT_QPA_PLATFORM=xcb");
    environment.push_back("DISPLAY=" + display);
    std::vector<char *> envp;
    for (std::string &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    arguments.insert(arguments.begin(), program);
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno, and takes the program as a
    // path without searching PATH.
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    return pid;
}

// Does not block. When it returns true the child has been reaped, so its pid must not be killed or
// waited for afterwards.
bool Exited(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

} // namespace

struct StartUpTimer::Connection
{
    xcb_connection_t *c = nullptr;
    xcb_window_t root = 0;
    std::string display;

    ~Connection() { xcb_disconnect(c); }

    // Empty if the window is already gone, has no name, or the name is not stored as bytes. The
    // length limit is in 4-byte units: 256 of them are 1024 bytes.
    std::string NameOf(xcb_window_t window) const
    {
        const auto cookie =
            xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
        if (!reply || reply->format != 8)
            return {};
        return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    }

    // Waits up to `timeout` for the next event.
    Reply<xcb_generic_event_t> NextEvent(std::chrono::milliseconds timeout) const
    {
        // The queue comes first: events may have been read off the socket along with an earlier
        // reply, and poll would then sleep although one is waiting.
        if (auto *event = xcb_poll_for_event(c))
            return Reply<xcb_generic_event_t>(event);
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(timeout.count()));
        return Reply<xcb_generic_event_t>(xcb_poll_for_event(c));
    }

    // A few pixels spread over the strip, the header and the list, away from
    // the edges where focus is drawn; asked for together, in one round trip.
    std::optional<std::array<std::uint32_t, 3>> Probe(xcb_window_t window, int width, int height) const
    {
        // Clamped because the server refuses an image outside the window. At 862 by 606 the points
        // are x 700 and y 20, 49 and 303; at a width of 300, x becomes 298.
        const int x = std::max(0, std::min(700, width - 2));
        const std::array<int, 3> ys{std::min(20, height - 1), std::min(49, height - 1), height / 2};
        std::array<xcb_get_image_cookie_t, 3> cookies{};
        for (std::size_t i = 0; i < ys.size(); ++i)
            cookies[i] = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(x),
                                       static_cast<std::int16_t>(ys[i]), 1, 1, ~0u);
        std::array<std::uint32_t, 3> pixels{};
        bool ok = true;
        // Goes on after a failure, so that no requested reply stays behind unclaimed in the
        // connection.
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            xcb_generic_error_t *error = nullptr;
            const Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(c, cookies[i], &error));
            std::free(error);
            if (!reply || xcb_get_image_data_length(reply.get()) < 4) {
                ok = false;
                continue;
            }
            std::memcpy(&pixels[i], xcb_get_image_data(reply.get()), sizeof(std::uint32_t));
        }
        if (!ok)
            return std::nullopt;
        return pixels;
    }
};

StartUpTimer::StartUpTimer(const std::string &display) : x_(std::make_unique<Connection>())
{
    int screenNumber = 0;
    x_->display = display;
    x_->c = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(x_->c))
        throw std::runtime_error("cannot open X display " + display);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x_->c));
    // The display's screen number says how many steps to take: for ":5.1" it is 1, one step past
    // the first screen.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    x_->root = screens.data->root;
    // Top-level windows are the root's children: their mapping shows up here
    // as it happens, with no polling.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // The checked form brings a refusal back here as an error; a null result means the request was
    // accepted.
    const auto cookie = xcb_change_window_attributes_checked(x_->c, x_->root, XCB_CW_EVENT_MASK, &mask);
    if (const Reply<xcb_generic_error_t> error{xcb_request_check(x_->c, cookie)})
        throw std::runtime_error("cannot watch the root window of " + display);
}

// Defined here because destroying the unique_ptr needs the complete Connection.
StartUpTimer::~StartUpTimer() = default;

StartUpSample StartUpTimer::Run(const std::string &program, const std::vector<std::string> &arguments,
                                const std::string &title)
{
    // A map event left from an earlier run could carry the same title and be taken for the new
    // window.
    while (x_->NextEvent(0ms)) {
    }
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(program, arguments, x_->display);
    const auto finish = [&] {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    };
    const auto fail = [&](const std::string &why) {
        finish();
        throw std::runtime_error(program + ": " + why);
    };

    xcb_window_t window = 0;
    Clock::time_point mapped;
    while (!window) {
        if (Clock::now() - start > giveUpAfter)
            fail("no window named '" + title + "' was mapped");
        // Exited has already reaped the child, so this throws directly: fail would signal a pid
        // that is no longer ours.
        if (Exited(pid))
            throw std::runtime_error(program + ": exited before mapping its window");
        const auto event = x_->NextEvent(5ms);
        if (!event || (event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event.get());
        // Taken before the name is asked for, so that round trip does not count as start-up time.
        const Clock::time_point now = Clock::now();
        if (!map->override_redirect && x_->NameOf(map->window) == title) {
            window = map->window;
            mapped = now;
        }
    }

    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(x_->c, xcb_get_geometry(x_->c, window), nullptr));
    if (!geometry)
        fail("its window vanished");
    std::optional<std::array<std::uint32_t, 3>> last;
    Clock::time_point lastChange = mapped;
    while (Clock::now() - lastChange < settleTime) {
        if (Clock::now() - start > giveUpAfter)
            fail("its window never stopped changing");
        while (x_->NextEvent(0ms)) {
        }
        const auto pixels = x_->Probe(window, geometry->width, geometry->height);
        const Clock::time_point now = Clock::now();
        // The first successful probe differs from the empty `last`, so it counts as a change. If
        // pixels change at 120 ms and finally at 180 ms, the loop ends near 580 ms but 180 is
        // reported.
        if (pixels && pixels != last) {
            last = pixels;
            lastChange = now;
        }
        std::this_thread::sleep_for(200us);
    }
    finish();

    // The next run starts once this window is gone.
    const Clock::time_point killed = Clock::now();
    // If the destroy event does not come within 2 s, the sample is returned all the same.
    while (Clock::now() - killed < 2s) {
        const auto event = x_->NextEvent(5ms);
        if (event && (event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
            reinterpret_cast<const xcb_destroy_notify_event_t *>(event.get())->window == window)
            break;
    }
    return {MillisecondsBetween(start, mapped), MillisecondsBetween(start, lastChange)};
}

} // namespace bench
