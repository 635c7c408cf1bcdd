#pragma once

// What both backends' benchmarks measure alike: the sizes, the rounds, one
// repaint's figures, and the goals the repaints are held to.
#include "BenchStats.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace bench {

inline constexpr int pressesPerSize = 20;
inline constexpr int repaintsPerSize = 20;
// Untimed rounds first: glyph caches and the like fill on the first paints.
inline constexpr int warmUps = 3;
inline constexpr std::uint64_t smallRepaintRows = 100;
// 10^8 only when asked for (--max-rows 100000000): 5.6 GB of our rows.
inline constexpr std::uint64_t pressSizes[] = {1'000, 100'000, 1'000'000, 10'000'000, 100'000'000};
inline constexpr std::uint64_t memorySizes[] = {1'000'000, 10'000'000, 100'000'000};

struct RepaintResult
{
    std::uint64_t rows = 0;
    double medianUs = 0;
    std::optional<unsigned long long> maxTextRequests;
    int visibleCells = 0;
};

// Our tree's repaints, and those of the copy kept at 100 rows beside the big
// ones in the same rounds.
struct OurRepaints
{
    const std::optional<RepaintResult> &small, &top, &bottom, &referenceTop, &referenceBottom;
};

// "repaint at 10^7 ≤ 1.2× repaint at 100" (the worse of top and bottom) and
// "text requests ≤ 2 × visible cells" (the repaint with most per cell).
inline std::string RepaintGoalLines(const OurRepaints &r, const std::string &requestsName)
{
    std::string lines;
    const char *repaintGoal = "repaint at 10^7 ≤ 1.2× repaint at 100";
    if (r.top && r.bottom && r.referenceTop && r.referenceBottom && r.top->rows >= 10'000'000) {
        const bool topWorse =
            r.top->medianUs / r.referenceTop->medianUs >= r.bottom->medianUs / r.referenceBottom->medianUs;
        const RepaintResult &b = topWorse ? *r.top : *r.bottom;
        const RepaintResult &c = topWorse ? *r.referenceTop : *r.referenceBottom;
        lines +=
            GoalLine(repaintGoal, b.medianUs <= 1.2 * c.medianUs,
                     Format("%.1f µs vs %.1f µs = ", b.medianUs, c.medianUs) + Ratio(b.medianUs, c.medianUs) +
                         (topWorse ? " (top" : " (bottom") + ", the worse; 100: the copy, same rounds)");
    } else
        lines += GoalLine(repaintGoal, -1, "");

    const std::string callsGoal = requestsName + " per repaint ≤ 2 × visible cells";
    const RepaintResult *worst = nullptr;
    const auto perCell = [](const RepaintResult &x) {
        return static_cast<double>(x.maxTextRequests.value_or(0)) / std::max(x.visibleCells, 1);
    };
    for (const auto *x : {&r.small, &r.top, &r.bottom})
        if (*x && (*x)->maxTextRequests && (!worst || perCell(**x) > perCell(*worst)))
            worst = &**x;
    if (worst)
        lines +=
            GoalLine(callsGoal, *worst->maxTextRequests <= 2ull * static_cast<unsigned>(worst->visibleCells),
                     Format("%llu for %d cells at %llu rows (the worst repaint)", *worst->maxTextRequests,
                            worst->visibleCells, static_cast<unsigned long long>(worst->rows)));
    else
        lines += GoalLine(callsGoal, -1, "");
    return lines;
}

} // namespace bench
