// Measures our tree's Windows build against the system's list controls in
// one process and prints a table of medians, ratios and the goals they are
// held to. Runs under Wine (bench/run_bench.sh) or on Windows.
//
//   Win32Bench [--quick] [--max-rows N] [--tsv PATH] [--fill-limit SECONDS] [--memory-limit GB]
//
// A list is skipped at a size whose fill and presses would take longer than
// --fill-limit (45 s; our tree gets twice that), or whose rows would take
// more than --memory-limit (1.2 GB of the one 32-bit process, 8 GB of a
// 64-bit one), both estimated from the smaller sizes. A 64-bit build goes
// on to 10^8 rows.
#include "../BenchStats.h"
#include "../CostEstimate.h"
#include "../SweepArguments.h"
#include "Win32BenchReport.h"
#include "Win32BenchRun.h"
#include "Win32Lists.h"
#include "forms/Application.h"
#include "win32/Win32Backend.h"
#include "win32/Win32Window.h"

#include <psapi.h>

#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace bench;
using namespace bench::win32;

namespace {

std::uint64_t WorkingSetBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

// Lets the windows come up on the display and paint before anything is
// timed.
void Settle(int milliseconds)
{
    const Clock::time_point start = Clock::now();
    while (MicrosecondsSince(start) < milliseconds * 1000.0) {
        PumpMessages();
        ::Sleep(5);
    }
}

// One thing timed in turns with the others: a list, or the idle pump.
struct Turn
{
    BenchList *list = nullptr; // none: the pump alone
    std::vector<double> samples;
    unsigned long long maxTextRequests = 0;
    bool countsText = false;
};

// The lists take turns, one sample each, so that a machine that speeds up or
// slows down during the run does so for all of them alike.
template <class Sample> void TakeTurns(std::vector<Turn> &turns, int rounds, Sample sample)
{
    for (int round = -warmUps; round < rounds; ++round) {
        if (round == 0)
            for (Turn &t : turns) {
                t.samples.clear();
                t.maxTextRequests = 0;
            }
        for (Turn &t : turns)
            t.samples.push_back(sample(t));
    }
}

// A press and every message it causes, its paints included.
void MeasurePresses(std::vector<Turn> &turns)
{
    TakeTurns(turns, pressRounds, [](Turn &t) {
        PumpMessages();
        const Clock::time_point start = Clock::now();
        if (t.list)
            t.list->Press();
        PumpMessages();
        return MicrosecondsSince(start);
    });
}

std::vector<RepaintResult> MeasureRepaints(std::vector<Turn> &turns)
{
    PumpMessages();
    TakeTurns(turns, repaintsPerSize, [](Turn &t) {
        const auto before = t.list->TextRequests();
        const Clock::time_point start = Clock::now();
        ::RedrawWindow(t.list->ListWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        const double us = MicrosecondsSince(start);
        if (const auto after = t.list->TextRequests()) {
            t.countsText = true;
            t.maxTextRequests = std::max(t.maxTextRequests, *after - *before);
        }
        return us;
    });
    std::vector<RepaintResult> figures;
    for (const Turn &t : turns)
        figures.push_back({t.list->Rows(), Median(t.samples),
                           t.countsText ? std::optional(t.maxTextRequests) : std::nullopt,
                           t.list->VisibleCells()});
    return figures;
}

PressFigures Figures(const Turn &turn, std::uint64_t rows)
{
    PressFigures f;
    f.rows = rows;
    f.medianUs = Median(turn.samples);
    f.spread = RelativeSpread(turn.samples);
    return f;
}

// One contender with what is known of it so far.
struct Contender
{
    std::unique_ptr<BenchList> list;
    ListResult result;
    CostEstimate estimate;
    std::string refusal; // once a size is refused, every larger one is too
    double bytes = 0;    // working-set growth over this list's fills
};

// Where the i-th window goes: four across, two down, none overlapping.
POINT Place(int i)
{
    return {10 + (i % 4) * 890, 10 + (i / 4) * 680};
}

Sweep Run(const Options &options)
{
    std::vector<Contender> all;
    HFONT font = nullptr;
    int windows = 0;
    for (ListKind kind : Contenders) {
        all.push_back({MakeList(kind, Place(windows++), font), {}, {}, {}, 0});
        all.back().result.kind = kind;
        if (kind == ListKind::Ours)
            font = all.back().list->Font();
    }
    const auto oursAt1000 = MakeList(ListKind::Ours, Place(windows++), font);
    const auto oursAt100 = MakeList(ListKind::Ours, Place(windows++), font);
    const auto floor = MakeList(ListKind::ScrollBarFloor, Place(windows++), font);
    oursAt1000->FillTo(std::min(win32PressSizes[0], options.maxRows));
    oursAt100->FillTo(std::min(smallRepaintRows, options.maxRows));
    floor->FillTo(win32PressSizes[0]);
    for (Contender &c : all)
        c.list->FillTo(std::min(smallRepaintRows, options.maxRows));
    Settle(1500);

    Sweep sweep;
    std::cerr << "Win32Bench: repaints at " << smallRepaintRows << " rows\n";
    {
        std::vector<Turn> turns;
        for (Contender &c : all)
            turns.push_back({c.list.get(), {}, 0, false});
        const auto figures = MeasureRepaints(turns);
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i].result.smallRepaint = figures[i];
    }

    for (std::uint64_t rows : win32PressSizes) {
        if (rows > options.maxRows)
            continue;
        std::vector<Turn> turns;
        std::vector<Contender *> active;
        for (Contender &c : all) {
            const double limit = options.fillLimitSeconds * (c.result.kind == ListKind::Ours ? 2 : 1);
            if (c.refusal.empty())
                c.refusal = c.estimate.Refusal(
                    static_cast<double>(rows), pressRounds, limit, options.memoryLimitBytes,
                    wideProcess ? ", beyond the memory limit" : ", beyond what one 32-bit process holds");
            if (!c.refusal.empty()) {
                c.result.presses.push_back({rows, std::nullopt, 0, c.refusal, 0, 0});
                c.result.memorySkipped[rows] = c.refusal;
                continue;
            }
            std::cerr << "Win32Bench: " << ListTitle(c.result.kind) << ": filling to " << rows << " rows\n";
            const std::uint64_t from = c.list->Rows();
            const std::uint64_t before = WorkingSetBytes();
            const Clock::time_point start = Clock::now();
            c.list->FillTo(rows);
            PumpMessages();
            const double seconds = MicrosecondsSince(start) / 1e6;
            c.bytes += static_cast<double>(WorkingSetBytes()) - static_cast<double>(before);
            c.result.presses.push_back({rows, std::nullopt, 0, {}, seconds, rows - from});
            active.push_back(&c);
            turns.push_back({c.list.get(), {}, 0, false});
        }
        turns.push_back({oursAt1000.get(), {}, 0, false});
        turns.push_back({floor.get(), {}, 0, false});
        turns.push_back({nullptr, {}, 0, false});
        std::cerr << "Win32Bench: presses at " << rows << " rows\n";
        MeasurePresses(turns);
        for (std::size_t i = 0; i < active.size(); ++i) {
            Contender &c = *active[i];
            PressFigures &press = c.result.presses.back();
            const PressFigures measured = Figures(turns[i], rows);
            press.medianUs = measured.medianUs;
            press.spread = measured.spread;
            press.overFloor = MedianRatio(turns[i].samples, turns[active.size() + 1].samples);
            c.estimate.Add(static_cast<double>(rows), press.fillSeconds, *press.medianUs / 1e6, c.bytes);
            if (rows >= win32MemoryFrom)
                c.result.bytesPerRow[rows] = c.bytes / static_cast<double>(rows);
        }
        const std::size_t n = active.size();
        sweep.oursAt1000.push_back(Figures(turns[n], oursAt1000->Rows()));
        sweep.floor.push_back(Figures(turns[n + 1], floor->Rows()));
        sweep.idlePump.push_back(Figures(turns[n + 2], 0));
    }

    std::vector<Turn> grown;
    std::vector<Contender *> grownLists;
    for (Contender &c : all)
        if (c.list->Rows() > smallRepaintRows) {
            grown.push_back({c.list.get(), {}, 0, false});
            grownLists.push_back(&c);
        }
    if (!grown.empty()) {
        grown.push_back({oursAt100.get(), {}, 0, false});
        std::cerr << "Win32Bench: repaints of the grown lists\n";
        auto top = MeasureRepaints(grown);
        for (Turn &t : grown)
            t.list->ScrollToBottom();
        Settle(300);
        auto bottom = MeasureRepaints(grown);
        for (std::size_t i = 0; i < grownLists.size(); ++i) {
            grownLists[i]->result.bigRepaintTop = top[i];
            grownLists[i]->result.bigRepaintBottom = bottom[i];
        }
        sweep.repaintReferenceTop = top.back();
        sweep.repaintReferenceBottom = bottom.back();
    }
    for (Contender &c : all)
        sweep.lists.push_back(std::move(c.result));
    return sweep;
}

[[noreturn]] void Usage(const std::string &problem)
{
    std::cerr << "Win32Bench: " << problem << "\n"
              << "usage: Win32Bench [--quick] [--max-rows N] [--tsv PATH] [--fill-limit SECONDS]"
                 " [--memory-limit GB]\n";
    std::exit(2);
}

Options ParseOptions(const std::vector<std::string> &args)
{
    Options options;
    try {
        ReadSweepArguments(args, options,
                           [](const std::string &, const std::function<std::string()> &) { return false; });
    } catch (const UsageError &error) {
        Usage(error.what());
    }
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    try {
        const Options options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        platform::win32::RegisterWindowClasses(::GetModuleHandleW(nullptr));
        TApplication application(std::make_unique<platform::win32::Win32Backend>()); // outlives every form
        const Sweep sweep = Run(options);
        PrintReport(std::cout, sweep, options);
        if (!options.tsv.empty()) {
            std::ofstream tsv(options.tsv);
            WritePressCostTsv(tsv, sweep, options);
            if (!tsv)
                throw std::runtime_error("cannot write " + options.tsv);
        }
        return 0;
    } catch (const std::exception &e) {
        std::cerr << "Win32Bench: " << e.what() << '\n';
        return 1;
    }
}
