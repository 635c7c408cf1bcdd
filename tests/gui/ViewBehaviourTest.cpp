// The behaviour table through the Qt view: real key, mouse and wheel events
// into the widget, paints recorded as Qt delivers them.
#include "FixtureView.h"
#include "forms/Application.h"

#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace testing_support;

namespace {

class QtDriver final : public QObject, public behaviour::ViewDriver
{
public:
    void Reset() override
    {
        tree.reset(); // the old view goes with its tree
        tree = std::make_unique<TVirtualStringTree>(nullptr);
        view = ShowFixture(*tree);
        QVERIFY(view);
        view->viewport()->installEventFilter(this);
        QApplication::processEvents();
        painted.clear();
        texts = tree->TextRequestCount();
    }
    void Key(behaviour::ViewKey key) override
    {
        using K = behaviour::ViewKey;
        static const std::map<K, Qt::Key> keys = {
            {K::Up, Qt::Key_Up},         {K::Down, Qt::Key_Down},
            {K::PageUp, Qt::Key_PageUp}, {K::PageDown, Qt::Key_PageDown},
            {K::Home, Qt::Key_Home},     {K::End, Qt::Key_End},
            {K::Left, Qt::Key_Left},     {K::Right, Qt::Key_Right},
            {K::Plus, Qt::Key_Plus},     {K::Minus, Qt::Key_Minus},
            {K::Escape, Qt::Key_Escape}, {K::Other, Qt::Key_A},
        };
        QTest::keyClick(view, keys.at(key));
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
    void Wheel(int delta) override
    {
        const QPointF at(200, 90);
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    }
    void Thumb(int native) override
    {
        QScrollBar *bar = view->verticalScrollBar();
        if (native != behaviour::ThumbEnd) {
            bar->setSliderDown(true);
            bar->setSliderPosition(native);
            bar->setSliderDown(false);
            return;
        }
        // A real drag of the thumb, far past the bar's end.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        option.upsideDown = false;
        const QRect thumb =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        QTest::mousePress(bar, Qt::LeftButton, {}, thumb.center());
        QTest::mouseMove(bar, thumb.center() + QPoint(0, bar->height()));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb.center() + QPoint(0, bar->height()));
    }
    void Pan(int ms) override { QTest::qWait(ms); }
    behaviour::Observation Observe() override
    {
        QApplication::processEvents();
        QApplication::processEvents();
        behaviour::Observation seen;
        PVirtualNode focused = tree->FocusedNode();
        seen.focusedRow = focused ? static_cast<std::int64_t>(tree->GetRowOf(focused)) : -1;
        for (PVirtualNode n = tree->GetNodeAtRow(0); n; n = tree->GetNextVisible(n))
            if (tree->Selected(n))
                seen.selectedRow = static_cast<std::int64_t>(tree->GetRowOf(n));
        seen.topRow = view->topRow();
        seen.rowCount = tree->VisibleCount();
        seen.offset = view->core().Scroll(platform::view::ScrollAxis::Vertical).Offset();
        seen.panning = view->core().Panning();
        seen.repainted = painted;
        seen.textRequests = tree->TextRequestCount() - texts;
        painted.clear();
        texts = tree->TextRequestCount();
        return seen;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (view && watched == view->viewport() && event->type() == QEvent::Paint) {
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region()) {
                const auto rows = view->core().RowsIn({r.left(), r.top(), r.width(), r.height()});
                for (std::uint64_t i = 0; i < rows.count; ++i)
                    painted.insert(rows.firstRow + i);
            }
        }
        return false;
    }

    std::unique_ptr<TVirtualStringTree> tree;
    platform::qt::QtTreeView *view = nullptr;
    behaviour::RowSet painted;
    unsigned long long texts = 0;
};

} // namespace

class ViewBehaviourTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { application = std::make_unique<TApplication>(); }
    void cleanupTestCase() { application.reset(); }

    void theQtViewFollowsTheTable_data()
    {
        QTest::addColumn<int>("index");
        const auto &table = behaviour::BehaviourTable();
        for (int i = 0; i < static_cast<int>(table.size()); ++i)
            QTest::newRow(table[static_cast<std::size_t>(i)].name) << i;
    }
    void theQtViewFollowsTheTable()
    {
        QFETCH(int, index);
        QtDriver driver;
        const auto failures =
            behaviour::RunCase(driver, behaviour::BehaviourTable()[static_cast<std::size_t>(index)]);
        if (QTest::currentTestFailed())
            return;
        QString report;
        for (const std::string &failure : failures)
            report += QString::fromStdString(failure) + "\n";
        QVERIFY2(failures.empty(), qPrintable(report));
    }

private:
    std::unique_ptr<TApplication> application;
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<ViewBehaviourTest>(argc, argv);
}

#include "ViewBehaviourTest.moc"
