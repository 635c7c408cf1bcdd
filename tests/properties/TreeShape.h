#pragma once

// Any tree of a few dozen nodes, drawn by RapidCheck inside a property, and a
// plain model of it: each node's parent and children and whether it is
// expanded, with its rows as a depth-first walk gives them.
#include "behaviour/CoreHarness.h"

#include <rapidcheck.h>

#include <vector>

namespace properties {

struct PlainTree
{
    // Node i's parent comes before it; -1 is the top level.
    std::vector<int> parent;
    std::vector<bool> expanded;

    int Count() const { return static_cast<int>(parent.size()); }
    std::vector<int> Children(int of) const
    {
        std::vector<int> children;
        for (int i = 0; i < Count(); ++i)
            if (parent[static_cast<std::size_t>(i)] == of)
                children.push_back(i);
        return children;
    }
    bool HasChildren(int node) const { return !Children(node).empty(); }
    bool Expanded(int node) const { return expanded[static_cast<std::size_t>(node)]; }
    int Parent(int node) const { return parent[static_cast<std::size_t>(node)]; }
    // Shown: every ancestor expanded.
    bool Visible(int node) const
    {
        for (int p = Parent(node); p >= 0; p = Parent(p))
            if (!Expanded(p))
                return false;
        return true;
    }
    std::vector<int> Rows() const
    {
        std::vector<int> rows;
        Walk(-1, rows);
        return rows;
    }

private:
    void Walk(int of, std::vector<int> &rows) const
    {
        for (int child : Children(of)) {
            rows.push_back(child);
            if (Expanded(child))
                Walk(child, rows);
        }
    }
};

// Shrinks towards fewer nodes, all at the top level, collapsed.
inline PlainTree AnyTree(int maxNodes)
{
    PlainTree tree;
    const int count = *rc::gen::inRange(0, maxNodes + 1);
    for (int i = 0; i < count; ++i)
        tree.parent.push_back(*rc::gen::inRange(-1, i));
    for (int i = 0; i < count; ++i)
        tree.expanded.push_back(*rc::gen::arbitrary<bool>());
    return tree;
}

// The model's nodes added to the harness's tree, in order, expanded as the
// model says; the view's scroll position back at the top.
inline std::vector<PVirtualNode> Build(behaviour::CoreHarness &h, const PlainTree &model)
{
    std::vector<PVirtualNode> nodes;
    for (int i = 0; i < model.Count(); ++i) {
        const int p = model.Parent(i);
        nodes.push_back(h.tree.AddChild(p < 0 ? nullptr : nodes[static_cast<std::size_t>(p)]));
    }
    for (int i = 0; i < model.Count(); ++i)
        h.tree.SetExpanded(nodes[static_cast<std::size_t>(i)], model.Expanded(i));
    h.core->ScrollToOffset(platform::view::ScrollAxis::Vertical, 0);
    h.core->ScrollToOffset(platform::view::ScrollAxis::Horizontal, 0);
    h.host.dirty.clear();
    return nodes;
}

} // namespace properties
