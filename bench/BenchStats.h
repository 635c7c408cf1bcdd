#pragma once

// Clocks, statistics and table formatting the benchmarks share, for either
// backend: standard C++ only.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MicrosecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

inline double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    if (samples.size() % 2 == 1)
        return *middle;
    return (*middle + *std::max_element(samples.begin(), middle)) / 2;
}

// The spread of samples around their median: half the distance between the
// quartiles, over the median. What the machine's noise did to one figure.
inline double RelativeSpread(std::vector<double> samples)
{
    if (samples.size() < 4)
        return 0;
    std::sort(samples.begin(), samples.end());
    const double q1 = samples[samples.size() / 4];
    const double q3 = samples[samples.size() * 3 / 4];
    const double median = Median(samples);
    return median > 0 ? (q3 - q1) / 2 / median : 0;
}

// The median of a[i] ÷ b[i]: two things timed in the same rounds, compared
// round by round so that what the machine did in one round cancels out.
inline double MedianRatio(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (b[i] > 0)
            ratios.push_back(a[i] / b[i]);
    return Median(std::move(ratios));
}

// printf-style formatting into a std::string (libstdc++ 12 has no std::format).
template <class... Args> std::string Format(const char *format, Args... args)
{
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

// Pads by characters on screen, not bytes (the tables have UTF-8 in them).
inline std::string Pad(const std::string &text, std::size_t width)
{
    std::size_t shown = 0;
    for (unsigned char c : text)
        shown += (c & 0xC0) != 0x80;
    return text + std::string(width > shown ? width - shown : 1, ' ');
}

inline std::string Ratio(double a, double b)
{
    return b > 0 ? Format("%.2f×", a / b) : std::string("-");
}

// One line of a goal table: its name, met / NOT met / not measured, and the
// figures it was judged on.
inline std::string GoalLine(const std::string &name, int met, const std::string &figures)
{
    return "  " + Pad(name, 62) +
           Pad(met < 0 ? "not measured"
               : met   ? "met"
                       : "NOT met",
               14) +
           figures + '\n';
}

} // namespace bench
