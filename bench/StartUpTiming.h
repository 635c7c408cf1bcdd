#pragma once

// Time from starting a program to its window on screen, watched from the
// outside on an X display without a window manager.
#include <memory>
#include <string>
#include <vector>

namespace bench {

struct StartUpSample
{
    double mappedMs;  // the window became viewable
    double paintedMs; // its pixels reached what they then stayed at
};

class StartUpTimer
{
public:
    // Throws std::runtime_error if the display cannot be opened.
    explicit StartUpTimer(const std::string &display);
    ~StartUpTimer();
    StartUpTimer(const StartUpTimer &) = delete;
    StartUpTimer &operator=(const StartUpTimer &) = delete;

    // Starts `program` with `arguments` and the Qt xcb platform on the
    // display, waits for its top-level window named `title` to be mapped and
    // painted, then kills it. Throws std::runtime_error if that does not
    // happen within 20 s.
    StartUpSample Run(const std::string &program, const std::vector<std::string> &arguments,
                      const std::string &title);

private:
    struct Connection;
    std::unique_ptr<Connection> x_;
};

} // namespace bench
