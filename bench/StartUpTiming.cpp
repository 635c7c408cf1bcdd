/*
 * Starts a program on a given X display with the mark library preloaded and learns from one line
 * on a pipe what it had done by its first paint. The probe's constructor sets up the session: a
 * scratch directory and a private D-Bus daemon whose address the programs are given. Time,
 * Instructions and Syscalls go through Session::RunToMark, which spawns the program, waits for the
 * line, parses it and ends the program. Time subtracts the spawn's clock reading from the mark's.
 * The other two run the program under callgrind or strace and read the tool's output file once the
 * process is gone.
 */
#include "StartUpTiming.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace bench {

namespace {

using namespace std::chrono_literals;

// The descriptor the child writes its mark (or the bus its address) to.
constexpr int markFd = 3;

// No service directories: a program asking for the accessibility bus is told
// at once that there is none, as where no screen reader ever ran.
constexpr const char *busConfig =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Reads the same clock as the mark does. CLOCK_MONOTONIC is common to all processes of the
// machine, so a reading taken here can be subtracted from one taken in the child.
double MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Owns both ends of the pipe. After a spawn the parent must close its own write end: while that
// copy is open, a child that dies without writing gives no end of file, and ReadLine would wait
// out its timeout.
class Pipe
{
public:
    Pipe()
    {
        // Close-on-exec keeps both ends from leaking into the child. It gets just the copy that
        // Spawn's dup2 makes as markFd, as dup2 does not carry the flag over.
        if (pipe2(fds_, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    ~Pipe()
    {
        CloseWriteEnd();
        close(fds_[0]);
    }
    Pipe(const Pipe &) = delete;
    Pipe &operator=(const Pipe &) = delete;

    int WriteEnd() const noexcept { return fds_[1]; }
    void CloseWriteEnd() noexcept
    {
        // The exchange leaves -1 behind, so the destructor's call after an explicit one closes
        // nothing, and not a descriptor that has been reused since.
        if (fds_[1] >= 0)
            close(std::exchange(fds_[1], -1));
    }
    // The first line written, or nothing if the writer closed its end or
    // `timeout` passed first.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout) const
    {
        std::string line;
        // The deadline is fixed once, so a writer that sends its line byte by byte does not extend
        // the wait.
        const double until = MonotonicMs() + static_cast<double>(timeout.count());
        for (;;) {
            const double left = until - MonotonicMs();
            pollfd fd{fds_[0], POLLIN, 0};
            // The cast cuts off the fraction, hence the added 1: with 0.4 ms left, poll waits 1 ms
            // instead of returning at once with 0. A poll that fails counts as no line.
            if (left <= 0 || poll(&fd, 1, static_cast<int>(left) + 1) <= 0)
                return std::nullopt;
            char c = 0;
            // Read byte by byte, so nothing past the newline is taken from the pipe. At end of
            // file read returns 0, and a line begun but not ended is dropped.
            if (read(fds_[0], &c, 1) != 1)
                return std::nullopt;
            if (c == '\n')
                return line;
            line += c;
        }
    }

private:
    int fds_[2]{-1, -1};
};

// Starts argv[0] (looked up on PATH) with `environment`, its output thrown
// away and `pipe`'s write end as descriptor markFd.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> environment, const Pipe &pipe)
{
    // Builds the null-terminated array that exec wants. The pointers lead into the strings
    // themselves, which is why Spawn takes its vectors by value: they live until posix_spawnp has
    // returned.
    const auto pointers = [](std::vector<std::string> &strings) {
        std::vector<char *> p;
        for (std::string &s : strings)
            p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe.WriteEnd(), markFd);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, pointers(argv).data(),
                                   pointers(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself and does not promise to set errno.
    if (error != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    return pid;
}

void KillAndReap(pid_t pid)
{
    // SIGKILL cannot be caught, so the wait that follows ends; it also collects the zombie.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

struct Mark
{
    double monotonicMs = 0;
    FirstPaint paint;
    pid_t pid = 0; // the program's own, under a tool too
};

// Reads the fields in the order FirstPaintMark prints them. A missing or malformed one gives
// nothing. The nanoseconds become milliseconds, 1500000 to 1.5, and paint.ms stays 0 until Time
// fills it in.
std::optional<Mark> ParseMark(const std::string &line)
{
    std::istringstream in(line);
    long long ns = 0;
    Mark mark;
    if (!(in >> ns >> mark.paint.minorFaults >> mark.paint.majorFaults >> mark.paint.threads >>
          mark.paint.width >> mark.paint.height >> mark.pid))
        return std::nullopt;
    mark.monotonicMs = static_cast<double>(ns) / 1e6;
    return mark;
}

} // namespace

struct StartUpProbe::Session
{
    std::string display;
    std::string markLibrary;
    std::filesystem::path scratch;
    pid_t bus = 0;
    std::string busAddress;

    // Also cleans up after a constructor that throws half way, since session_ is complete by the
    // time the constructor's body runs.
    ~Session()
    {
        // 0 means the bus was never started; kill with pid 0 would signal our own process group.
        if (bus > 0)
            KillAndReap(bus);
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }

    // Ours, less whatever would change what is measured, with the display,
    // the bus and the mark.
    std::vector<std::string> Environment() const
    {
        std::vector<std::string> environment;
        for (char **e = environ; *e; ++e) {
            const std::string_view entry(*e);
            bool keep = true;
            // Names are compared as prefixes. Those with '=' match one variable;
            // BENCH_FIRST_PAINT_ has none and so drops BENCH_FIRST_PAINT_STOP too, which would
            // leave the program stopped at its mark.
            for (const char *name : {"QT_QPA_PLATFORM=", "DISPLAY=", "DBUS_SESSION_BUS_ADDRESS=",
                                     "LD_PRELOAD=", "BENCH_FIRST_PAINT_", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=",
                                     "QT_ACCESSIBILITY=", "AT_SPI_BUS_ADDRESS=", "WAYLAND_DISPLAY="})
                keep = keep && !entry.starts_with(name);
            if (keep)
                environment.emplace_back(entry);
        }
        environment.push_back("QT_QPA_PLATFORM=xcb");
        environment.push_back("DISPLAY=" + display);
        environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + busAddress);
        environment.push_back("LD_PRELOAD=" + markLibrary);
        environment.push_back("BENCH_FIRST_PAINT_FD=" + std::to_string(markFd));
        return environment;
    }

    // Runs the program under `tool` (a command to put before it) to its mark.
    // Returns the mark and the spawn's time; the program is gone by then.
    std::pair<Mark, double> RunToMark(const std::vector<std::string> &tool, const StartUpProgram &program,
                                      std::chrono::milliseconds timeout) const
    {
        // With an empty tool the program's own path becomes argv[0], the command that is started.
        std::vector<std::string> argv = tool;
        argv.push_back(program.path);
        argv.insert(argv.end(), program.arguments.begin(), program.arguments.end());
        Pipe pipe;
        // Taken before the spawn, so the cost of creating the process and of exec counts as
        // start-up.
        const double spawned = MonotonicMs();
        const pid_t pid = Spawn(argv, Environment(), pipe);
        pipe.CloseWriteEnd();
        const std::optional<std::string> line = pipe.ReadLine(timeout);
        const std::optional<Mark> mark = line ? ParseMark(*line) : std::nullopt;
        int status = 0;
        // Does not block: it tells whether the process has already ended, in which case it is
        // reaped here, `status` is valid and it must not be killed below.
        const bool ended = waitpid(pid, &status, WNOHANG) == pid;
        // The pids differ under strace, whose child the program is. Callgrind runs the program
        // inside the spawned process, so that one is killed directly; its first part is dumped by
        // then, since the mark dumps before it writes its line.
        if (mark && mark->pid != pid) {
            // Traced, the program is the tool's child: the tool ends with it,
            // having written all it saw.
            kill(mark->pid, SIGKILL);
            waitpid(pid, &status, 0);
        } else if (!ended)
            KillAndReap(pid);
        if (!mark) {
            // The order matters: `status` means something only when the process had ended, so it
            // is looked at after !ended.
            const std::string why = line     ? "a mark not understood: '" + *line + "'"
                                    : !ended ? "none within " + std::to_string(timeout.count() / 1000) + " s"
                                    : WIFEXITED(status)
                                        ? "it exited with status " + std::to_string(WEXITSTATUS(status))
                                        : "it was killed by signal " + std::to_string(WTERMSIG(status));
            throw std::runtime_error(program.path + ": no first paint: " + why);
        }
        return {*mark, spawned};
    }
};

StartUpProbe::StartUpProbe(std::string display, std::string markLibrary)
    : session_(std::make_unique<Session>())
{
    session_->display = std::move(display);
    session_->markLibrary = std::move(markLibrary);
    if (!std::filesystem::exists(session_->markLibrary))
        throw std::runtime_error(session_->markLibrary + " is not built");
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string. It goes into
    // scratch only on success, so the destructor removes no directory that was not made here.
    std::string pattern = (std::filesystem::temp_directory_path() / "startup-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch directory");
    session_->scratch = pattern;
    const std::filesystem::path config = session_->scratch / "bus.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // daemon reads it.
    std::ofstream(config) << busConfig;
    Pipe pipe;
    // With --nofork the pid is the daemon's own, the one ~Session kills. The address comes through
    // the same descriptor that programs later use for their mark.
    session_->bus =
        Spawn({"dbus-daemon", "--config-file=" + config.string(), "--nofork",
               "--print-address=" + std::to_string(markFd)},
              {"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")}, pipe);
    pipe.CloseWriteEnd();
    const auto address = pipe.ReadLine(10s);
    if (!address || address->empty())
        throw std::runtime_error("the private session bus (dbus-daemon) did not come up");
    session_->busAddress = *address;
}

StartUpProbe::~StartUpProbe() = default;

FirstPaint StartUpProbe::Time(const StartUpProgram &program)
{
    const auto [mark, spawned] = session_->RunToMark({}, program, 20s);
    FirstPaint paint = mark.paint;
    // Both readings are in milliseconds: a spawn at 1000.0 and a mark at 1250.5 give 250.5.
    paint.ms = mark.monotonicMs - spawned;
    return paint;
}

double StartUpProbe::Instructions(const StartUpProgram &program)
{
    const std::filesystem::path out = session_->scratch / "callgrind.out";
    session_->RunToMark({"valgrind", "-q", "--vgdb=no", "--tool=callgrind", "--dump-instr=no",
                         "--dump-line=no", "--callgrind-out-file=" + out.string()},
                        program, 60s);
    // The mark's own dump is the first part: everything from the start on.
    const std::filesystem::path part = out.string() + ".1";
    // If the part does not exist, the loop reads nothing and `total` stays empty, which throws
    // below.
    std::ifstream in(part);
    std::string line;
    std::optional<double> total;
    while (std::getline(in, line))
        if (line.starts_with("totals:") || line.starts_with("summary:"))
            total = std::stod(line.substr(line.find(':') + 1));
    std::error_code ignored;
    // Removes the base file and its numbered parts, before the check that may throw, so a later
    // run cannot pick up this run's count.
    for (const auto &entry : std::filesystem::directory_iterator(session_->scratch))
        if (entry.path().filename().string().starts_with("callgrind.out"))
            std::filesystem::remove(entry.path(), ignored);
    if (!total)
        throw std::runtime_error(program.path + ": callgrind wrote no count to the first paint");
    return *total;
}

SyscallCount StartUpProbe::Syscalls(const StartUpProgram &program)
{
    const std::filesystem::path out = session_->scratch / "strace.out";
    session_->RunToMark({"strace", "-f", "-qq", "-o", out.string()}, program, 30s);
    // Up to the mark's own write, each call once: a call another thread's
    // interrupted shows again as resumed.
    SyscallCount count;
    std::ifstream in(out);
    std::string line;
    // The opening quote limits the match to writes of data to markFd. The first such line ends the
    // count and is not counted itself.
    const std::string markWrite = "write(" + std::to_string(markFd) + ", \"";
    while (std::getline(in, line)) {
        if (line.find(markWrite) != std::string::npos)
            break;
        // Besides resumed calls this skips the lines strace writes for exits (+++) and signals
        // (---), which are no calls.
        if (line.find("resumed>") != std::string::npos || line.find("+++ ") != std::string::npos ||
            line.find("--- ") != std::string::npos)
            continue;
        ++count.syscalls;
        // The leading space, which follows the pid that -f puts before each line, keeps a vfork
        // from also matching as a fork.
        for (const char *start : {" clone(", " clone3(", " fork(", " vfork("})
            count.started += line.find(start) != std::string::npos;
    }
    std::filesystem::remove(out);
    return count;
}

} // namespace bench
