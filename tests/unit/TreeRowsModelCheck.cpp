// The tree against a plain model of it, after every step of a random history
// of nested adds, expands, collapses, sorts, focus moves and clears: each
// node's children in the model's order, the rows as a depth-first walk of
// the model gives them, and what the tree told its view, notification by
// notification.
#include "behaviour/CoreHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace behaviour;

namespace {

// One notification the tree sent its view, with its arguments.
struct Note
{
    // The order must match the `names` table in `operator<<`, which is indexed by these values.
    enum Kind
    {
        Inserted,
        Reordered,
        Expansion,
        Cleared,
        Header,
        Options,
        Focus
    } kind;
    PVirtualNode node = nullptr; // the parent, the node, or focus's `from`
    PVirtualNode to = nullptr;   // focus's `to`
    // `first` and `count` are set for Inserted alone; elsewhere they stay 0, so the comparison of
    // whole notes still holds.
    unsigned first = 0;
    unsigned count = 0;

    bool operator==(const Note &) const = default;
};

// gtest prints a failed comparison of note lists through this operator, so a mismatch reads as
// calls with their arguments.
std::ostream &operator<<(std::ostream &out, const Note &note)
{
    static const char *const names[] = {"NodesInserted", "ChildrenReordered", "ExpansionChanged", "Cleared",
                                        "HeaderChanged", "OptionsChanged",    "FocusChanged"};
    out << names[note.kind] << '(' << note.node;
    if (note.kind == Note::Inserted)
        out << ", " << note.first << ", " << note.count;
    if (note.kind == Note::Focus)
        out << ", " << note.to;
    return out << ')';
}

// Records every notification, then hands it on to the core as the harness's
// peer does, so the view keeps up with the tree.
class RecordingPeer final : public CorePeer
{
public:
    // The core is taken as a reference to a pointer because the tree and its peer are built first;
    // the fixture fills the pointer in later.
    RecordingPeer(TreeViewCore *&core, std::vector<Note> &notes) : CorePeer(core), notes_(notes) {}

    void NodesInserted(PVirtualNode parent, unsigned first, unsigned count) override
    {
        // Noted before the core is told, so that anything the core's handling might set off is
        // listed after its cause.
        notes_.push_back({Note::Inserted, parent, nullptr, first, count});
        CorePeer::NodesInserted(parent, first, count);
    }
    void ChildrenReordered(PVirtualNode parent) override
    {
        notes_.push_back({Note::Reordered, parent});
        CorePeer::ChildrenReordered(parent);
    }
    void ExpansionChanged(PVirtualNode node) override
    {
        notes_.push_back({Note::Expansion, node});
        CorePeer::ExpansionChanged(node);
    }
    void Cleared() override
    {
        notes_.push_back({Note::Cleared});
        CorePeer::Cleared();
    }
    void HeaderChanged() override
    {
        notes_.push_back({Note::Header});
        CorePeer::HeaderChanged();
    }
    void OptionsChanged() override
    {
        notes_.push_back({Note::Options});
        CorePeer::OptionsChanged();
    }
    void FocusChanged(PVirtualNode from, PVirtualNode to) override
    {
        notes_.push_back({Note::Focus, from, to});
        CorePeer::FocusChanged(from, to);
    }

private:
    std::vector<Note> &notes_;
};

class RecordedTree final : public TVirtualStringTree
{
public:
    // The peer is installed during construction, so the list also catches what the fixture's own
    // set-up causes; the fixture empties it before the first step.
    RecordedTree(TreeViewCore *&core, std::vector<Note> &notes) : TVirtualStringTree(nullptr)
    {
        SetPeer(std::make_unique<RecordingPeer>(core, notes));
    }
};

// What the tree should be: each node's children in order (null: the top
// level) and which nodes are expanded, kept by hand beside the tree.
struct Model
{
    // A node without an entry has no children. An empty list means the same, and `Check` treats
    // the two alike.
    std::map<PVirtualNode, std::vector<PVirtualNode>> children;
    std::set<PVirtualNode> expanded;

