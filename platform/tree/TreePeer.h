#pragma once

#include "forms/backend/ControlPeer.h"
#include "tree/VirtualNode.h"

namespace platform::backend {

// The view of a tree: it draws the nodes it is told about and asks the tree
// for each cell's text when it needs it.
class TreePeer : public virtual ControlPeer
{
public:
    // `count` nodes are about to be appended or inserted under `parent`
    // starting at child index `first`.
    virtual void BeginInsertNodes(PVirtualNode parent, unsigned first, unsigned count) = 0;
    virtual void EndInsertNodes() = 0;
    // The order of `parent`'s children is about to change.
    virtual void BeginReorder(PVirtualNode parent) = 0;
    virtual void EndReorder() = 0;
    // A node was expanded or collapsed.
    virtual void ExpansionChanged(PVirtualNode node) = 0;
    // All nodes are about to go.
    virtual void BeginClear() = 0;
    virtual void EndClear() = 0;
    // Columns, header settings or tree options changed.
    virtual void HeaderChanged() = 0;
    virtual void OptionsChanged() = 0;
    // The focused (and so the selected) node changed from `from` to `to`;
    // unless a view knows better, everything is drawn again.
    virtual void FocusChanged(PVirtualNode from, PVirtualNode to)
    {
        (void)from;
        (void)to;
        Invalidate();
    }
    // Everything visible must be drawn again.
    virtual void Invalidate() = 0;
};

} // namespace platform::backend
