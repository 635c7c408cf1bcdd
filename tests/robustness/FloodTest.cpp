// Floods of presses on "노드 추가", as fast as input can arrive: every press
// adds exactly one whole row, in order, and the window goes on working.
#include "RobustnessSupport.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <memory>

using namespace testing_support;
using namespace robustness;

class FloodTest : public QObject
{
    Q_OBJECT

public:
    enum class Gesture
    {
        Click,
        DoubleClick,
        SpaceTap,
        HeldSpace, // down, auto-repeated `repeats` times, up
        EnterTap,
        HeldEnter,
    };
    Q_ENUM(Gesture)

private:
    std::unique_ptr<PhonebookWindow> w;

    QWindow *Window() const { return w->window->windowHandle(); }
    QPoint ButtonCentre() const { return w->button->mapTo(w->window, w->button->rect().center()); }

    // Through the window, one event at a time, as the window system hands
    // them over: the press is handled before the next arrives.
    void Deliver(Gesture gesture, int repeats)
    {
        const auto hold = [&](Qt::Key key, const QString &text) {
            // A held key repeats as released-and-pressed-again pairs marked as
            // repeats; only the first press and the last release are real.
            QTest::simulateEvent(Window(), true, key, Qt::NoModifier, text, false);
            for (int i = 0; i < repeats; ++i) {
                QTest::simulateEvent(Window(), false, key, Qt::NoModifier, text, true);
                QTest::simulateEvent(Window(), true, key, Qt::NoModifier, text, true);
            }
            QTest::simulateEvent(Window(), false, key, Qt::NoModifier, text, false);
        };
        switch (gesture) {
        case Gesture::Click:
            QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, ButtonCentre());
            break;
        case Gesture::DoubleClick:
            // Press, release, press, release at one instant: the button gets
            // the second press as a double-click and takes it as a press.
            // (On a widget, QTest::mouseDClick sends the double-click alone,
            // without the clicks around it, and leaves the button down.)
            QTest::mouseDClick(Window(), Qt::LeftButton, Qt::NoModifier, ButtonCentre());
            break;
        case Gesture::SpaceTap:
        case Gesture::HeldSpace:
            hold(Qt::Key_Space, " ");
            break;
        case Gesture::EnterTap:
        case Gesture::HeldEnter:
            hold(Qt::Key_Return, "\r");
            break;
        }
    }

    // Straight into the button's queue: all of the flood waits there before
    // the first press is handled, with no painting in between.
    void Post(Gesture gesture, int repeats)
    {
        QWidget *target = w->button;
        const QPointF at = QRectF(w->button->rect()).center();
        const auto mouse = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QCoreApplication::postEvent(target, new QMouseEvent(type, at, w->button->mapToGlobal(at),
                                                                Qt::LeftButton, buttons, Qt::NoModifier));
        };
        const auto key = [&](QEvent::Type type, Qt::Key code, const QString &text, bool repeat) {
            QCoreApplication::postEvent(target, new QKeyEvent(type, code, Qt::NoModifier, text, repeat));
        };
        const auto hold = [&](Qt::Key code, const QString &text) {
            key(QEvent::KeyPress, code, text, false);
            for (int i = 0; i < repeats; ++i) {
                key(QEvent::KeyRelease, code, text, true);
                key(QEvent::KeyPress, code, text, true);
            }
            key(QEvent::KeyRelease, code, text, false);
        };
        switch (gesture) {
        case Gesture::Click:
            mouse(QEvent::MouseButtonPress, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, Qt::NoButton);
            break;
        case Gesture::DoubleClick:
            mouse(QEvent::MouseButtonPress, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, Qt::NoButton);
            mouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, Qt::NoButton);
            break;
        case Gesture::SpaceTap:
        case Gesture::HeldSpace:
            hold(Qt::Key_Space, " ");
            break;
        case Gesture::EnterTap:
        case Gesture::HeldEnter:
            hold(Qt::Key_Return, "\r");
            break;
        }
    }

