// The tree's node store on its own: nodes, data areas, records, events.
#include "tree/Tree.h"

#include "support/HeapInUse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

namespace {

// Counts its live instances through the constructor and destructor, and the string gives each one
// memory of its own to release. An implicit copy would skip the counting constructor but still run
// the destructor, so records are used in place, by pointer or reference.
struct CountedRecord
{
    static inline int alive = 0;
    CountedRecord() { ++alive; }
    ~CountedRecord() { --alive; }
    std::string text;
};

class VirtualTree : public ::testing::Test
{
protected:
    explicit VirtualTree() : tree(nullptr) {}

    // Call this before the first AddChild: the tree asks for the size once and keeps the answer.
    // The handler counts the requests and checks that the size reaches it as 0.
    void GiveSize(int size)
    {
        tree.OnGetNodeDataSize = [this, size](TBaseVirtualTree *sender, int &NodeDataSize) {
            EXPECT_EQ(sender, &tree);
            EXPECT_EQ(NodeDataSize, 0);
            ++sizeRequests;
            NodeDataSize = size;
        };
    }

    TVirtualStringTree tree;
    int sizeRequests = 0;
};

TEST_F(VirtualTree, AddChildAppendsUnderTheGivenParent)
{
    GiveSize(8);
    PVirtualNode a = tree.AddChild(nullptr);
    PVirtualNode b = tree.AddChild(nullptr);
    PVirtualNode a1 = tree.AddChild(a);
    PVirtualNode a2 = tree.AddChild(a);
    EXPECT_EQ(tree.RootNodeCount(), 2u);
    EXPECT_EQ(tree.GetChild(nullptr, 0), a);
    EXPECT_EQ(tree.GetChild(nullptr, 1), b);
    EXPECT_EQ(tree.GetChild(nullptr, 2), nullptr);
    EXPECT_EQ(tree.GetChild(a, 1), a2);
    // Index is the position among siblings, so the second child of a has 1 although it was the
    // fourth node added.
    EXPECT_EQ(a2->Index, 1u);
    EXPECT_EQ(a1->Parent, a);
    // A null parent means the top level, but the node's Parent is then the hidden root node, not
    // null. The root is not counted as a level, so a is at 0 and a1 at 1.
    EXPECT_EQ(a->Parent, tree.RootNode());
    EXPECT_EQ(tree.GetNodeLevel(a), 0u);
    EXPECT_EQ(tree.GetNodeLevel(a1), 1u);
    // Four nodes were added, yet the size was asked for once.
    EXPECT_EQ(sizeRequests, 1);
}

TEST_F(VirtualTree, DataAreasAreZeroFilledAndOfTheAskedSize)
{
    GiveSize(64);
    for (int i = 0; i < 4; ++i) {
        PVirtualNode node = tree.AddChild(nullptr);
        auto *bytes = static_cast<unsigned char *>(tree.GetNodeData(node));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % TBaseVirtualTree::NodeDataAlignment, 0u);
        for (int k = 0; k < 64; ++k)
            ASSERT_EQ(bytes[k], 0) << "byte " << k;
        // Filling the area also sharpens the next round: a new area that overlapped this one would
        // show 0xAB where zeros are expected.
        std::memset(bytes, 0xAB, 64); // the whole area is ours to write
    }
    EXPECT_EQ(tree.NodeDataSize(), 64);
}

TEST_F(VirtualTree, GetNodeDataRules)
{
    // Until the first node is added the data size is unknown, and asking for data throws even for
    // null or the root. Once it is known, the same two calls return null.
    EXPECT_THROW(tree.GetNodeData(nullptr), EAssertionFailed);
    EXPECT_THROW(tree.GetNodeData(tree.RootNode()), EAssertionFailed);
    GiveSize(16);
    PVirtualNode node = tree.AddChild(nullptr);
    EXPECT_EQ(tree.GetNodeData(nullptr), nullptr);
    EXPECT_EQ(tree.GetNodeData(tree.RootNode()), nullptr);
    EXPECT_NE(tree.GetNodeData(node), nullptr);
    try {
        tree.GetNodeData(nullptr);
        // A tree with no nodes has not settled its size yet, so this one still throws, and the
        // message has to say what is missing.
        TVirtualStringTree fresh(nullptr);
        fresh.GetNodeData(nullptr);
        FAIL() << "no exception";
    } catch (const EAssertionFailed &e) {
        EXPECT_NE(e.Message().find("node data size"), std::string::npos) << e.Message();
    }
}

