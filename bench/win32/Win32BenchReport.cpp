/*
 * Turns a finished Sweep into a text report or a tab-separated table, measuring nothing itself.
 * Both entry points build a short-lived Report over the caller's sweep and options and write to
 * the stream they are given. What ties the data together is the stage, an index into the sizes
 * within maxRows: Run records one entry per such size for each list and reference, refused sizes
 * included, so one index reads the same size everywhere. Missing figures become a dash or the
 * reason for the refusal. The goals at the end are worked out from the same figures as the tables
 * above them.
 */
#include "Win32BenchReport.h"

#include "../BenchStats.h"

#include <algorithm>
#include <ostream>

namespace bench::win32 {

namespace {

// Widths handed to Pad, for the row-count column and for each list's column; headings and cells
// must use the same ones to stay lined up.
constexpr std::size_t first = 12;
constexpr std::size_t column = 27;

// "Wine 8.0", or "Windows" where no Wine is underneath.
std::string System()
{
    using WineVersion = const char *(__cdecl *)();
    // Wine's ntdll exports wine_get_version and the one in Windows does not, so a null pointer
    // here selects the plain "Windows" answer. GetModuleHandleW takes no reference, so there is
    // nothing to free.
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    const auto version = ntdll ? reinterpret_cast<WineVersion>(
                                     reinterpret_cast<void *>(::GetProcAddress(ntdll, "wine_get_version")))
                               : nullptr;
    return version ? std::string("Wine ") + version() : std::string("Windows");
}

std::string Cell(const PressFigures *p)
{
    if (!p)
        return "-";
    if (!p->medianUs)
        return p->skipped;
    return Format("%.1f ±%.0f%%", *p->medianUs, p->spread * 100);
}

// Gives null rather than reading past the end when a series is shorter than the sizes. The pointer
// leads into the sweep's own vector and is good only while that stays unchanged.
const PressFigures *At(const std::vector<PressFigures> &presses, std::size_t stage)
{
    return stage < presses.size() ? &presses[stage] : nullptr;
}

// Keeps references to the sweep and the options, so both must outlive it; the two functions at the
// end use it as a temporary within one statement.
class Report
{
public:
    Report(const Sweep &sweep, const Options &options) : sweep_(sweep), options_(options)
    {
        // The same test as in Run, in the same order. If the two differed, a stage would pair one
        // size's label with another size's figures.
        for (std::uint64_t rows : win32PressSizes)
            if (rows <= options.maxRows)
                sizes_.push_back(rows);
    }

    void Print(std::ostream &out) const
    {
        out << "Win32Bench — our tree against the system's list controls, " << System() << ", one "
            << (wideProcess ? "64" : "32") << "-bit process, medians (client areas 862×606";
        if (options_.maxRows < Options{}.maxRows)
            out << ", --max-rows " << options_.maxRows;
        out << ")\n"
            << "Lists take turns, one sample each. \"ours at 10^3\" and \"ours at 100\" are further copies "
               "of\n"
            << "our tree kept small and timed in the same rounds; so are the floors: a window whose press "
               "is\n"
            << "one SetScrollInfo(SB_VERT, redraw) growing its range by a row, and a message pump with\n"
            << "nothing to do. ±: half the interquartile range of the samples, the machine's noise.\n"
            << "ours ÷ floor: the median of the rounds' ratios, which the machine's drift cancels in.\n\n";
        PrintPresses(out);
        PrintMemory(out);
        PrintRepaints(out);
        PrintGoals(out);
    }

