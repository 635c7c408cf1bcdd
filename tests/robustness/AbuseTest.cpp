// The window under rough handling: squeezed to nothing and back, shorter
// than its strip, columns dragged to their bounds and about while rows
// arrive, scroll bars on the edge of appearing, and the main window closed
// under an error box. Nothing crashes, hangs or loses a row.
#include "RobustnessSupport.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace testing_support;
using namespace robustness;

namespace {

// Under ThreadSanitizer a resize costs some forty times as much, and a race
// shows in the first rounds as well as in the last: a tenth of them there.
#ifdef PHONEBOOK_THREAD_SANITIZER
constexpr int resizeRounds = 200;
#else
constexpr int resizeRounds = 2000;
#endif

} // namespace

class AbuseTest : public QObject
{
    Q_OBJECT

public:
    // How the main window goes away while an error box is up.
    enum class Closing
    {
        WindowClosed,    // its close button
        FormClosed,      // Close() in code
        Terminated,      // the application told to end
        UnderASecondBox, // a second failure's box on top of the first
    };
    Q_ENUM(Closing)

private:
    std::unique_ptr<PhonebookWindow> w;
    unsigned rows = 0;

    QWindow *Window() const { return w->window->windowHandle(); }
    QHeaderView *Header() const { return w->view->header(); }
    TVTHeader &Columns() const { return Form1->VirtualStringTree1->Header(); }
    QScrollBar *FormBar() const { return FormPeerOf(Form1)->ScrollArea()->verticalScrollBar(); }

    // Presses the focused button with Enter, through the window.
    void PressEnter()
    {
        QTest::keyClick(Window(), Qt::Key_Return);
        ++rows;
    }

    // Drags with the left button held across the header, in hand-sized
    // steps, calling `between` after every step.
    template <class Between> void DragInHeader(QPoint from, QPoint to, Between between)
    {
        QWidget *surface = Header()->viewport();
        QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
        const int steps = std::max(1, std::abs(to.x() - from.x()) / 15);
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(surface, from + (to - from) * i / steps);
            between();
        }
        QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, to);
    }
    void DragInHeader(QPoint from, QPoint to)
    {
        DragInHeader(from, to, [] {});
    }
    // Just inside the right edge of a section, where the resize grip is.
    QPoint EdgeOf(int logical) const
    {
        return {Header()->sectionViewportPosition(logical) + Header()->sectionSize(logical) - 1,
                Header()->height() / 2};
    }

    // The first way in which the tree's columns and the header on screen
    // disagree, or the horizontal scrolling does not fit the columns.
    std::string ColumnProblem() const
    {
        for (int i = 0; i < Header()->count(); ++i) {
            const std::string column = "column " + std::to_string(i);
            const auto &c = Columns().Column(i);
            if (Header()->sectionSize(i) != c.Width)
                return column + ": " + std::to_string(Header()->sectionSize(i)) + " px on screen, " +
                       std::to_string(c.Width) + " in the tree";
            if (c.Width < 10 || c.Width > 10000)
                return column + ": " + std::to_string(c.Width) + " px";
            if (Header()->visualIndex(i) != c.Position)
                return column + ": at " + std::to_string(Header()->visualIndex(i)) + " on screen, " +
                       std::to_string(c.Position) + " in the tree";
        }
        const QScrollBar *bar = w->view->horizontalScrollBar();
        const int range = std::max(0, Header()->length() - w->view->viewport()->width());
        if (bar->maximum() != range)
            return "horizontal range " + std::to_string(bar->maximum()) + ", expected " +
                   std::to_string(range);
        if (Header()->offset() != bar->value())
            return "header scrolled to " + std::to_string(Header()->offset()) + ", list to " +
                   std::to_string(bar->value());
        return {};
    }

    // Both of the list's scroll bars show exactly when there is something
    // to scroll.
    std::string ScrollBarProblem() const
    {
        const QScrollBar *v = w->view->verticalScrollBar();
        const QScrollBar *h = w->view->horizontalScrollBar();
        if (v->isVisible() != (v->maximum() > 0) || h->isVisible() != (h->maximum() > 0))
            return "vertical bar " + std::string(v->isVisible() ? "shown" : "hidden") + " with range " +
                   std::to_string(v->maximum()) + ", horizontal bar " +
                   (h->isVisible() ? "shown" : "hidden") + " with range " + std::to_string(h->maximum());
        return {};
    }

    // The declared arrangement at the declared client size.
    void CheckDeclaredLayout()
    {
        QTRY_COMPARE(w->view->geometry(), QRect(0, 41, 862, 565));
        QCOMPARE(w->panel->geometry(), QRect(0, 0, 862, 41));
        QCOMPARE(w->button->geometry(), QRect(32, 8, 97, 25));
        QCOMPARE(w->panel->mapTo(w->window, QPoint(0, 0)), QPoint(0, 0));
        QCOMPARE(Form1->VirtualStringTree1->BoundsRect(), (TRect{0, 41, 862, 565}));
        QTRY_VERIFY(!FormBar()->isVisible());
    }

