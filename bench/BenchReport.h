#pragma once

// The run's table: medians, ratios, and each goal met or not with its figures.
#include "BenchRun.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace bench {

void PrintReport(std::ostream &out, const SweepResult &sweep, const std::optional<StartUpResult> &startUp,
                 const std::string &startUpWhy, const Options &options);
// The start-up's part of the table, and its goal's line.
void PrintStartUpSection(std::ostream &out, const std::optional<StartUpResult> &startUp,
                         const std::string &why);
std::string StartUpGoalLine(const std::optional<StartUpResult> &startUp);
// The press cost of each list and size, tab-separated, "-" where not
// measured: what bench/plot_press_cost.sh plots.
void WritePressCostTsv(std::ostream &out, const SweepResult &sweep, const Options &options);

} // namespace bench
