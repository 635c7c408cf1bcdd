// The phone book list as a screen reader reads it, through Qt's accessibility
// interfaces, in-process.
#include "GuiTestSupport.h"
#include "phonebook/phonebook.h"

#include <QAccessible>
#include <QHeaderView>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>

// Qt hands events to an update handler only while accessibility is active,
// and only the platform layer (a screen reader's bridge) switches it on.
#if __has_include(<qpa/qplatformaccessibility.h>) && __has_include(<private/qguiapplication_p.h>)
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
// Defined only when both private Qt headers are found. Without it ScreenReader installs its
// handler but can't switch accessibility on, so tests that need events ask CanListen first.
#define PHONEBOOK_CAN_ACTIVATE_ACCESSIBILITY 1
#endif

#include <memory>
#include <utility>
#include <vector>

using namespace testing_support;

namespace {

// Stands in for a screen reader while it lives: accessibility is on and
// every event Qt sends is noted.
class ScreenReader
{
public:
    // One noted event. The meaning of row and column depends on the type: for a focus, shown or
    // created event they are the cell's place, for a table change they hold the first and the last
    // row. A row of -1 means the event was not about a cell, which is what Take's cellsOnly filter
    // goes by.
    struct Event
    {
        QAccessible::Event type = QAccessible::InvalidEvent;
        // Kept to compare addresses only; nothing here keeps the object alive.
        QObject *object = nullptr;
        QString name;
        int row = -1;
        int column = -1;
        int firstColumn = -1, lastColumn = -1; // of a table change
        QAccessibleTableModelChangeEvent::ModelChangeType change =
            QAccessibleTableModelChangeEvent::DataChanged;
    };

    // Current is set before the handler goes in, because Note drops whatever arrives while it is
    // null. Accessibility is switched on last, so the handler is already in place when Qt starts
    // sending.
    ScreenReader()
    {
        Current() = this;
        previous_ = QAccessible::installUpdateHandler(&Note);
#ifdef PHONEBOOK_CAN_ACTIVATE_ACCESSIBILITY
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
#endif
    }
    // Undoes the constructor in reverse: first no more events, then the former handler back, and
    // Current cleared last so that Note can't reach a dead object.
    ~ScreenReader()
    {
#ifdef PHONEBOOK_CAN_ACTIVATE_ACCESSIBILITY
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
#endif
        QAccessible::installUpdateHandler(previous_);
        Current() = nullptr;
    }
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;

    // Tells something useful only while a ScreenReader lives, since its constructor is what
    // switches accessibility on.
    static bool CanListen()
    {
        return QAccessible::isActive();
    }

    // Returns the noted events of one type in the order they came, and empties the whole log,
    // other types included. A test that wants two types from the same action must therefore repeat
    // the action, as newRowsAreAnnouncedOncePerTurnOfTheLoop does.
    std::vector<Event> Take(QAccessible::Event type, bool cellsOnly = false)
    {
        std::vector<Event> taken;
        for (const Event &event : events_)
            if (event.type == type && (!cellsOnly || event.row >= 0))
                taken.push_back(event);
        events_.clear();
        return taken;
    }

private:
    // Qt's update handler is a plain function with no place for an object, so Note finds its
    // reader through this pointer. There is one pointer, so only one ScreenReader may live at a
    // time.
    static ScreenReader *&Current()
    {
        static ScreenReader *current = nullptr;
        return current;
    }
    // Copies what the tests need while the event is being delivered, as neither the event nor its
    // interface may be kept. The names are thus the texts at the moment of the event, not at the
    // moment of Take.
    static void Note(QAccessibleEvent *event)
    {
        if (!Current())
            return;
        Event noted;
        noted.type = event->type();
        noted.object = event->object();
        if (event->type() == QAccessible::ObjectShow || event->type() == QAccessible::ObjectCreated) {
            QAccessibleInterface *target = event->accessibleInterface();
            noted.name = target ? target->text(QAccessible::Name) : QString();
            // The target may have no interface, or one that is no cell; the row then stays -1.
            if (QAccessibleTableCellInterface *cell = target ? target->tableCellInterface() : nullptr) {
                noted.row = cell->rowIndex();
                noted.column = cell->columnIndex();
            } else if (target && target->role() == QAccessible::Notification) {
                // Differs from the default -1, so a test can tell the notice from other objects
                // that are not cells.
                noted.column = -2; // the list's notice of new rows
            }
        } else if (event->type() == QAccessible::Focus) {
            QAccessibleInterface *target = event->accessibleInterface();
            if (QAccessibleTableCellInterface *cell = target ? target->tableCellInterface() : nullptr) {
                noted.name = target->text(QAccessible::Name);
                noted.row = cell->rowIndex();
                noted.column = cell->columnIndex();
            }
        } else if (event->type() == QAccessible::TableModelChanged) {
            // Qt sends this type with its own event class, which the type check above makes sure
            // of before the cast.
            const auto *change = static_cast<QAccessibleTableModelChangeEvent *>(event);
            noted.change = change->modelChangeType();
            noted.row = change->firstRow();
            noted.column = change->lastRow();
            noted.firstColumn = change->firstColumn();
            noted.lastColumn = change->lastColumn();
        }
        Current()->events_.push_back(noted);
    }

