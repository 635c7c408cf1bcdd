// The Escape that cancels a header drag is the header's alone: the list, which
// has the focus, never sees it; any other Escape reaches the list.
#include "GuiTestSupport.h"
#include "phonebook/phonebook.h"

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
        view->removeEventFilter(&counter);
        Form1 = nullptr;
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<HeaderEscapeTest>(argc, argv);
}

#include "HeaderEscapeTest.moc"
