// Measures our tree against two plain Qt item views in one run and prints a
// table of medians, ratios and the goals they are held to.
//
//   TreeBench [--quick] [--max-rows N] [--display :N] [--program PATH] [--minimal PATH]
//             [--mark PATH] [--tsv PATH] [--fill-limit SECONDS] [--memory-limit GB]
//   TreeBench --start-up-only --display :N [...]      (the start-up's part alone)
//   TreeBench --memory ours|standard|minimal ROWS    (one memory measurement, used internally)
//
// A Qt view is skipped at a size whose fill and presses would take longer than
// --fill-limit (60 s), or whose rows would take more than --memory-limit
// (8 GB), both estimated from the smaller sizes; our tree gets ten times the
// time.
//
// Everything but the start-up runs in this process on the offscreen platform;
// the start-up needs an X display without a window manager (--display),
// valgrind, strace and dbus-daemon.
#include "BenchReport.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "BenchTrees.h"
#include "CostEstimate.h"
#include "StartUpTiming.h"
#include "SweepArguments.h"
#include "forms/Application.h"
#include "phonebook/phonebook.h"
#include "qt/QtBackend.h"
#include "qt/QtWideText.h"

#include <QAbstractScrollArea>
#include <QFileInfo>
#include <QProcess>
#include <QScrollBar>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <malloc.h>

using namespace bench;

namespace {

// ---- Measurements ----------------------------------------------------------

// Counts the paints of every widget, to see that a press's repaint fell
// inside its measurement.
class PaintCounter final : public QObject
{
public:
    // A filter on the application object sees the events of all objects in the GUI thread, so the
    // QApplication must exist before the counter and outlive it.
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    // Returns the count and sets it to zero, so two calls bracket an interval.
    int Take() noexcept { return std::exchange(count_, 0); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count_;
        // False lets the event go on to its widget; true would swallow the paint.
        return false;
    }

private:
    int count_ = 0;
};

// A cell's text three ways, on the same bytes and in the same order: the
// handler alone; the path a paint takes (the tree's GetText into the view's
// reused buffer, with its std::function call and default text, lent to the
// painter as a QString as the view's PaintedText does); and the decoder call
// neither can do without.
GetTextResult MeasureGetText(TForm1 &form, bool quick)
{
    TVirtualStringTree *tree = form.VirtualStringTree1;
    // Needs a tree that has been filled. The fields are views into the first node's entry, so that
    // node has to stay while the measurement runs.
    PVirtualNode node = tree->GetChild(nullptr, 0);
    const TPhonebookEntry *entry = tree->GetNodeData<TPhonebookEntry>(node);
    const std::string_view fields[3] = {entry->Name.view(), entry->Phone.view(), entry->Gender.view()};
    // Stateless, so no call depends on what an earlier one left in the decoder.
    QStringDecoder decoder("CP949", QStringConverter::Flag::Stateless);
    WideString buffer; // the view's, reused cell after cell
    const auto painted = [&](int column) {
        tree->GetText(node, column, ttNormal, buffer);
        return platform::qt::LendAsQString(buffer);
    };
    const auto bare = [&](int column) -> QString {
        const std::string_view bytes = fields[column];
        return decoder.decode(QByteArrayView(bytes.data(), bytes.size()));
    };

    GetTextResult result;
    result.sameTexts = true;
    // Before any timing, each column is fetched in all three ways once and compared with the bare
    // decoder's text: times are worth comparing only if the work has the same result.
    for (int column = 0; column < 3; ++column) {
        WideString text;
        form.VirtualStringTree1GetText(tree, node, column, ttNormal, text);
        const QString expected = bare(column);
        result.sameTexts =
            result.sameTexts && painted(column) == expected &&
            text.view() == std::u16string_view(reinterpret_cast<const char16_t *>(expected.utf16()),
                                               static_cast<std::size_t>(expected.size()));
    }

    const int samples = quick ? 7 : 21;
    // One sample is 300000 calls, 100000 per column through i % 3. A sample of 30000 µs thus gives
    // 30000 * 1000 / 300000 = 100 ns a call.
    const int calls = 300'000;
    std::vector<double> handler, path, decoded;
    std::size_t chars[3] = {0, 0, 0};
    for (int s = 0; s < samples; ++s) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < calls; ++i) {
            WideString text;
            form.VirtualStringTree1GetText(tree, node, i % 3, ttNormal, text);
            // Adding up the lengths uses each result; the three sums are compared at the end,
            // which extends the check on the texts to the timed calls.
            chars[0] += static_cast<std::size_t>(text.Length());
        }
        handler.push_back(MicrosecondsSince(start) * 1000 / calls);
        start = Clock::now();
        for (int i = 0; i < calls; ++i)
            chars[1] += static_cast<std::size_t>(painted(i % 3).size());
        path.push_back(MicrosecondsSince(start) * 1000 / calls);
        start = Clock::now();
        for (int i = 0; i < calls; ++i)
            chars[2] += static_cast<std::size_t>(bare(i % 3).size());
        decoded.push_back(MicrosecondsSince(start) * 1000 / calls);
    }
    result.handlerNs = Median(handler);
    result.paintedPathNs = Median(path);
    result.decoderNs = Median(decoded);
    // The larger spread of the two paths named here; the handler's own is not part of it.
    result.spread = std::max(RelativeSpread(path), RelativeSpread(decoded));
    result.sameTexts = result.sameTexts && chars[0] == chars[2] && chars[1] == chars[2];
    return result;
}

