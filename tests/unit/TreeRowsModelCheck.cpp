// The tree's rows against a plain depth-first walk, after every step of a
// random history of nested adds, expands, collapses, sorts and clears.
#include "behaviour/CoreHarness.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace behaviour;

namespace {

// Every node in depth-first order; with `visibleOnly`, only those whose
// ancestors are all expanded, which is what the rows must be.
void Walk(TBaseVirtualTree &tree, PVirtualNode parent, bool visibleOnly, std::vector<PVirtualNode> &out)
{
    for (unsigned i = 0; i < tree.ChildCount(parent); ++i) {
        PVirtualNode child = tree.GetChild(parent, i);
        out.push_back(child);
        if (!visibleOnly || tree.Expanded(child))
            Walk(tree, child, visibleOnly, out);
    }
}

class TreeRows : public ::testing::TestWithParam<unsigned>
{
protected:
    TreeRows()
    {
        h.tree.OnGetNodeDataSize = [](TBaseVirtualTree *, int &size) { size = sizeof(int); };
        h.tree.OnGetText = [this](TBaseVirtualTree *, PVirtualNode node, TColumnIndex, TVSTTextType,
                                  WideString &text) {
            text =
                WideString(std::u16string(1, static_cast<char16_t>(u'a' + *h.tree.GetNodeData<int>(node))));
        };
        h.tree.OnFreeNode = [this](TBaseVirtualTree *, PVirtualNode) { ++freed; };
    }

    void Check(const std::string &step)
    {
        SCOPED_TRACE(step);
        std::vector<PVirtualNode> rows;
        Walk(h.tree, nullptr, true, rows);
        ASSERT_EQ(h.tree.VisibleCount(), rows.size());
        ASSERT_EQ(h.tree.GetNodeAtRow(rows.size()), nullptr);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            PVirtualNode node = rows[row];
            ASSERT_EQ(h.tree.GetNodeAtRow(row), node) << "row " << row;
            ASSERT_EQ(h.tree.GetRowOf(node), row) << "row " << row;
            ASSERT_TRUE(h.tree.IsVisible(node));
            ASSERT_EQ(h.tree.GetNextVisible(node), row + 1 < rows.size() ? rows[row + 1] : nullptr);
            ASSERT_EQ(h.tree.GetPreviousVisible(node), row > 0 ? rows[row - 1] : nullptr);
        }
        std::vector<PVirtualNode> all;
        Walk(h.tree, nullptr, false, all);
        ASSERT_EQ(all.size(), alive);
        for (PVirtualNode node : all) {
            ASSERT_EQ(
                h.tree.GetChild(node->Parent == h.tree.RootNode() ? nullptr : node->Parent, node->Index),
                node);
            bool shown = true;
            for (PVirtualNode a = node->Parent; a != h.tree.RootNode(); a = a->Parent)
                shown = shown && h.tree.Expanded(a);
            ASSERT_EQ(h.tree.IsVisible(node), shown);
        }
        // The view's scroll range follows the rows.
        ASSERT_EQ(h.core->Scroll(ScrollAxis::Vertical).ContentLength(),
                  static_cast<std::int64_t>(rows.size()) * 18);
    }

    CoreHarness h;
    std::size_t alive = 0;
    std::size_t freed = 0;
};

TEST_P(TreeRows, AgreeWithADepthFirstWalk)
{
    std::mt19937 random(GetParam());
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    std::size_t made = 0;
    for (int step = 0; step < 1500; ++step) {
        std::vector<PVirtualNode> all;
        Walk(h.tree, nullptr, false, all);
        const std::size_t action = pick(100);
        std::string what;
        if (action < 55 || all.empty()) {
            PVirtualNode parent = all.empty() || pick(4) == 0 ? nullptr : all[pick(all.size())];
            PVirtualNode node = h.tree.AddChild(parent);
            *h.tree.GetNodeData<int>(node) = static_cast<int>(pick(5));
            ++alive;
            ++made;
            what = "add";
        } else if (action < 85) {
            PVirtualNode node = all[pick(all.size())];
            h.tree.SetExpanded(node, !h.tree.Expanded(node));
            what = h.tree.Expanded(node) ? "expand" : "collapse";
        } else if (action < 95) {
            PVirtualNode node = pick(3) == 0 ? nullptr : all[pick(all.size())];
            h.tree.Sort(node, 0, pick(2) ? sdAscending : sdDescending);
            what = "sort";
        } else if (action < 98) {
            h.core->KeyDown(pick(2) ? ViewKey::End : ViewKey::Down);
            what = "focus";
        } else {
            h.tree.Clear();
            EXPECT_EQ(freed, made) << "a clear frees every node";
            alive = 0;
            what = "clear";
        }
        Check("step " + std::to_string(step) + ": " + what);
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TreeRows, ::testing::Values(1u, 2u, 3u, 20261222u));

TEST(TreeRowsFree, DestroyingTheTreeFreesEveryNode)
{
    std::size_t freed = 0;
    {
        CoreHarness h;
        h.tree.OnFreeNode = [&](TBaseVirtualTree *, PVirtualNode) { ++freed; };
        PVirtualNode a = h.tree.AddChild(nullptr);
        h.tree.AddChild(h.tree.AddChild(a));
        h.tree.AddChild(nullptr);
    }
    EXPECT_EQ(freed, 4u);
}

} // namespace
