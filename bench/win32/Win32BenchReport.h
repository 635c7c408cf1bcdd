#pragma once

// The Windows run's table: medians, ratios, and each goal met or not with
// its figures.
#include "Win32BenchRun.h"

#include <iosfwd>

namespace bench::win32 {

void PrintReport(std::ostream &out, const Sweep &sweep, const Options &options);
// The press cost of each list, the floor and the idle pump by size,
// tab-separated with a title row, "-" where not measured: what
// bench/plot_press_cost.sh plots.
void WritePressCostTsv(std::ostream &out, const Sweep &sweep, const Options &options);

} // namespace bench::win32
