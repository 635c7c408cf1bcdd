/*
 * Answers Qt's accessibility queries about a tree view by turning them into questions to a view
 * model built on the spot. Qt obtains the table interface through the installed factory; the table
 * then makes header cells, body cells and one notification object on request, registers them with
 * Qt and keeps their ids. Cells hold positions, so each read looks up the node again and first
 * checks that the position still exists. Model changes come in through modelChange, which
 * renumbers or drops the registered cells and queues an announcement of inserted rows for a later
 * turn of the event loop.
 */
#include "qt/QtTreeAccessible.h"

#include "qt/QtTreeView.h"
#include "qt/QtWideText.h"
#include "tree/view/AccessibleTreeModel.h"

#include <QHeaderView>
#include <QPointer>

#include <algorithm>
#include <climits>

namespace platform::qt {

namespace {

// Cells a client asked for stay registered so that it can come back to them;
// past this many, those out of sight go (a client walking 10^7 rows must not
// keep them all alive).
constexpr std::size_t cellCacheLimit = 4096;

// Qt's table interface counts in int while the tree counts in 64 bits. Larger values saturate
// instead of wrapping to a negative number: 3000000000 rows read as 2147483647.
int ClampToInt(std::uint64_t value) noexcept
{
    return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
}

using platform::view::AccessibleTreeModel;
using platform::view::RowSpan;

// Callers build a model for each question and let it go afterwards, so no state is carried from
// one query to the next.
AccessibleTreeModel ModelOf(QtTreeView &view) noexcept
{
    return {view.tree(), view.core()};
}

// A text for a reader. A failing OnGetText reads as nothing, and the view
// reports it once the reader's call is over: no error box may open inside it.
template <class Producer> QString ReadText(QtTreeView &view, Producer &&producer)
{
    WideString text;
    view.core().AskWhilePainting([&] { text = producer(ModelOf(view)); });
    return ToQString(text);
}

// Selection is by the object's type, not by the class name Qt passes. Null tells Qt that this
// factory does not serve the object, so that it goes on looking elsewhere.
QAccessibleInterface *Factory(const QString &, QObject *object)
{
    auto *view = qobject_cast<QtTreeView *>(object);
    return view ? new QtTreeAccessible(view) : nullptr;
}

// What the table's children share: they live inside the view's interface and
// have no object of their own.
class CellBase : public QAccessibleInterface
{
public:
    CellBase(QtTreeView *view, int column) : view_(view), column_(column) {}

    int Column() const noexcept { return column_; }
    QtTreeView *View() const noexcept { return view_; }

    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        // With no object of its own, a cell can name its window only through the table, which may
        // be null once the view is gone.
        QAccessibleInterface *table = parent();
        return table ? table->window() : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(view_); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

protected:
    // Turns null when the view is destroyed, while a client may still hold the cell. The isValid
    // overrides test it before anything is read through it.
    QPointer<QtTreeView> view_;
    int column_;
};

// One column's title. It stores the column number, so it becomes invalid by itself when the header
// shrinks to fewer columns.
class ColumnHeaderCell final : public CellBase
{
public:
    using CellBase::CellBase;

    bool isValid() const override { return view_ && column_ < ModelOf(*view_).ColumnCount(); }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return ToQString(ModelOf(*view_).ColumnName(column_));
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QHeaderView *header = view_->header();
        // The section's position already allows for horizontal scrolling: a section starting at
        // 120 in a header scrolled by 50 begins at x 70 of the viewport. Accessibility rectangles
        // are in screen coordinates, hence the mapping.
        const QPoint origin =
            header->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(column_), 0));
        return {origin, QSize(header->sectionSize(column_), header->height())};
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            s.invalid = true;
        else if (!view_->header()->isVisible())
            s.invisible = true;
        return s;
    }
};

// One cell of one row. The row number is the cell's whole link to the tree, so it has to be
// corrected through SetRow when rows are inserted above it; otherwise the cell would describe
// another node.
class BodyCell final : public CellBase,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface
{
public:
    BodyCell(QtTreeView *view, std::uint64_t row, int column) : CellBase(view, column), row_(row) {}