    // Writes a line per size with medians only. The heading and the values are produced by
    // separate loops, so a column added to one has to be added to the other at the same place.
    void WriteTsv(std::ostream &out) const
    {
        out << "rows";
        for (const ListResult &list : sweep_.lists)
            out << '\t' << ListTitle(list.kind);
        out << "\tfloor: one SetScrollInfo(SB_VERT, redraw)\tfloor: idle message pump\n";
        for (std::size_t stage = 0; stage < sizes_.size(); ++stage) {
            out << sizes_[stage];
            // Writes the tab before the value, and a dash for a missing one, so that a refused
            // size still fills its column and later ones don't shift left.
            const auto value = [&](const PressFigures *p) {
                out << '\t' << (p && p->medianUs ? Format("%.3f", *p->medianUs) : std::string("-"));
            };
            for (const ListResult &list : sweep_.lists)
                value(At(list.presses, stage));
            value(At(sweep_.floor, stage));
            value(At(sweep_.idlePump, stage));
            out << '\n';
        }
    }

private:
    void PrintPresses(std::ostream &out) const
    {
        out << "1. Press cost: one appended entry and every message it causes, paints included, median of "
            << pressRounds << " (µs)\n"
            << Pad("rows", first);
        for (const ListResult &list : sweep_.lists)
            out << Pad(ListTitle(list.kind), column);
        out << Pad("ours at 10^3", 18) << Pad("floor: SetScrollInfo", 22) << Pad("idle pump", 16)
            << "ours ÷ floor\n";
        for (std::size_t stage = 0; stage < sizes_.size(); ++stage) {
            out << Pad(std::to_string(sizes_[stage]), first);
            for (const ListResult &list : sweep_.lists)
                out << Pad(Cell(At(list.presses, stage)), column);
            const PressFigures *floor = At(sweep_.floor, stage);
            out << Pad(Cell(At(sweep_.oursAt1000, stage)), 18) << Pad(Cell(floor), 22)
                << Pad(Cell(At(sweep_.idlePump, stage)), 16);
            // Our tree is found by position: lists[0] must be its result, here and in PrintGoals.
            // Run keeps the order of Contenders.
            const PressFigures *ours = At(sweep_.lists[0].presses, stage);
            // The ratio is the one taken round by round, so it can differ a little from dividing
            // the two medians printed in this row.
            out << (ours && ours->medianUs && floor && floor->medianUs ? Format("%.2f×", ours->overFloor)
                                                                       : "-")
                << '\n';
        }
        out << "   fill µs per row (to this size, from the one before):\n";
        for (std::size_t stage = 0; stage < sizes_.size(); ++stage) {
            out << Pad("   " + std::to_string(sizes_[stage]), first);
            for (const ListResult &list : sweep_.lists) {
                // Only the rows added at this stage count: 0.45 s for 900,000 added rows gives
                // 0.50. A stage that added none gets a dash, which also avoids dividing by zero.
                const PressFigures *p = At(list.presses, stage);
                out << Pad(p && p->medianUs && p->rowsAdded
                               ? Format("%.2f", p->fillSeconds * 1e6 / static_cast<double>(p->rowsAdded))
                               : "-",
                           column);
            }
            out << '\n';
        }
        out << "   (our tree fills through Button1Click; the system's controls the fastest way each has:\n"
            << "   one LVM_SETITEMCOUNT, or inserts with WM_SETREDRAW off)\n\n";
    }

    void PrintMemory(std::ostream &out) const
    {
        out << "2. Memory per row: working-set growth over the list's fills ÷ rows (B/row)\n"
            << Pad("rows", first);
        for (const ListResult &list : sweep_.lists)
            out << Pad(ListTitle(list.kind), column);
        out << '\n';
        // Smaller sizes are left out because Run stores bytes per row only from win32MemoryFrom
        // up. The figures are looked up by row count here, not by stage.
        for (std::uint64_t rows : win32PressSizes) {
            if (rows > options_.maxRows || rows < win32MemoryFrom)
                continue;
            out << Pad(std::to_string(rows), first);
            for (const ListResult &list : sweep_.lists)
                out << Pad(MemoryCell(list, rows), column);
            out << '\n';
        }
        out << '\n';
    }

    // A measured figure comes first, then the reason for a refusal, then a dash when the size has
    // neither.
    static std::string MemoryCell(const ListResult &list, std::uint64_t rows)
    {
        if (const auto it = list.bytesPerRow.find(rows); it != list.bytesPerRow.end() && it->second)
            return Format("%.1f", *it->second);
        const auto why = list.memorySkipped.find(rows);
        return why == list.memorySkipped.end() ? "-" : why->second;
    }

    // Gives the median alone for a list that can't count its text requests; otherwise it looks
    // like "85.0 (48 / 50)", the worst repaint's requests against the cells in sight.
    static std::string Describe(const std::optional<RepaintResult> &r)
    {
        if (!r)
            return "-";
        std::string text = Format("%.1f", r->medianUs);
        if (r->maxTextRequests)
            text += Format(" (%llu / %d)", *r->maxTextRequests, r->visibleCells);
        return text;
    }

    void PrintRepaints(std::ostream &out) const
    {
        out << "3. One full repaint, RedrawWindow(INVALIDATE | ERASE | UPDATENOW), median of "
            << repaintsPerSize << " (µs; text requests in the worst repaint / cells in sight)\n"
            << Pad("rows", first);
        for (const ListResult &list : sweep_.lists)
            out << Pad(ListTitle(list.kind), column);
        out << "ours at 100, same rounds\n";
        // One table row for whichever repaint field the member pointer selects. Lists may have
        // stopped growing at different sizes, so the grown rows name each list's own row count.
        const auto row = [&](const char *where, std::optional<RepaintResult> ListResult::*which,
                             const std::optional<RepaintResult> &reference, bool withRows) {
            out << Pad(where, first);
            for (const ListResult &list : sweep_.lists) {
                const auto &r = list.*which;
                out << Pad(Describe(r) + (r && withRows ? " at " + std::to_string(r->rows) : ""), column);
            }
            out << Describe(reference) << '\n';
        };
        // This row is itself taken at the small size, so it has no separate reference and the last
        // column shows a dash.
        row("100", &ListResult::smallRepaint, std::nullopt, false);
        // Run sets both references together, and only if some list grew past the small size;
        // without them there are no grown repaints to show.
        if (sweep_.repaintReferenceTop) {
            row("grown, top", &ListResult::bigRepaintTop, sweep_.repaintReferenceTop, true);
            row("grown, end", &ListResult::bigRepaintBottom, sweep_.repaintReferenceBottom, true);
        }
        out << '\n';
    }

