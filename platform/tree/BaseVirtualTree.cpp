/*
 * Keeps a tree of nodes in arena slots, each node followed by its data area, and answers which
 * node stands at which row without walking the whole tree. Each child list carries the sum of its
 * rows and the number of children taller than one row; adding, expanding and collapsing pass their
 * change up through AddRows, and the row lookups rely on those sums. The hidden root_ owns the top
 * level, and callers name it with null. Changes are made in the model first and then told to the
 * peer, if there is one. The node data size is asked for once, before the first node is made.
 */
#include "tree/BaseVirtualTree.h"

#include "forms/LayoutLoader.h"
#include "forms/PropertyReader.h"
#include "tree/NodeChildren.h"
#include "tree/TreePeer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>

namespace {

// The node's size rounded up to the next multiple of the alignment, so that the data behind it is
// aligned too: a size of 50 with an alignment of 16 would give 65 / 16 * 16 = 64.
constexpr std::size_t dataOffset = (sizeof(TVirtualNode) + TBaseVirtualTree::NodeDataAlignment - 1) /
                                   TBaseVirtualTree::NodeDataAlignment * TBaseVirtualTree::NodeDataAlignment;

// The entry count is part of the type, here and in the tables below: adding an option means
// raising it, and a count set too high would leave an entry with an empty name.
constexpr std::array<std::pair<TVTPaintOption, std::string_view>, 14> paintOptionNames{{
    {toHideFocusRect, "toHideFocusRect"},
    {toHideSelection, "toHideSelection"},
    {toHotTrack, "toHotTrack"},
    {toPopupMode, "toPopupMode"},
    {toShowBackground, "toShowBackground"},
    {toShowButtons, "toShowButtons"},
    {toShowDropmark, "toShowDropmark"},
    {toShowHorzGridLines, "toShowHorzGridLines"},
    {toShowRoot, "toShowRoot"},
    {toShowTreeLines, "toShowTreeLines"},
    {toShowVertGridLines, "toShowVertGridLines"},
    {toThemeAware, "toThemeAware"},
    {toUseBlendedImages, "toUseBlendedImages"},
    {toShowStaticText, "toShowStaticText"},
}};

constexpr std::array<std::pair<TVTMiscOption, std::string_view>, 10> miscOptionNames{{
    {toAcceptOLEDrop, "toAcceptOLEDrop"},
    {toCheckSupport, "toCheckSupport"},
    {toEditable, "toEditable"},
    {toFullRepaintOnResize, "toFullRepaintOnResize"},
    {toGridExtensions, "toGridExtensions"},
    {toInitOnSave, "toInitOnSave"},
    {toReportMode, "toReportMode"},
    {toToggleOnDblClick, "toToggleOnDblClick"},
    {toWheelPanning, "toWheelPanning"},
    {toReadOnly, "toReadOnly"},
}};

constexpr std::array<std::pair<TVTAutoOption, std::string_view>, 10> autoOptionNames{{
    {toAutoDropExpand, "toAutoDropExpand"},
    {toAutoExpand, "toAutoExpand"},
    {toAutoScroll, "toAutoScroll"},
    {toAutoScrollOnExpand, "toAutoScrollOnExpand"},
    {toAutoSort, "toAutoSort"},
    {toAutoSpanColumns, "toAutoSpanColumns"},
    {toAutoTristateTracking, "toAutoTristateTracking"},
    {toAutoHideButtons, "toAutoHideButtons"},
    {toAutoDeleteMovedNodes, "toAutoDeleteMovedNodes"},
    {toDisableAutoscrollOnFocus, "toDisableAutoscrollOnFocus"},
}};

constexpr std::array<std::pair<TVTSelectionOption, std::string_view>, 9> selectionOptionNames{{
    {toDisableDrawSelection, "toDisableDrawSelection"},
    {toExtendedFocus, "toExtendedFocus"},
    {toFullRowSelect, "toFullRowSelect"},
    {toLevelSelectConstraint, "toLevelSelectConstraint"},
    {toMiddleClickSelect, "toMiddleClickSelect"},
    {toMultiSelect, "toMultiSelect"},
    {toRightClickSelect, "toRightClickSelect"},
    {toSiblingSelectConstraint, "toSiblingSelectConstraint"},
    {toCenterScrollIntoView, "toCenterScrollIntoView"},
}};

constexpr std::array<std::pair<TVTStringOption, std::string_view>, 2> stringOptionNames{{
    {toSaveCaptions, "toSaveCaptions"},
    {toAutoAcceptEditChange, "toAutoAcceptEditChange"},
}};

constexpr std::array<std::pair<TVTAnimationOption, std::string_view>, 1> animationOptionNames{{
    {toAnimatedToggle, "toAnimatedToggle"},
}};

// Lets the property reader fill the tree's options as if they were an object of their own. It
// lives for the length of one ReadObject call and writes straight into the options it refers to.
class OptionsReader : public TPersistent
{
public:
    explicit OptionsReader(TStringTreeOptions &options) : options_(options) {}
    bool ReadProperty(const PropertyReader &p) override
    {
        if (p.Name() == "PaintOptions")
            options_.PaintOptions = p.Set<TVTPaintOption>(paintOptionNames);
        else if (p.Name() == "MiscOptions")
            options_.MiscOptions = p.Set<TVTMiscOption>(miscOptionNames);
        else if (p.Name() == "AutoOptions")
            options_.AutoOptions = p.Set<TVTAutoOption>(autoOptionNames);
        else if (p.Name() == "SelectionOptions")
            options_.SelectionOptions = p.Set<TVTSelectionOption>(selectionOptionNames);
        else if (p.Name() == "StringOptions")
            options_.StringOptions = p.Set<TVTStringOption>(stringOptionNames);
        else if (p.Name() == "AnimationOptions")
            options_.AnimationOptions = p.Set<TVTAnimationOption>(animationOptionNames);
        else
            return false;
        return true;
    }

private:
    TStringTreeOptions &options_;
};

} // namespace