private slots:
    void init()
    {
        w = std::make_unique<PhonebookWindow>();
        rows = 0;
        QVERIFY(QTest::qWaitForWindowActive(w->window));
        w->button->setFocus();
    }

    void cleanup()
    {
        w.reset();
        QCOMPARE(VisibleWindows(), 0);
    }

    void squeezedAndRestored_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1x1") << QSize(1, 1);
        QTest::newRow("a line") << QSize(862, 1);
        QTest::newRow("a column") << QSize(1, 606);
        QTest::newRow("smaller than the button") << QSize(40, 40);
        QTest::newRow("the strip only") << QSize(862, 41);
        QTest::newRow("one pixel of list") << QSize(862, 42);
        QTest::newRow("huge") << QSize(3000, 2000);
    }

    void squeezedAndRestored()
    {
        QFETCH(QSize, size);
        ErrorBoxWatcher boxes;
        for (int i = 0; i < 50; ++i)
            PressEnter();
        w->window->resize(size);
        QTRY_COMPARE(w->window->size(), size);
        QTRY_COMPARE(FormPeerOf(Form1)->ScrollArea()->viewport()->width(), Form1->Width());
        // Working at that size: presses, keys and a paint.
        for (int i = 0; i < 50; ++i)
            PressEnter();
        QTest::keyClick(w->view, Qt::Key_End);
        QTest::keyClick(w->view, Qt::Key_PageUp);
        QTest::keyClick(w->view, Qt::Key_PageDown);
        QCOMPARE(w->window->grab().size(), size);
        QTRY_VERIFY2(ListProblem(rows).empty(), ListProblem(rows).c_str());

        w->window->resize(862, 606);
        CheckDeclaredLayout();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2(ListProblem(rows).empty(), ListProblem(rows).c_str());
        // The bars show and hide a moment after their ranges change.
        QTRY_VERIFY2(ScrollBarProblem().empty(), ScrollBarProblem().c_str());
        QVERIFY(boxes.Texts().empty());
    }

    // Thousands of sizes in a row, with presses among them.
    void resizedOverAndOver()
    {
        ErrorBoxWatcher boxes;
        for (int i = 0; i < resizeRounds; ++i) {
            w->window->resize(1 + (i * 137) % 1500, 1 + (i * 71) % 900);
            if (i % 10 == 0)
                PressEnter();
            if (i % 100 == 0)
                QApplication::processEvents();
        }
        w->window->resize(862, 606);
        CheckDeclaredLayout();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2(ListProblem(rows).empty(), ListProblem(rows).c_str());
        QVERIFY(boxes.Texts().empty());
    }

    void aClientShorterThanTheStripScrolls_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("40") << 40;
        QTest::newRow("20") << 20;
        QTest::newRow("1") << 1;
    }

    void aClientShorterThanTheStripScrolls()
    {
        QFETCH(int, height);
        w->window->resize(400, height);
        QTRY_VERIFY(FormBar()->isVisible());
        QCOMPARE(FormBar()->maximum(), 41 - FormPeerOf(Form1)->ScrollArea()->viewport()->height());
        QCOMPARE(w->panel->height(), 41);
        QCOMPARE(w->view->height(), 0);
        QCOMPARE(Form1->VirtualStringTree1->Height(), 0);

        // Scrolled to its end, the strip's bottom meets the window's.
        QScrollArea *area = FormPeerOf(Form1)->ScrollArea();
        FormBar()->setValue(FormBar()->maximum());
        QCOMPARE(w->panel->mapTo(w->window, QPoint(0, 41)).y(), area->viewport()->height());
        // Scrolled so that the button's middle line is in sight, it takes a
        // click there.
        FormBar()->setValue(std::min(FormBar()->maximum(), 20));
        const QRect shown = QRect(w->button->mapTo(w->window, QPoint(0, 0)), w->button->size())
                                .intersected(area->viewport()->geometry());
        QVERIFY(!shown.isEmpty());
        QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, shown.center());
        QTRY_VERIFY2(ListProblem(1).empty(), ListProblem(1).c_str());

        w->window->resize(862, 606);
        CheckDeclaredLayout();
    }

    void columnEdgesDraggedToTheirBounds_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("to");     // where the pointer ends, in the header
        QTest::addColumn<bool>("flung"); // in one leap rather than by hand-sized steps
        QTest::addColumn<int>("width");
        const int left[] = {0, 200, 400};
        const int declared[] = {200, 200, 70};
        for (int column = 0; column < 3; ++column) {
            const QByteArray name = "column " + QByteArray::number(column);
            const int edge = left[column] + declared[column] - 1;
            QTest::newRow(name + " to the left end") << column << 0 << false << 10;
            QTest::newRow(name + " to 11") << column << left[column] + 10 << false << 11;
            QTest::newRow(name + " by 33") << column << edge + 33 << false << declared[column] + 33;
            QTest::newRow(name + " far right") << column << edge + 20000 << false << 10000;
            QTest::newRow(name + " flung past the left end") << column << -50 << true << 10;
            QTest::newRow(name + " flung past the right end") << column << edge + 20000 << true << 10000;
        }
    }

    void columnEdgesDraggedToTheirBounds()
    {
        QFETCH(int, column);
        QFETCH(int, to);
        QFETCH(bool, flung);
        QFETCH(int, width);
        const QPoint edge = EdgeOf(column);
        const QPoint end(to, edge.y());
        if (flung) {
            QTest::mousePress(Header()->viewport(), Qt::LeftButton, Qt::NoModifier, edge);
            QTest::mouseMove(Header()->viewport(), end);
            QTest::mouseRelease(Header()->viewport(), Qt::LeftButton, Qt::NoModifier, end);
        } else {
            DragInHeader(edge, end);
        }
        QCOMPARE(Header()->sectionSize(column), width);
        QCOMPARE(Columns().Column(column).Width, width);
        const std::string problem = ColumnProblem();
        QVERIFY2(problem.empty(), problem.c_str());

        // Scrolled to the far right and dragged back to the left end: the
        // scrolling shrinks with the column and brings it back into sight,
        // the header scrolled as far as the list.
        w->view->horizontalScrollBar()->setValue(w->view->horizontalScrollBar()->maximum());
        const QPoint from = EdgeOf(column);
        DragInHeader(from, QPoint(0, from.y()));
        QCOMPARE(Columns().Column(column).Width, 10);
        const std::string after = ColumnProblem();
        QVERIFY2(after.empty(), after.c_str());
    }

    // A column dragged by its caption in one leap far past the left end
    // lands first, as one dragged there by hand does.
    void aColumnFlungPastTheLeftEndMovesFirst()
    {
        const int y = Header()->height() / 2;
        const QPoint middle(Header()->sectionViewportPosition(2) + Header()->sectionSize(2) / 2, y);
        QTest::mousePress(Header()->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
        QTest::mouseMove(Header()->viewport(), QPoint(-300, y));
        QTest::mouseRelease(Header()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(-300, y));
        QCOMPARE(Header()->logicalIndex(0), 2);
        QCOMPARE(Columns().Column(2).Position, 0);
        const std::string problem = ColumnProblem();
        QVERIFY2(problem.empty(), problem.c_str());
    }

    void columnsResizedInCodeOutOfBounds_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("width");
        QTest::newRow("0") << 0 << 10;
        QTest::newRow("9") << 9 << 10;
        QTest::newRow("10") << 10 << 10;
        QTest::newRow("10000") << 10000 << 10000;
        QTest::newRow("10001") << 10001 << 10000;
        QTest::newRow("a million") << 1000000 << 10000;
    }

    void columnsResizedInCodeOutOfBounds()
    {
        QFETCH(int, size);
        QFETCH(int, width);
        for (int column = 0; column < 3; ++column) {
            Header()->resizeSection(column, size);
            QCOMPARE(Columns().Column(column).Width, width);
        }
        const std::string problem = ColumnProblem();
        QVERIFY2(problem.empty(), problem.c_str());
    }

    // Presses keep arriving while the mouse drags columns about and resizes
    // them: every row arrives and the tree follows the header. (The keyboard
    // cannot press the button meanwhile: a press on the header focuses the
    // list.)
    void columnsDraggedWhileRowsArrive()
    {
        ErrorBoxWatcher boxes;
        const auto press = [this] {
            w->button->click();
            ++rows;
        };
        for (int round = 0; round < 40; ++round) {
            const int logical = (round * 2 + 1) % 3;
            const int y = Header()->height() / 2;
            const QPoint middle(
                Header()->sectionViewportPosition(logical) + Header()->sectionSize(logical) / 2, y);
            const bool toLeft = round % 2 == 0;
            const int last = Header()->logicalIndex(2);
            const QPoint end =
                toLeft ? QPoint(2, y)
                       : QPoint(Header()->sectionViewportPosition(last) + Header()->sectionSize(last) - 3, y);
            DragInHeader(middle, end, press);
            QCOMPARE(Header()->visualIndex(logical), toLeft ? 0 : 2);
            QCOMPARE(Columns().Column(logical).Position, toLeft ? 0 : 2);

            const int before = Header()->sectionSize(logical);
            const QPoint edge = EdgeOf(logical);
            const int by = std::max((round * 53) % 200 - 100, -edge.x());
            DragInHeader(edge, edge + QPoint(by, 0), press);
            QCOMPARE(Header()->sectionSize(logical), std::clamp(before + by, 10, 10000));

            const std::string problem = ColumnProblem();
            QVERIFY2(problem.empty(), qPrintable(QString::number(round) + ": " + problem.c_str()));
        }
        QTRY_VERIFY2(ListProblem(rows).empty(), ListProblem(rows).c_str());
        QVERIFY(boxes.Texts().empty());

        // What is painted leftmost is the field of the column shown there.
        QApplication::processEvents();
        auto *tree = Form1->VirtualStringTree1;
        const TVSTGetTextEvent original = tree->OnGetText;
        std::vector<TColumnIndex> asked;
        tree->OnGetText = [&](TBaseVirtualTree *sender, PVirtualNode node, TColumnIndex column,
                              TVSTTextType type, WideString &text) {
            original(sender, node, column, type, text);
            asked.push_back(column);
        };
        w->view->horizontalScrollBar()->setValue(0);
        w->view->viewport()->repaint(QRect(0, 0, 5, 3 * RowHeight(Form1->VirtualStringTree1)));
        tree->OnGetText = original;
        QCOMPARE(asked, std::vector<TColumnIndex>(3, Header()->logicalIndex(0)));
    }

    // Columns exactly as wide as the list and rows exactly as tall: one
    // more row or pixel brings a bar, which takes room from the other
    // direction. The bars settle with ranges that fit.
    void scrollBarsOnTheEdgeOfAppearing_data()
    {
        QTest::addColumn<int>("widthOff");
        QTest::addColumn<int>("rowsOff");
        for (const int widthOff : {-1, 0, 1})
            for (const int rowsOff : {-1, 0, 1})
                QTest::addRow("width %+d, rows %+d", widthOff, rowsOff) << widthOff << rowsOff;
    }

    void scrollBarsOnTheEdgeOfAppearing()
    {
        QFETCH(int, widthOff);
        QFETCH(int, rowsOff);
        const int viewportWidth = w->view->viewport()->width();
        const int viewportHeight = w->view->viewport()->height();
        Header()->resizeSection(2, viewportWidth + widthOff - 400);
        const int fitting = viewportHeight / RowHeight(Form1->VirtualStringTree1);
        for (int i = 0; i < fitting + rowsOff; ++i)
            PressEnter();
        // Then across the edges and back, a press and a pixel at a time.
        for (int step = 0; step < 4; ++step) {
            PressEnter();
            Header()->resizeSection(2, Header()->sectionSize(2) + (step < 2 ? 1 : -1));
            QTRY_VERIFY2(ScrollBarProblem().empty(), ScrollBarProblem().c_str());
            const std::string columns = ColumnProblem();
            QVERIFY2(columns.empty(), columns.c_str());
            QTRY_VERIFY2(ListProblem(rows).empty(), ListProblem(rows).c_str());
        }
    }

    void closingTheWindowUnderAnErrorBox_data()
    {
        QTest::addColumn<Closing>("closing");
        QTest::addColumn<QStringList>("texts");
        const QString full = "전화번호부가 가득 찼습니다";
        QTest::newRow("window closed") << Closing::WindowClosed << QStringList{full};
        QTest::newRow("form closed") << Closing::FormClosed << QStringList{full};
        QTest::newRow("terminated") << Closing::Terminated << QStringList{full};
        QTest::newRow("under a second box") << Closing::UnderASecondBox << QStringList{full, "again"};
    }

    void closingTheWindowUnderAnErrorBox()
    {
        QFETCH(Closing, closing);
        QFETCH(QStringList, texts);
        Form1->Button1->OnClick = [](TObject *) { throw Exception("전화번호부가 가득 찼습니다"); };

        QStringList seen;
        bool secondAsked = false;
        bool closed = false;
        bool hiddenUnderTheBox = false;
        bool hung = false;
        // Answers the top box: once all expected boxes are up, closes the
        // main window under them, then dismisses them one by one.
        QTimer user;
        user.setInterval(5);
        connect(&user, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->objectName() != "ErrorBox")
                return;
            if (!box->property("seen").toBool()) {
                box->setProperty("seen", true);
                seen.push_back(box->text());
            }
            if (closing == Closing::UnderASecondBox && !secondAsked) {
                secondAsked = true;
                QTimer::singleShot(0, [] { DispatchMessage([] { throw Exception("again"); }); });
                return;
            }
            if (seen.size() < texts.size())
                return; // the next box is on its way
            if (!closed) {
                closed = true;
                switch (closing) {
                case Closing::WindowClosed:
                case Closing::UnderASecondBox:
                    w->window->close();
                    break;
                case Closing::FormClosed:
                    Form1->Close();
                    break;
                case Closing::Terminated:
                    Application->Terminate();
                    break;
                }
                hiddenUnderTheBox = box->isVisible() && !w->window->isVisible();
                return;
            }
            box->done(QMessageBox::Ok);
        });
        user.start();
        // Should the loop not end, it is asked to once more; should that not
        // end it either, the test stops here rather than hang.
        QTimer lastResort;
        lastResort.setSingleShot(true);
        connect(&lastResort, &QTimer::timeout, [] { qFatal("the message loop did not end"); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [&] {
            hung = true;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(top))
                    box->done(QMessageBox::Ok);
            Application->Terminate();
            lastResort.start(2000);
        });
        watchdog.start(10000);

        QTimer::singleShot(0, [this] {
            QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier,
                              w->button->mapTo(w->window, w->button->rect().center()));
        });
        Application->Run();
        user.stop();
        watchdog.stop();
        lastResort.stop();

        QVERIFY(!hung);
        QVERIFY(closed);
        QCOMPARE(seen, texts);
        if (closing != Closing::Terminated)
            QVERIFY(hiddenUnderTheBox);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Form1->VirtualStringTree1->RootNodeCount(), 0u);
    }

    // Enter held on a button whose handler fails every other press: each
    // press gives either its row or its error box, none is lost or doubled.
    void aHeldEnterOnAHandlerThatFailsEveryOtherPress()
    {
        ErrorBoxWatcher boxes;
        const TNotifyEvent original = Form1->Button1->OnClick;
        int presses = 0;
        Form1->Button1->OnClick = [&](TObject *sender) {
            if (presses++ % 2 == 1)
                throw Exception("실패 " + std::to_string(presses));
            original(sender);
        };
        QTest::simulateEvent(Window(), true, Qt::Key_Return, Qt::NoModifier, "\r", false);
        for (int i = 0; i < 199; ++i) {
            QTest::simulateEvent(Window(), false, Qt::Key_Return, Qt::NoModifier, "\r", true);
            QTest::simulateEvent(Window(), true, Qt::Key_Return, Qt::NoModifier, "\r", true);
        }
        QTest::simulateEvent(Window(), false, Qt::Key_Return, Qt::NoModifier, "\r", false);
        Form1->Button1->OnClick = original;

        QCOMPARE(presses, 200);
        std::vector<std::string> expected;
        for (int press = 2; press <= 200; press += 2)
            expected.push_back("실패 " + std::to_string(press));
        QCOMPARE(boxes.Texts(), expected);
        QTRY_VERIFY2(ListProblem(100).empty(), ListProblem(100).c_str());
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<AbuseTest>(argc, argv);
}

#include "AbuseTest.moc"