    std::uint64_t Row() const noexcept { return row_; }
    void SetRow(std::uint64_t row) noexcept { row_ = row; }

    bool isValid() const override
    {
        if (!view_)
            return false;
        // Both bounds are checked at each call because rows and columns can go away while a client
        // holds the cell.
        const AccessibleTreeModel model = ModelOf(*view_);
        return row_ < model.RowCount() && column_ < model.ColumnCount();
    }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        // The node is looked up inside the producer, so a failure there is handled in the same way
        // as one in the text itself.
        return ReadText(*view_, [&](const AccessibleTreeModel &model) {
            return model.CellText(model.NodeAt(row_), column_);
        });
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QHeaderView *header = view_->header();
        const QRect row = view_->rowRect(row_);
        // The header supplies x and width and the body's viewport supplies y, since columns are
        // laid out by the header and rows by the view.
        const QPoint origin =
            view_->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(column_), row.top()));
        return {origin, QSize(header->sectionSize(column_), row.height())};
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const AccessibleTreeModel model = ModelOf(*view_);
        const platform::view::AccessibleState state =
            model.CellState(model.NodeAt(row_), column_, view_->hasFocus());
        s.focusable = state.focusable;
        s.selectable = state.selectable;
        s.selected = state.selected;
        s.focused = state.focused;
        s.offscreen = state.offscreen;
        s.expandable = state.expandable;
        s.expanded = state.expanded;
        // A row without children is neither expanded nor collapsed, so collapsed has to be derived
        // from both flags and not just from expanded being false.
        s.collapsed = state.expandable && !state.expanded;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The result is a void pointer that Qt casts straight to the requested interface. With
        // several bases each one sits at its own address, so the cast to the exact base must
        // happen here.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // A row is selected from any of its cells; the main column's also toggles.
    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        QStringList names{setFocusAction()};
        if (state().expandable)
            names.append(toggleAction());
        return names;
    }
    void doAction(const QString &name) override
    {
        // A client may act on a list of names it read earlier. Checking against the present list
        // ignores, for example, a toggle on a row that can no longer be expanded.
        if (!isValid() || !actionNames().contains(name))
            return;
        AccessibleTreeModel model = ModelOf(*view_);
        PVirtualNode node = model.NodeAt(row_);
        if (name == toggleAction()) {
            model.Toggle(node);
        } else {
            // The focus action covers both levels: the keyboard focus goes to the view, then the
            // row becomes the selected one within it.
            view_->setFocus(Qt::OtherFocusReason);
            model.Select(node);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    bool isSelected() const override { return isValid() && state().selected; }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        // The parent comes back as a plain interface and may be null, while HeaderCell belongs to
        // the table class, so the type is tested before use.
        auto *table = dynamic_cast<QtTreeAccessible *>(parent());
        QAccessibleInterface *header = table ? table->HeaderCell(column_) : nullptr;
        return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return ClampToInt(row_); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    std::uint64_t row_;
};

// Announces one row.
class AppendedRowNotice final : public CellBase
{
public:
    // Column -1 because the notice stands for a whole row. Code that takes a CellBase for a body
    // cell must rule the notice out first.
    explicit AppendedRowNotice(QtTreeView *view) : CellBase(view, -1) {}

    void SetRow(std::uint64_t row) noexcept { row_ = row; }

    // Does not depend on the row: the notice remains a child of the table even when the row it
    // last named is gone.
    bool isValid() const override { return view_; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    QRect rect() const override { return {}; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !view_)
            return {};
        return ReadText(*view_, [&](const AccessibleTreeModel &model) {
            PVirtualNode node = model.NodeAt(row_);
            // Rows may have been removed between SetRow and the reader's question; the notice then
            // reads as empty.
            return node ? model.RowAnnouncement(node) : WideString();
        });
    }

private:
    std::uint64_t row_ = 0;
};

} // namespace