// The header's callback looks the peer up at each change, so it works whether or not a peer exists
// at that moment.
TBaseVirtualTree::TBaseVirtualTree(TComponent *Owner)
    : TWinControl(Owner), header_([this] {
          if (TreePeer())
              TreePeer()->HeaderChanged();
      })
{
    // The root counts as expanded, so its children are shown, and as initialized, so InitNode
    // never hands it to OnInitNode.
    root_.States = vsInitialized | vsExpanded;
    SetColor(clWindow);
    SetBounds({0, 0, 200, 100});
}

TBaseVirtualTree::~TBaseVirtualTree()
{
    // Runs OnFreeNode and the record destructors while the tree's members are still there; the
    // arena's memory goes after that.
    FreeChildren(&root_);
}

// Null while there is no peer, or when the peer is not one for trees, so callers test the result
// before using it.
platform::backend::TreePeer *TBaseVirtualTree::TreePeer() const noexcept
{
    return dynamic_cast<platform::backend::TreePeer *>(Peer());
}

// A negative size means "not asked yet". The answer is kept for good, so a handler set after the
// first node was made has no effect, and a negative answer becomes 0 so that it does not read as
// unknown.
void TBaseVirtualTree::EnsureNodeDataSize()
{
    if (nodeDataSize_ >= 0)
        return;
    int size = 0;
    if (OnGetNodeDataSize)
        OnGetNodeDataSize(this, size);
    nodeDataSize_ = std::max(size, 0);
}

// Makes a node that knows its parent but is not in the parent's list yet; linking and counting are
// left to AddChild. The slot size is set with the first node and has room for the node and its
// data.
PVirtualNode TBaseVirtualTree::MakeNode(PVirtualNode parent)
{
    EnsureNodeDataSize();
    if (arena_.SlotSize() == 0)
        arena_.SetSlotSize(dataOffset + static_cast<std::size_t>(nodeDataSize_));
    void *memory = arena_.Allocate();
    auto *node = ::new (memory) TVirtualNode{};
    // The data area starts as zeros, whatever the slot held before.
    std::memset(static_cast<char *>(memory) + dataOffset, 0, static_cast<std::size_t>(nodeDataSize_));
    node->Parent = parent;
    return node;
}