    // Judges our tree alone. For the 10^7 press and memory goals, a refused size passes 0 to
    // GoalLine with the reason, while a size outside the run passes -1.
    void PrintGoals(std::ostream &out) const
    {
        out << "Goals (Win32)\n";
        const ListResult &ours = sweep_.lists[0];

        const char *fillGoal = "fill to 10^6 rows through Button1Click ≤ 1 µs/row";
        double fillSeconds = 0;
        std::uint64_t filled = 0;
        // Sums time and rows over the stages up to 10^6, so larger fills weigh more than a mean of
        // the per-stage rates would let them: 0.05 s for 99,000 rows and 0.45 s for 900,000 give
        // 0.50 µs/row.
        for (const PressFigures &p : ours.presses)
            if (p.rows <= 1'000'000 && p.medianUs) {
                fillSeconds += p.fillSeconds;
                filled += p.rowsAdded;
            }
        // Stage 2 has to be the 10^6 size and measured; without that, the sums would cover only
        // the smaller fills.
        const bool reached =
            ours.presses.size() >= 3 && ours.presses[2].rows == 1'000'000 && ours.presses[2].medianUs;
        if (reached)
            out << GoalLine(fillGoal, fillSeconds * 1e6 / static_cast<double>(filled) <= 1,
                            Format("%.2f µs/row (%.2f s for %llu rows)",
                                   fillSeconds * 1e6 / static_cast<double>(filled), fillSeconds,
                                   static_cast<unsigned long long>(filled)));
        else
            out << GoalLine(fillGoal, 0,
                            ours.presses.size() >= 3 ? "never got there: " + ours.presses[2].skipped
                                                     : "not run to 10^6 rows");

        // The worst size decides.
        const char *floorGoal = "press ≤ 1.1× the scroll-bar floor at every size";
        std::string worstText;
        double worst = 0;
        // Stays true only if each size has both medians. With ratios 1.04 and 1.08 and a third
        // size refused, the worst is within 1.1 but the goal still isn't met, and the line says
        // that some sizes are missing.
        bool all = true;
        for (std::size_t stage = 0; stage < sizes_.size(); ++stage) {
            const PressFigures *p = At(ours.presses, stage);
            const PressFigures *f = At(sweep_.floor, stage);
            if (!p || !p->medianUs || !f || !f->medianUs) {
                all = false;
                continue;
            }
            const double ratio = p->overFloor;
            // On a tie the larger size is the one reported, since stages run upwards.
            if (ratio >= worst) {
                worst = ratio;
                worstText =
                    Format("%.2f× at %llu rows, the worst size (medians: %.1f µs vs %.1f µs)", ratio,
                           static_cast<unsigned long long>(sizes_[stage]), *p->medianUs, *f->medianUs);
            }
        }
        out << GoalLine(floorGoal, worst == 0 ? -1 : worst <= 1.1 && all,
                        worstText + (all ? "" : "; some sizes not measured"));

        const char *flatGoal = "press at 10^7 ≤ 1.5× press at 10^3";
        // Stage 3 is taken as 10^7 by position, so a change to win32PressSizes must be carried
        // over here. The small copy's figure comes from that same stage's rounds, not from the
        // earlier 10^3 stage, so both sides saw the same machine conditions: 30 µs against 22 µs
        // passes, the limit being 33.
        const PressFigures *big = At(ours.presses, 3);
        const PressFigures *copy = At(sweep_.oursAt1000, 3);
        if (big && big->medianUs && copy && copy->medianUs)
            out << GoalLine(flatGoal, *big->medianUs <= 1.5 * *copy->medianUs,
                            Format("%.1f µs vs %.1f µs = ", *big->medianUs, *copy->medianUs) +
                                Ratio(*big->medianUs, *copy->medianUs) + " (10^3: the copy, same rounds)");
        else
            out << GoalLine(flatGoal, big ? 0 : -1, big ? big->skipped : "");

        const char *memoryGoal = "memory at 10^7 ≤ 64 B/row";
        if (const auto it = ours.bytesPerRow.find(10'000'000); it != ours.bytesPerRow.end() && it->second)
            out << GoalLine(memoryGoal, *it->second <= 64, Format("%.1f B/row", *it->second));
        else
            out << GoalLine(memoryGoal, ours.memorySkipped.count(10'000'000) ? 0 : -1,
                            MemoryCell(ours, 10'000'000));

        out << RepaintGoalLines({ours.smallRepaint, ours.bigRepaintTop, ours.bigRepaintBottom,
                                 sweep_.repaintReferenceTop, sweep_.repaintReferenceBottom},
                                "text requests");
    }

    const Sweep &sweep_;
    const Options &options_;
    // The sizes within maxRows; a position in here is the stage used to index each series of
    // presses.
    std::vector<std::uint64_t> sizes_;
};

} // namespace

void PrintReport(std::ostream &out, const Sweep &sweep, const Options &options)
{
    Report(sweep, options).Print(out);
}

void WritePressCostTsv(std::ostream &out, const Sweep &sweep, const Options &options)
{
    Report(sweep, options).WriteTsv(out);
}

} // namespace bench::win32
