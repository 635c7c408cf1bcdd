#include "qt/QtTreeAccessible.h"

#include "qt/QtTreeView.h"
#include "tree/VirtualStringTree.h"
#include "tree/view/AccessibleText.h"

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

int ClampToInt(std::uint64_t value) noexcept
{
    return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
}

// A tree without columns still shows one, whose text is asked for NoColumn.
int ColumnsOf(const TVirtualStringTree &tree) noexcept
{
    return std::max(1, tree.Header().ColumnCount());
}

TColumnIndex TreeColumn(const TVirtualStringTree &tree, int column) noexcept
{
    return tree.Header().ColumnCount() == 0 ? NoColumn : column;
}

int MainColumnOf(const TVirtualStringTree &tree) noexcept
{
    const int main = tree.Header().MainColumn;
    return tree.Header().ColumnCount() == 0 || main < 0 || main >= ColumnsOf(tree) ? 0 : main;
}

// The rows that the viewport shows, partly or fully.
struct RowSpan
{
    std::uint64_t first = 0;
    std::uint64_t count = 0;
    bool Contains(std::uint64_t row) const noexcept { return row >= first && row - first < count; }
};

RowSpan RowsInSight(const QtTreeView &view)
{
    const platform::view::TreeViewCore &core = view.core();
    const platform::view::RowsToPaint rows = core.RowsIn({0, 0, core.ViewportWidth(), core.ViewportHeight()});
    return {rows.firstRow, rows.count};
}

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
    QPointer<QtTreeView> view_;
    int column_;
};

class ColumnHeaderCell final : public CellBase
{
public:
    using CellBase::CellBase;

    bool isValid() const override { return view_ && column_ < ColumnsOf(view_->tree()); }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid() || view_->tree().Header().ColumnCount() == 0)
            return {};
        const WideString &caption = view_->tree().Header().Column(column_).Text;
        return QString::fromUtf16(caption.c_bstr(), caption.Length());
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QHeaderView *header = view_->header();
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

class BodyCell final : public CellBase, public QAccessibleTableCellInterface
{
public:
    BodyCell(QtTreeView *view, std::uint64_t row, int column) : CellBase(view, column), row_(row) {}

    std::uint64_t Row() const noexcept { return row_; }
    void SetRow(std::uint64_t row) noexcept { row_ = row; }