    // Every node in depth-first order; with `visibleOnly`, only those whose
    // ancestors are all expanded, which is what the rows must be.
    void Walk(PVirtualNode parent, bool visibleOnly, std::vector<PVirtualNode> &out) const
    {
        const auto found = children.find(parent);
        if (found == children.end())
            return;
        for (PVirtualNode child : found->second) {
            out.push_back(child);
            // A collapsed child is listed itself but its descendants are skipped. With a > b > c
            // and only a expanded, the rows are a, b.
            if (!visibleOnly || expanded.contains(child))
                Walk(child, visibleOnly, out);
        }
    }
    std::vector<PVirtualNode> Rows() const
    {
        std::vector<PVirtualNode> rows;
        Walk(nullptr, true, rows);
        return rows;
    }
    // The model links parents to children only, so the way up comes from `parentOf`. The node's
    // own expansion does not count, and a top-level node is shown in any case.
    bool Shown(PVirtualNode node, PVirtualNode parentOf(PVirtualNode)) const
    {
        for (PVirtualNode a = parentOf(node); a; a = parentOf(a))
            if (!expanded.contains(a))
                return false;
        return true;
    }
};

int Key(TBaseVirtualTree &tree, PVirtualNode node)
{
    return *tree.GetNodeData<int>(node);
}

class TreeRows : public ::testing::TestWithParam<unsigned>
{
protected:
    TreeRows()
    {
        // Must be set before the first AddChild, because the keys are stored in the node's record
        // and need room for an int.
        tree.OnGetNodeDataSize = [](TBaseVirtualTree *, int &size) { size = sizeof(int); };
        tree.OnGetText = [](TBaseVirtualTree *sender, PVirtualNode node, TColumnIndex, TVSTTextType,
                            WideString &text) {
            // Keys run from 0 to 4, so the texts run from "a" to "e".
            text = WideString(std::u16string(1, static_cast<char16_t>(u'a' + Key(*sender, node))));
        };
        // Few distinct keys, so that sorts meet equal ones and stability counts.
        tree.OnCompareNodes = [](TBaseVirtualTree *sender, PVirtualNode a, PVirtualNode b, TColumnIndex,
                                 int &result) { result = Key(*sender, a) - Key(*sender, b); };
        tree.OnFreeNode = [this](TBaseVirtualTree *, PVirtualNode) { ++freed; };
        tree.Header().AddColumn().Width = 200;
        host.width = 480;
        host.height = 180;
        core = std::make_unique<TreeViewCore>(tree, host);
        // The peer refers to this very pointer, so the assignment is what connects the tree's
        // notifications to the core.
        corePointer = core.get();
        core->SetViewportSize(host.width, host.height);
        // Adding the column and building the core may leave notes behind; the first `Check` must
        // see those of its own step alone.
        notes.clear();
    }
    // Runs before the members are destroyed. The core goes before the tree, so without this the
    // tree's last notifications could reach a core that is gone.
    ~TreeRows() override { corePointer = nullptr; }

    static PVirtualNode ParentOf(PVirtualNode node)
    {
        // Top-level nodes hang under an inner root that has no parent itself. That root is turned
        // into null, the model's key for the top level.
        return node->Parent && node->Parent->Parent ? node->Parent : nullptr;
    }

