// Memory running out in the middle of a press: the failure is shown, the
// list stays whole (no half-made row), and the next press works.
#include "../gui/GuiTestSupport.h"
#include "phonebook/phonebook.h"
#include "text/AllocationProbe.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace testing_support;

namespace {

// Fails the n-th allocation from now on, once.
int allocationsUntilFailure = -1;
bool failures = false;
bool FailNth() noexcept
{
    if (allocationsUntilFailure < 0)
        return false;
    if (allocationsUntilFailure-- == 0) {
        failures = true;
        return true;
    }
    return false;
}

} // namespace

class AllocationFailureTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TApplication> application;
    QPushButton *button = nullptr;

    void CheckWhole(unsigned expectedRows)
    {
        auto *tree = Form1->VirtualStringTree1;
        QCOMPARE(tree->RootNodeCount(), expectedRows);
        QCOMPARE(tree->VisibleCount(), std::uint64_t{expectedRows});
        for (unsigned row = 0; row < expectedRows; ++row) {
            PVirtualNode node = tree->GetNodeAtRow(row);
            QVERIFY(node);
            QVERIFY(tree->GetText(node, 0).str() == u"퀴마토");
            QVERIFY(tree->GetText(node, 1).str() == u"02-1234-5678");
            QVERIFY(tree->GetText(node, 2).str() == u"남자");
        }
        auto *view = ViewOf(tree);
        QApplication::processEvents();
        QCOMPARE(view->verticalScrollBar()->maximum(),
                 std::max(0, int(expectedRows) * RowHeight(tree) - view->viewport()->height()));
    }

    // Presses with each allocation of the press failing in turn, then once
    // with none failing.
    void PressFailingEachAllocation(unsigned rowsBefore)
    {
        unsigned rows = rowsBefore;
        for (int n = 0;; ++n) {
            ErrorBoxWatcher boxes;
            failures = false;
            allocationsUntilFailure = n;
            QTest::mouseClick(button, Qt::LeftButton);
            allocationsUntilFailure = -1;
            if (!failures) {
                QVERIFY(boxes.Texts().empty());
                CheckWhole(++rows);
                QVERIFY2(n > 0, "the press allocated nothing of ours: this case tests nothing");
                return;
            }
            QCOMPARE(boxes.Texts(), std::vector<std::string>{"Out of memory"});
            CheckWhole(rows);
        }
    }

private slots:
    void initTestCase()
    {
        allocation_probe::Install(FailNth);
        application = testing_support::QtApplication();
        Application->CreateForm(Form1);
        Form1->Show();
        button = static_cast<QPushButton *>(WidgetOf(Form1->Button1));
        QVERIFY(QTest::qWaitForWindowExposed(FormPeerOf(Form1)->Widget()));
    }

    void cleanupTestCase()
    {
        application.reset();
        Form1 = nullptr;
        allocation_probe::Install(nullptr);
    }

    // The first press makes the sample entry, the first node block and the
    // first list of rows.
    void theFirstPress() { PressFailingEachAllocation(0); }

    void aPressThatGrowsTheListOfRows()
    {
        while (Form1->VirtualStringTree1->RootNodeCount() < 4)
            QTest::mouseClick(button, Qt::LeftButton);
        PressFailingEachAllocation(4);
    }

    void aPressThatNeedsANewNodeBlock()
    {
        Form1->Button1->Click(); // the first node fixes the node size
        const auto perBlock = static_cast<unsigned>(Form1->VirtualStringTree1->NodesPerBlock());
        QVERIFY(perBlock > 1);
        while (Form1->VirtualStringTree1->RootNodeCount() < perBlock)
            Form1->Button1->Click();
        QApplication::processEvents();
        PressFailingEachAllocation(perBlock);
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<AllocationFailureTest>(argc, argv);
}

#include "AllocationFailureTest.moc"