void TBaseVirtualTree::FreeChildren(PVirtualNode Node) noexcept
{
    if (!Node->Children)
        return;
    for (PVirtualNode child : *Node->Children)
        FreeNode(child);
    TVirtualNodeChildren::Free(Node->Children);
    Node->Children = nullptr;
}

// Ends a node and all below it, children first. The handler runs before the record is destroyed,
// so it can still read the node's data, but by then the node has no children. The parent's list
// and row sums are not touched: this is for dropping whole lists, not for taking out a single
// node.
void TBaseVirtualTree::FreeNode(PVirtualNode Node) noexcept
{
    FreeChildren(Node);
    if (OnFreeNode) {
        try {
            OnFreeNode(this, Node);
        } catch (...) {
            // A node being freed has nowhere to report to; freeing goes on.
        }
    }
    // Data that never became a record has no destructor to run.
    if (Node->Has(vsRecordLive))
        recordType_->destroy(DataOf(Node));
    if (focused_ == Node)
        focused_ = nullptr;
    // The store is dropped whole right after, free list and all.
    Node->~TVirtualNode();
}

void *TBaseVirtualTree::DataOf(PVirtualNode Node) const noexcept
{
    return reinterpret_cast<char *>(Node) + dataOffset;
}

// The rows a node takes: its own, and those below it while it is expanded. A collapsed node's list
// keeps its sum, so expanding again needs no recount.
std::uint64_t TBaseVirtualTree::RowsOf(PVirtualNode Node) noexcept
{
    return 1 + (Node->Has(vsExpanded) && Node->Children ? Node->Children->rows : 0);
}

// Keeps tallRows, the number of siblings that take more than one row. Growing from 1 row to 3 adds
// one, from 3 to 5 changes nothing, and from 3 to 1 takes one away. Not for the root, which has no
// siblings.
void TBaseVirtualTree::CountTall(PVirtualNode Node, std::uint64_t before, std::uint64_t after) noexcept
{
    if ((before > 1) == (after > 1))
        return;
    auto *siblings = Node->Parent->Children;
    if (after > 1)
        ++siblings->tallRows;
    else
        --siblings->tallRows;
}

// Adds `delta` to the list of `parent` and to those of its ancestors, up to the root or the first
// collapsed node, whose own row count does not change. The starting node must already have a list.
void TBaseVirtualTree::AddRows(PVirtualNode parent, std::int64_t delta) noexcept
{
    for (PVirtualNode node = parent;; node = node->Parent) {
        // Taken before the sum changes, since CountTall needs both values.
        const std::uint64_t before = RowsOf(node);
        // A negative delta wraps round in the unsigned sum and so subtracts: 5 rows and -2 give 3.
        node->Children->rows += static_cast<std::uint64_t>(delta);
        if (node == &root_ || !node->Has(vsExpanded))
            return;
        CountTall(node, before, RowsOf(node));
    }
}

// Appends a node under `Parent` and returns it, or null when the tree is read-only. `UserData`, if
// given, is stored as a pointer at the start of the node's data.
PVirtualNode TBaseVirtualTree::AddChild(PVirtualNode Parent, void *UserData)
{
    if (options_.MiscOptions.Contains(toReadOnly))
        return nullptr;
    if (!Parent)
        Parent = &root_;

    // Everything that can fail happens before the tree changes, so a failure
    // leaves no half-made node behind.
    Parent->Children = TVirtualNodeChildren::Reserve(Parent->Children);
    PVirtualNode node = MakeNode(Parent);
    if (UserData) {
        if (nodeDataSize_ < static_cast<int>(sizeof(void *))) {
            // The node is in no list yet, so giving its slot back undoes it completely.
            node->~TVirtualNode();
            arena_.Free(node);
            throw EAssertionFailed("AddChild: the node data area is too small for the user data pointer");
        }
        std::memcpy(DataOf(node), &UserData, sizeof UserData);
    }

    auto &siblings = *Parent->Children;
    node->Index = siblings.count;
    siblings.begin()[siblings.count++] = node;
    AddRows(Parent, 1);
    if (auto *peer = TreePeer())
        peer->NodesInserted(Parent == &root_ ? nullptr : Parent, node->Index, 1);

    // The peer has heard of the new node by now, so the reordering that may follow concerns nodes
    // it knows. Sorting can change the node's Index, but not its address.
    if (options_.AutoOptions.Contains(toAutoSort) && header_.SortColumn != NoColumn)
        Sort(Parent == &root_ ? nullptr : Parent, header_.SortColumn, header_.SortDirection);
    return node;
}

