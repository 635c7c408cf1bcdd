// The Escape that cancels a header drag or resize is the header's alone: the
// list, which has the focus, never sees it; any other Escape reaches the list.
#include "GuiTestSupport.h"
#include "phonebook/phonebook.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace testing_support;

namespace {

// Counts the Escape presses that reach the widget it watches.
class EscapeCounter final : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            ++count;
        return false;
    }
};

} // namespace

class HeaderEscapeTest : public QObject
{
    Q_OBJECT

    // A move with both buttons held, which QTest's own moves do not say.
    static void MoveHeld(QWidget *area, const QPoint &to)
    {
        QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
    }

private slots:
    void theEscapeThatCancelsADragGoesNoFurther()
    {
        const auto application = QtApplication();
        Application->CreateForm(Form1);
        Form1->Show();
        auto *view = ViewOf(Form1->VirtualStringTree1);
        QVERIFY(QTest::qWaitForWindowActive(FormPeerOf(Form1)->Widget()));
        view->setFocus();
        EscapeCounter counter;
        view->installEventFilter(&counter);

        QWidget *area = view->header()->viewport();
        const QPoint gender(view->header()->sectionViewportPosition(2) + 30, 8);
        QTest::mousePress(area, Qt::LeftButton, {}, gender);
        QTest::mouseMove(area, QPoint(gender.x() - 100, 8));
        QTest::mouseMove(area, QPoint(5, 8));
        QVERIFY(area->findChild<QLabel *>()->isVisible());
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!area->findChild<QLabel *>()->isVisible());
        QCOMPARE(counter.count, 0);
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(5, 8));

        QTest::keyClick(view, Qt::Key_Escape);
        QCOMPARE(counter.count, 1);

        // Held in the band right of the last column, the button neither moves nor resizes a column: the
        // Escape is the list's.
        const QPoint band(view->header()->length() + 40, 8);
        QTest::mousePress(area, Qt::LeftButton, {}, band);
        QTest::keyClick(view, Qt::Key_Escape);
        QCOMPARE(counter.count, 2);
        QTest::mouseRelease(area, Qt::LeftButton, {}, band);

        // A second button pressed during a drag ends the header's own following of the pointer past the
        // left end: the picture stays where Qt puts it for the header's end.
        QTest::mousePress(area, Qt::LeftButton, {}, gender);
        QTest::mouseMove(area, QPoint(gender.x() - 100, 8));
        QTest::mouseMove(area, QPoint(5, 8));
        const QLabel *image = area->findChild<QLabel *>();
        QVERIFY(image->isVisible());
        QTest::mousePress(area, Qt::RightButton, Qt::NoModifier, QPoint(5, 8));
        MoveHeld(area, QPoint(0, 8));
        const int atEnd = image->x();
        MoveHeld(area, QPoint(-50, 8));
        QCOMPARE(image->x(), atEnd);
        QTest::mouseRelease(area, Qt::RightButton, {}, QPoint(-50, 8));
        // That release ended the drag: the first button, still held, drags nothing past the right end, and
        // the pointer there is no resize pointer.
        const QPoint past(view->header()->length() + 60, 8);
        QMouseEvent held(QEvent::MouseMove, past, area->mapToGlobal(past), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(area, &held);
        QVERIFY(area->cursor().shape() != Qt::SplitHCursor);
        QTest::mouseRelease(area, Qt::LeftButton, {}, past);
        view->removeEventFilter(&counter);
        Form1 = nullptr;
    }

    // Where columns cannot be resized, a press at an edge picks up nothing: the columns stay as they are,
    // and Escape is the list's.
    void aFixedColumnsEdgeLeavesTheColumnsAndEscapeAlone_data()
    {
        QTest::addColumn<int>("fromEdge");
        for (int d : {-1, 0, 1})
            QTest::newRow(QByteArray::number(d).constData()) << d;
    }
    void aFixedColumnsEdgeLeavesTheColumnsAndEscapeAlone()
    {
        QFETCH(int, fromEdge);
        const auto application = QtApplication();
        Application->CreateForm(Form1);
        Form1->VirtualStringTree1->Header().Options.Exclude(hoColumnResize);
        Form1->Show();
        auto *view = ViewOf(Form1->VirtualStringTree1);
        view->syncHeader();
        QVERIFY(QTest::qWaitForWindowActive(FormPeerOf(Form1)->Widget()));
        view->setFocus();
        EscapeCounter counter;
        view->installEventFilter(&counter);

        QHeaderView *header = view->header();
        const int before = header->sectionSize(0);
        const QPoint press(header->sectionViewportPosition(1) + fromEdge, 8);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, press);
        QTest::mouseMove(header->viewport(), press + QPoint(60, 0));
        QTest::keyClick(view, Qt::Key_Escape);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, press + QPoint(60, 0));
        QCOMPARE(counter.count, 1);
        QCOMPARE(header->sectionSize(0), before);
        QCOMPARE(Form1->VirtualStringTree1->Header().Column(0).Width, before);
        for (int logical = 0; logical < header->count(); ++logical)
            QCOMPARE(header->visualIndex(logical), logical);
        view->removeEventFilter(&counter);
        Form1 = nullptr;
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<HeaderEscapeTest>(argc, argv);
}

#include "HeaderEscapeTest.moc"