    QAccessible::UpdateHandler previous_ = nullptr;
    std::vector<Event> events_;
};

// Expected headings and texts in the columns' declared order, which dragging a column doesn't
// change. Each press of the button adds a row with these same fields, so a cell's expected text
// depends on its column alone.
const QString captions[] = {"이름", "전화번호", "성별"};
const QString fields[] = {"퀴마토", "02-1234-5678", "남자"};

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TApplication> application;
    // Both pointers are fetched again by init for every test and are good only as long as that
    // test's form.
    QWidget *window = nullptr;
    platform::qt::QtTreeView *view = nullptr;

    // Clicks without turning the event loop, so work that waits for the loop is still pending on
    // return. Tests that need it done call processEvents themselves.
    void Press(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Form1->Button1->Click();
    }
    // Looked up afresh at each call, as are the table and the cells below, so no test works with
    // an interface from before a change.
    QAccessibleInterface *List() const { return QAccessible::queryAccessibleInterface(view); }
    QAccessibleTableInterface *Table() const { return List()->tableInterface(); }
    QAccessibleInterface *Cell(int row, int column) const { return Table()->cellAt(row, column); }
    // A widget gets the keyboard only in an active window, so the window's activation is awaited
    // first, and then the focus itself is polled for.
    void FocusTheList()
    {
        QVERIFY(QTest::qWaitForWindowActive(window));
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
    }

private slots:
    // Every test starts with a new application and an empty list. The form must be created through
    // the application first, and shown before its window is waited for.
    void init()
    {
        application = testing_support::QtApplication();
        Application->CreateForm(Form1);
        Form1->Show();
        window = FormPeerOf(Form1)->Widget();
        view = ViewOf(Form1->VirtualStringTree1);
        QVERIFY(window && view);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // Form1 is a plain global and is cleared by hand once the application is gone. A test may
    // already have reset the application itself; resetting it again does nothing.
    void cleanup()
    {
        application.reset();
        Form1 = nullptr;
        QCOMPARE(VisibleWindows(), 0);
    }

    // Checks the numbering of the list's children: the headings first, then the cells row by row,
    // then the notice. With 3 rows of 3 columns the headings are 0 to 2, cell (1, 2) is 3 + 1 * 3
    // + 2 = 8, the notice is 12, and the count is 13.
    void theListIsATableOfItsRowsAndColumns()
    {
        Press(3);
        QAccessibleInterface *list = List();
        QVERIFY(list && list->isValid());
        QCOMPARE(list->role(), QAccessible::Tree);
        QAccessibleTableInterface *table = list->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(list->childCount(), 3 + 3 * 3 + 1); // headers, cells, the notice of new rows
        for (int column = 0; column < 3; ++column) {
            QCOMPARE(table->columnDescription(column), captions[column]);
            QAccessibleInterface *header = list->child(column);
            QVERIFY(header);
            QCOMPARE(header->role(), QAccessible::ColumnHeader);
            QCOMPARE(header->text(QAccessible::Name), captions[column]);
            QCOMPARE(list->indexOfChild(header), column);
        }
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                QAccessibleInterface *cell = table->cellAt(row, column);
                QVERIFY(cell && cell->isValid());
                QCOMPARE(cell->role(), QAccessible::TreeItem);
                QCOMPARE(cell->text(QAccessible::Name), fields[column]);
                QCOMPARE(cell->parent(), list);
                QAccessibleTableCellInterface *place = cell->tableCellInterface();
                QVERIFY(place);
                QCOMPARE(place->rowIndex(), row);
                QCOMPARE(place->columnIndex(), column);
                QCOMPARE(place->table(), list);
                // A cell's heading must be the very object the list gives as its child, not an
                // equal one.
                QCOMPARE(place->columnHeaderCells(), QList<QAccessibleInterface *>{list->child(column)});
                const int index = list->indexOfChild(cell);
                QCOMPARE(index, 3 + row * 3 + column);
                QCOMPARE(list->child(index), cell);
                QCOMPARE(table->cellAt(row, column), cell); // the same cell comes back
            }
        }
        for (const auto &[row, column] :
             {std::pair(3, 0), std::pair(0, 3), std::pair(-1, 0), std::pair(0, -1)})
            QVERIFY2(!table->cellAt(row, column), qPrintable(QString("%1, %2").arg(row).arg(column)));

