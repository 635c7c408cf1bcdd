#include "BenchReport.h"

#include "BenchSupport.h"

#include <QGuiApplication>

#include <algorithm>
#include <ostream>

namespace bench {

namespace {

std::string Cell(const std::optional<double> &value, const char *format, const std::string &otherwise)
{
    return value ? Format(format, *value) : otherwise;
}

std::string Pad(const std::string &text, std::size_t width)
{
    // Pads by characters on screen, not bytes (the table has UTF-8 in it).
    std::size_t shown = 0;
    for (unsigned char c : text)
        shown += (c & 0xC0) != 0x80;
    return text + std::string(width > shown ? width - shown : 1, ' ');
}

std::string Ratio(double a, double b)
{
    return b > 0 ? Format("%.2f×", a / b) : std::string("-");
}

const PressResult *PressAt(const TreeResult &tree, std::uint64_t rows)
{
    for (const PressResult &p : tree.presses)
        if (p.rows == rows)
            return &p;
    return nullptr;
}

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
        if (options_.maxRows < 10'000'000)
            out << ", --max-rows " << options_.maxRows;
        out << ")\n"
            << "Lists take turns, one sample each. \"ours at 10^3\" and \"ours at 100\" are\n"
            << "extra copies of our tree kept small and timed in the same rounds,\n"
            << "so that sizes compare without the machine's drift.\n\n";
        PrintPresses(out);
        PrintMemory(out);
        PrintRepaints(out);
        PrintGetText(out);
        PrintStartUp(out, startUp, startUpWhy);
        PrintGoals(out, startUp);
    }

    void WriteTsv(std::ostream &out) const
    {
        out << "rows\tours_us\tstandard_model_us\tminimal_model_us\n";
        for (std::uint64_t rows : pressSizes) {
            if (rows > options_.maxRows)
                continue;
            out << rows;
            for (const TreeResult &tree : trees_) {
                const PressResult *p = PressAt(tree, rows);
                out << '\t' << (p && p->medianUs ? Format("%.3f", *p->medianUs) : std::string("-"));
            }
            out << '\n';
        }
    }

private:
    static constexpr std::size_t first = 18;
    static constexpr std::size_t column = 34;

    void Heading(std::ostream &out, const std::string &left, const std::string &extra) const
    {
        out << Pad(left, first);
        for (const TreeResult &tree : trees_)
            out << Pad(KindTitle(tree.kind), column);
        out << extra << '\n';
    }

    const PressResult *ReferenceAt(std::uint64_t rows) const
    {
        const auto stage = StageOf(rows, options_);
        return stage && *stage < sweep_.pressReference.size() ? &sweep_.pressReference[*stage] : nullptr;
    }

    void PrintPresses(std::ostream &out) const
    {
        out << "1. Press cost: one press and the events it causes (relayout, repaint), median of "
            << pressesPerSize << " (µs)\n";
        Heading(out, "rows present", Pad("minimal ÷ ours", 16) + "ours at 10^3, same rounds");
        for (std::uint64_t rows : pressSizes) {
            if (rows > options_.maxRows)
                continue;
            out << Pad(std::to_string(rows), first);
            for (const TreeResult &tree : trees_) {
                const PressResult *p = PressAt(tree, rows);
                out << Pad(p ? Cell(p->medianUs, "%.1f", p->skipped) : "-", column);
            }
            const PressResult *ours = PressAt(trees_[0], rows);
            const PressResult *minimal = PressAt(trees_[2], rows);
            out << Pad(ours && minimal && ours->medianUs && minimal->medianUs
                           ? Ratio(*minimal->medianUs, *ours->medianUs)
                           : "-",
                       16);
            if (const PressResult *r = ReferenceAt(rows); r && r->medianUs)
                out << Format("%.1f", *r->medianUs);
            out << '\n';
        }
        out << "   fill s / widgets painted per press / presses the scroll range grew in:\n";
        for (std::uint64_t rows : pressSizes) {
            if (rows > options_.maxRows)
                continue;
            out << Pad("   " + std::to_string(rows), first);
            for (const TreeResult &tree : trees_) {
                const PressResult *p = PressAt(tree, rows);
                out << Pad(p && p->medianUs ? Format("%.2f / %.1f / %d of %d", p->fillSeconds,
                                                     p->paintsPerPress, p->rangeFollowed, pressesPerSize)
                                            : "-",
                           column);
            }
            out << '\n';
        }
        out << '\n';
    }

