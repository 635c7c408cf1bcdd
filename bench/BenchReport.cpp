/*
 * Turns the figures of a finished benchmark run into text: a table in numbered sections, a list of
 * goals with their verdicts, and a tab-separated sheet of press costs. Nothing is measured here.
 * The exported functions wrap the sweep and the options in a short-lived Report that reads them by
 * reference, while the start-up section and its goal line stand outside the class and need only
 * the start-up result. A figure that was not taken arrives as an empty optional or a missing entry
 * and is printed as a dash, a reason or "not measured". Trees are picked by position, so the sweep
 * must hold them in AllTrees order.
 */
#include "BenchReport.h"

#include "BenchSupport.h"

#include <QGuiApplication>

#include <algorithm>
#include <ostream>

namespace bench {

namespace {

// `format` must consume exactly one double. It is used only when there is a value; `otherwise` is
// printed as it stands.
std::string Cell(const std::optional<double> &value, const char *format, const std::string &otherwise)
{
    return value ? Format(format, *value) : otherwise;
}

// A linear search, as a tree has at most a handful of sizes. The pointer points into the tree's
// own vector, so it lasts only while the sweep is alive and unchanged. Null means the size has no
// entry at all; an entry may still have an empty median, with the reason in `skipped`, so callers
// test both.
const PressResult *PressAt(const TreeResult &tree, std::uint64_t rows)
{
    for (const PressResult &p : tree.presses)
        if (p.rows == rows)
            return &p;
    return nullptr;
}

// Scales to millions with two decimals: 123456789 becomes "123.46 M".
std::string Millions(double instructions)
{
    return Format("%.2f M", instructions / 1e6);
}

// Holds only references, so the sweep and options must outlive it; the functions below create one
// as a temporary and use it within a single statement. The code takes trees_[0] as our tree and
// trees_[2] as the minimal model without checking, so at least three trees in AllTrees order are a
// precondition.
class Report
{
public:
    Report(const SweepResult &sweep, const Options &options)
        : sweep_(sweep), trees_(sweep.trees), options_(options)
    {
    }

    void Print(std::ostream &out, const std::optional<StartUpResult> &startUp,
               const std::string &startUpWhy) const
    {
        out << "TreeBench — our tree against QTreeView, one run, medians (Qt " << qVersion() << ", "
            << QGuiApplication::platformName().toStdString() << ", windows 862×606";
        // A lower row limit is put in the title because the goals set at 10^7 rows then have no
        // figure to be judged on.
        if (options_.maxRows < 10'000'000)
            out << ", --max-rows " << options_.maxRows;
        out << ")\n"
            << "Lists take turns, one sample each. \"ours at 10^3\" and \"ours at 100\" are\n"
            << "extra copies of our tree kept small and timed in the same rounds as the grown lists.\n\n";
        PrintPresses(out);
        PrintMemory(out);
        PrintRepaints(out);
        PrintGetText(out);
        PrintStartUpSection(out, startUp, startUpWhy);
        PrintGoals(out, startUp);
    }

    // Uses the same sizes and tree order as the press table, but a skipped size becomes "-"
    // instead of its reason, which keeps each cell either a number or a dash. Sizes above the row
    // limit get no line at all.
    void WriteTsv(std::ostream &out) const
    {
        out << "rows";
        for (const TreeResult &tree : trees_)
            out << '\t' << KindTitle(tree.kind);
        out << "\tfloor: a scroll range grown by a row\n";
        for (std::uint64_t rows : pressSizes) {
            if (rows > options_.maxRows)
                continue;
            out << rows;
            for (const TreeResult &tree : trees_) {
                const PressResult *p = PressAt(tree, rows);
                out << '\t' << (p && p->medianUs ? Format("%.3f", *p->medianUs) : std::string("-"));
            }
            const PressResult *floor = FloorAt(rows);
            out << '\t' << (floor && floor->medianUs ? Format("%.3f", *floor->medianUs) : std::string("-"))
                << '\n';
        }
    }

private:
    // Widths in characters on screen. The longest label in the first column, "100000000 bottom",
    // has 16 characters and so still leaves a gap. Pad adds at least one space even when a text is
    // too long, so an oversized cell shifts the rest of its line but does not run into the next
    // cell.
    static constexpr std::size_t first = 18;
    static constexpr std::size_t column = 34;

    void Heading(std::ostream &out, const std::string &left, const std::string &extra) const
    {
        out << Pad(left, first);
        for (const TreeResult &tree : trees_)
            out << Pad(KindTitle(tree.kind), column);
        out << extra << '\n';
    }