// One list under measurement with what is known of it so far.
struct Contender
{
    std::unique_ptr<BenchTree> tree;
    TreeResult result;
    // Fed after each measured size and asked before the next one is filled.
    CostEstimate estimate;
    std::string refusal; // once a size is refused, every larger one is too
    double bytes = 0;    // RSS growth over this list's fills
    // Samples of the latest measurement: presses and repaints share this vector, so medians must
    // be taken before the next TakeTurns.
    std::vector<double> samples;
    int paints = 0;
    // Number of presses after which the scroll bar's maximum had risen.
    int rangeFollowed = 0;
};

// The lists take turns, one sample each, so that a machine that speeds up or
// slows down during the run does so for all of them alike.
template <class Sample> void TakeTurns(std::vector<Contender *> &contenders, int rounds, Sample sample)
{
    // Negative rounds are warm-up. With 3 of them and 10 rounds, each list is sampled 13 times and
    // the first 3 are dropped at round 0. The counters are reset along with the samples because
    // the sample function raises them too.
    for (int round = -warmUps; round < rounds; ++round) {
        if (round == 0)
            for (Contender *c : contenders) {
                c->samples.clear();
                c->paints = 0;
                c->rangeFollowed = 0;
            }
        for (Contender *c : contenders)
            c->samples.push_back(sample(*c));
    }
}

void MeasurePresses(std::vector<Contender *> &contenders)
{
    PaintCounter paints;
    TakeTurns(contenders, pressesPerSize, [&](Contender &c) {
        QScrollBar *bar = c.tree->View().verticalScrollBar();
        // Pending work is dealt with and paints seen so far are thrown away before the clock
        // starts; otherwise they would count towards this press.
        Drain();
        paints.Take();
        const int rangeBefore = bar->maximum();
        const Clock::time_point start = Clock::now();
        c.tree->Press();
        // The clock is read before the counters and the scroll bar, so that looking at them costs
        // the press nothing.
        const double us = MicrosecondsSince(start);
        c.paints += paints.Take();
        c.rangeFollowed += bar->maximum() > rangeBefore;
        return us;
    });
}