void InstallTreeAccessibility()
{
    // Qt ignores a factory it already has, and forgets them all with the
    // application object, so every view may ask again.
    QAccessible::installFactory(&Factory);
}

QtTreeAccessible::QtTreeAccessible(QtTreeView *view) : QAccessibleWidget(view, QAccessible::Tree)
{
}

QtTreeAccessible::~QtTreeAccessible()
{
    // Registered interfaces stay in Qt's cache until they are deleted by id. The cells have no
    // QObject whose destruction would remove them, so the table has to do it.
    DropCells();
}

QString QtTreeAccessible::text(QAccessible::Text t) const
{
    const QString own = QAccessibleWidget::text(t);
    // A name set on the widget wins. The tree's own name fills in just for an empty Name; other
    // kinds of text are returned as the widget has them.
    if (t != QAccessible::Name || !own.isEmpty())
        return own;
    QtTreeView *list = View();
    if (!list)
        return own;
    return ToQString(ModelOf(*list).Name());
}

QtTreeView *QtTreeAccessible::View() const
{
    // The constructor takes nothing but a QtTreeView, which makes the static cast valid. The
    // result is null once the widget is gone, so callers test it.
    return static_cast<QtTreeView *>(widget());
}

void *QtTreeAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

int QtTreeAccessible::columnCount() const
{
    QtTreeView *view = View();
    return view ? ModelOf(*view).ColumnCount() : 0;
}

int QtTreeAccessible::rowCount() const
{
    QtTreeView *view = View();
    return view ? ClampToInt(ModelOf(*view).RowCount()) : 0;
}

QString QtTreeAccessible::columnDescription(int column) const
{
    QAccessibleInterface *header = HeaderCell(column);
    return header ? header->text(QAccessible::Name) : QString();
}

QAccessibleInterface *QtTreeAccessible::HeaderCell(int column) const
{
    QtTreeView *view = View();
    // The range check also absorbs the -1 that a header gives for a point outside its sections,
    // which childAt passes on untested.
    if (!view || column < 0 || column >= columnCount())
        return nullptr;
    auto found = headers_.find(column);
    if (found == headers_.end())
        found =
            headers_
                .emplace(column, QAccessible::registerAccessibleInterface(new ColumnHeaderCell(view, column)))
                .first;
    return QAccessible::accessibleInterface(found->second);
}

QAccessibleInterface *QtTreeAccessible::RowNotice() const
{
    QtTreeView *view = View();
    if (!view)
        return nullptr;
    // One notice serves all announcements; AnnounceInserted gives it a new row each time. An id of
    // 0 means that it has yet to be made.
    if (!notice_)
        notice_ = QAccessible::registerAccessibleInterface(new AppendedRowNotice(view));
    return QAccessible::accessibleInterface(notice_);
}

void QtTreeAccessible::NoticeInserted(std::uint64_t firstRow, std::uint64_t lastRow)
{
    if (!View())
        return;
    // An announcement is already queued, so the range is widened instead of queuing another: rows
    // 10 to 10 followed by 11 to 12 are announced as 10 to 12.
    if (insertedPending_) {
        insertedFirst_ = std::min(insertedFirst_, firstRow);
        insertedLast_ = lastRow;
        return;
    }
    insertedFirst_ = firstRow;
    insertedLast_ = lastRow;
    insertedPending_ = true;
    // The call is queued on the view, so it is discarded if the view is destroyed first. The
    // lambda carries the id and not this, because the interface may be deleted while the view
    // lives on; the lookup then yields null.
    QMetaObject::invokeMethod(
        View(),
        [id = QAccessible::uniqueId(this)] {
            if (auto *table = dynamic_cast<QtTreeAccessible *>(QAccessible::accessibleInterface(id)))
                table->AnnounceInserted();
        },
        Qt::QueuedConnection);
}