    // The reference and floor vectors have one entry per size the sweep ran, not per entry of
    // pressSizes, hence the detour through StageOf. With a limit of 1000000 rows, 1000 is stage 0,
    // 1000000 is stage 2, and 10000000 has no stage. The bounds check covers a sweep that holds
    // fewer entries than stages; both cases give null.
    const PressResult *ReferenceAt(std::uint64_t rows) const
    {
        const auto stage = StageOf(rows, options_);
        return stage && *stage < sweep_.pressReference.size() ? &sweep_.pressReference[*stage] : nullptr;
    }
    const PressResult *FloorAt(std::uint64_t rows) const
    {
        const auto stage = StageOf(rows, options_);
        return stage && *stage < sweep_.pressFloor.size() ? &sweep_.pressFloor[*stage] : nullptr;
    }

    void PrintPresses(std::ostream &out) const
    {
        out << "1. Press cost: one press and the events it causes (relayout, repaint), median of "
            << pressesPerSize << " (µs)\n";
        // The three padded extras are 16 wide, and the row loop below pads its last cells by the
        // same widths; change them together.
        Heading(out, "rows present",
                Pad("minimal ÷ ours", 16) + Pad("ours at 10^3", 16) + Pad("floor", 16) + "ours ÷ floor");
        for (std::uint64_t rows : pressSizes) {
            if (rows > options_.maxRows)
                continue;
            out << Pad(std::to_string(rows), first);
            for (const TreeResult &tree : trees_) {
                const PressResult *p = PressAt(tree, rows);
                // Three outcomes share this cell: the median, the recorded reason when the size
                // was skipped, and a dash when the tree has no entry for the size.
                out << Pad(p ? Cell(p->medianUs, "%.1f", p->skipped) : "-", column);
            }
            const PressResult *ours = PressAt(trees_[0], rows);
            const PressResult *minimal = PressAt(trees_[2], rows);
            // The slower list goes on top, so larger is better for us: 1500 µs for minimal against
            // 100 µs for ours prints "15.00×".
            out << Pad(ours && minimal && ours->medianUs && minimal->medianUs
                           ? Ratio(*minimal->medianUs, *ours->medianUs)
                           : "-",
                       16);
            const PressResult *r = ReferenceAt(rows);
            const PressResult *floor = FloorAt(rows);
            // The last cell prints overFloor, not the quotient of the medians shown beside it, and
            // the two can differ. Rounds of 10, 20, 30 µs against floors of 10, 10, 30 µs have
            // medians 20 and 10, yet the rounds' ratios are 1, 2, 1, whose median is 1.00×.
            out << Pad(r && r->medianUs ? Format("%.1f", *r->medianUs) : "-", 16)
                << Pad(floor && floor->medianUs ? Format("%.1f", *floor->medianUs) : "-", 16)
                << (ours && ours->medianUs && floor && floor->medianUs ? Format("%.2f×", ours->overFloor)
                                                                       : "-")
                << '\n';
        }
        out << "   fill s / widgets painted per press / presses the scroll range grew in / ± spread of the "
               "presses:\n";
        // A second pass over the same sizes, so that these details line up under the columns
        // above. The spread is already half the quartile distance over the median, so it only
        // needs turning into percent: 0.05 prints as ±5%.
        for (std::uint64_t rows : pressSizes) {
            if (rows > options_.maxRows)
                continue;
            out << Pad("   " + std::to_string(rows), first);
            for (const TreeResult &tree : trees_) {
                const PressResult *p = PressAt(tree, rows);
                out << Pad(p && p->medianUs
                               ? Format("%.2f / %.1f / %d of %d / ±%.0f%%", p->fillSeconds, p->paintsPerPress,
                                        p->rangeFollowed, pressesPerSize, p->spread * 100)
                               : "-",
                           column);
            }
            if (const PressResult *floor = FloorAt(rows); floor && floor->medianUs)
                out << Format("floor: %.1f widgets painted, ±%.0f%%", floor->paintsPerPress,
                              floor->spread * 100);
            out << '\n';
        }
        out << "   A press is a mouse click on the button (QTest::mouseClick). The floor is a plain window "
               "of\n"
            << "   the same shape whose button's handler grows a scroll range by one row. ours ÷ floor is "
               "the\n"
            << "   median of the rounds' ratios (each round times both), which the machine's drift cancels "
               "in.\n\n";
    }

