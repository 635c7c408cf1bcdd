#pragma once

// What one run of the Windows benchmark measures, and what it found.
#include "../BenchFigures.h"
#include "Win32Lists.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench::win32 {

using bench::RepaintResult;
using bench::repaintsPerSize;
using bench::smallRepaintRows;
using bench::warmUps;

// Under Wine a press's time scatters more than under Qt (the display is
// flushed on a timer of its own, into whichever sample runs then): twice the
// rounds.
inline constexpr int pressRounds = 2 * bench::pressesPerSize;

// The shared sizes, and 10^8 rows, which only a 64-bit process has room for.
inline constexpr std::uint64_t win32PressSizes[] = {1'000, 100'000, 1'000'000, 10'000'000, 100'000'000};
inline constexpr bool wideProcess = sizeof(void *) == 8;

// Memory is reported from this size on: the growth of a list this large is
// its rows, not what its first paint set up. A list whose rows would not fit
// the process shows here what they cost at the sizes it reached.
inline constexpr std::uint64_t win32MemoryFrom = 100'000;

struct Options
{
    std::uint64_t maxRows = wideProcess ? 100'000'000 : 10'000'000;
    bool quick = false;
    std::string tsv;
    double fillLimitSeconds = 45;
    // All the lists share one process: a 32-bit one (large-address-aware:
    // 4 GB under a 64-bit system, some of it the system's), or a 64-bit one,
    // held to what a machine of this kind can spare.
    double memoryLimitBytes = wideProcess ? 8e9 : 1.2e9;
};

// One list's press at one size, or why it was not measured.
struct PressFigures
{
    std::uint64_t rows = 0;
    std::optional<double> medianUs;
    double spread = 0; // RelativeSpread of the samples
    std::string skipped;
    double fillSeconds = 0; // bringing the list from the previous size to this one
    std::uint64_t rowsAdded = 0;
    double overFloor = 0; // MedianRatio of the samples to the floor's, round by round
};

struct ListResult
{
    ListKind kind{};
    std::vector<PressFigures> presses; // one per size swept
    std::optional<RepaintResult> smallRepaint, bigRepaintTop, bigRepaintBottom;
    std::map<std::uint64_t, std::optional<double>> bytesPerRow; // rows -> B/row
    std::map<std::uint64_t, std::string> memorySkipped;         // rows -> why
};

// The references are timed in the same rounds as the grown lists: another
// copy of our tree kept at 10^3 rows (presses) and one at 100 (repaints),
// the scroll-bar floor and a pump with nothing to do.
struct Sweep
{
    std::vector<ListResult> lists; // in Contenders order
    std::vector<PressFigures> oursAt1000, floor, idlePump;
    std::optional<RepaintResult> repaintReferenceTop, repaintReferenceBottom;
};

} // namespace bench::win32
