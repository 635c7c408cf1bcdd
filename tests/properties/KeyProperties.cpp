// The keys over any tree and any sequence of them: the focus stays on a row
// that is shown, it is the one selected node, and the focus, the expanded
// nodes and both scroll positions are what a plain model of the key table
// (TreeViewCore.h) says after every key.
#include "TreeShape.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

using namespace behaviour;
using namespace properties;

namespace platform::view {

// How RapidCheck names a key in a shrunk case.
void showValue(ViewKey key, std::ostream &out)
{
    static const char *const names[] = {"Up",    "Down", "PageUp", "PageDown",  "Home",   "End",  "Left",
                                        "Right", "Plus", "Minus",  "Backspace", "Escape", "Other"};
    out << names[static_cast<int>(key)];
}

} // namespace platform::view

namespace {

// The view as the key table describes it: nodes by index, -1 for none, and
// the scroll offsets in pixels.
struct PlainView
{
    PlainTree tree;
    int rowHeight = 18;
    int width = 0;
    int height = 0;
    // The three columns, 200 + 200 + 70 px, side by side.
    int columnsWidth = 470;
    int focus = -1;
    std::int64_t top = 0;
    std::int64_t left = 0;
    // The last key moved the focus to a row, or asked to.
    bool focusMoved = false;

    std::vector<int> Rows() const { return tree.Rows(); }
    std::int64_t RowOf(int node) const
    {
        const auto rows = Rows();
        return std::find(rows.begin(), rows.end(), node) - rows.begin();
    }
    std::int64_t MaxTop() const
    {
        return std::max<std::int64_t>(0, static_cast<std::int64_t>(Rows().size()) * rowHeight - height);
    }
    void ScrollTo(std::int64_t offset) { top = std::clamp<std::int64_t>(offset, 0, MaxTop()); }
    void ScrollSideways(std::int64_t by)
    {
        left = std::clamp<std::int64_t>(left + by, 0, std::max(0, columnsWidth - width));
    }

    // A focus move scrolls as little as shows the whole row; a page shorter
    // than a row shows its top.
    void Focus(int node)
    {
        focusMoved = true;
        if (node < 0)
            return;
        const std::int64_t rowTop = RowOf(node) * rowHeight - top;
        if (rowTop < 0 || height < rowHeight)
            ScrollTo(top + rowTop);
        else if (rowTop + rowHeight > height)
            ScrollTo(top + rowTop + rowHeight - height);
        focus = node;
    }
    void FocusRow(std::int64_t row)
    {
        const auto rows = Rows();
        if (!rows.empty())
            Focus(rows[static_cast<std::size_t>(std::clamp<std::int64_t>(row, 0, std::ssize(rows) - 1))]);
    }
    // A top-level row keeps the focus, and the view stays where it is.
    void FocusParent()
    {
        if (focus >= 0 && tree.Parent(focus) >= 0)
            Focus(tree.Parent(focus));
    }
    // Expanding brings the new rows into sight, as many as fit below the node
    // without scrolling the node itself away.
    void Expand(int node)
    {
        tree.expanded[static_cast<std::size_t>(node)] = true;
        int last = node;
        while (tree.Expanded(last) && tree.HasChildren(last))
            last = tree.Children(last).back();
        const std::int64_t below = (RowOf(last) + 1) * rowHeight - top - height;
        if (below > 0)
            ScrollTo(top + std::min(below, std::max<std::int64_t>(0, RowOf(node) * rowHeight - top)));
    }
    void Toggle(int node)
    {
        focusMoved = false;
        if (tree.Expanded(node))
            Collapse(node);
        else
            Expand(node);
    }
    void Collapse(int node)
    {
        tree.expanded[static_cast<std::size_t>(node)] = false;
        if (focus >= 0 && !tree.Visible(focus))
            focus = node;
        ScrollTo(top);
    }