    void PrintMemory(std::ostream &out) const
    {
        out << "2. Memory per row: RSS growth ÷ rows, view and window included, a fresh process each "
               "(B/row)\n";
        Heading(out, "rows", "");
        // MemorySizes falls back to the row limit itself when that lies below the smallest memory
        // size, so this loop prints at least one line.
        for (std::uint64_t rows : MemorySizes(options_)) {
            out << Pad(std::to_string(rows), first);
            for (const TreeResult &tree : trees_)
                out << Pad(Cell(BytesPerRow(tree, rows), "%.1f", MemoryWhy(tree, rows)), column);
            out << '\n';
        }
        out << '\n';
    }

    void PrintRepaints(std::ostream &out) const
    {
        out << "3. One full repaint, viewport()->repaint(), median of " << repaintsPerSize
            << " (µs; our tree: most OnGetText calls in one repaint / visible cells)\n";
        Heading(out, "rows", "ours at 100, same rounds");
        // Prints one line for the repaint chosen by the member pointer, taking the same member
        // from each tree. Our tree's row count labels the line and is what the others are compared
        // with, so without our figure the line is left out.
        const auto row = [&](const char *where, std::optional<RepaintResult> TreeResult::*which,
                             const std::optional<RepaintResult> &reference) {
            const auto &ours = trees_[0].*which;
            if (!ours)
                return;
            out << Pad(std::to_string(ours->rows) + where, first);
            for (const TreeResult &tree : trees_)
                out << Pad(Describe(tree.*which, ours->rows), column);
            // The reference is described against its own row count, which suppresses the "at N
            // rows" suffix; the column heading already gives its size.
            if (reference)
                out << Describe(reference, reference->rows);
            out << '\n';
        };
        row("", &TreeResult::smallRepaint, std::nullopt);
        row(" top", &TreeResult::bigRepaintTop, sweep_.repaintReferenceTop);
        row(" bottom", &TreeResult::bigRepaintBottom, sweep_.repaintReferenceBottom);
        out << '\n';
    }

    // `rows` is the count the line is labelled with. A tree repainted at another size says so: on
    // a line labelled 10000000, a result taken at 1000000 ends in " at 1000000 rows". The call
    // count appears only for a tree that counts its text requests.
    static std::string Describe(const std::optional<RepaintResult> &r, std::uint64_t rows)
    {
        if (!r)
            return "-";
        std::string text = Format("%.1f", r->medianUs);
        if (r->maxTextRequests)
            text += Format(" (%llu calls / %d cells)", *r->maxTextRequests, r->visibleCells);
        if (r->rows != rows)
            text += " at " + std::to_string(r->rows) + " rows";
        return text;
    }

    void PrintGetText(std::ostream &out) const
    {
        // Without this measurement the whole section is dropped, and the numbering then goes from
        // 3 straight to 5.
        const auto &g = trees_[0].getText;
        if (!g)
            return;
        out << "4. Text of one cell, columns 0..2 cycling (ns per call)\n"
            << Pad("   VirtualStringTree1GetText alone", 58) << Format("%.1f", g->handlerNs) << '\n'
            << Pad("   painted path: tree GetText → QString the painter draws", 58)
            << Format("%.1f", g->paintedPathNs) << '\n'
            << Pad("   bare cached QStringDecoder(\"CP949\")", 58) << Format("%.1f", g->decoderNs) << '\n'
            << Pad("   painted path ÷ bare decoder", 58) << Ratio(g->paintedPathNs, g->decoderNs)
            << Format("   (samples ±%.0f%%)", g->spread * 100)
            << (g->sameTexts ? "" : "   (the texts differ!)") << "\n\n";
    }

    // Maps the optional verdict to GoalLine's integer: true is 1 (met), false is 0 (NOT met) and
    // empty is -1 (not measured). Pass std::nullopt for missing figures; false would report a
    // failure.
    static void Goal(std::ostream &out, const std::string &name, std::optional<bool> met,
                     const std::string &figures)
    {
        out << GoalLine(name, met ? *met : -1, figures);
    }