// Times full repaints of the viewport and stores each list's result in the member `into` points
// to, so the same code serves the small lists and the top and bottom of the grown ones.
void MeasureRepaints(std::vector<Contender *> &contenders, std::optional<RepaintResult> TreeResult::*into)
{
    Drain();
    std::map<Contender *, RepaintResult> results;
    for (Contender *c : contenders) {
        const ViewLook look = c->tree->Look();
        // Rounds up, as a row cut off at the bottom is painted too: a height of 600 with rows of
        // 18 gives 617 / 18 = 34, the 34th in part. Times the columns, that is the number of cells
        // in sight.
        const int rowsInSight = (c->tree->View().viewport()->height() + look.rowHeight - 1) / look.rowHeight;
        results[c] = {c->tree->Rows(), 0, std::nullopt,
                      rowsInSight * static_cast<int>(look.columnWidths.size())};
    }
    TakeTurns(contenders, repaintsPerSize, [&](Contender &c) {
        const auto before = c.tree->TextRequests();
        const Clock::time_point start = Clock::now();
        // repaint() paints before it returns, whereas update() would only queue the paint and
        // leave it outside the measurement.
        c.tree->View().viewport()->repaint();
        const double us = MicrosecondsSince(start);
        // A tree that cannot count its requests returns nothing and keeps an empty maximum. Where
        // there is a count, the largest of any round is kept, warm-up included, since the reset at
        // round 0 does not reach `results`.
        if (const auto after = c.tree->TextRequests())
            results[&c].maxTextRequests = std::max(results[&c].maxTextRequests.value_or(0), *after - *before);
        return us;
    });
    for (Contender *c : contenders) {
        results[c].medianUs = Median(c->samples);
        c->result.*into = results[c];
    }
}

// The initializer follows the order of Contender's members, as does the one for pressFloor in
// Sweep; a new member has to be fitted into both.
Contender MakeContender(TreeKind kind, const ViewLook &look)
{
    Contender c{MakeTree(kind, look), {}, {}, {}, 0, {}, 0, 0};
    c.result.kind = kind;
    return c;
}

