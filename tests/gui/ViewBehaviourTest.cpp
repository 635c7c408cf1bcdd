// The behaviour table through the Qt view: real key, mouse and wheel events
// into the widget, paints recorded as Qt delivers them.
#include "FixtureView.h"
#include "forms/Application.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <memory>
#include <set>

using namespace testing_support;

namespace {

// A real drag of a scroll bar's thumb, far past the bar's end.
void DragThumbToEnd(QScrollBar *bar)
{
    // QScrollBar keeps its own option filler protected, so the fields are copied by hand. The
    // style works out the thumb's rectangle from the range, position and page step, so a field
    // left out would put the press in the wrong place.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.upsideDown = false;
    const QRect thumb =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    // One whole bar length, so the drag overshoots the end wherever the thumb starts, and the bar
    // has to hold it at its maximum.
    const QPoint past =
        bar->orientation() == Qt::Vertical ? QPoint(0, bar->height()) : QPoint(bar->width(), 0);
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb.center());
    QTest::mouseMove(bar, thumb.center() + past);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb.center() + past);
}

// Carries out the table's actions on a live QtTreeView. Each action becomes a Qt event or a scroll
// bar call, the event filter on the viewport gathers the rows painted meanwhile, and Observe hands
// over what has gathered since the last observation and starts afresh. Reset must come first,
// since the actions use view and tree unchecked.
class QtDriver final : public QObject, public behaviour::ViewDriver
{
public:
    // Members are destroyed in reverse order, painted before tree. Dropping the tree here lets it
    // go while everything the event filter uses still exists.
    ~QtDriver() override { Drop(); }

    // The old view goes with its tree, no longer watched.
    void Drop()
    {
        if (view)
            view->viewport()->removeEventFilter(this);
        // Cleared before the tree goes, so that eventFilter, which tests view first, ignores
        // anything that arrives during the teardown.
        view = nullptr;
        tree.reset();
    }