private slots:
    void init()
    {
        w = std::make_unique<PhonebookWindow>();
        QVERIFY(QTest::qWaitForWindowActive(w->window));
        w->button->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->button));
    }

    void cleanup()
    {
        w.reset();
        QCOMPARE(VisibleWindows(), 0);
    }

    void everyPressAddsOneWholeRow_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("repeats");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<int>("rows");

        // The button clicks when Space goes up, once however long it was
        // held; Enter clicks on every press, repeats included.
        QTest::newRow("clicks") << Gesture::Click << 10000 << 0 << false << 10000;
        QTest::newRow("clicks, queued") << Gesture::Click << 10000 << 0 << true << 10000;
        QTest::newRow("double-clicks") << Gesture::DoubleClick << 5000 << 0 << false << 10000;
        QTest::newRow("double-clicks, queued") << Gesture::DoubleClick << 5000 << 0 << true << 10000;
        QTest::newRow("Space taps") << Gesture::SpaceTap << 10000 << 0 << false << 10000;
        QTest::newRow("Space taps, queued") << Gesture::SpaceTap << 10000 << 0 << true << 10000;
        QTest::newRow("Space held long") << Gesture::HeldSpace << 1 << 10000 << false << 1;
        QTest::newRow("Space held often") << Gesture::HeldSpace << 1000 << 9 << false << 1000;
        QTest::newRow("Space held often, queued") << Gesture::HeldSpace << 1000 << 9 << true << 1000;
        QTest::newRow("Enter taps") << Gesture::EnterTap << 10000 << 0 << false << 10000;
        QTest::newRow("Enter held long") << Gesture::HeldEnter << 1 << 9999 << false << 10000;
        QTest::newRow("Enter held long, queued") << Gesture::HeldEnter << 1 << 9999 << true << 10000;
        QTest::newRow("Enter held often") << Gesture::HeldEnter << 1000 << 9 << false << 10000;
    }

    void everyPressAddsOneWholeRow()
    {
        QFETCH(Gesture, gesture);
        QFETCH(int, times);
        QFETCH(int, repeats);
        QFETCH(bool, queued);
        QFETCH(int, rows);

        ErrorBoxWatcher boxes;
        for (int i = 0; i < times; ++i)
            queued ? Post(gesture, repeats) : Deliver(gesture, repeats);

        // The scroll range follows within a turn or two of the loop.
        QTRY_VERIFY2(ListProblem(static_cast<unsigned>(rows)).empty(),
                     ListProblem(static_cast<unsigned>(rows)).c_str());
        QVERIFY(boxes.Texts().empty());
        QVERIFY(!w->button->isDown());

        // Still responsive: one more press adds one more row, and the end of
        // the list can be brought into sight.
        QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, ButtonCentre());
        QTRY_VERIFY2(ListProblem(static_cast<unsigned>(rows) + 1).empty(),
                     ListProblem(static_cast<unsigned>(rows) + 1).c_str());
        QTest::keyClick(w->view, Qt::Key_End);
        QCOMPARE(w->view->verticalScrollBar()->value(), w->view->verticalScrollBar()->maximum());
        QCOMPARE(Form1->VirtualStringTree1->FocusedNode(),
                 Form1->VirtualStringTree1->GetNodeAtRow(static_cast<unsigned>(rows)));
    }

    // Keys for the list that wait in the queue behind a flood of presses
    // are handled in the same turn of the loop as the presses: End still
    // brings the last row into sight, at the bottom.
    void endQueuedBehindAFloodShowsTheLastRow()
    {
        for (int i = 0; i < 1000; ++i)
            Post(Gesture::EnterTap, 0);
        QCoreApplication::postEvent(w->view, new QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier));
        QCoreApplication::postEvent(w->view, new QKeyEvent(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier));
        QTRY_VERIFY2(ListProblem(1000).empty(), ListProblem(1000).c_str());
        auto *tree = Form1->VirtualStringTree1;
        QCOMPARE(tree->FocusedNode(), tree->GetNodeAtRow(999));
        QCOMPARE(w->view->verticalScrollBar()->value(), w->view->verticalScrollBar()->maximum());
        QCOMPARE(w->view->rowRect(999).bottom(), w->view->viewport()->height() - 1);
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<FloodTest>(argc, argv);
}

#include "FloodTest.moc"