// Runs the measurements made in this process. The order matters: repaints of the small lists come
// first, then the lists grow through the press sizes without being rebuilt, and last come the
// repaints of the grown lists. Refusals are recorded for the memory runs that follow.
SweepResult Sweep(const Options &options)
{
    TApplication application(std::make_unique<platform::qt::QtBackend>()); // outlives every form below
    std::vector<Contender> all;
    ViewLook look;
    // A kind made after our tree takes over our tree's look, so that fonts, row heights and
    // columns match; one made before it would get the default look.
    for (TreeKind kind : AllTrees) {
        all.push_back(MakeContender(kind, look));
        if (kind == TreeKind::Ours)
            look = all.back().tree->Look();
    }
    // The references are not filled further while the others grow. They are measured in the same
    // turns as the big lists, which gives a small list's figures under the same conditions.
    Contender pressReference = MakeContender(TreeKind::Ours, look);
    Contender repaintReference = MakeContender(TreeKind::Ours, look);
    Contender pressFloor{MakePressFloor(look), {}, {}, {}, 0, {}, 0, 0};
    pressReference.tree->FillTo(std::min(pressSizes[0], options.maxRows));
    pressFloor.tree->FillTo(pressSizes[0]);
    repaintReference.tree->FillTo(std::min(smallRepaintRows, options.maxRows));

    // Pointers into `all` are taken only now that it has its final length; a later push_back could
    // move the contenders and leave them dangling.
    std::vector<Contender *> everyone;
    for (Contender &c : all) {
        c.tree->FillTo(std::min(smallRepaintRows, options.maxRows));
        everyone.push_back(&c);
    }
    std::cerr << "TreeBench: repaints at " << smallRepaintRows << " rows\n";
    MeasureRepaints(everyone, &TreeResult::smallRepaint);
    // Comes after the fill, as the measurement reads the first node. Trees without a form have no
    // handler to time.
    for (Contender &c : all)
        if (TForm1 *form = c.tree->Form())
            c.result.getText = MeasureGetText(*form, options.quick);

    SweepResult sweep;
    for (std::uint64_t rows : pressSizes) {
        if (rows > options.maxRows)
            continue;
        std::vector<Contender *> active;
        for (Contender &c : all) {
            // Our tree is what the run is for: it only stops short of hanging the run.
            const double secondsLimit = options.fillLimitSeconds * (c.result.kind == TreeKind::Ours ? 10 : 1);
            // Asked only while nothing has been refused, so the first reason stands for all larger
            // sizes. The first size is never refused, as the estimate has no points yet.
            if (c.refusal.empty())
                c.refusal = c.estimate.Refusal(static_cast<double>(rows), pressesPerSize, secondsLimit,
                                               options.memoryLimitBytes);
            if (!c.refusal.empty()) {
                // A refused size still gets an entry, without a median but with the reason. The
                // same reason in memorySkipped keeps MeasureMemory from starting a child for that
                // size.
                c.result.presses.push_back({rows, std::nullopt, c.refusal, 0, 0, 0});
                c.result.memorySkipped[rows] = c.refusal;
                continue;
            }
            std::cerr << "TreeBench: " << KindTitle(c.result.kind) << ": filling to " << rows << " rows\n";
            const std::uint64_t before = ResidentBytes();
            const Clock::time_point start = Clock::now();
            c.tree->FillTo(rows);
            Drain();
            // Covers just the rows added since the previous size. CostEstimate sums these: 0.1 s
            // to the first size and 0.9 s more to the second make a fill of 1.0 s.
            const double fillSeconds = MicrosecondsSince(start) / 1e6;
            // Subtracted as doubles because the resident size can shrink, and an unsigned
            // difference would wrap to a huge number.
            c.bytes += static_cast<double>(ResidentBytes()) - static_cast<double>(before);
            // The median is filled in after the presses, through presses.back(), so each list in
            // `active` must have had its entry for this size added by then.
            c.result.presses.push_back({rows, std::nullopt, {}, fillSeconds, 0, 0});
            active.push_back(&c);
        }
        // Both references join at each size and enter the row count they really have, not `rows`.
        for (Contender *reference : {&pressReference, &pressFloor}) {
            reference->result.presses.push_back({reference->tree->Rows(), std::nullopt, {}, 0, 0, 0});
            active.push_back(reference);
        }
        std::cerr << "TreeBench: presses at " << rows << " rows\n";
        MeasurePresses(active);
        for (Contender *c : active) {
            PressResult &press = c->result.presses.back();
            press.medianUs = Median(c->samples);
            press.spread = RelativeSpread(c->samples);
            press.paintsPerPress = static_cast<double>(c->paints) / pressesPerSize;
            press.rangeFollowed = c->rangeFollowed;
            // The floor's samples come from the same rounds, as it is in `active` at each size, so
            // the ratio compares presses made under like conditions.
            press.overFloor = MedianRatio(c->samples, pressFloor.samples);
            c->estimate.Add(static_cast<double>(rows), press.fillSeconds, *press.medianUs / 1e6, c->bytes);
        }
    }

    // Leaves out lists that never got past the small size, whose repaint has already been
    // measured.
    std::vector<Contender *> grown;
    for (Contender &c : all)
        if (c.tree->Rows() > smallRepaintRows)
            grown.push_back(&c);
    if (!grown.empty()) {
        grown.push_back(&repaintReference);
        std::cerr << "TreeBench: repaints of the grown lists\n";
        // The top is measured before the scroll bars are moved. The small reference takes part in
        // both measurements and is scrolled to its end like the others.
        MeasureRepaints(grown, &TreeResult::bigRepaintTop);
        for (Contender *c : grown) {
            QScrollBar *bar = c->tree->View().verticalScrollBar();
            bar->setValue(bar->maximum());
        }
        MeasureRepaints(grown, &TreeResult::bigRepaintBottom);
    }

    // Empties the contenders' results, so nothing may read them from `all` after this.
    for (Contender &c : all)
        sweep.trees.push_back(std::move(c.result));
    sweep.pressReference = std::move(pressReference.result.presses);
    sweep.pressFloor = std::move(pressFloor.result.presses);
    sweep.font = look.font;
    sweep.repaintReferenceTop = repaintReference.result.bigRepaintTop;
    sweep.repaintReferenceBottom = repaintReference.result.bigRepaintBottom;
    return sweep;
}