    void Reset() override
    {
        Drop();
        tree = std::make_unique<TVirtualStringTree>(nullptr);
        view = ShowFixture(*tree);
        QVERIFY(view);
        view->viewport()->installEventFilter(this);
        // Lets the paints of the first showing arrive before the baselines are taken. Otherwise
        // the first observation would count them as the effect of the case's first step.
        QApplication::processEvents();
        painted.clear();
        texts = tree->TextRequestCount();
    }
    void Key(behaviour::ViewKey key, behaviour::KeyModifiers modifiers) override
    {
        using K = behaviour::ViewKey;
        // The lookup uses at(), which throws for a key without an entry, so a new ViewKey has to
        // be added here too.
        static const std::map<K, Qt::Key> keys = {
            {K::Up, Qt::Key_Up},         {K::Down, Qt::Key_Down},
            {K::PageUp, Qt::Key_PageUp}, {K::PageDown, Qt::Key_PageDown},
            {K::Home, Qt::Key_Home},     {K::End, Qt::Key_End},
            {K::Left, Qt::Key_Left},     {K::Right, Qt::Key_Right},
            {K::Plus, Qt::Key_Plus},     {K::Minus, Qt::Key_Minus},
            {K::Escape, Qt::Key_Escape}, {K::Backspace, Qt::Key_Backspace},
            {K::Other, Qt::Key_A},
        };
        Qt::KeyboardModifiers held;
        if (modifiers.control)
            held |= Qt::ControlModifier;
        // Keys go to the view itself, while mouse and wheel events go to its viewport, in whose
        // coordinates the points are given.
        QTest::keyClick(view, keys.at(key), held);
    }
    static Qt::MouseButton QtButton(behaviour::MouseButton button)
    {
        switch (button) {
        case behaviour::MouseButton::Left:
            return Qt::LeftButton;
        case behaviour::MouseButton::Right:
            return Qt::RightButton;
        case behaviour::MouseButton::Middle:
            break;
        }
        return Qt::MiddleButton;
    }
    static QPoint At(behaviour::ViewPoint at) { return {at.x, at.y}; }
    void Press(behaviour::MouseButton button, behaviour::ViewPoint at) override
    {
        QTest::mousePress(view->viewport(), QtButton(button), {}, At(at));
    }
    void Release(behaviour::MouseButton button, behaviour::ViewPoint at) override
    {
        QTest::mouseRelease(view->viewport(), QtButton(button), {}, At(at));
    }
    void MoveTo(behaviour::ViewPoint at) override { QTest::mouseMove(view->viewport(), At(at)); }
    void DoubleClick(behaviour::ViewPoint at) override
    {
        // What a window system delivers for a double click: a click, then
        // the second press as a double click (QTest sends that one alone).
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, At(at));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, At(at));
    }
    void Wheel(int delta) override { Turn(QPoint(0, delta)); }
    void SideWheel(int delta) override { Turn(QPoint(delta, 0)); }
    void Turn(QPoint delta)
    {
        const QPointF at(200, 90);
        // The pixel delta is left null, so the view has only the angle delta to go by. Qt counts
        // that in eighths of a degree, 120 for a usual wheel notch, with positive y turning away
        // from the user.
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), {}, delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    }
    void Bar(behaviour::ScrollAction action) override
    {
        using A = behaviour::ScrollAction;
        static const std::map<A, QAbstractSlider::SliderAction> actions = {
            {A::LineBack, QAbstractSlider::SliderSingleStepSub},
            {A::LineForward, QAbstractSlider::SliderSingleStepAdd},
            {A::PageBack, QAbstractSlider::SliderPageStepSub},
            {A::PageForward, QAbstractSlider::SliderPageStepAdd},
            {A::ToStart, QAbstractSlider::SliderToMinimum},
            {A::ToEnd, QAbstractSlider::SliderToMaximum},
        };
        view->verticalScrollBar()->triggerAction(actions.at(action));
    }
    void Thumb(int native) override { DragThumb(view->verticalScrollBar(), native); }
    void SideThumb(int native) override { DragThumb(view->horizontalScrollBar(), native); }
    static void DragThumb(QScrollBar *bar, int native)
    {
        // ThumbEnd is a marker, not a position, and takes a real mouse drag. Other values are set
        // directly, between slider down and slider up, because QAbstractSlider reports a move as
        // the user's only while the slider is down.
        if (native != behaviour::ThumbEnd) {
            bar->setSliderDown(true);
            bar->setSliderPosition(native);
            bar->setSliderDown(false);
            return;
        }
        DragThumbToEnd(bar);
    }
    // qWait keeps the event loop running, so the panning's timer goes on ticking during the wait.
    void Pan(int ms) override { QTest::qWait(ms); }
    behaviour::Observation Observe() override
    {
        // Pending paints have to be delivered before anything is read. The second pass is for work
        // that the first one leaves queued.
        QApplication::processEvents();
        QApplication::processEvents();
        behaviour::Observation seen;
        PVirtualNode focused = tree->FocusedNode();
        seen.focusedRow = focused ? static_cast<std::int64_t>(tree->GetRowOf(focused)) : -1;
        // Walks all visible rows. With several selected the last one is reported, and with none
        // the field keeps its initial value.
        for (PVirtualNode n = tree->GetNodeAtRow(0); n; n = tree->GetNextVisible(n))
            if (tree->Selected(n))
                seen.selectedRow = static_cast<std::int64_t>(tree->GetRowOf(n));
        seen.topRow = view->topRow();
        seen.rowCount = tree->VisibleCount();
        seen.offset = view->core().Scroll(platform::view::ScrollAxis::Vertical).Offset();
        seen.left = view->horizontalScrollBar()->value();
        seen.panning = view->core().Panning();
        seen.repainted = painted;
        // The tree's counter only gives a running total, so the difference from the last reading
        // is reported: 50 then and 62 now make 12. The new baseline is therefore stored after this
        // line.
        seen.textRequests = tree->TextRequestCount() - texts;
        painted.clear();
        texts = tree->TextRequestCount();
        return seen;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Rows are worked out at the moment of the paint, because the scroll bar may stand
        // elsewhere by the time Observe runs.
        if (view && watched == view->viewport() && event->type() == QEvent::Paint) {
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region()) {
                // The end passed on is one past the last pixel: a rectangle with top 18 and height
                // 18 covers 18 up to, not including, 36. QRect's own bottom() would give 35.
                if (r.width() > 0)
                    behaviour::InsertRowsCrossed(
                        painted, r.top(), r.top() + r.height(), view->viewport()->height(),
                        view->verticalScrollBar()->value(), tree->DefaultNodeHeight(), tree->VisibleCount());
            }
        }
        // The event is only watched. Returning true would keep the viewport from painting.
        return false;
    }

    std::unique_ptr<TVirtualStringTree> tree;
    // Not owned: it is valid only as long as tree is.
    platform::qt::QtTreeView *view = nullptr;
    behaviour::RowSet painted;
    // The tree's text request count at the last observation or reset.
    unsigned long long texts = 0;
};

} // namespace