    void PrintGoals(std::ostream &out, const std::optional<StartUpResult> &startUp) const
    {
        out << "Goals (Qt)\n";
        const TreeResult &ours = trees_[0];

        // The worst size decides.
        const char *floorGoal = "press ≤ 1.2× the scroll-range floor at every size";
        std::optional<double> worstRatio;
        std::string worstText;
        bool everySize = true;
        for (std::uint64_t rows : pressSizes) {
            if (rows > options_.maxRows)
                continue;
            const PressResult *p = PressAt(ours, rows);
            const PressResult *f = FloorAt(rows);
            // A size within the row limit that lacks either figure is remembered, not just passed
            // over. Sizes above the limit were skipped earlier and do not count as missing.
            if (!p || !p->medianUs || !f || !f->medianUs) {
                everySize = false;
                continue;
            }
            const double ratio = p->overFloor;
            // The sizes ascend, so with >= a tie goes to the larger one. The cast below is there
            // because %llu needs unsigned long long, which std::uint64_t need not be.
            if (!worstRatio || ratio >= *worstRatio) {
                worstRatio = ratio;
                worstText = Format("%.2f× at %llu rows, the worst size (medians: %.1f µs vs %.1f µs)", ratio,
                                   static_cast<unsigned long long>(rows), *p->medianUs, *f->medianUs);
            }
        }
        // The goal is met only if the worst ratio is at most 1.2 and no size is missing: a worst
        // of 1.10× with one size unmeasured is NOT met, and the text says why. Only when no size
        // at all gave a ratio does it read "not measured".
        Goal(out, floorGoal, worstRatio ? std::optional(*worstRatio <= 1.2 && everySize) : std::nullopt,
             worstText + (everySize ? "" : "; some sizes not measured"));

        // The table's own figures, each taken in its own size's rounds; the ratio of their ratios to the
        // floor beside them says how much of the difference is the machine's drift between those rounds.
        const char *pressGoal = "press at 10^7 ≤ 1.5× press at 10^3";
        const PressResult *big = PressAt(ours, 10'000'000);
        const PressResult *small = PressAt(ours, 1'000);
        if (big && big->medianUs && small && small->medianUs)
            Goal(out, pressGoal, *big->medianUs <= 1.5 * *small->medianUs,
                 Format("%.1f µs vs %.1f µs = ", *big->medianUs, *small->medianUs) +
                     Ratio(*big->medianUs, *small->medianUs) + " (both as in the table; over the floor: " +
                     Format("%.2f× vs %.2f× = ", big->overFloor, small->overFloor) +
                     Ratio(big->overFloor, small->overFloor) + ")");
        else
            Goal(out, pressGoal, std::nullopt, big ? big->skipped : "");

        const char *peerGoal = "press at 10^6: ours ≥ 10× faster than QTreeView+minimal";
        const PressResult *oursAt = PressAt(ours, 1'000'000);
        const PressResult *minimalAt = PressAt(trees_[2], 1'000'000);
        // The factor is applied to our time, so 100 µs against 1000 µs just meets the goal and
        // prints "10.00× as fast".
        if (oursAt && oursAt->medianUs && minimalAt && minimalAt->medianUs)
            Goal(out, peerGoal, *minimalAt->medianUs >= 10 * *oursAt->medianUs,
                 Format("%.1f µs vs %.1f µs: ", *oursAt->medianUs, *minimalAt->medianUs) +
                     Ratio(*minimalAt->medianUs, *oursAt->medianUs) + " as fast");
        else
            Goal(out, peerGoal, std::nullopt, "");

        const char *memoryGoal = "memory at 10^7 ≤ 64 B/row";
        if (const auto b = BytesPerRow(ours, 10'000'000))
            Goal(out, memoryGoal, *b <= 64, Format("%.1f B/row", *b));
        else
            Goal(out, memoryGoal, std::nullopt, MemoryWhy(ours, 10'000'000));

        // The braces build an OurRepaints of references to these optionals, which is enough
        // because it is used only during this call. RepaintGoalLines returns two finished lines,
        // so they bypass Goal.
        out << RepaintGoalLines({ours.smallRepaint, ours.bigRepaintTop, ours.bigRepaintBottom,
                                 sweep_.repaintReferenceTop, sweep_.repaintReferenceBottom},
                                "OnGetText calls");

        const char *textGoal = "GetText along the painted path ≤ 1.3× bare decoder";
        if (const auto &g = ours.getText)
            Goal(out, textGoal, g->paintedPathNs <= 1.3 * g->decoderNs,
                 Format("%.1f ns vs %.1f ns = ", g->paintedPathNs, g->decoderNs) +
                     Ratio(g->paintedPathNs, g->decoderNs) +
                     Format(" (the handler alone: %.1f ns)", g->handlerNs));
        else
            Goal(out, textGoal, std::nullopt, "");

        out << StartUpGoalLine(startUp);
    }

    // An absent key and a key with an empty value both come back as std::nullopt; MemoryWhy then
    // supplies the text to print instead.
    static std::optional<double> BytesPerRow(const TreeResult &tree, std::uint64_t rows)
    {
        const auto it = tree.bytesPerRow.find(rows);
        return it == tree.bytesPerRow.end() ? std::nullopt : it->second;
    }
    static std::string MemoryWhy(const TreeResult &tree, std::uint64_t rows)
    {
        const auto it = tree.memorySkipped.find(rows);
        return it == tree.memorySkipped.end() ? std::string("-") : it->second;
    }

    const SweepResult &sweep_;
    const std::vector<TreeResult> &trees_;
    const Options &options_;
};

} // namespace

void PrintReport(std::ostream &out, const SweepResult &sweep, const std::optional<StartUpResult> &startUp,
                 const std::string &startUpWhy, const Options &options)
{
    Report(sweep, options).Print(out, startUp, startUpWhy);
}

void WritePressCostTsv(std::ostream &out, const SweepResult &sweep, const Options &options)
{
    Report(sweep, options).WriteTsv(out);
}

// Needs no sweep, so it can also be printed on its own. `why` is used only when there is no
// result.
void PrintStartUpSection(std::ostream &out, const std::optional<StartUpResult> &s, const std::string &why)
{
    out << "5. Start-up to the first paint, the first picture put to the X server (Xvfb, no window manager)";
    if (!s) {
        out << ": " << why << "\n\n";
        return;
    }
    out << "\n   Every program on a private session bus with no services (no screen reader), with a mark "
           "preloaded\n"
        << "   that notes that first put. Instructions: callgrind from exec to the mark, all threads, the "
           "median\n"
        << Format("   of %d runs (± their range). Syscalls and threads or processes started: strace -f to "
                  "the mark.\n",
                  s->countedRuns)
        << "   Page faults and threads alive: at the mark. Wall-clock, for information: spawn to the mark,\n"
        << Format("   %d runs each in an order shuffled every round, the least, the 10th percentile and the "
                  "median\n",
                  s->timedRuns)
        << "   (ms); other work on the machine moves these, not the counts.\n";
    // The heading and the lines below derive their widths from w by the same offsets, so a changed
    // offset must be changed in both places.
    const int w = 13;
    out << Pad("", 36) << Pad("instructions", w + 2) << Pad("ours ÷ it", w - 3) << Pad("syscalls", w - 3)
        << Pad("started", w - 4) << Pad("faults", w - 4) << Pad("threads", w - 4) << Pad("first put", w)
        << Pad("min", w - 5) << Pad("p10", w - 5) << "median\n";
    const auto line = [&](const char *name, const StartUpFigures &f) {
        out << Pad(name, 36)
            << Pad(Millions(f.instructions) + Format(" ±%.2f%%", f.instructionSpread * 50), w + 2)
            << Pad(Ratio(s->program.instructions, f.instructions), w - 3)
            << Pad(std::to_string(f.syscalls), w - 3) << Pad(std::to_string(f.started), w - 4)
            << Pad(std::to_string(f.minorFaults + f.majorFaults), w - 4)
            << Pad(std::to_string(f.threads), w - 4) << Pad(Format("%u×%u", f.width, f.height), w)
            << Pad(Format("%.1f", f.minMs), w - 5) << Pad(Format("%.1f", f.lowMs), w - 5)
            << Format("%.1f", f.medianMs) << '\n';
    };
    line("   ours: app/phonebook", s->program);
    line("   empty Qt window", s->minimal);
    line("   Qt window with one Hangul QLabel", s->label);
    out << '\n';
}

// The verdict rests on instruction counts alone; the wall-clock figures are only quoted. For
// example, 105 M against 100 M is 1.050× and meets the goal.
std::string StartUpGoalLine(const std::optional<StartUpResult> &s)
{
    const char *name = "start-up ≤ 1.10× a Hangul-label window (instructions)";
    if (!s)
        return GoalLine(name, -1, "");
    const double ratio = s->program.instructions / s->label.instructions;
    return GoalLine(
        name, ratio <= 1.10,
        Format("%.3f× (%s vs %s to the first paint; the empty window: %.2f×; wall-clock, "
               "10th percentile: %.1f ms vs %.1f ms)",
               ratio, Millions(s->program.instructions).c_str(), Millions(s->label.instructions).c_str(),
               s->program.instructions / s->minimal.instructions, s->program.lowMs, s->label.lowMs));
}

} // namespace bench