        // Another list's cells and headings are none of this one's children.
        TForm1 *other = nullptr;
        // The second form gets a row of its own, so its cell (0, 0) has the same place as one in
        // this list. An index worked out from row and column alone, without asking whose cell it
        // is, would give 3 here instead of -1.
        Application->CreateForm(other);
        other->Button1->Click();
        QAccessibleInterface *otherList =
            QAccessible::queryAccessibleInterface(ViewOf(other->VirtualStringTree1));
        QVERIFY(otherList && otherList->tableInterface()->cellAt(0, 0));
        QCOMPARE(list->indexOfChild(otherList->tableInterface()->cellAt(0, 0)), -1);
        QCOMPARE(list->indexOfChild(otherList->child(1)), -1);
        QCOMPARE(list->indexOfChild(table->cellAt(0, 1)), 3 + 1);
        QAccessibleInterface *notice = list->child(3 + 3 * 3);
        QVERIFY(notice);
        QCOMPARE(notice->role(), QAccessible::Notification);
        QCOMPARE(list->indexOfChild(notice), 3 + 3 * 3);
        // One past the notice, index 13, there is no child.
        QVERIFY(!list->child(3 + 3 * 3 + 1));
        QCOMPARE(list->text(QAccessible::Name), QString("이름, 전화번호, 성별"));
    }

    // A header the program hides is no heading a reader may show, and is one again once shown.
    void aHiddenHeaderIsNoVisibleHeading()
    {
        TVTHeader &header = Form1->VirtualStringTree1->Header();
        // Hides, shows and hides again, so that both directions of the change are seen.
        for (const bool shown : {false, true, false}) {
            if (shown)
                header.Options.Include(hoVisible);
            else
                header.Options.Exclude(hoVisible);
            // The options are changed in the header object directly; this call carries them to the
            // view.
            view->syncHeader();
            QApplication::processEvents();
            for (int column = 0; column < 3; ++column)
                QCOMPARE(List()->child(column)->state().invisible, !shown);
        }
    }

    void aCellsNameIsAskedOfTheTreeEachTimeItIsRead()
    {
        Press(3);
        auto *tree = Form1->VirtualStringTree1;
        QAccessibleInterface *cell = Cell(1, 2);
        QVERIFY(cell);
        QApplication::processEvents(); // nothing else pending to paint
        const TVSTGetTextEvent original = tree->OnGetText;
        // Puts the handler back on every way out, a failed check included. The one set below
        // refers to this function's locals and must not outlive them.
        const auto restore = qScopeGuard([&] { tree->OnGetText = original; });
        std::vector<std::pair<PVirtualNode, TColumnIndex>> asked;
        bool marked = false;
        // Wraps the real handler: the text stays the same until marked is set, and each request is
        // noted with its node and column.
        tree->OnGetText = [&](TBaseVirtualTree *sender, PVirtualNode node, TColumnIndex column,
                              TVSTTextType type, WideString &text) {
            original(sender, node, column, type, text);
            if (marked) {
                std::u16string changed = text.str();
                changed.push_back(u'!');
                text = WideString(changed);
            }
            asked.emplace_back(node, column);
        };
        QCOMPARE(cell->text(QAccessible::Name), QString("남자"));
        // Exactly one request for one reading. A paint in between would add its own, which is why
        // the pending ones were processed before.
        QCOMPARE(asked.size(), std::size_t{1});
        QCOMPARE(asked[0].first, tree->GetNodeAtRow(1));
        QCOMPARE(asked[0].second, 2);
        marked = true; // no copy kept: the next reading asks again
        QCOMPARE(cell->text(QAccessible::Name), QString("남자!"));
        QCOMPARE(asked.size(), std::size_t{2});
    }

    // No error box may open inside a reader's call: texts that fail read as
    // nothing, and the failure is reported once, after the calls, however
    // many texts failed.
    void aFailingTextIsReportedOnceAfterTheReadersCalls()
    {
        Press(3);
        auto *tree = Form1->VirtualStringTree1;
        QApplication::processEvents(); // nothing else pending to paint
        ErrorBoxWatcher boxes;
        const TVSTGetTextEvent original = tree->OnGetText;
        const auto restore = qScopeGuard([&] { tree->OnGetText = original; });
        tree->OnGetText = [](TBaseVirtualTree *, PVirtualNode, TColumnIndex, TVSTTextType, WideString &) {
            throw Exception("no text");
        };
        // Three different cells fail in the same turn of the loop, so one report per failure would
        // show as three boxes.
        QCOMPARE(Cell(0, 0)->text(QAccessible::Name), QString());
        QCOMPARE(Cell(1, 2)->text(QAccessible::Name), QString());
        QCOMPARE(Cell(2, 1)->text(QAccessible::Name), QString());
        QVERIFY(boxes.Texts().empty());
        // The real handler is back before the loop turns; otherwise a repaint would fail too and
        // could add reports that no reader's call caused.
        tree->OnGetText = original;
        QTRY_COMPARE(boxes.Texts(), (std::vector<std::string>{"no text"}));
        // Gives a second box time to open before the count is taken; the check above is content as
        // soon as the first one is there.
        QTest::qWait(50);
        QCOMPARE(boxes.Texts().size(), std::size_t{1});
        QCOMPARE(Cell(1, 2)->text(QAccessible::Name), QString("남자"));
    }

    void cellsAreWhereTheyAreDrawn()
    {
        Press(3);
        QHeaderView *header = view->header();
        // Moves column 2 to the front, so the screen order becomes 2, 0, 1 while the column
        // numbers stay. Without this step a mix-up of the two orders would go unnoticed.
        header->moveSection(header->visualIndex(2), 0); // as a drag does
        QAccessibleInterface *list = List();
        for (int column = 0; column < 3; ++column) {
            const int x = header->sectionViewportPosition(column);
            const int width = header->sectionSize(column);
            const QRect headerRect(header->viewport()->mapToGlobal(QPoint(x, 0)),
                                   QSize(width, header->height()));
            QCOMPARE(list->child(column)->rect(), headerRect);
            for (int row = 0; row < 3; ++row) {
                QAccessibleInterface *cell = Cell(row, column);
                const int h = RowHeight(Form1->VirtualStringTree1);
                // The list isn't scrolled, so row n starts n row heights below the viewport's top.
                const QRect drawn(view->viewport()->mapToGlobal(QPoint(x, row * h)), QSize(width, h));
                QCOMPARE(cell->rect(), drawn);
                // The way back: the point in the middle of the drawn cell must lead to the same
                // cell object.
                QCOMPARE(list->childAt(drawn.center().x(), drawn.center().y()), cell);
            }
        }
        // Columns keep their declared order; the screen order shows in the extents.
        QCOMPARE(Table()->columnDescription(2), captions[2]);
        QCOMPARE(Cell(0, 2)->rect().left(), view->viewport()->mapToGlobal(QPoint(0, 0)).x());
        QCOMPARE(Cell(0, 2)->text(QAccessible::Name), fields[2]);
    }

    void focusAndSelectionShowInTheCellsStates()
    {
        Press(3);
        FocusTheList();
        QVERIFY(!Cell(1, 0)->state().selected);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->rowRect(1).center());
        QAccessibleTableInterface *table = Table();
        QCOMPARE(table->selectedRows(), QList<int>{1});
        QVERIFY(table->isRowSelected(1));
        QVERIFY(!table->isRowSelected(0));
        // Selection goes by whole rows, so one selected row counts as 3 cells, while only the main
        // column's cell of that row has the focus.
        QCOMPARE(table->selectedCellCount(), 3);
        const QAccessible::State focused = Cell(1, 0)->state();
        QVERIFY(focused.selected && focused.focused);
        const QAccessible::State sameRow = Cell(1, 2)->state();
        QVERIFY(sameRow.selected && !sameRow.focused);
        QVERIFY(Cell(1, 2)->tableCellInterface()->isSelected());
        const QAccessible::State other = Cell(0, 0)->state();
        QVERIFY(!other.selected && !other.focused);
        QCOMPARE(List()->focusChild(), Cell(1, 0));
    }

    void aFocusMoveIsAnnouncedOnTheFocusedCell()
    {
        Press(3);
        FocusTheList();
        // Made after the list has the keyboard, so the list's own gain of focus is not among the
        // noted events.
        ScreenReader reader;
        PHONEBOOK_REQUIRE(ScreenReader::CanListen(),
                          "Qt's private platform headers (to switch accessibility on)");
        // No row has the focus yet, so the first Down goes to row 0 and the second to row 1.
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        auto moves = reader.Take(QAccessible::Focus, true);
        QCOMPARE(moves.size(), std::size_t{2});
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(moves[i].row, i);
            QCOMPARE(moves[i].column, 0);
            QCOMPARE(moves[i].name, fields[0]);
        }
        QTest::keyClick(view, Qt::Key_End);
        moves = reader.Take(QAccessible::Focus, true);
        QCOMPARE(moves.size(), std::size_t{1});
        QCOMPARE(moves[0].row, 2);
        QTest::keyClick(view, Qt::Key_End); // already there: nothing moves
        QVERIFY(reader.Take(QAccessible::Focus, true).empty());
        // The focus is the main column's cell, wherever that column is.
        Form1->VirtualStringTree1->Header().MainColumn = 2;
        // From row 2 up to row 1, now announced on column 2.
        QTest::keyClick(view, Qt::Key_Up);
        moves = reader.Take(QAccessible::Focus, true);
        Form1->VirtualStringTree1->Header().MainColumn = 0;
        QCOMPARE(moves.size(), std::size_t{1});
        QCOMPARE(moves[0].row, 1);
        QCOMPARE(moves[0].column, 2);
        QCOMPARE(moves[0].name, fields[2]);

        // Closing the window while the reader listens takes the cells along.
        const QAccessible::Id focused = QAccessible::uniqueId(Cell(2, 0));
        application.reset();
        Form1 = nullptr;
        QVERIFY(!QAccessible::accessibleInterface(focused));
    }

    // Only the list that has the keyboard speaks of its focus; elsewhere the
    // moved focus still shows as the selected row.
    void aFocusMovedInAListWithoutTheKeyboardIsNotAnnounced()
    {
        Press(3);
        FocusTheList();
        // Taking the keyboard alone selects nothing, so the row found selected at the end comes
        // from SetFocusedNode.
        QVERIFY(Table()->selectedRows().isEmpty());
        QTest::keyClick(view, Qt::Key_Tab);
        QVERIFY(!view->hasFocus());
        ScreenReader reader;
        PHONEBOOK_REQUIRE(ScreenReader::CanListen(),
                          "Qt's private platform headers (to switch accessibility on)");
        auto *tree = Form1->VirtualStringTree1;
        tree->SetFocusedNode(tree->GetNodeAtRow(1));
        QApplication::processEvents();
        // Counts cells only, so focus events of other widgets would not matter here.
        QVERIFY(reader.Take(QAccessible::Focus, true).empty());
        QCOMPARE(Table()->selectedRows(), QList<int>{1});
    }

    void enteringTheListAnnouncesItsFocusedCellLast()
    {
        Press(3);
        FocusTheList();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->rowRect(1).center());
        QTest::keyClick(view, Qt::Key_Tab);
        QVERIFY(!view->hasFocus());
        ScreenReader reader;
        PHONEBOOK_REQUIRE(ScreenReader::CanListen(),
                          "Qt's private platform headers (to switch accessibility on)");
        // Sent to the widget that has the keyboard now; one Tab left the list and this one leads
        // back to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(view->hasFocus());
        QApplication::processEvents();
        // Takes all focus events, not just cells, because the order matters: the view's own event
        // must come before the cell's. The other way round, a reader would end on the list as a
        // whole.
        const auto focus = reader.Take(QAccessible::Focus);
        QVERIFY(focus.size() >= 2);
        QCOMPARE(focus[focus.size() - 2].object, static_cast<QObject *>(view));
        QCOMPARE(focus.back().row, 1);
        QCOMPARE(focus.back().column, 0);
    }

    void newRowsAreAnnouncedOncePerTurnOfTheLoop()
    {
        ScreenReader reader;
        if (!ScreenReader::CanListen())
            QSKIP("Qt's private platform headers are needed to switch accessibility on");
        const int rowsInSight = RowsInSight(Form1->VirtualStringTree1);
        // A first row of another name: the notice reads the last new row, not the first.
        Press(1);
        QApplication::processEvents();
        // Throws away what the first row caused; Take empties the log of every type.
        reader.Take(QAccessible::ObjectShow);
        auto *tree = Form1->VirtualStringTree1;
        tree->GetNodeData<TPhonebookEntry>(tree->GetNodeAtRow(0))->Name = "Kim";
        // One row, several rows, and more rows than fit in the window. The list grows by twice the
        // number each round: from 1 to 3, from 3 to 9, and so on.
        for (int presses : {1, 3, rowsInSight + 40}) {
            const int before = Table()->rowCount();
            Press(presses);
            // Nothing before the loop turns: a flood of presses is read out once.
            QVERIFY(reader.Take(QAccessible::ObjectShow).empty());
            QApplication::processEvents();
            const auto shown = reader.Take(QAccessible::ObjectShow);
            QCOMPARE(shown.size(), std::size_t{1});
            QCOMPARE(shown[0].column, -2);
            QCOMPARE(shown[0].name, QString("퀴마토, 전화번호: 02-1234-5678, 성별: 남자"));
            // The Take above dropped the created events along with the rest, so the same number of
            // rows is added again to see them.
            Press(presses); // once more, to see what the new cells told
            QApplication::processEvents();
            const auto created = reader.Take(QAccessible::ObjectCreated);
            // The new rows' cells in sight, each once, row by row.
            const int first = before + presses;
            // How many of the rows just added lie in the window. In the second round before is 3
            // and first is 6; if 10 rows fit, min(9, 10) - 6 = 3 rows, so 9 cells. In the last
            // round first lies below the window, the difference is negative, and max makes it 0.
            const int inSight = std::max(0, std::min(first + presses, rowsInSight) - first);
            QCOMPARE(created.size(), std::size_t(3 * inSight));
            for (int i = 0; i < 3 * inSight; ++i) {
                QCOMPARE(created[std::size_t(i)].row, first + i / 3);
                QCOMPARE(created[std::size_t(i)].column, i % 3);
            }
        }
        // A cleared list has nothing left to announce.
        Press(1);
        // Cleared in the same turn as the press, before the notice was due, so the notice must
        // find that its row is gone.
        Form1->VirtualStringTree1->Clear();
        QApplication::processEvents();
        QVERIFY(reader.Take(QAccessible::ObjectShow).empty());
    }

    void addedAndClearedRowsReachTheTable()
    {
        Press(3);
        ScreenReader reader;
        PHONEBOOK_REQUIRE(ScreenReader::CanListen(),
                          "Qt's private platform headers (to switch accessibility on)");
        auto *tree = Form1->VirtualStringTree1;
        Press(2);
        auto changes = reader.Take(QAccessible::TableModelChanged);
        // Unlike the spoken notice, table changes are sent at once and one for each row: rows 3
        // and 4, each as both first and last.
        QCOMPARE(changes.size(), std::size_t{2});
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(changes[i].change, QAccessibleTableModelChangeEvent::RowsInserted);
            QCOMPARE(changes[i].row, 3 + i);    // first row
            QCOMPARE(changes[i].column, 3 + i); // last row
            QCOMPARE(changes[i].firstColumn, 0);
            QCOMPARE(changes[i].lastColumn, 2);
        }
        QCOMPARE(Table()->rowCount(), 5);

        // A row inserted above a cell moves the cell with its row.
        PVirtualNode first = tree->GetNodeAtRow(0);
        tree->AddChild(first);
        // Under a collapsed node it is no row of the table yet.
        QVERIFY(reader.Take(QAccessible::TableModelChanged).empty());
        tree->SetExpanded(first, true); // its child is row 1
        // Rows below an expanded node move: the table is read again from the start.
        changes = reader.Take(QAccessible::TableModelChanged);
        QCOMPARE(changes.size(), std::size_t{1});
        QCOMPARE(changes[0].change, QAccessibleTableModelChangeEvent::ModelReset);
        // The rows are now the first node, its child, and the node that was row 1, which is the
        // one held here as row 2. The next child goes in as row 2 and pushes it to row 3.
        QAccessibleInterface *below = Cell(2, 1);
        const QAccessible::Id id = QAccessible::uniqueId(below);
        tree->AddChild(first);
        changes = reader.Take(QAccessible::TableModelChanged);
        QCOMPARE(changes.size(), std::size_t{1});
        QCOMPARE(changes[0].change, QAccessibleTableModelChangeEvent::RowsInserted);
        QCOMPARE(changes[0].row, 2);
        // The same object must live on under the same id and report its new row, since a reader
        // may still hold it.
        QCOMPARE(QAccessible::accessibleInterface(id), below);
        QCOMPARE(below->tableCellInterface()->rowIndex(), 3);
        QCOMPARE(Cell(3, 1), below);
        QCOMPARE(below->text(QAccessible::Name), fields[1]);

        // Clearing frees the nodes: no cell made before outlives it, nor a heading.
        const QAccessible::Id heading = QAccessible::uniqueId(List()->child(0));
        tree->Clear();
        changes = reader.Take(QAccessible::TableModelChanged);
        QCOMPARE(changes.size(), std::size_t{1});
        QCOMPARE(changes[0].change, QAccessibleTableModelChangeEvent::ModelReset);
        QVERIFY(!QAccessible::accessibleInterface(id));
        QVERIFY(!QAccessible::accessibleInterface(heading));
        // The old heading is gone, but asking for the child again makes a new one with the same
        // caption.
        QCOMPARE(List()->child(0)->text(QAccessible::Name), captions[0]);
        QCOMPARE(Table()->rowCount(), 0);
        QVERIFY(!Cell(0, 0));
        QCOMPARE(List()->childCount(), 3 + 1); // the header cells and the notice
        Press(1);
        QCOMPARE(Cell(0, 0)->text(QAccessible::Name), fields[0]);
    }

    void aLongListShowsOnlyTheCellsInSight()
    {
        Press(100000);
        QApplication::processEvents(); // the scroll range follows once the loop turns
        QAccessibleInterface *list = List();
        QCOMPARE(Table()->rowCount(), 100000);
        const int rowsInSight = RowsInSight(Form1->VirtualStringTree1);
        // The children cover the window, not the whole table: the count stays the same however
        // many rows there are, while rowCount and cellAt still reach all of them.
        QCOMPARE(list->childCount(), 3 + 3 * rowsInSight + 1);

        QAccessibleInterface *last = Cell(99999, 1);
        QVERIFY(last);
        QCOMPARE(last->text(QAccessible::Name), fields[1]);
        QVERIFY(last->state().offscreen);
        // A cell out of sight can be read through the table but has no place among the children.
        QCOMPARE(list->indexOfChild(last), -1);
        QVERIFY(!Cell(0, 1)->state().offscreen);

        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        // The last child is the notice, so the one before it is the last cell: row 99999, column
        // 2. The cell of column 1 comes just before that, at childCount - 3.
        QAccessibleInterface *bottom = list->child(list->childCount() - 2);
        QVERIFY(bottom);
        QCOMPARE(bottom->tableCellInterface()->rowIndex(), 99999);
        QCOMPARE(bottom->tableCellInterface()->columnIndex(), 2);
        QVERIFY(!last->state().offscreen);
        QCOMPARE(list->indexOfChild(last), list->childCount() - 3);

        // A client walking the whole list does not keep every cell alive.
        const QAccessible::Id seen = QAccessible::uniqueId(last);
        // Scrolled to the end, row 5 is out of sight while the last row is in it. After a walk
        // over 10000 cells the first must have been let go and the second must still be the same
        // object.
        const QAccessible::Id away = QAccessible::uniqueId(Cell(5, 0));
        for (int row = 0; row < 10000; ++row)
            QVERIFY(Cell(row, 0));
        QVERIFY(!QAccessible::accessibleInterface(away));
        QCOMPARE(QAccessible::accessibleInterface(seen), last);
    }
};

int main(int argc, char **argv)
{
    return testing_support::RunGuiTest<AccessibilityTest>(argc, argv);
}

#include "AccessibilityTest.moc"
