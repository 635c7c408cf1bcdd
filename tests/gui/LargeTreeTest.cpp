// The window with a million rows: what a person sees must not depend on how
// many rows there are.
#include "GuiTestSupport.h"
#include "phonebook/phonebook.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <set>

using namespace testing_support;

// Builds one form with a million rows, then runs each test against that same window. The tests
// share the tree, its view and its scroll bar, and Qt Test runs them in the order they are
// declared, so each one starts from the state the last one left. The scrolling tests finish at the
// top, while the two that change the list for good, by adding a row and moving a column, come
// last. Painting is judged by the texts it asks for, either as a set of nodes or as a count of
// requests.
class LargeTreeTest : public QObject
{
    Q_OBJECT

    static constexpr unsigned rows = 1'000'000;

    std::unique_ptr<TApplication> application;
    TVirtualStringTree *tree = nullptr;
    platform::qt::QtTreeView *view = nullptr;
    QScrollBar *bar = nullptr;

    // The nodes one paint of the whole view asks texts for.
    std::set<PVirtualNode> PaintedNodes()
    {
        // Paints still pending are flushed first, so the set holds what the repaint below asks
        // for.
        QApplication::processEvents();
        std::set<PVirtualNode> nodes;
        const TVSTGetTextEvent original = tree->OnGetText;
        // The wrapper refers to locals of this method, so the original handler has to be back in
        // place before the method returns. It still calls the original, so the rows keep their
        // real texts.
        tree->OnGetText = [&](TBaseVirtualTree *sender, PVirtualNode node, TColumnIndex column,
                              TVSTTextType type, WideString &text) {
            nodes.insert(node);
            original(sender, node, column, type, text);
        };
        // repaint() paints before it returns, whereas update() would only queue a paint that ran
        // after the handler was restored.
        view->viewport()->repaint();
        tree->OnGetText = original;
        return nodes;
    }
    int RowsInSight() const { return testing_support::RowsInSight(tree); }

private slots:
    void initTestCase()
    {
        application = testing_support::QtApplication();
        Application->CreateForm(Form1);
        Form1->Show();
        tree = Form1->VirtualStringTree1;
        view = ViewOf(tree);
        bar = view->verticalScrollBar();
        QVERIFY(QTest::qWaitForWindowExposed(FormPeerOf(Form1)->Widget()));
        for (unsigned i = 0; i < rows; ++i)
            Form1->Button1->Click();
        QApplication::processEvents();
        QCOMPARE(tree->RootNodeCount(), rows);
    }

    void cleanupTestCase()
    {
        application.reset();
        Form1 = nullptr;
    }

    void theScrollRangeIsExact()
    {
        // A bar's maximum is the content height less the visible height, so adding the viewport
        // back must give every row's pixels. With rows of 18 pixels that is 18,000,000, well
        // within an int.
        QCOMPARE(bar->maximum() + view->viewport()->height(), int(rows) * RowHeight(tree));
        QCOMPARE(bar->value(), 0);
        QCOMPARE(bar->singleStep(), RowHeight(tree));
    }

    void endShowsTheLastRowPressedAndHomeTheFirst()
    {
        view->setFocus();
        QTest::keyClick(view, Qt::Key_End);
        PVirtualNode last = tree->GetChild(nullptr, rows - 1);
        QCOMPARE(tree->FocusedNode(), last);
        QCOMPARE(bar->value(), bar->maximum());
        const QRect bottom = view->rowRect(rows - 1);
        QVERIFY(bottom.top() >= 0 && bottom.bottom() < view->viewport()->height());
        // The lowest pixel line of the viewport must hit the last row, so no blank strip is left
        // below it.
        QCOMPARE(view->nodeAt(QPoint(5, view->viewport()->height() - 1)), last);
        QVERIFY(PaintedNodes().count(last));

        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(tree->FocusedNode(), tree->GetChild(nullptr, 0));
        QVERIFY(PaintedNodes().count(tree->GetChild(nullptr, 0)));
    }

    void draggingTheThumbShowsTheRowsAtOnce()
    {
        // The thumb stays held through all three paints, so the rows must follow the drag and not
        // wait for its release.
        bar->setSliderDown(true);
        bar->setSliderPosition(bar->maximum());
        const auto atEnd = PaintedNodes();
        bar->setSliderPosition(bar->maximum() / 2);
        const auto inMiddle = PaintedNodes();
        bar->setSliderPosition(0);
        const auto atTop = PaintedNodes();
        bar->setSliderDown(false);

        QVERIFY(atEnd.count(tree->GetChild(nullptr, rows - 1)));
        QCOMPARE(int(atEnd.size()), RowsInSight());
        // Integer division gives the row at the viewport's top edge. With 18-pixel rows, an offset
        // of 8,999,800 gives row 499,988, 16 pixels into it.
        const unsigned middle = unsigned(bar->maximum() / 2 / RowHeight(tree));
        QVERIFY(inMiddle.count(tree->GetChild(nullptr, middle)));
        // When the offset falls exactly on a row boundary, the row before it must not be painted.
        QVERIFY(!inMiddle.count(tree->GetChild(nullptr, middle - 1)) ||
                bar->maximum() / 2 % RowHeight(tree) != 0);
        QVERIFY(atTop.count(tree->GetChild(nullptr, 0)));
        QCOMPARE(view->topRow(), 0u);
    }

    void aRepaintAsksAsMuchAsWithFewRows()
    {
        QApplication::processEvents();
        const auto before = tree->TextRequestCount();
        view->viewport()->repaint();
        const auto cost = tree->TextRequestCount() - before;
        // Every row in sight, three columns, one request each.
        QCOMPARE(cost, 3ull * RowsInSight());
    }

    void aPressStillAddsOneRowAtTheEndWithoutScrolling()
    {
        const int value = bar->value();
        Form1->Button1->Click();
        QApplication::processEvents();
        QCOMPARE(tree->RootNodeCount(), rows + 1);
        QCOMPARE(bar->value(), value);
        // The range must grow by exactly one row height.
        QCOMPARE(bar->maximum() + view->viewport()->height(), int(rows + 1) * RowHeight(tree));
        QCOMPARE(QString::fromStdU16String(tree->GetText(tree->GetChild(nullptr, rows), 1).str()),
                 QString("02-1234-5678"));
    }

    void theHeaderStillReorders()
    {
        QHeaderView *header = view->header();
        // moveSection() takes visual positions, so column 2 is first looked up by where it stands
        // now.
        header->moveSection(header->visualIndex(2), 0);
        QCOMPARE(tree->Header().Column(2).Position, 0);
        QApplication::processEvents();
        const auto before = tree->TextRequestCount();
        view->viewport()->repaint();
        QCOMPARE(tree->TextRequestCount() - before, 3ull * RowsInSight());
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<LargeTreeTest>(argc, argv);
}

#include "LargeTreeTest.moc"