    void PrintMemory(std::ostream &out) const
    {
        out << "2. Memory per row: RSS growth ÷ rows, view and window included, a fresh process each "
               "(B/row)\n";
        Heading(out, "rows", "");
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
        const auto row = [&](const char *where, std::optional<RepaintResult> TreeResult::*which,
                             const std::optional<RepaintResult> &reference) {
            const auto &ours = trees_[0].*which;
            if (!ours)
                return;
            out << Pad(std::to_string(ours->rows) + where, first);
            for (const TreeResult &tree : trees_)
                out << Pad(Describe(tree.*which, ours->rows), column);
            if (reference)
                out << Describe(reference, reference->rows);
            out << '\n';
        };
        row("", &TreeResult::smallRepaint, std::nullopt);
        row(" top", &TreeResult::bigRepaintTop, sweep_.repaintReferenceTop);
        row(" bottom", &TreeResult::bigRepaintBottom, sweep_.repaintReferenceBottom);
        out << '\n';
    }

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
        const auto &g = trees_[0].getText;
        if (!g)
            return;
        out << "4. Text of one cell, columns 0..2 cycling (ns per call)\n"
            << Pad("   VirtualStringTree1GetText", 46) << Format("%.1f", g->handlerNs) << '\n'
            << Pad("   bare cached QStringDecoder(\"CP949\")", 46) << Format("%.1f", g->decoderNs) << '\n'
            << Pad("   ratio", 46) << Ratio(g->handlerNs, g->decoderNs)
            << (g->sameTexts ? "" : "   (the texts differ!)") << "\n\n";
    }

    static void PrintStartUp(std::ostream &out, const std::optional<StartUpResult> &s, const std::string &why)
    {
        out << "5. Start-up to the first painted window (Xvfb, no window manager)";
        if (!s) {
            out << ": " << why << "\n\n";
            return;
        }
        out << ", median of " << s->runs << " runs each, alternating (ms from spawn)\n"
            << Pad("", 30) << Pad("mapped", 12) << "painted\n"
            << Pad("   build/app/phonebook", 30) << Pad(Format("%.1f", s->programMappedMs), 12)
            << Format("%.1f", s->programPaintedMs) << '\n'
            << Pad("   minimal Qt window", 30) << Pad(Format("%.1f", s->minimalMappedMs), 12)
            << Format("%.1f", s->minimalPaintedMs) << '\n'
            << Pad("   ratio", 30) << Pad(Ratio(s->programMappedMs, s->minimalMappedMs), 12)
            << Ratio(s->programPaintedMs, s->minimalPaintedMs) << "\n\n";
    }

    void Goal(std::ostream &out, const std::string &name, std::optional<bool> met,
              const std::string &figures) const
    {
        out << "  " << Pad(name, 58)
            << Pad(!met   ? "not measured"
                   : *met ? "met"
                          : "NOT met",
                   14)
            << figures << '\n';
    }

    void PrintGoals(std::ostream &out, const std::optional<StartUpResult> &startUp) const
    {
        out << "Goals\n";
        const TreeResult &ours = trees_[0];

        const char *pressGoal = "press at 10^7 ≤ 1.5× press at 10^3";
        const PressResult *big = PressAt(ours, 10'000'000);
        const PressResult *reference = ReferenceAt(10'000'000);
        if (big && big->medianUs && reference && reference->medianUs)
            Goal(out, pressGoal, *big->medianUs <= 1.5 * *reference->medianUs,
                 Format("%.1f µs vs %.1f µs = ", *big->medianUs, *reference->medianUs) +
                     Ratio(*big->medianUs, *reference->medianUs) + " (10^3: the copy, same rounds)");
        else
            Goal(out, pressGoal, std::nullopt, big ? big->skipped : "");

        const char *peerGoal = "press at 10^6: ours ≥ 10× faster than QTreeView+minimal";
        const PressResult *oursAt = PressAt(ours, 1'000'000);
        const PressResult *minimalAt = PressAt(trees_[2], 1'000'000);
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

        const char *repaintGoal = "repaint at 10^7 ≤ 1.2× repaint at 100";
        const auto &top = ours.bigRepaintTop;
        const auto &bottom = ours.bigRepaintBottom;
        const auto &refTop = sweep_.repaintReferenceTop;
        const auto &refBottom = sweep_.repaintReferenceBottom;
        if (top && bottom && refTop && refBottom && top->rows >= 10'000'000) {
            const bool topWorse = top->medianUs / refTop->medianUs >= bottom->medianUs / refBottom->medianUs;
            const RepaintResult &b = topWorse ? *top : *bottom;
            const RepaintResult &r = topWorse ? *refTop : *refBottom;
            Goal(out, repaintGoal, b.medianUs <= 1.2 * r.medianUs,
                 Format("%.1f µs vs %.1f µs = ", b.medianUs, r.medianUs) + Ratio(b.medianUs, r.medianUs) +
                     (topWorse ? " (top" : " (bottom") + ", the worse; 100: the copy, same rounds)");
        } else
            Goal(out, repaintGoal, std::nullopt, "");

        const char *callsGoal = "OnGetText calls per repaint ≤ 2 × visible cells";
        // The repaint with the most calls per visible cell.
        const RepaintResult *worst = nullptr;
        const auto perCell = [](const RepaintResult &r) {
            return static_cast<double>(r.maxTextRequests.value_or(0)) / std::max(r.visibleCells, 1);
        };
        for (const auto *r : {&ours.smallRepaint, &top, &bottom})
            if (*r && (*r)->maxTextRequests && (!worst || perCell(**r) > perCell(*worst)))
                worst = &**r;
        if (worst)
            Goal(out, callsGoal, *worst->maxTextRequests <= 2ull * static_cast<unsigned>(worst->visibleCells),
                 Format("%llu calls for %d cells at %llu rows (the worst repaint)", *worst->maxTextRequests,
                        worst->visibleCells, static_cast<unsigned long long>(worst->rows)));
        else
            Goal(out, callsGoal, std::nullopt, "");

        const char *textGoal = "GetText ≤ 1.3× bare decoder";
        if (const auto &g = ours.getText)
            Goal(out, textGoal, g->handlerNs <= 1.3 * g->decoderNs,
                 Format("%.1f ns vs %.1f ns = ", g->handlerNs, g->decoderNs) +
                     Ratio(g->handlerNs, g->decoderNs));
        else
            Goal(out, textGoal, std::nullopt, "");

        const char *startGoal = "start-up ≤ 1.3× minimal window (to painted)";
        if (startUp)
            Goal(out, startGoal, startUp->programPaintedMs <= 1.3 * startUp->minimalPaintedMs,
                 Format("%.1f ms vs %.1f ms = ", startUp->programPaintedMs, startUp->minimalPaintedMs) +
                     Ratio(startUp->programPaintedMs, startUp->minimalPaintedMs));
        else
            Goal(out, startGoal, std::nullopt, "");
    }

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

} // namespace bench
