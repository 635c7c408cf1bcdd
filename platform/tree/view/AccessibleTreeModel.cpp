/*
 * Answers questions about rows, cells and states from the tree's data and the core's viewport, and
 * turns a reader's actions into calls on the core. A visible row number becomes a node through
 * NodeAt and goes back through RowOf, whose empty result stands for a null or hidden node.
 * RowState builds on RowOf, and CellState narrows its answer to one column. The model holds plain
 * references, so the tree and the core must outlive it.
 */
#include "tree/view/AccessibleTreeModel.h"

#include "tree/VirtualStringTree.h"
#include "tree/view/TreeViewCore.h"

#include <algorithm>

namespace platform::view {

namespace {

constexpr std::u16string_view separator = u", ";

// The separator goes only between two non-empty parts, so an empty name or description leaves no
// stray comma.
void Append(std::u16string &to, std::u16string_view part)
{
    if (!to.empty() && !part.empty())
        to += separator;
    to += part;
}

} // namespace

int AccessibleTreeModel::ColumnCount() const noexcept
{
    return std::max(1, tree_.Header().ColumnCount());
}

// An index outside the header's columns falls back to 0, which stays below ColumnCount() even
// without header columns, where that count is 1.
int AccessibleTreeModel::MainColumn() const noexcept
{
    const int main = tree_.Header().MainColumn;
    return main >= 0 && main < tree_.Header().ColumnCount() ? main : 0;
}

TColumnIndex AccessibleTreeModel::TreeColumn(int column) const noexcept
{
    // The one column of a tree without header columns asks for its text so.
    return tree_.Header().ColumnCount() == 0 ? NoColumn : column;
}

WideString AccessibleTreeModel::ColumnName(int column) const
{
    // Checked against the header's own count, not ColumnCount(): the single column of a tree
    // without header columns has no caption to look up.
    if (column < 0 || column >= tree_.Header().ColumnCount())
        return {};
    return tree_.Header().Column(column).Text;
}

std::uint64_t AccessibleTreeModel::RowCount() const noexcept
{
    return tree_.VisibleCount();
}

RowSpan AccessibleTreeModel::RowsInSight() const noexcept
{
    const RowsToPaint rows = core_.RowsIn({0, 0, core_.ViewportWidth(), core_.ViewportHeight()});
    return {rows.firstRow, rows.count};
}

PVirtualNode AccessibleTreeModel::NodeAt(std::uint64_t row) const noexcept
{
    return tree_.GetNodeAtRow(row);
}

std::optional<std::uint64_t> AccessibleTreeModel::RowOf(PVirtualNode node) const noexcept
{
    if (!node || !tree_.IsVisible(node))
        return std::nullopt;
    return tree_.GetRowOf(node);
}

std::optional<std::uint64_t> AccessibleTreeModel::FocusedRow() const noexcept
{
    return RowOf(tree_.FocusedNode());
}

WideString AccessibleTreeModel::Name() const
{
    std::u16string name;
    for (TColumnIndex column = 0; column < tree_.Header().ColumnCount(); ++column) {
        if (column > 0)
            name += separator;
        name += tree_.Header().Column(column).Text.view();
    }
    return WideString(std::move(name));
}

WideString AccessibleTreeModel::CellText(PVirtualNode node, int column) const
{
    // The bound is ColumnCount(), so column 0 passes even without header columns, and TreeColumn
    // then turns it into NoColumn.
    if (!node || column < 0 || column >= ColumnCount())
        return {};
    return tree_.GetText(node, TreeColumn(column));
}

WideString AccessibleTreeModel::RowName(PVirtualNode node) const
{
    return CellText(node, MainColumn());
}

WideString AccessibleTreeModel::RowDescription(PVirtualNode node) const
{
    std::u16string description;
    if (!node)
        return {};
    for (TColumnIndex column : tree_.Header().ColumnsInPositionOrder()) {
        // RowName already speaks the main column, so RowAnnouncement would say it twice if it
        // stayed in here.
        if (column == MainColumn())
            continue;
        std::u16string part(tree_.Header().Column(column).Text.view());
        part += u": ";
        part += tree_.GetText(node, column).view();
        Append(description, part);
    }
    return WideString(std::move(description));
}

WideString AccessibleTreeModel::RowAnnouncement(PVirtualNode node) const
{
    std::u16string announcement(RowName(node).view());
    Append(announcement, RowDescription(node).view());
    return WideString(std::move(announcement));
}

// A null or hidden node gets the default state with every flag false, offscreen included, so
// callers can't tell it from a row in sight by that flag alone.
AccessibleState AccessibleTreeModel::RowState(PVirtualNode node, bool viewFocused) const noexcept
{
    const std::optional<std::uint64_t> row = RowOf(node);
    if (!row)
        return {};
    AccessibleState state;
    state.focusable = true;
    state.selectable = true;
    state.selected = tree_.Selected(node);
    state.focused = viewFocused && node == tree_.FocusedNode();
    state.expandable = tree_.HasChildren(node);
    state.expanded = state.expandable && tree_.Expanded(node);
    // Rows shown in part count as in sight: with first 10 and count 5, rows 10 to 14 are on screen
    // and row 15 is not.
    state.offscreen = !RowsInSight().Contains(*row);
    return state;
}

AccessibleState AccessibleTreeModel::CellState(PVirtualNode node, int column, bool viewFocused) const noexcept
{
    AccessibleState state = RowState(node, viewFocused);
    // Selected and offscreen hold for the whole row and stay. The other three are cleared here so
    // that a row with several cells reports its focus and its expansion once.
    if (column != MainColumn()) {
        state.focused = false;
        state.expandable = false;
        state.expanded = false;
    }
    return state;
}

RowAction AccessibleTreeModel::DefaultAction(PVirtualNode node) const noexcept
{
    if (!tree_.HasChildren(node))
        return RowAction::Select;
    return tree_.Expanded(node) ? RowAction::Collapse : RowAction::Expand;
}

void AccessibleTreeModel::DoDefaultAction(PVirtualNode node)
{
    if (DefaultAction(node) == RowAction::Select)
        Select(node);
    else
        Toggle(node);
}

void AccessibleTreeModel::Toggle(PVirtualNode node)
{
    // Callers can come here without passing through DefaultAction, so null and childless nodes are
    // stopped before they reach the core.
    if (node && tree_.HasChildren(node))
        core_.Toggle(node);
}

void AccessibleTreeModel::Select(PVirtualNode node)
{
    core_.Focus(node);
}

} // namespace platform::view