void *TBaseVirtualTree::GetNodeData(PVirtualNode Node)
{
    if (nodeDataSize_ < 0)
        throw EAssertionFailed("GetNodeData: the node data size is not known yet (no node has been made)");
    if (!Node || Node == &root_ || nodeDataSize_ == 0)
        return nullptr;
    return DataOf(Node);
}

// Gives the node's data as a record, constructing it on first use. The first call settles the
// record type for the whole tree, and Clear does not reset it; `type` is kept by address and must
// outlive its use here.
void *TBaseVirtualTree::BindRecord(PVirtualNode Node, const RecordType &type)
{
    if (!recordType_) {
        if (type.size > static_cast<std::size_t>(nodeDataSize_))
            throw EAssertionFailed("GetNodeData: a record of " + std::to_string(type.size) +
                                   " bytes does not fit the node data size of " +
                                   std::to_string(nodeDataSize_));
        recordType_ = &type;
    } else if (recordType_->type != type.type) {
        throw EAssertionFailed("GetNodeData: the nodes of this tree hold another record type");
    }
    void *data = DataOf(Node);
    if (!Node->Has(vsRecordLive)) {
        recordType_->construct(data);
        // Set after the constructor has returned: if it throws, FreeNode will not destroy a record
        // that never came to be.
        Node->States |= vsRecordLive;
    }
    return data;
}

// The nodes must be ended before the arena takes their memory back. The peer is told last, when
// the tree is already empty.
void TBaseVirtualTree::Clear()
{
    FreeChildren(&root_);
    arena_.Reset();
    focused_ = nullptr;
    if (auto *peer = TreePeer())
        peer->Cleared();
}

unsigned TBaseVirtualTree::ChildCount(PVirtualNode Node) const noexcept
{
    const TVirtualNodeChildren *children = (Node ? Node : &root_)->Children;
    return children ? children->count : 0;
}

PVirtualNode TBaseVirtualTree::GetChild(PVirtualNode Node, unsigned index) const noexcept
{
    TVirtualNodeChildren *children = (Node ? Node : &root_)->Children;
    return children && index < children->count ? (*children)[index] : nullptr;
}

unsigned TBaseVirtualTree::GetNodeLevel(PVirtualNode Node) const noexcept
{
    unsigned level = 0;
    for (PVirtualNode n = Node; n && n->Parent && n->Parent != &root_; n = n->Parent)
        ++level;
    return level;
}

std::uint64_t TBaseVirtualTree::VisibleCount() const noexcept
{
    return root_.Children ? root_.Children->rows : 0;
}

// Goes down from the root, one level a round, with `row` counted from the first row of the current
// list. With A expanded over two children and then B, row 2 falls within A's 3 rows; less A's own
// row that leaves 1, A's second child. Null when the row is past the end.
PVirtualNode TBaseVirtualTree::GetNodeAtRow(std::uint64_t row) noexcept
{
    PVirtualNode parent = &root_;
    while (parent->Children && row < parent->Children->rows) {
        TVirtualNodeChildren &children = *parent->Children;
        // With no tall child, each takes one row, so the row is the index and no scan is needed.
        if (children.tallRows == 0)
            return children[static_cast<std::size_t>(row)];
        PVirtualNode below = nullptr;
        for (PVirtualNode child : children) {
            const std::uint64_t rows = RowsOf(child);
            if (row < rows) {
                if (row == 0)
                    return child;
                row -= 1;
                below = child;
                break;
            }
            row -= rows;
        }
        if (!below)
            return nullptr;
        parent = below;
    }
    return nullptr;
}