TEST_F(VirtualTree, ATreeWithoutASizeHandlerHasNoDataArea)
{
    PVirtualNode node = tree.AddChild(nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(tree.NodeDataSize(), 0);
    EXPECT_EQ(tree.GetNodeData(node), nullptr);
    // A record asked of it is refused, never handed out as null.
    EXPECT_THROW(tree.GetNodeData<std::int32_t>(node), EAssertionFailed);
    EXPECT_EQ(tree.GetNodeData<std::int32_t>(nullptr), nullptr);
}

TEST_F(VirtualTree, UserDataIsStoredAtTheStartOfTheDataArea)
{
    GiveSize(sizeof(void *));
    int target = 0;
    PVirtualNode node = tree.AddChild(nullptr, &target);
    void *stored = nullptr;
    // The area holds the pointer as raw bytes. Copying them out reads it without a typed access,
    // which would tie the tree to a record type.
    std::memcpy(&stored, tree.GetNodeData(node), sizeof stored);
    EXPECT_EQ(stored, &target);

    TVirtualStringTree small(nullptr);
    // Two bytes cannot hold a pointer, so AddChild must refuse the user data, and the count after
    // it shows that no node stays linked.
    small.OnGetNodeDataSize = [](TBaseVirtualTree *, int &size) { size = 2; };
    EXPECT_THROW(small.AddChild(nullptr, &target), EAssertionFailed);
    EXPECT_EQ(small.RootNodeCount(), 0u); // nothing half-made is left behind
}

TEST_F(VirtualTree, AReadOnlyTreeAddsNothing)
{
    GiveSize(8);
    tree.TreeOptions().MiscOptions.Include(toReadOnly);
    EXPECT_EQ(tree.AddChild(nullptr), nullptr);
    EXPECT_EQ(tree.RootNodeCount(), 0u);
    // The refusal comes before the tree asks for its data size.
    EXPECT_EQ(sizeRequests, 0);
}

TEST_F(VirtualTree, TypedRecordsLiveAsLongAsTheirNodes)
{
    GiveSize(sizeof(CountedRecord));
    {
        // The inner block ends this tree's life before the count is read, so its destructor, not
        // Clear, has to destroy the records.
        TVirtualStringTree scoped(nullptr);
        scoped.OnGetNodeDataSize = [](TBaseVirtualTree *, int &size) { size = sizeof(CountedRecord); };
        for (int i = 0; i < 3; ++i)
            scoped.GetNodeData<CountedRecord>(scoped.AddChild(nullptr))->text = std::string(100, 'x');
        // The fourth node never gets a record. Destroying one there anyway would bring the count
        // below to -1 instead of 0.
        PVirtualNode untouched = scoped.AddChild(nullptr);
        static_cast<void>(untouched);
        EXPECT_EQ(CountedRecord::alive, 3); // made on first typed access only
        auto *again = scoped.GetNodeData<CountedRecord>(scoped.GetChild(nullptr, 0));
        EXPECT_EQ(again->text.size(), 100u);
        EXPECT_EQ(CountedRecord::alive, 3);
    }
    EXPECT_EQ(CountedRecord::alive, 0);

    tree.GetNodeData<CountedRecord>(tree.AddChild(nullptr));
    // This record sits on a child of the first node, so Clear has to reach nested nodes as well as
    // the top level.
    tree.GetNodeData<CountedRecord>(tree.AddChild(tree.GetChild(nullptr, 0)));
    EXPECT_EQ(CountedRecord::alive, 2);
    tree.Clear();
    EXPECT_EQ(CountedRecord::alive, 0);
    EXPECT_EQ(tree.RootNodeCount(), 0u);
}

TEST_F(VirtualTree, OneRecordTypeThatMustFitTheDataArea)
{
    GiveSize(4);
    PVirtualNode node = tree.AddChild(nullptr);
    EXPECT_THROW(tree.GetNodeData<CountedRecord>(node), EAssertionFailed);
    // The refused CountedRecord did not settle the tree's record type, so std::int32_t can still
    // become it. After that float is refused for its type, since it fits the 4 bytes just as well.
    EXPECT_NE(tree.GetNodeData<std::int32_t>(node), nullptr);
    EXPECT_THROW(tree.GetNodeData<float>(node), EAssertionFailed);
}

namespace {

// Answers "one" for column 1 only; `seen` gets the text each request started from.
void AnswerColumnOne(TVirtualStringTree &tree, std::u16string &seen)
{
    // The handler keeps a reference to seen, so the string must outlive the text requests made on
    // the tree.
    tree.OnGetText = [&seen](TBaseVirtualTree *, PVirtualNode, TColumnIndex column, TVSTTextType,
                             WideString &text) {
        seen = text.str();
        if (column == 1)
            text = WideString(u"one");
    };
}

} // namespace

TEST_F(VirtualTree, TextRequestsStartFromTheDefaultTextAndInitialiseTheNode)
{
    GiveSize(0);
    PVirtualNode node = tree.AddChild(nullptr);
    int inits = 0;
    // Set after AddChild and still called: a node is initialised when its text is first asked for,
    // not when it is added, and only once over the three requests below.
    tree.OnInitNode = [&](TBaseVirtualTree *, PVirtualNode n) {
        EXPECT_EQ(n, node);
        ++inits;
    };
    std::u16string seen;
    AnswerColumnOne(tree, seen);
    EXPECT_EQ(tree.GetText(node, 0).str(), u"Node");
    EXPECT_EQ(seen, u"Node");
    EXPECT_EQ(tree.GetText(node, 1).str(), u"one");
    tree.DefaultText = u"기본";
    EXPECT_EQ(tree.GetText(node, 0).str(), u"기본");
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(tree.TextRequestCount(), 3u);
}

// A view hands in the same buffer cell after cell: what it held before must
// never show through, whether the handler answers or leaves the default.
TEST_F(VirtualTree, TextIntoAReusedBufferIsWhatTheTreeWouldReturn)
{
    GiveSize(0);
    PVirtualNode node = tree.AddChild(nullptr);
    std::u16string seen;
    AnswerColumnOne(tree, seen);
    WideString buffer(u"a text longer than any answer below");
    for (const auto &[at, column, expected] :
         {std::tuple{node, 0, u"Node"}, {node, 1, u"one"}, {nullptr, 1, u"Node"}, {node, 0, u"Node"}}) {
        // The null node in column 1 expects the default, though the handler would answer "one"
        // there: without a node the handler is not asked, and so seen is checked only when there
        // is one.
        tree.GetText(at, column, ttNormal, buffer);
        EXPECT_EQ(buffer.str(), expected) << "column " << column;
        EXPECT_EQ(buffer.str(), tree.GetText(at, column).str()) << "column " << column;
        if (at) {
            EXPECT_EQ(seen, u"Node") << "the handler must start from the default text";
        }
    }
}

TEST_F(VirtualTree, ChildrenAreSortedOnlyWithAutoSort)
{
    // Each node's data is a pointer to its value, stored by AddChild itself,
    // so the value is known when AddChild sorts.
    GiveSize(sizeof(void *));
    // The nodes store pointers into this array, so it has to outlive them; static storage sees to
    // that.
    static const int values[] = {0, 1, 2, 3, 4};
    tree.OnGetText = [](TBaseVirtualTree *sender, PVirtualNode node, TColumnIndex, TVSTTextType,
                        WideString &text) {
        const int *value = nullptr;
        std::memcpy(&value, sender->GetNodeData(node), sizeof value);
        // Value 0 reads as "a" and 4 as "e", so adding 2, 0, 1 unsorted gives "cab".
        text = WideString(std::u16string(1, static_cast<char16_t>(u'a' + *value)));
    };
    const auto add = [&](int value, PVirtualNode parent = nullptr) {
        tree.AddChild(parent, const_cast<int *>(&values[value]));
    };
    const auto order = [&](PVirtualNode parent = nullptr) {
        std::u16string s;
        for (unsigned i = 0; i < tree.ChildCount(parent); ++i)
            s += tree.GetText(tree.GetChild(parent, i), 0).str();
        return s;
    };
    tree.Header().AddColumn();
    tree.Header().SortColumn = 0;
    for (int v : {2, 0, 1})
        add(v);
    EXPECT_EQ(order(), u"cab");

    tree.TreeOptions().AutoOptions.Include(toAutoSort);
    // One addition sorts the whole sibling list, including the three nodes added before the option
    // was set: "cab" and "d" become "abcd", and each Index is renumbered to match.
    add(3);
    EXPECT_EQ(order(), u"abcd");
    for (unsigned i = 0; i < tree.RootNodeCount(); ++i)
        EXPECT_EQ(tree.GetChild(nullptr, i)->Index, i);
    tree.Header().SortDirection = sdDescending;
    add(4);
    EXPECT_EQ(order(), u"edcba");
    // A child sorts among its own siblings, the top level stays as it was.
    PVirtualNode parent = tree.GetChild(nullptr, 4);
    for (int v : {1, 3, 2})
        add(v, parent);
    EXPECT_EQ(order(parent), u"dcb");
    EXPECT_EQ(order(), u"edcba");
}

TEST_F(VirtualTree, NeitherNoNodeNorTheRootIsARow)
{
    GiveSize(0);
    PVirtualNode a = tree.AddChild(nullptr);
    for (PVirtualNode none : {PVirtualNode{}, tree.RootNode()}) {
        EXPECT_FALSE(tree.IsVisible(none));
        EXPECT_EQ(tree.GetPreviousVisible(none), nullptr);
    }
    EXPECT_EQ(tree.GetNextVisible(nullptr), nullptr);
    EXPECT_TRUE(tree.IsVisible(a));
}

TEST_F(VirtualTree, ClearGivesBackTheMemoryOfEveryNode)
{
    using testing_support::HeapBytesInUse;
    if (!HeapBytesInUse())
        GTEST_SKIP() << "this C library does not count the heap's bytes";
    GiveSize(16);
    const auto fill = [&] {
        // Each round makes 20000 parents with two children each, 60000 nodes in all.
        for (int i = 0; i < 20000; ++i) {
            PVirtualNode parent = tree.AddChild(nullptr);
            tree.AddChild(parent);
            tree.AddChild(parent);
        }
    };
    // A first round leaves whatever is allocated once and kept.
    fill();
    tree.Clear();
    const std::size_t before = *HeapBytesInUse();
    fill();
    // The fill must show up as more than 2 MiB; otherwise the check after Clear would pass on a
    // measure that sees nothing.
    ASSERT_GT(*HeapBytesInUse(), before + (std::size_t{2} << 20))
        << "the heap measure does not see the nodes";
    // The 64 KiB allowed below is 65536 bytes, so keeping even 4 bytes for each of the 20000
    // parents, 80000 in all, would fail.
    tree.Clear();
    // Both the node blocks and every child list: about 4 MB and 1 MB here.
    EXPECT_LT(*HeapBytesInUse(), before + 64 * 1024);
}

} // namespace

// A tree made in code, without a layout, has the place forms give a new tree: 200x100 at the top left.
TEST(VirtualTreeBounds, ATreeMadeInCodeIs200By100)
{
    // Nothing is set after construction, so the four values come from the constructor alone.
    const TVirtualStringTree tree(nullptr);
    EXPECT_EQ(tree.Left(), 0);
    EXPECT_EQ(tree.Top(), 0);
    EXPECT_EQ(tree.Width(), 200);
    EXPECT_EQ(tree.Height(), 100);
}