// Memory is measured in a fresh process per tree and size, so that what one
// tree leaves in the allocator does not count for another.
int MemoryChild(TreeKind kind, std::uint64_t rows)
{
    TApplication application(std::make_unique<platform::qt::QtBackend>());
    const auto tree = MakeTree(kind, ViewLook{});
    // The empty tree is painted once before the first reading, so that what a first paint
    // allocates is not charged to the rows.
    tree->View().viewport()->repaint();
    Drain();
    const std::uint64_t before = ResidentBytes();
    const Clock::time_point start = Clock::now();
    tree->FillTo(rows);
    Drain();
    tree->View().viewport()->repaint();
    Drain();
    const std::uint64_t after = ResidentBytes();
    // Writes the growth in bytes and the seconds on one line, which RunMemoryChild parses. A
    // resident size that shrank is given as 0, as the unsigned difference would wrap.
    std::cout << (after > before ? after - before : 0) << ' ' << MicrosecondsSince(start) / 1e6 << std::endl;
    return 0;
}

// Runs this executable again with --memory, which Run hands to MemoryChild, and returns bytes per
// row. On failure it returns nothing and puts the reason into `why`, which it otherwise leaves
// alone.
std::optional<double> RunMemoryChild(TreeKind kind, std::uint64_t rows, std::string &why)
{
    QProcess child;
    // The child's messages go straight to our error output, which leaves its standard output to
    // the one line of figures.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {"--memory", QString::fromStdString(KindName(kind)), QString::number(rows)});
    if (!child.waitForFinished(15 * 60 * 1000)) {
        child.kill();
        // Waits for the killed child to be gone before the QProcess is destroyed.
        child.waitForFinished();
        why = "skipped (timed out)";
        return std::nullopt;
    }
    std::istringstream line(child.readAllStandardOutput().toStdString());
    double growth = 0;
    double seconds = 0;
    if (child.exitCode() != 0 || !(line >> growth >> seconds)) {
        why = "failed (exit " + std::to_string(child.exitCode()) + ")";
        return std::nullopt;
    }
    // A growth of 48000000 bytes over 100000 rows gives 480. The row count must not be zero.
    return growth / static_cast<double>(rows);
}

void MeasureMemory(std::vector<TreeResult> &trees, const Options &options)
{
    for (TreeResult &tree : trees) {
        for (std::uint64_t rows : MemorySizes(options)) {
            // Holds the sizes the sweep refused for this tree, so the sweep has to run first.
            if (tree.memorySkipped.count(rows))
                continue;
            std::cerr << "TreeBench: memory of " << KindTitle(tree.kind) << ", " << rows << " rows\n";
            std::string why;
            // A failed run leaves an empty entry here and its reason in memorySkipped.
            tree.bytesPerRow[rows] = RunMemoryChild(tree.kind, rows, why);
            if (!why.empty())
                tree.memorySkipped[rows] = why;
        }
    }
}

// The 10th percentile: near the least, without being one lucky run.
double LowPercentile(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    // Works on its own sorted copy. With 30 samples the index is 3, the fourth smallest; with
    // fewer than 10 it is 0, the least.
    return samples.empty() ? 0 : samples[samples.size() / 10];
}

