#pragma once

#include "tree/VirtualNode.h"

#include <QAccessibleWidget>

#include <cstdint>
#include <map>
#include <utility>

namespace platform::qt {

class QtTreeView;

// Makes Qt's accessibility describe every QtTreeView with the interface below.
void InstallTreeAccessibility();

// A QtTreeView as AT-SPI sees it: the view's AccessibleTreeModel as a tree
// table, with the header cells and the cells of the rows in sight as
// children. Every text, state and action is the model's; this class only
// translates. A cell names a row and a column, never a node (Clear frees
// nodes), and asks the model each time it is read. Inserted rows are
// announced once per turn of the event loop: their cells in sight as new
// children, and the last of them through the notification that is the last
// child, since inserting moves neither focus nor selection and a reader would
// otherwise say nothing.
class QtTreeAccessible final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit QtTreeAccessible(QtTreeView *view);
    ~QtTreeAccessible() override;
    QtTreeAccessible(const QtTreeAccessible &) = delete;
    QtTreeAccessible &operator=(const QtTreeAccessible &) = delete;

    // The focused node's cell in the main column, or null.
    QAccessibleInterface *FocusedCell() const;
    QAccessibleInterface *HeaderCell(int column) const;
    QAccessibleInterface *RowNotice() const;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    // One row is focused and selected at a time: it cannot be taken away.
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    QtTreeView *View() const;
    void DropCells() const;
    void ShiftRows(std::uint64_t from, std::uint64_t by) const;
    void EvictUnseen() const;
    void NoticeInserted(std::uint64_t firstRow, std::uint64_t lastRow);
    void AnnounceInserted();

    // Made on request; keyed by (row, column) and by column.
    mutable std::map<std::pair<std::uint64_t, int>, QAccessible::Id> cells_;
    mutable std::map<int, QAccessible::Id> headers_;
    mutable QAccessible::Id notice_ = 0;
    // The rows inserted since the loop last turned, announced once it does;
    // none are pending while unset.
    std::uint64_t insertedFirst_ = 0;
    std::uint64_t insertedLast_ = 0;
    bool insertedPending_ = false;
};

} // namespace platform::qt