// The reverse of GetNodeAtRow: at each level it adds the rows of the earlier siblings, and one for
// the parent's own row. A's second child gives 1 + 1 = 2 when A is the first node. The result is a
// real row only if all ancestors are expanded, which is not checked here.
std::uint64_t TBaseVirtualTree::GetRowOf(PVirtualNode Node) const noexcept
{
    std::uint64_t row = 0;
    for (PVirtualNode n = Node; n && n != &root_; n = n->Parent) {
        TVirtualNodeChildren &siblings = *n->Parent->Children;
        if (siblings.tallRows == 0) {
            row += n->Index;
        } else {
            for (std::uint32_t i = 0; i < n->Index; ++i)
                row += RowsOf(siblings[i]);
        }
        if (n->Parent != &root_)
            row += 1;
    }
    return row;
}

// Visible means that all ancestors are expanded, not that the node is scrolled into view.
bool TBaseVirtualTree::IsVisible(PVirtualNode Node) const noexcept
{
    if (!Node || Node == &root_)
        return false;
    for (PVirtualNode a = Node->Parent; a && a != &root_; a = a->Parent)
        if (!a->Has(vsExpanded))
            return false;
    return true;
}

PVirtualNode TBaseVirtualTree::GetNextVisible(PVirtualNode Node) const noexcept
{
    if (!Node)
        return nullptr;
    if (Node->Has(vsExpanded) && Node->Children && Node->Children->count > 0)
        return (*Node->Children)[0];
    // Nothing is shown below the node, so the next row is the following sibling of the node or of
    // its nearest ancestor that has one.
    for (PVirtualNode n = Node; n && n != &root_; n = n->Parent) {
        TVirtualNodeChildren &siblings = *n->Parent->Children;
        if (n->Index + 1 < siblings.count)
            return siblings[n->Index + 1];
    }
    return nullptr;
}

PVirtualNode TBaseVirtualTree::GetPreviousVisible(PVirtualNode Node) const noexcept
{
    if (!Node || Node == &root_)
        return nullptr;
    if (Node->Index == 0)
        return Node->Parent == &root_ ? nullptr : Node->Parent;
    // The row above is the last one shown under the previous sibling, found by following last
    // children as long as they are expanded.
    PVirtualNode n = (*Node->Parent->Children)[Node->Index - 1];
    while (n->Has(vsExpanded) && n->Children && n->Children->count > 0)
        n = (*n->Children)[n->Children->count - 1];
    return n;
}

// Collapsing a node with 3 rows below it takes its count from 4 to 1, so its ancestors get -3.
// Without children the flag alone changes.
void TBaseVirtualTree::SetExpanded(PVirtualNode Node, bool expanded)
{
    if (!Node || Node == &root_ || Node->Has(vsExpanded) == expanded)
        return;
    const std::uint64_t before = RowsOf(Node);
    if (expanded)
        Node->States |= vsExpanded;
    else
        Node->States &= static_cast<std::uint16_t>(~vsExpanded);
    const std::uint64_t after = RowsOf(Node);
    if (before != after) {
        // AddRows starts at the parent and covers the ancestors only, so the node's own change is
        // counted here.
        CountTall(Node, before, after);
        AddRows(Node->Parent, static_cast<std::int64_t>(after) - static_cast<std::int64_t>(before));
    }
    // Collapsing must not leave the focus on a hidden row, so it moves to the collapsed node.
    if (!expanded && focused_ && !IsVisible(focused_))
        SetFocusedNode(Node);
    if (TreePeer())
        TreePeer()->ExpansionChanged(Node);
}