// Returns nothing and sets `why` when the start-up cannot be measured. Exceptions from the probe
// are turned into such a reason, so that a missing tool does not cost the run its other results.
std::optional<StartUpResult> MeasureStartUp(const Options &options, const QFont &font, std::string &why)
{
    if (options.display.empty()) {
        why = "skipped (no X display: give --display, or use bench/run_bench.sh)";
        return std::nullopt;
    }
    for (const std::string &path : {options.program, options.minimal})
        if (!QFileInfo(QString::fromStdString(path)).isExecutable()) {
            why = "skipped (" + path + " is not built)";
            return std::nullopt;
        }
    std::cerr << "TreeBench: start-up on " << options.display << '\n';
    try {
        StartUpProbe probe(options.display, options.markLibrary);
        // The phone book, the bare window and the window with one label in the trees' font.
        // `figures` below lists the results in the same order, and both are used with the same
        // index.
        const StartUpProgram programs[] = {
            {options.program, {}},
            {options.minimal, {}},
            {options.minimal,
             {"--hangul-label", font.family().toStdString(), std::to_string(font.pixelSize())}},
        };
        StartUpResult result;
        result.countedRuns = options.startUpCounts;
        result.timedRuns = options.startUpRuns;
        StartUpFigures *figures[] = {&result.program, &result.minimal, &result.label};
        for (std::size_t i = 0; i < std::size(programs); ++i) {
            std::vector<double> counts;
            // Needs at least one run, since the largest and smallest counts are dereferenced
            // below.
            for (int run = 0; run < options.startUpCounts; ++run)
                counts.push_back(probe.Instructions(programs[i]));
            StartUpFigures &f = *figures[i];
            f.instructions = Median(counts);
            // The range relative to the median: counts of 99, 100 and 101 million give 2 / 100 =
            // 0.02.
            f.instructionSpread = (*std::max_element(counts.begin(), counts.end()) -
                                   *std::min_element(counts.begin(), counts.end())) /
                                  f.instructions;
            const SyscallCount calls = probe.Syscalls(programs[i]);
            f.syscalls = calls.syscalls;
            f.started = calls.started;
        }
        // Once each first, so that none pays for a cold file cache; then in
        // an order drawn anew each round, the same on every run of the bench.
        std::mt19937 shuffle(20270101);
        std::vector<std::size_t> order{0, 1, 2};
        std::vector<double> ms[3];
        // Round -1 is the unrecorded first start of each program.
        for (int round = -1; round < options.startUpRuns; ++round) {
            std::shuffle(order.begin(), order.end(), shuffle);
            for (std::size_t i : order) {
                const FirstPaint paint = probe.Time(programs[i]);
                if (round < 0)
                    continue;
                ms[i].push_back(paint.ms);
                StartUpFigures &f = *figures[i];
                // Overwritten on each run, so the faults, threads and size are those of the last
                // one; only the times are collected for statistics.
                f.minorFaults = paint.minorFaults;
                f.majorFaults = paint.majorFaults;
                f.threads = paint.threads;
                f.width = paint.width;
                f.height = paint.height;
            }
        }
        for (std::size_t i = 0; i < std::size(programs); ++i) {
            // Needs at least one timed round; with none, the dereferenced iterator would point at
            // nothing.
            figures[i]->minMs = *std::min_element(ms[i].begin(), ms[i].end());
            figures[i]->lowMs = LowPercentile(ms[i]);
            figures[i]->medianMs = Median(ms[i]);
        }
        return result;
    } catch (const std::exception &e) {
        why = std::string("failed (") + e.what() + ")";
        return std::nullopt;
    }
}

// ---- Command line ----------------------------------------------------------

[[noreturn]] void Usage(const std::string &problem)
{
    std::cerr
        << "TreeBench: " << problem << "\n"
        << "usage: TreeBench [--quick] [--max-rows N] [--display :N] [--program PATH] [--minimal PATH]\n"
        << "                 [--mark PATH] [--tsv PATH] [--fill-limit SECONDS] [--memory-limit GB]\n"
        << "                 [--start-up-only]\n";
    // Exit code 2 marks a command line that cannot be read; main returns 1 for a run that failed.
    std::exit(2);
}