    // The ASSERT macros leave only this function, so the caller has to test for a fatal failure
    // itself.
    void Check(const std::vector<Note> &expected)
    {
        // Number and order of the notes both count: one too many fails as surely as one missing.
        ASSERT_EQ(notes, expected) << "what the view was told";
        notes.clear();

        const std::vector<PVirtualNode> rows = model.Rows();
        ASSERT_EQ(tree.VisibleCount(), rows.size());
        // The row just past the end must give null, also when the tree is empty and that row is 0.
        ASSERT_EQ(tree.GetNodeAtRow(rows.size()), nullptr);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            PVirtualNode node = rows[row];
            ASSERT_EQ(tree.GetNodeAtRow(row), node) << "row " << row;
            ASSERT_EQ(tree.GetRowOf(node), row) << "row " << row;
            ASSERT_TRUE(tree.IsVisible(node));
            ASSERT_EQ(tree.GetNextVisible(node), row + 1 < rows.size() ? rows[row + 1] : nullptr);
            ASSERT_EQ(tree.GetPreviousVisible(node), row > 0 ? rows[row - 1] : nullptr);
        }
        std::vector<PVirtualNode> all;
        model.Walk(nullptr, false, all);
        ASSERT_EQ(all.size(), alive);
        // Null joins the list so that the top level's children go through the same checks as any
        // node's.
        all.push_back(nullptr);
        for (PVirtualNode node : all) {
            // The children in the model's order, each knowing its place.
            const auto found = model.children.find(node);
            // Stands in for a missing entry, so a leaf is checked for zero children without adding
            // it to the model.
            const std::vector<PVirtualNode> none;
            const std::vector<PVirtualNode> &children = found == model.children.end() ? none : found->second;
            ASSERT_EQ(tree.ChildCount(node), children.size());
            for (unsigned i = 0; i < children.size(); ++i) {
                ASSERT_EQ(tree.GetChild(node, i), children[i]) << "child " << i;
                ASSERT_EQ(children[i]->Index, i);
                ASSERT_EQ(ParentOf(children[i]), node);
            }
            if (!node)
                continue;
            ASSERT_EQ(tree.Expanded(node), model.expanded.contains(node));
            ASSERT_EQ(tree.IsVisible(node), model.Shown(node, ParentOf));
        }
        // The view's scroll range follows the rows.
        ASSERT_EQ(core->Scroll(ScrollAxis::Vertical).ContentLength(),
                  static_cast<std::int64_t>(rows.size()) * 18);
    }

    // Declared before the tree, which reports to them until it is gone.
    std::vector<Note> notes;
    // `alive` drops to 0 at a clear, while `freed` goes on counting through the whole test.
    std::size_t alive = 0;
    std::size_t freed = 0;
    TreeViewCore *corePointer = nullptr;
    RecordedTree tree{corePointer, notes};
    RecordingHost host;
    // Declared after the tree and the host it refers to, so it is destroyed before both.
    std::unique_ptr<TreeViewCore> core;
    Model model;
};