// Selection follows the focus: the old node loses vsSelected and the new one gains it. Null or the
// root clears the focus.
void TBaseVirtualTree::SetFocusedNode(PVirtualNode Node)
{
    if (Node == &root_)
        Node = nullptr;
    if (Node == focused_)
        return;
    const PVirtualNode before = focused_;
    if (focused_)
        focused_->States &= static_cast<std::uint16_t>(~vsSelected);
    focused_ = Node;
    if (focused_)
        focused_->States |= vsSelected;
    if (TreePeer())
        TreePeer()->FocusChanged(before, focused_);
}

void TBaseVirtualTree::InitNode(PVirtualNode Node)
{
    if (!Node || Node->Has(vsInitialized))
        return;
    // Marked before the handler runs, so a handler that leads back here does not start it again.
    Node->States |= vsInitialized;
    if (OnInitNode)
        OnInitNode(this, Node);
}

// Without a handler all nodes compare equal, and the stable sort leaves their order alone.
int TBaseVirtualTree::DoCompare(PVirtualNode Node1, PVirtualNode Node2, TColumnIndex Column)
{
    int result = 0;
    if (OnCompareNodes)
        OnCompareNodes(this, Node1, Node2, Column, result);
    return result;
}

// Sorts one list, not the levels below it. Row sums stay right, as the same nodes remain in the
// list.
void TBaseVirtualTree::Sort(PVirtualNode Node, TColumnIndex Column, TSortDirection Direction)
{
    PVirtualNode parent = Node ? Node : &root_;
    if (!parent->Children)
        return;
    TVirtualNodeChildren &children = *parent->Children;
    // Sorting a copy means that a compare handler that throws leaves the tree's order as it was.
    std::vector<PVirtualNode> sorted(children.begin(), children.end());
    std::stable_sort(sorted.begin(), sorted.end(), [&](PVirtualNode a, PVirtualNode b) {
        const int c = DoCompare(a, b, Column);
        // Descending turns the comparison round instead of reversing the result, so equal nodes
        // keep their order both ways.
        return Direction == sdAscending ? c < 0 : c > 0;
    });
    if (std::equal(sorted.begin(), sorted.end(), children.begin()))
        return;
    for (std::uint32_t i = 0; i < children.count; ++i) {
        children.begin()[i] = sorted[i];
        // Index must match the place in the list, as row lookups and the steps to neighbours
        // depend on it.
        sorted[i]->Index = i;
    }
    if (auto *peer = TreePeer())
        peer->ChildrenReordered(Node);
}

void TBaseVirtualTree::SetDefaultNodeHeight(int height)
{
    defaultNodeHeight_ = std::clamp(height, 1, 65535);
    OptionsChanged();
}

void TBaseVirtualTree::OptionsChanged()
{
    if (TreePeer())
        TreePeer()->OptionsChanged();
}

// Takes the tree's own properties from a layout and leaves other names to the base class. Its
// return value tells whether the name was known.
bool TBaseVirtualTree::ReadProperty(const PropertyReader &p)
{
    if (p.Name() == "Header")
        p.ReadObject(header_);
    else if (p.Name() == "TreeOptions") {
        OptionsReader reader(options_);
        p.ReadObject(reader);
        // Told once, after the whole group of options has been read.
        OptionsChanged();
    } else if (p.Name() == "DefaultNodeHeight")
        defaultNodeHeight_ = p.Integer(1, 65535);
    else if (p.Name() == "Indent")
        indent_ = p.Integer(0, 1000);
    else if (p.Name() == "OnGetNodeDataSize")
        OnGetNodeDataSize = p.Loader().Handler<TVTGetNodeDataSizeEvent>(p);
    else if (p.Name() == "OnInitNode")
        OnInitNode = p.Loader().Handler<TVTInitNodeEvent>(p);
    else if (p.Name() == "OnFreeNode")
        OnFreeNode = p.Loader().Handler<TVTFreeNodeEvent>(p);
    else if (p.Name() == "OnCompareNodes")
        OnCompareNodes = p.Loader().Handler<TVTCompareEvent>(p);
    else
        return TWinControl::ReadProperty(p);
    return true;
}