    // Whether the view acts on the key.
    bool Key(ViewKey key, bool control)
    {
        focusMoved = false;
        const auto rows = Rows();
        const std::int64_t row = focus >= 0 ? RowOf(focus) : -1;
        const std::int64_t page = std::max(1, height / rowHeight);
        if (control) {
            switch (key) {
            case ViewKey::Up:
                ScrollTo(top - rowHeight);
                return true;
            case ViewKey::Down:
                ScrollTo(top + rowHeight);
                return true;
            case ViewKey::PageUp:
                ScrollTo(top - std::max(height, rowHeight));
                return true;
            case ViewKey::PageDown:
                ScrollTo(top + std::max(height, rowHeight));
                return true;
            case ViewKey::Home:
                ScrollTo(0);
                return true;
            case ViewKey::End:
                ScrollTo(MaxTop());
                return true;
            case ViewKey::Left:
                ScrollSideways(-20);
                return true;
            case ViewKey::Right:
                ScrollSideways(20);
                return true;
            default:
                break;
            }
        }
        switch (key) {
        case ViewKey::Down:
            if (row < 0)
                FocusRow(0);
            else if (row + 1 < std::ssize(rows))
                Focus(rows[static_cast<std::size_t>(row + 1)]);
            return true;
        case ViewKey::Up:
            if (row < 0)
                FocusRow(0);
            else if (row > 0)
                Focus(rows[static_cast<std::size_t>(row - 1)]);
            return true;
        case ViewKey::PageDown:
            FocusRow(row < 0 ? 0 : row + page - 1);
            return true;
        case ViewKey::PageUp:
            FocusRow(row < 0 ? 0 : row - page + 1);
            return true;
        case ViewKey::Home:
            FocusRow(0);
            return true;
        case ViewKey::End:
            FocusRow(std::ssize(rows) - 1);
            return true;
        case ViewKey::Plus:
        case ViewKey::Right:
            if (focus >= 0 && tree.HasChildren(focus) && !tree.Expanded(focus))
                Expand(focus);
            else if (key == ViewKey::Right && focus >= 0 && tree.Expanded(focus) && tree.HasChildren(focus))
                Focus(tree.Children(focus).front());
            return true;
        case ViewKey::Minus:
        case ViewKey::Left:
            if (focus >= 0 && tree.Expanded(focus) && tree.HasChildren(focus))
                Collapse(focus);
            else if (key == ViewKey::Left)
                FocusParent();
            return true;
        case ViewKey::Backspace:
            FocusParent();
            return true;
        default:
            return false;
        }
    }
};

} // namespace

RC_GTEST_PROP(Keys, AnyKeysOnAnyTreeKeepTheFocusOnAShownRowAsThePlainModelSays, ())
{
    const int width = *rc::gen::inRange(50, 600);
    const int height = *rc::gen::inRange(1, 250);
    CoreHarness h(width, height, 3);
    PlainView view;
    view.rowHeight = *rc::gen::inRange(1, 41);
    h.tree.SetDefaultNodeHeight(view.rowHeight);
    view.width = width;
    view.height = height;
    view.tree = AnyTree(40);
    const std::vector<PVirtualNode> nodes = Build(h, view.tree);
    TreeViewCore &core = *h.core;
    RC_CLASSIFY(view.Rows().size() * static_cast<std::size_t>(view.rowHeight) >
                    2u * static_cast<std::size_t>(height),
                "rows for more than two pages");

    // Each step a key, with Ctrl or without; now and then instead a row's
    // button clicked (its number, when there is such a row), which can hide
    // the focused row.
    const auto steps = *rc::gen::container<std::vector<std::tuple<ViewKey, bool, int>>>(rc::gen::tuple(
        rc::gen::element(ViewKey::Up, ViewKey::Down, ViewKey::PageUp, ViewKey::PageDown, ViewKey::Home,
                         ViewKey::End, ViewKey::Left, ViewKey::Right, ViewKey::Plus, ViewKey::Minus,
                         ViewKey::Backspace, ViewKey::Escape, ViewKey::Other),
        rc::gen::arbitrary<bool>(),
        rc::gen::weightedOneOf<int>({{4, rc::gen::just(-1)}, {1, rc::gen::inRange(0, 40)}})));
    for (const auto &[key, control, button] : steps) {
        if (const auto shown = view.Rows(); button >= 0 && button < std::ssize(shown)) {
            const int node = shown[static_cast<std::size_t>(button)];
            view.Toggle(node);
            core.Toggle(nodes[static_cast<std::size_t>(node)]);
        } else {
            const bool acts = view.Key(key, control);
            RC_ASSERT(core.KeyDown(key, {control}) == acts);
        }

        const PVirtualNode focused = h.tree.FocusedNode();
        RC_ASSERT(focused == (view.focus < 0 ? nullptr : nodes[static_cast<std::size_t>(view.focus)]));
        for (int i = 0; i < view.tree.Count(); ++i) {
            const PVirtualNode node = nodes[static_cast<std::size_t>(i)];
            RC_ASSERT(h.tree.Expanded(node) == view.tree.Expanded(i));
            RC_ASSERT(h.tree.Selected(node) == (i == view.focus));
        }
        const auto rows = view.Rows();
        RC_ASSERT(h.tree.VisibleCount() == rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r)
            RC_ASSERT(h.tree.GetNodeAtRow(r) == nodes[static_cast<std::size_t>(rows[r])]);
        if (focused)
            RC_ASSERT(h.tree.IsVisible(focused));
        RC_ASSERT(core.Scroll(ScrollAxis::Vertical).Offset() == view.top);
        RC_ASSERT(core.Scroll(ScrollAxis::Horizontal).Offset() == view.left);
        // A row the focus went to is wholly in sight, or at the top of a page
        // shorter than a row.
        if (focused && view.focusMoved) {
            const std::int64_t top = core.RowTop(h.tree.GetRowOf(focused));
            if (height >= view.rowHeight)
                RC_ASSERT(top >= 0 && top + view.rowHeight <= height);
            else
                RC_ASSERT(top == 0);
        }
    }
}
