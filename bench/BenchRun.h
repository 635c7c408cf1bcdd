#pragma once

// What one benchmark run measures, and what it found.
#include "BenchFigures.h"
#include "BenchTrees.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Options
{
    std::uint64_t maxRows = 10'000'000;
    bool quick = false;
    std::string display;
    std::string program;
    std::string minimal;
    std::string tsv;
    double fillLimitSeconds = 60;
    double memoryLimitBytes = 8e9;
    std::string markLibrary;
    int startUpRuns = 30;  // timed, each program
    int startUpCounts = 3; // counted under callgrind, each program
    bool startUpOnly = false;
};

// The sizes memory is measured at; a short run still measures one.
inline std::vector<std::uint64_t> MemorySizes(const Options &options)
{
    std::vector<std::uint64_t> sizes;
    for (std::uint64_t rows : memorySizes)
        if (rows <= options.maxRows)
            sizes.push_back(rows);
    if (sizes.empty())
        sizes.push_back(options.maxRows);
    return sizes;
}

// The index, among the sizes the sweep ran, of `rows`.
inline std::optional<std::size_t> StageOf(std::uint64_t rows, const Options &options)
{
    std::size_t stage = 0;
    for (std::uint64_t size : pressSizes) {
        if (size > options.maxRows)
            continue;
        if (size == rows)
            return stage;
        ++stage;
    }
    return std::nullopt;
}

struct PressResult
{
    std::uint64_t rows = 0;
    std::optional<double> medianUs;
    std::string skipped;
    double fillSeconds = 0;
    double paintsPerPress = 0;
    int rangeFollowed = 0; // presses after which the scroll range had grown
    double spread = 0;     // RelativeSpread of the samples
    double overFloor = 0;  // MedianRatio of the samples to the floor's, round by round
};

struct GetTextResult
{
    double handlerNs = 0;
    double paintedPathNs = 0; // GetText through to the QString drawn
    double decoderNs = 0;
    double spread = 0; // the larger RelativeSpread of the painted path's and the decoder's samples
    bool sameTexts = false;
};

struct TreeResult
{
    TreeKind kind{};
    std::vector<PressResult> presses;
    std::optional<RepaintResult> smallRepaint;
    std::optional<RepaintResult> bigRepaintTop;
    std::optional<RepaintResult> bigRepaintBottom;
    std::optional<GetTextResult> getText;
    std::map<std::uint64_t, std::string> memorySkipped;         // rows -> why
    std::map<std::uint64_t, std::optional<double>> bytesPerRow; // rows -> B/row
};

// What the sweep found. The references are further copies of our tree kept
// small, measured in the same rounds as the grown lists, so that "at 10^7
// against at 10^3" compares figures taken at the same time.
struct SweepResult
{
    std::vector<TreeResult> trees;                       // in AllTrees order
    std::vector<PressResult> pressReference;             // our tree at 10^3 rows, one per size
    std::vector<PressResult> pressFloor;                 // MakePressFloor's window, one per size
    std::optional<RepaintResult> repaintReferenceTop;    // our tree at 100 rows
    std::optional<RepaintResult> repaintReferenceBottom; // ditto, alongside the bottom repaints
    QFont font;                                          // our tree's, for the start-up's label window
};

// One program's start-up to its first paint.
struct StartUpFigures
{
    double instructions = 0;        // the median of the counted runs
    double instructionSpread = 0;   // (largest - smallest) ÷ median of those runs
    long syscalls = 0, started = 0; // started: threads and processes
    long minorFaults = 0, majorFaults = 0;
    int threads = 0;                           // alive at the first paint, the main one included
    unsigned width = 0, height = 0;            // the first picture put
    double minMs = 0, lowMs = 0, medianMs = 0; // wall-clock from spawn; low: the 10th percentile
};

struct StartUpResult
{
    StartUpFigures program, minimal, label; // label: one Hangul QLabel in our font
    int countedRuns = 0, timedRuns = 0;
};

} // namespace bench