void QtTreeAccessible::AnnounceInserted()
{
    QtTreeView *view = View();
    if (!insertedPending_ || !view)
        return;
    // Cleared before any event is sent, so that rows inserted while clients react queue an
    // announcement of their own. It is also cleared by modelChange, in which case the queued call
    // ends above.
    insertedPending_ = false;
    // Only the rows in sight have cells among the children.
    const RowSpan span = ModelOf(*view).RowsInSight();
    // The end is exclusive and the loop covers the overlap of both ranges. With rows 100 to 119 in
    // sight and 110 to 500 inserted, end is min(120, 501) = 120 and rows 110 to 119 are announced.
    const std::uint64_t end = std::min(span.first + span.count, insertedLast_ + 1);
    for (std::uint64_t row = std::max(span.first, insertedFirst_); row < end && row <= INT_MAX; ++row)
        for (int column = 0; column < columnCount(); ++column)
            if (QAccessibleInterface *cell = cellAt(static_cast<int>(row), column)) {
                QAccessibleEvent created(cell, QAccessible::ObjectCreated);
                QAccessible::updateAccessibility(&created);
            }
    if (auto *notice = static_cast<AppendedRowNotice *>(RowNotice())) {
        // The row must be set before the event goes out, since a reader may ask for the notice's
        // text while handling it.
        notice->SetRow(insertedLast_);
        QAccessibleEvent shown(notice, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

QAccessibleInterface *QtTreeAccessible::cellAt(int row, int column) const
{
    QtTreeView *view = View();
    if (!view || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    const std::pair<std::uint64_t, int> key(static_cast<std::uint64_t>(row), column);
    auto found = cells_.find(key);
    if (found == cells_.end()) {
        // Eviction runs before the new cell is added, which therefore cannot be a victim itself.
        // The limit is soft: cells in sight survive even if they alone exceed it.
        if (cells_.size() >= cellCacheLimit)
            EvictUnseen();
        auto *cell = new BodyCell(view, key.first, column);
        found = cells_.emplace(key, QAccessible::registerAccessibleInterface(cell)).first;
    }
    return QAccessible::accessibleInterface(found->second);
}

QAccessibleInterface *QtTreeAccessible::FocusedCell() const
{
    QtTreeView *view = View();
    if (!view)
        return nullptr;
    const AccessibleTreeModel model = ModelOf(*view);
    const std::optional<std::uint64_t> row = model.FocusedRow();
    // Qt names rows by int, so a focused row beyond INT_MAX has no cell to offer and reads as no
    // focused cell.
    return !row || *row > INT_MAX ? nullptr : cellAt(static_cast<int>(*row), model.MainColumn());
}

// Children: the header cells, then the cells of the rows in sight, row by row.
int QtTreeAccessible::childCount() const
{
    QtTreeView *view = View();
    if (!view)
        return 0;
    const auto columns = static_cast<std::uint64_t>(columnCount());
    // The final 1 is the notice. Three columns and 20 rows in sight give 3 + 60 + 1 = 64 children.
    return ClampToInt(columns + ModelOf(*view).RowsInSight().count * columns + 1);
}

QAccessibleInterface *QtTreeAccessible::child(int index) const
{
    QtTreeView *view = View();
    const int columns = columnCount();
    if (!view || index < 0 || columns == 0)
        return nullptr;
    if (index < columns)
        return HeaderCell(index);
    // Must come before the row arithmetic, which would place this index one row past the rows in
    // sight.
    if (index == childCount() - 1)
        return RowNotice();
    const RowSpan span = ModelOf(*view).RowsInSight();
    // With 3 columns and row 100 first in sight, index 7 has offset 4, hence row 100 + 4 / 3 =
    // 101. The column is 7 % 3 = 1; the headers fill exactly one row's worth of indices, so they
    // do not disturb the remainder.
    const auto offset = static_cast<std::uint64_t>(index - columns);
    const std::uint64_t row = span.first + offset / static_cast<std::uint64_t>(columns);
    if (!span.Contains(row) || row > INT_MAX)
        return nullptr;
    return cellAt(static_cast<int>(row), index % columns);
}

int QtTreeAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    QtTreeView *view = View();
    // The notice has to be recognised first: it is a CellBase too, its column -1 passes the check
    // below, and it would end up cast to BodyCell.
    if (child && child == RowNotice())
        return childCount() - 1;
    const auto *cell = dynamic_cast<const CellBase *>(child);
    if (!view || !cell || cell->View() != view || cell->Column() >= columnCount())
        return -1;
    const int columns = columnCount();
    if (dynamic_cast<const ColumnHeaderCell *>(cell))
        return cell->Column();
    const std::uint64_t row = static_cast<const BodyCell *>(cell)->Row();
    const RowSpan span = ModelOf(*view).RowsInSight();
    // A cell scrolled out of sight can still be registered and valid, but it is not among the
    // children at present.
    if (!span.Contains(row))
        return -1;
    // The inverse of child(): row 101, column 1, with 3 columns and row 100 first in sight, gives
    // 3 * (1 + 1) + 1 = 7. The 1 in the brackets skips the headers.
    return ClampToInt(static_cast<std::uint64_t>(columns) * (1 + row - span.first) +
                      static_cast<std::uint64_t>(cell->Column()));
}

QAccessibleInterface *QtTreeAccessible::childAt(int x, int y) const
{
    QtTreeView *view = View();
    if (!view)
        return nullptr;
    const QPoint global(x, y);
    QHeaderView *header = view->header();
    const QPoint inHeader = header->viewport()->mapFromGlobal(global);
    // The header has a viewport of its own, so the point is mapped separately for it and for the
    // body.
    if (header->isVisible() && header->viewport()->rect().contains(inHeader))
        return HeaderCell(header->logicalIndexAt(inHeader.x()));
    const QPoint inView = view->viewport()->mapFromGlobal(global);
    if (!view->viewport()->rect().contains(inView))
        return nullptr;
    PVirtualNode node = view->nodeAt(inView);
    const int section = header->logicalIndexAt(inView.x());
    // Space below the last node or beside the last column belongs to no cell.
    if (!node || section < 0)
        return nullptr;
    const std::optional<std::uint64_t> row = ModelOf(*view).RowOf(node);
    return !row || *row > INT_MAX ? nullptr : cellAt(static_cast<int>(*row), section);
}

QAccessibleInterface *QtTreeAccessible::focusChild() const
{
    QtTreeView *view = View();
    if (view && view->hasFocus())
        if (QAccessibleInterface *cell = FocusedCell())
            return cell;
    return QAccessibleWidget::focusChild();
}

// The focused node is the one selected node: its row is the selection.
QList<int> QtTreeAccessible::selectedRows() const
{
    QtTreeView *view = View();
    if (!view)
        return {};
    const AccessibleTreeModel model = ModelOf(*view);
    const std::optional<std::uint64_t> row = model.FocusedRow();
    if (!row || *row > INT_MAX || !model.RowState(model.NodeAt(*row), false).selected)
        return {};
    return {static_cast<int>(*row)};
}

int QtTreeAccessible::selectedRowCount() const
{
    return static_cast<int>(selectedRows().size());
}

int QtTreeAccessible::selectedCellCount() const
{
    // Selection goes by whole rows, so one selected row in a table of 3 columns counts as 3 cells.
    return selectedRowCount() * columnCount();
}

QList<QAccessibleInterface *> QtTreeAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    for (int row : selectedRows())
        for (int column = 0; column < columnCount(); ++column)
            if (QAccessibleInterface *cell = cellAt(row, column))
                cells.append(cell);
    return cells;
}

bool QtTreeAccessible::isRowSelected(int row) const
{
    QtTreeView *view = View();
    if (!view || row < 0)
        return false;
    const AccessibleTreeModel model = ModelOf(*view);
    return model.RowState(model.NodeAt(static_cast<std::uint64_t>(row)), false).selected;
}

bool QtTreeAccessible::selectRow(int row)
{
    QtTreeView *view = View();
    if (!view || row < 0 || row >= rowCount())
        return false;
    AccessibleTreeModel model = ModelOf(*view);
    model.Select(model.NodeAt(static_cast<std::uint64_t>(row)));
    // True means that the row exists and the model was asked to select it; the outcome is not read
    // back.
    return true;
}

// Keeps the registered cells in step with the tree. An insertion preserves them under new row
// numbers, so clients can go on using what they hold; other structural changes discard them.
void QtTreeAccessible::modelChange(QAccessibleTableModelChangeEvent *event)
{
    switch (event->modelChangeType()) {
    // Cells store no text or state, so there is nothing to refresh.
    case QAccessibleTableModelChangeEvent::DataChanged:
        break;
    case QAccessibleTableModelChangeEvent::RowsInserted:
        // Appending, the common case, moves no cell; inserting moves those below.
        if (event->firstRow() >= 0 && event->lastRow() >= event->firstRow()) {
            // Both ends are inclusive: rows 5 to 7 move the cells from row 5 on down by 7 - 5 + 1
            // = 3.
            ShiftRows(static_cast<std::uint64_t>(event->firstRow()),
                      static_cast<std::uint64_t>(event->lastRow() - event->firstRow()) + 1);
            NoticeInserted(static_cast<std::uint64_t>(event->firstRow()),
                           static_cast<std::uint64_t>(event->lastRow()));
        } else {
            // Without a usable range the new row numbers cannot be worked out, so the cells go and
            // nothing is announced.
            DropCells();
        }
        break;
    default:
        // The pending range refers to rows as they were before this change. Unsetting the flag
        // makes the queued announcement do nothing.
        insertedPending_ = false;
        DropCells();
        break;
    }
}

void QtTreeAccessible::ShiftRows(std::uint64_t from, std::uint64_t by) const
{
    // Shifted entries wait in a second map, since a new key may equal one not yet moved: shifting
    // by 1 turns (5, 0) into (6, 0) while the old (6, 0) is still in cells_.
    std::map<std::pair<std::uint64_t, int>, QAccessible::Id> moved;
    // INT_MIN sorts before any column, so the walk starts at the first cell of row from or below
    // it. The iterator advances before the extraction, which invalidates just the extracted
    // position.
    for (auto it = cells_.lower_bound({from, INT_MIN}); it != cells_.end();) {
        auto node = cells_.extract(it++);
        // The row is held twice, in the map's key and in the cell, and both must change together.
        // The id stays the same, so clients keep their object.
        if (auto *cell = static_cast<BodyCell *>(QAccessible::accessibleInterface(node.mapped())))
            cell->SetRow(node.key().first + by);
        node.key().first += by;
        moved.insert(std::move(node));
    }
    // No keys can clash: what is left in cells_ lies above from, and the moved cells lie at from +
    // by or below.
    cells_.merge(moved);
}

void QtTreeAccessible::EvictUnseen() const
{
    QtTreeView *view = View();
    const RowSpan span = view ? ModelOf(*view).RowsInSight() : RowSpan{};
    // The focused cell stays too: a focus event may have named it.
    std::pair<std::uint64_t, int> focused(UINT64_MAX, 0);
    if (view)
        if (const std::optional<std::uint64_t> row = ModelOf(*view).FocusedRow())
            focused = {*row, ModelOf(*view).MainColumn()};
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (span.Contains(it->first.first) || it->first == focused) {
            ++it;
        } else {
            QAccessible::deleteAccessibleInterface(it->second);
            it = cells_.erase(it);
        }
    }
}

void QtTreeAccessible::DropCells() const
{
    for (const auto &[key, id] : cells_)
        QAccessible::deleteAccessibleInterface(id);
    for (const auto &[column, id] : headers_)
        QAccessible::deleteAccessibleInterface(id);
    if (notice_)
        QAccessible::deleteAccessibleInterface(notice_);
    // The ids must go along with the interfaces: the lookups take a stored id as proof that the
    // cell exists and would not make a new one.
    cells_.clear();
    headers_.clear();
    notice_ = 0;
}

} // namespace platform::qt