Options ParseOptions(const std::vector<std::string> &args, const std::string &selfDir)
{
    Options options;
    // The defaults are relative to the directory of the benchmark's executable, so they do not
    // depend on where it is started from. Arguments read below replace them.
    options.program = selfDir + "/../app/phonebook";
    options.minimal = selfDir + "/MinimalWindow";
    options.markLibrary = selfDir + "/libFirstPaintMark.so";
    try {
        // The callback sees only options that the common reader does not know. Returning false
        // makes the reader throw UsageError for an unknown argument; calling value() moves the
        // reader past the option's value.
        ReadSweepArguments(args, options,
                           [&](const std::string &arg, const std::function<std::string()> &value) {
                               if (arg == "--display")
                                   options.display = value();
                               else if (arg == "--program")
                                   options.program = value();
                               else if (arg == "--minimal")
                                   options.minimal = value();
                               else if (arg == "--mark")
                                   options.markLibrary = value();
                               else if (arg == "--start-up-only")
                                   options.startUpOnly = true;
                               else
                                   return false;
                               return true;
                           });
    } catch (const UsageError &error) {
        Usage(error.what());
    }
    // Applied after all arguments are read, so it makes no difference where --quick stands among
    // them.
    if (options.quick) {
        options.startUpRuns = 5;
        options.startUpCounts = 1;
    }
    return options;
}

int Run(const std::vector<std::string> &args)
{
    // Looked at before ParseOptions, which does not know --memory and would reject it.
    if (args.size() == 3 && args[0] == "--memory") {
        const auto kind = KindFromName(args[1]);
        if (!kind)
            Usage("unknown tree '" + args[1] + "'");
        const auto rows = PositiveNumber(args[2]);
        if (!rows)
            Usage("--memory wants a positive number, not '" + args[2] + "'");
        return MemoryChild(*kind, static_cast<std::uint64_t>(*rows));
    }
    const Options options = ParseOptions(args, QCoreApplication::applicationDirPath().toStdString());
    if (options.startUpOnly) {
        TApplication application(std::make_unique<platform::qt::QtBackend>());
        // The tree is made just to learn its font, which the label window needs to match; it is
        // gone at the end of this statement.
        const QFont font = MakeTree(TreeKind::Ours, ViewLook{})->Look().font;
        std::string why;
        const auto startUp = MeasureStartUp(options, font, why);
        PrintStartUpSection(std::cout, startUp, why);
        std::cout << StartUpGoalLine(startUp);
        // Here a start-up that could not be measured fails the run. In the full run below it is
        // only reported and the exit code stays 0.
        return startUp ? 0 : 1;
    }

    // Comes first because the steps below use its results: the memory runs its refusals, the
    // start-up its font. The lists are destroyed when it returns, which is what gives malloc_trim
    // something to hand back.
    SweepResult sweep = Sweep(options);
    // Hand the lists' memory back before the memory runs need the machine's.
    malloc_trim(0);
    MeasureMemory(sweep.trees, options);
    std::string startUpWhy;
    const auto startUp = MeasureStartUp(options, sweep.font, startUpWhy);

    PrintReport(std::cout, sweep, startUp, startUpWhy, options);
    if (!options.tsv.empty()) {
        std::ofstream tsv(options.tsv);
        WritePressCostTsv(tsv, sweep, options);
        // One check after writing covers a failed open as well, since the stream stays in its
        // failed state.
        if (!tsv)
            throw std::runtime_error("cannot write " + options.tsv);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Must happen before the QApplication is made, which picks its platform then. A platform set
    // from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program name; the arguments are the benchmark's.
    int qtArgc = 1;
    // QApplication keeps referring to qtArgc and qtArgv, so both are declared before it and
    // outlive it.
    char *qtArgv[] = {argv[0], nullptr};
    QApplication qt(qtArgc, qtArgv);
    // Without this, closing the last visible window could ask the application to quit while
    // measurements are still to come.
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception &e) {
        // Ends a failed run with a message and exit code 1 instead of std::terminate.
        std::cerr << "TreeBench: " << e.what() << '\n';
        return 1;
    }
}
