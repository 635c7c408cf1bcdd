#pragma once

// A program's start-up to its first paint on an X display without a window
// manager, counted and timed. The program runs with FirstPaintMark preloaded,
// which marks the first picture it puts to the X server, and on a private
// session bus of the probe's own (with no services to start: no screen
// reader is running).
#include <memory>
#include <string>
#include <vector>

namespace bench {

struct StartUpProgram
{
    std::string path;
    std::vector<std::string> arguments;
};

// What the program had done by its first paint, as the mark saw it.
struct FirstPaint
{
    double ms = 0; // from spawn
    long minorFaults = 0, majorFaults = 0;
    int threads = 0;                // the main one included
    unsigned width = 0, height = 0; // of the first picture put
};

struct SyscallCount
{
    long syscalls = 0;
    long started = 0; // threads and processes (clone, fork)
};

class StartUpProbe
{
public:
    // Starts the session bus; throws std::runtime_error if it cannot.
    StartUpProbe(std::string display, std::string markLibrary);
    ~StartUpProbe();
    StartUpProbe(const StartUpProbe &) = delete;
    StartUpProbe &operator=(const StartUpProbe &) = delete;

    // Each starts the program, waits for its first paint (20 s; a minute
    // under valgrind), then kills it, and throws std::runtime_error if the
    // paint does not come.
    FirstPaint Time(const StartUpProgram &program);
    // Instructions to the first paint, all threads, the dynamic loader's
    // included (callgrind).
    double Instructions(const StartUpProgram &program);
    SyscallCount Syscalls(const StartUpProgram &program); // strace -f

private:
    struct Session;
    std::unique_ptr<Session> session_;
};

} // namespace bench
