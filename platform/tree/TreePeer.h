#pragma once

#include "forms/backend/ControlPeer.h"
#include "tree/VirtualNode.h"

namespace platform::backend {

// The view of a tree: it draws the nodes it is told about and asks the tree
// for each cell's text when it needs it. Every notification comes after the
// change, when the tree is consistent again, so a view may read anything it
// likes from inside one; nothing announces a change before it happens.
class TreePeer : public virtual ControlPeer
{
public:
    // `count` nodes were appended or inserted under `parent` (null: the top
    // level) at child indices `first` to `first + count - 1`.
    virtual void NodesInserted(PVirtualNode parent, unsigned first, unsigned count) = 0;
    // `parent`'s children (null: the top level) are in another order; the
    // same nodes, each with its new index. Not sent when a sort keeps the order.
    virtual void ChildrenReordered(PVirtualNode parent) = 0;
    // A node was expanded or collapsed.
    virtual void ExpansionChanged(PVirtualNode node) = 0;
    // Every node is gone, and with them the focus.
    virtual void Cleared() = 0;
    // Columns, header settings or tree options changed.
    virtual void HeaderChanged() = 0;
    virtual void OptionsChanged() = 0;
    // The focused (and so the selected) node changed from `from` to `to`.
    virtual void FocusChanged(PVirtualNode from, PVirtualNode to) = 0;
};

} // namespace platform::backend