TEST_P(TreeRows, AgreeWithAPlainModel)
{
    // The seed fixes the whole history, so a failing step comes up again in a rerun with the same
    // standard library.
    std::mt19937 random(GetParam());
    const auto pick = [&](std::size_t n) {
        // `n` must be at least 1: for 0 the upper bound would wrap round to the largest size_t.
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    std::size_t made = 0;
    int reorders = 0;
    for (int step = 0; step < 1500; ++step) {
        std::vector<PVirtualNode> all;
        model.Walk(nullptr, false, all);
        const std::size_t action = pick(100);
        std::string what;
        std::vector<Note> expected;
        // Of 100 draws, 55 add, 30 toggle, 10 sort, 3 move the focus and 2 clear. An empty tree
        // always adds, so the other branches can pick from `all` freely.
        if (action < 55 || all.empty()) {
            PVirtualNode parent = all.empty() || pick(4) == 0 ? nullptr : all[pick(all.size())];
            PVirtualNode node = tree.AddChild(parent);
            *tree.GetNodeData<int>(node) = static_cast<int>(pick(5));
            auto &siblings = model.children[parent];
            // Built before the push_back, while the size is still the new node's index: with three
            // siblings the note says first 3, count 1.
            expected = {{Note::Inserted, parent, nullptr, static_cast<unsigned>(siblings.size()), 1}};
            siblings.push_back(node);
            ++alive;
            ++made;
            what = "add";
        } else if (action < 85) {
            PVirtualNode node = all[pick(all.size())];
            const bool expand = !model.expanded.contains(node);
            // Read before the collapse, which may move the focus.
            const PVirtualNode focused = tree.FocusedNode();
            tree.SetExpanded(node, expand);
            if (expand) {
                model.expanded.insert(node);
            } else {
                // The erase comes first, so that `Shown` below already sees the node as collapsed.
                // A focus on the node itself stays, since only ancestors count.
                model.expanded.erase(node);
                // Collapsing over the focused row hands the focus to the node.
                if (focused && !model.Shown(focused, ParentOf))
                    expected.push_back({Note::Focus, focused, node});
            }
            expected.push_back({Note::Expansion, node});
            what = expand ? "expand" : "collapse";
        } else if (action < 95) {
            PVirtualNode node = pick(3) == 0 ? nullptr : all[pick(all.size())];
            const TSortDirection direction = pick(2) ? sdAscending : sdDescending;
            tree.Sort(node, 0, direction);
            auto &children = model.children[node];
            const std::vector<PVirtualNode> before = children;
            // Descending swaps the comparison instead of reversing the result, so equal keys keep
            // their order both ways: keys 1, 2, 1 become 2, 1, 1 with the two 1s as they stood.
            std::stable_sort(children.begin(), children.end(), [&](PVirtualNode a, PVirtualNode b) {
                const int c = Key(tree, a) - Key(tree, b);
                return direction == sdAscending ? c < 0 : c > 0;
            });
            // The view hears of a sort only when the order changed.
            if (children != before) {
                expected = {{Note::Reordered, node}};
                ++reorders;
            }
            what = "sort";
        } else if (action < 98) {
            const PVirtualNode before = tree.FocusedNode();
            const bool toEnd = pick(2) != 0;
            core->KeyDown(toEnd ? ViewKey::End : ViewKey::Down);
            const std::vector<PVirtualNode> rows = model.Rows();
            const auto at = std::ranges::find(rows, before);
            // `rows` cannot be empty here, since a tree with nodes has a top-level row. Down
            // without a focused row goes to the first; on the last row it stays, and no note is
            // expected.
            const PVirtualNode after = toEnd                 ? rows.back()
                                       : at == rows.end()    ? rows.front()
                                       : at + 1 < rows.end() ? at[1]
                                                             : at[0];
            if (after != before)
                expected = {{Note::Focus, before, after}};
            what = toEnd ? "end" : "down";
        } else {
            tree.Clear();
            // Both counts run over the whole history, so a node missed by an earlier clear, or
            // freed twice, still shows.
            EXPECT_EQ(freed, made) << "a clear frees every node";
            model = {};
            alive = 0;
            expected = {{Note::Cleared}};
            what = "clear";
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        Check(expected);
        // Once tree and model disagree, later steps would only repeat the same fault, so the
        // history ends at the first one.
        if (HasFatalFailure())
            return;
    }
    // Sorts that change nothing would make the order checks idle.
    EXPECT_GT(reorders, 20);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TreeRows, ::testing::Values(1u, 2u, 3u, 20261222u));

TEST(TreeRowsFree, DestroyingTheTreeFreesEveryNode)
{
    std::size_t freed = 0;
    {
        CoreHarness h;
        h.tree.OnFreeNode = [&](TBaseVirtualTree *, PVirtualNode) { ++freed; };
        // A node, its child and grandchild, and a second top-level node make four. `freed` lives
        // outside the block, so it can be read after the harness is gone.
        PVirtualNode a = h.tree.AddChild(nullptr);
        h.tree.AddChild(h.tree.AddChild(a));
        h.tree.AddChild(nullptr);
    }
    EXPECT_EQ(freed, 4u);
}

} // namespace