// Runs the shared table through QtDriver, one data row per case, and adds tests of slow panning,
// an added column and a tree too tall for a scroll bar to count in pixels. These build their own
// trees, but all share the one application made before the first test.
class ViewBehaviourTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { application = QtApplication(); }
    void cleanupTestCase() { application.reset(); }

    void theQtViewFollowsTheTable_data()
    {
        QTest::addColumn<int>("index");
        const auto &table = behaviour::BehaviourTable();
        // A row carries only the case's index, as a column's type must be known to Qt's meta-type
        // system and int already is.
        for (int i = 0; i < static_cast<int>(table.size()); ++i)
            QTest::newRow(table[static_cast<std::size_t>(i)].name) << i;
    }
    void theQtViewFollowsTheTable()
    {
        QFETCH(int, index);
        QtDriver driver;
        const auto failures =
            behaviour::RunCase(driver, behaviour::BehaviourTable()[static_cast<std::size_t>(index)]);
        // A QVERIFY that fails inside Reset leaves only Reset, but has already recorded the
        // failure. Nothing more is reported on top of it.
        if (QTest::currentTestFailed())
            return;
        QString report;
        for (const std::string &failure : failures)
            report += QString::fromStdString(failure) + "\n";
        QVERIFY2(failures.empty(), qPrintable(report));
    }

    // At a slow speed, a fraction of a pixel a millisecond, panning still moves the rows, and no faster
    // than the speed says: the time between the steps is counted, however short.
    void panningSlowlyMovesAtItsSpeed()
    {
        TVirtualStringTree tree(nullptr);
        platform::qt::QtTreeView *view = ShowFixture(tree);
        QVERIFY(view);
        const QPoint anchor(200, 90);
        const auto &scroll = view->core().Scroll(platform::view::ScrollAxis::Vertical);
        // A second pan counts its time from its own start, not from the first one's last step.
        for (const int pause : {0, 600}) {
            QTest::qWait(pause);
            const std::int64_t before = scroll.Offset();
            QTest::mouseMove(view->viewport(), anchor);
            QTest::mouseClick(view->viewport(), Qt::MiddleButton, {}, anchor);
            QVERIFY(view->core().Panning());
            // Started before the pointer leaves the dead zone and read after Escape, so it spans
            // all the time in which the rows can move.
            QElapsedTimer clock;
            clock.start();
            // 30 px past the dead zone: 240 px a second.
            QTest::mouseMove(view->viewport(),
                             anchor + QPoint(0, platform::view::PanningMode::DeadZone + 30));
            QTest::qWait(300);
            QTest::keyClick(view, Qt::Key_Escape);
            const qint64 elapsed = clock.elapsed();
            const std::int64_t moved = scroll.Offset() - before;
            // In 300 ms at most 240 * 300 / 1000 + 1 = 73 px are allowed. Had the second pan
            // counted the 600 ms pause as well, it could go some 144 px further and fail here.
            QVERIFY2(moved > 0 && moved <= 240 * elapsed / 1000 + 1,
                     qPrintable(QString("%1 px in %2 ms after %3 ms").arg(moved).arg(elapsed).arg(pause)));
        }
        // Ended, the panning leaves no clock ticking.
        // Every running timer at the panning's pace, wherever it is.
        EventCounter ticks(QCoreApplication::instance(), [](QObject *receiver, QEvent *event) {
            const auto *timer = qobject_cast<QTimer *>(receiver);
            return event->type() == QEvent::Timer && timer &&
                   timer->interval() == platform::view::PanningMode::TickMs;
        });
        // Ten intervals, long enough for a timer left running to show itself.
        QTest::qWait(10 * platform::view::PanningMode::TickMs);
        QCOMPARE(ticks.count, 0);
    }

    // A column the program adds widens what the horizontal bar reaches, even at the width Qt gives a new
    // section of itself.
    void anAddedColumnWidensTheRowsReach()
    {
        TVirtualStringTree tree(nullptr);
        platform::qt::QtTreeView *view = ShowFixture(tree);
        QVERIFY(view);
        QScrollBar *bar = view->horizontalScrollBar();
        QCOMPARE(bar->maximum(), 200 + 200 + 300 - behaviour::FixtureWidth);
        // Qt gives a new section this size unasked, so setting it resizes nothing and no resize
        // signal follows. The bar's range has to grow from the added column alone.
        const int width = view->header()->defaultSectionSize();
        tree.Header().AddColumn().Width = width;
        view->syncHeader();
        QApplication::processEvents();
        QCOMPARE(view->header()->sectionSize(3), width);
        QCOMPARE(bar->maximum(), 200 + 200 + 300 + width - behaviour::FixtureWidth);
    }

    // Past INT_MAX pixels a scroll bar cannot count them; rows of 10000
    // pixels get there with few nodes.
    void theThumbAtItsEndShowsTheLastRowBeyondIntPixels()
    {
        // 250,000 rows of 10,000 px make 2,500,000,000 px, above INT_MAX at 2,147,483,647.
        constexpr unsigned rows = 250'000;
        TVirtualStringTree tree(nullptr);
        tree.Header().AddColumn().Width = 200;
        for (unsigned i = 0; i < rows; ++i)
            tree.AddChild(nullptr);
        tree.SetDefaultNodeHeight(10'000);
        platform::qt::QtTreeView *view = ViewOf(&tree);
        QVERIFY(view);
        view->resize(300, 400);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        const auto &scroll = view->core().Scroll(platform::view::ScrollAxis::Vertical);
        // The rest of the test means something only if the bar's steps no longer match pixels one
        // to one.
        QVERIFY(!scroll.Exact());
        QScrollBar *bar = view->verticalScrollBar();
        QCOMPARE(bar->maximum(), scroll.NativeMaximum());

        std::set<PVirtualNode> painted;
        // A node whose text is asked for counts as painted. The handler is set only after the
        // window is shown, so the first paint is not recorded.
        tree.OnGetText = [&](TBaseVirtualTree *, PVirtualNode node, TColumnIndex, TVSTTextType,
                             WideString &) { painted.insert(node); };
        DragThumbToEnd(bar);
        QApplication::processEvents();
        view->viewport()->repaint();
        PVirtualNode last = tree.GetChild(nullptr, rows - 1);
        QCOMPARE(bar->value(), bar->maximum());
        // QRect's bottom() is the last pixel inside, so the last row must end exactly on the
        // viewport's last line, with no gap and nothing cut off.
        QCOMPARE(view->rowRect(rows - 1).bottom(), view->viewport()->height() - 1);
        QVERIFY(painted.count(last));

        // Wherever the user holds the thumb, there it stays, though the rows' pixels map to it with loss.
        bar->setSliderDown(true);
        for (const int held : {1, 7, 1000, bar->maximum() / 3, bar->maximum() / 3 + 1, bar->maximum() - 1}) {
            bar->setSliderPosition(held);
            QCOMPARE(bar->sliderPosition(), held);
            QCOMPARE(bar->value(), held);
        }
        bar->setSliderPosition(bar->maximum() / 2);
        bar->setSliderDown(false);
        const std::uint64_t middle = view->topRow();
        // Within one percent of the rows: between 122,500 and 127,500 for a middle of 125,000.
        QVERIFY(middle > rows / 2 - rows / 100 && middle < rows / 2 + rows / 100);
        bar->setSliderPosition(0);
        QCOMPARE(view->topRow(), 0u);
        bar->setSliderDown(false);

        // The bar's arrows move the rows by a row each, exactly, though the bar counts in steps coarser
        // than a pixel: two down and one up, again and again.
        for (int i = 0; i < 40; ++i) {
            // The offset runs 1, 2, 1, 2, 3, 2 rows and so on, never back to the top. Each step
            // thus has a full row to move, and a rounding error would show in the difference.
            const bool up = i % 3 == 2;
            const std::int64_t before = scroll.Offset();
            bar->triggerAction(up ? QAbstractSlider::SliderSingleStepSub
                                  : QAbstractSlider::SliderSingleStepAdd);
            QApplication::processEvents();
            QCOMPARE(scroll.Offset() - before, up ? -10'000 : 10'000);
        }
    }

private:
    std::unique_ptr<TApplication> application;
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<ViewBehaviourTest>(argc, argv);
}

#include "ViewBehaviourTest.moc"
