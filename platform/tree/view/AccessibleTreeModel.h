#pragma once

#include "text/WideString.h"
#include "tree/VirtualNode.h"

#include <cstdint>
#include <optional>

class TVirtualStringTree;

namespace platform::view {

class TreeViewCore;

// The rows a view shows, wholly or in part.
struct RowSpan
{
    std::uint64_t first = 0;
    std::uint64_t count = 0;
    bool Contains(std::uint64_t row) const noexcept { return row >= first && row - first < count; }
};

// What a screen reader is told of a row, or of a row's cell in one column.
struct AccessibleState
{
    bool focusable = false;
    bool selectable = false;
    bool selected = false;
    bool focused = false;
    bool expandable = false;
    bool expanded = false; // an expandable node that is not expanded is collapsed
    bool offscreen = false;
    friend bool operator==(const AccessibleState &, const AccessibleState &) = default;
};

// What a row's default action does.
enum class RowAction
{
    Select,
    Expand,
    Collapse,
};

// A tree view as every screen reader reads it, whatever the toolkit: the one
// place that decides what the list and its rows say, which states they have
// and what a reader's actions do. Each backend's accessible object only
// translates it into its protocol. Rows are the visible rows, top to bottom;
// columns are the header's in declaration order. Nothing is kept: every
// answer is asked of the tree (texts through OnGetText, which may throw) and
// the core when it is read, so a model is made wherever it is needed.
class AccessibleTreeModel
{
public:
    AccessibleTreeModel(TVirtualStringTree &tree, TreeViewCore &core) noexcept : tree_(tree), core_(core) {}

    // A tree without header columns still shows one.
    int ColumnCount() const noexcept;
    // The column that holds the tree lines, the focus and the expanded state.
    int MainColumn() const noexcept;
    // A column's caption; empty without header columns.
    WideString ColumnName(int column) const;

    std::uint64_t RowCount() const noexcept;
    RowSpan RowsInSight() const noexcept;
    // Null past the last row.
    PVirtualNode NodeAt(std::uint64_t row) const noexcept;
    // Nothing for a node inside a collapsed one.
    std::optional<std::uint64_t> RowOf(PVirtualNode node) const noexcept;
    std::optional<std::uint64_t> FocusedRow() const noexcept;

    // The list has no caption of its own: its column captions in declaration
    // order, "이름, 전화번호, 성별".
    WideString Name() const;
    WideString CellText(PVirtualNode node, int column) const;
    // The main column's text.
    WideString RowName(PVirtualNode node) const;
    // The other columns in on-screen order, each after its caption:
    // "전화번호: 02-1234-5678, 성별: 남자".
    WideString RowDescription(PVirtualNode node) const;
    // What announces a new row, which moves neither focus nor selection:
    // its name, then its description.
    WideString RowAnnouncement(PVirtualNode node) const;

    // `viewFocused`: whether the view has the keyboard focus, which only the
    // window system knows.
    AccessibleState RowState(PVirtualNode node, bool viewFocused) const noexcept;
    // The focus and the expanded state belong to the main column's cell.
    AccessibleState CellState(PVirtualNode node, int column, bool viewFocused) const noexcept;

    // A node with children toggles; any other is selected.
    RowAction DefaultAction(PVirtualNode node) const noexcept;
    void DoDefaultAction(PVirtualNode node);
    // As the node's button does.
    void Toggle(PVirtualNode node);
    // As the keyboard does: scrolled into sight, focused and selected.
    void Select(PVirtualNode node);

private:
    TColumnIndex TreeColumn(int column) const noexcept;

    TVirtualStringTree &tree_;
    TreeViewCore &core_;
};

} // namespace platform::view