    bool isValid() const override
    {
        return view_ && row_ < view_->tree().VisibleCount() && column_ < ColumnsOf(view_->tree());
    }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        TVirtualStringTree &tree = view_->tree();
        return view_->cellText(tree.GetNodeAtRow(row_), TreeColumn(tree, column_), ttNormal);
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QHeaderView *header = view_->header();
        const QRect row = view_->rowRect(row_);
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
        TVirtualStringTree &tree = view_->tree();
        PVirtualNode node = tree.GetNodeAtRow(row_);
        s.selectable = true;
        s.focusable = true;
        s.selected = tree.Selected(node);
        // The focus is drawn, and announced, on the main column's cell only.
        s.focused = view_->hasFocus() && node == tree.FocusedNode() && column_ == MainColumnOf(tree);
        s.offscreen = !RowsInSight(*view_).Contains(row_);
        if (column_ == MainColumnOf(tree) && tree.HasChildren(node)) {
            s.expandable = true;
            s.expanded = tree.Expanded(node);
            s.collapsed = !s.expanded;
        }
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this)
                                                       : nullptr;
    }

    bool isSelected() const override
    {
        return isValid() && view_->tree().Selected(view_->tree().GetNodeAtRow(row_));
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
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

// Reads out one row: its cells' texts in the order they are drawn.
class AppendedRowNotice final : public CellBase
{
public:
    explicit AppendedRowNotice(QtTreeView *view) : CellBase(view, -1) {}

    void SetRow(std::uint64_t row) noexcept { row_ = row; }

    bool isValid() const override { return view_; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    QRect rect() const override { return {}; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !view_ || row_ >= view_->tree().VisibleCount())
            return {};
        TVirtualStringTree &tree = view_->tree();
        const QHeaderView *header = view_->header();
        QStringList cells;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int section = header->logicalIndex(visual);
            if (!header->isSectionHidden(section))
                cells.append(view_->cellText(tree.GetNodeAtRow(row_), TreeColumn(tree, section), ttNormal));
        }
        return cells.join(QStringLiteral(", "));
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
    DropCells();
}

QString QtTreeAccessible::text(QAccessible::Text t) const
{
    const QString own = QAccessibleWidget::text(t);
    if (t != QAccessible::Name || !own.isEmpty())
        return own;
    QtTreeView *list = View();
    if (!list)
        return own;
    // The list has no caption of its own; the Windows build names it alike.
    const WideString name = platform::view::TreeAccessibleName(list->tree());
    return QString::fromUtf16(name.c_bstr(), static_cast<qsizetype>(name.view().size()));
}

QtTreeView *QtTreeAccessible::View() const
{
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
    return view ? ColumnsOf(view->tree()) : 0;
}

int QtTreeAccessible::rowCount() const
{
    QtTreeView *view = View();
    return view ? ClampToInt(view->tree().VisibleCount()) : 0;
}

QString QtTreeAccessible::columnDescription(int column) const
{
    QAccessibleInterface *header = HeaderCell(column);
    return header ? header->text(QAccessible::Name) : QString();
}

QAccessibleInterface *QtTreeAccessible::HeaderCell(int column) const
{
    QtTreeView *view = View();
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
    if (!notice_)
        notice_ = QAccessible::registerAccessibleInterface(new AppendedRowNotice(view));
    return QAccessible::accessibleInterface(notice_);
}

void QtTreeAccessible::NoticeInserted(std::uint64_t firstRow, std::uint64_t lastRow)
{
    if (!View())
        return;
    if (insertedPending_) {
        insertedFirst_ = std::min(insertedFirst_, firstRow);
        insertedLast_ = lastRow;
        return;
    }
    insertedFirst_ = firstRow;
    insertedLast_ = lastRow;
    insertedPending_ = true;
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
    insertedPending_ = false;
    // Only the rows in sight have cells among the children.
    const RowSpan span = RowsInSight(*view);
    const std::uint64_t end = std::min(span.first + span.count, insertedLast_ + 1);
    for (std::uint64_t row = std::max(span.first, insertedFirst_); row < end && row <= INT_MAX; ++row)
        for (int column = 0; column < columnCount(); ++column)
            if (QAccessibleInterface *cell = cellAt(static_cast<int>(row), column)) {
                QAccessibleEvent created(cell, QAccessible::ObjectCreated);
                QAccessible::updateAccessibility(&created);
            }
    if (auto *notice = static_cast<AppendedRowNotice *>(RowNotice())) {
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
    TVirtualStringTree &tree = view->tree();
    PVirtualNode focused = tree.FocusedNode();
    if (!focused || !tree.IsVisible(focused))
        return nullptr;
    const std::uint64_t row = tree.GetRowOf(focused);
    return row > INT_MAX ? nullptr : cellAt(static_cast<int>(row), MainColumnOf(tree));
}

// Children: the header cells, then the cells of the rows in sight, row by row.
int QtTreeAccessible::childCount() const
{
    QtTreeView *view = View();
    if (!view)
        return 0;
    const auto columns = static_cast<std::uint64_t>(columnCount());
    return ClampToInt(columns + RowsInSight(*view).count * columns + 1);
}

QAccessibleInterface *QtTreeAccessible::child(int index) const
{
    QtTreeView *view = View();
    const int columns = columnCount();
    if (!view || index < 0 || columns == 0)
        return nullptr;
    if (index < columns)
        return HeaderCell(index);
    if (index == childCount() - 1)
        return RowNotice();
    const RowSpan span = RowsInSight(*view);
    const auto offset = static_cast<std::uint64_t>(index - columns);
    const std::uint64_t row = span.first + offset / static_cast<std::uint64_t>(columns);
    if (!span.Contains(row) || row > INT_MAX)
        return nullptr;
    return cellAt(static_cast<int>(row), index % columns);
}

int QtTreeAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    QtTreeView *view = View();
    if (child && child == RowNotice())
        return childCount() - 1;
    const auto *cell = dynamic_cast<const CellBase *>(child);
    if (!view || !cell || cell->View() != view || cell->Column() >= columnCount())
        return -1;
    const int columns = columnCount();
    if (dynamic_cast<const ColumnHeaderCell *>(cell))
        return cell->Column();
    const std::uint64_t row = static_cast<const BodyCell *>(cell)->Row();
    const RowSpan span = RowsInSight(*view);
    if (!span.Contains(row))
        return -1;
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
    if (header->isVisible() && header->viewport()->rect().contains(inHeader))
        return HeaderCell(header->logicalIndexAt(inHeader.x()));
    const QPoint inView = view->viewport()->mapFromGlobal(global);
    if (!view->viewport()->rect().contains(inView))
        return nullptr;
    PVirtualNode node = view->nodeAt(inView);
    const int section = header->logicalIndexAt(inView.x());
    if (!node || section < 0)
        return nullptr;
    const std::uint64_t row = view->tree().GetRowOf(node);
    return row > INT_MAX ? nullptr : cellAt(static_cast<int>(row), section);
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
    TVirtualStringTree &tree = view->tree();
    PVirtualNode focused = tree.FocusedNode();
    if (!tree.Selected(focused) || !tree.IsVisible(focused) || tree.GetRowOf(focused) > INT_MAX)
        return {};
    return {static_cast<int>(tree.GetRowOf(focused))};
}

int QtTreeAccessible::selectedRowCount() const
{
    return static_cast<int>(selectedRows().size());
}

int QtTreeAccessible::selectedCellCount() const
{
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
    return view && row >= 0 &&
           view->tree().Selected(view->tree().GetNodeAtRow(static_cast<std::uint64_t>(row)));
}

void QtTreeAccessible::modelChange(QAccessibleTableModelChangeEvent *event)
{
    switch (event->modelChangeType()) {
    case QAccessibleTableModelChangeEvent::DataChanged:
        break;
    case QAccessibleTableModelChangeEvent::RowsInserted:
        // Appending, the common case, moves no cell; inserting moves those below.
        if (event->firstRow() >= 0 && event->lastRow() >= event->firstRow()) {
            ShiftRows(static_cast<std::uint64_t>(event->firstRow()),
                      static_cast<std::uint64_t>(event->lastRow() - event->firstRow()) + 1);
            NoticeInserted(static_cast<std::uint64_t>(event->firstRow()),
                           static_cast<std::uint64_t>(event->lastRow()));
        } else {
            DropCells();
        }
        break;
    default:
        insertedPending_ = false;
        DropCells();
        break;
    }
}

void QtTreeAccessible::ShiftRows(std::uint64_t from, std::uint64_t by) const
{
    std::map<std::pair<std::uint64_t, int>, QAccessible::Id> moved;
    for (auto it = cells_.lower_bound({from, INT_MIN}); it != cells_.end();) {
        auto node = cells_.extract(it++);
        if (auto *cell = static_cast<BodyCell *>(QAccessible::accessibleInterface(node.mapped())))
            cell->SetRow(node.key().first + by);
        node.key().first += by;
        moved.insert(std::move(node));
    }
    cells_.merge(moved);
}

void QtTreeAccessible::EvictUnseen() const
{
    QtTreeView *view = View();
    const RowSpan span = view ? RowsInSight(*view) : RowSpan{};
    // The focused cell stays too: a focus event may have named it.
    std::pair<std::uint64_t, int> focused(UINT64_MAX, 0);
    if (view) {
        TVirtualStringTree &tree = view->tree();
        if (tree.IsVisible(tree.FocusedNode()))
            focused = {tree.GetRowOf(tree.FocusedNode()), MainColumnOf(tree)};
    }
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
    cells_.clear();
    headers_.clear();
    notice_ = 0;
}

} // namespace platform::qt
