/*
 * Implements a tree that owns its nodes and tells an optional native peer about every structural
 * change. Each node is one memory block holding the node and its user data, whose size is fixed
 * when the first node is made. Nodes hang below the invisible root_, which is a member and is
 * never freed as a node; public calls take null to mean that root. Insertions, reorderings and
 * clearing are bracketed by Begin and End calls on the peer, with the change made between them.
 * Typed records are constructed lazily in the data area and destroyed when the node is freed.
 */
#include "virtualtrees/BaseVirtualTree.h"

#include "vcl/LayoutLoader.h"
#include "vcl/PropertyReader.h"
#include "virtualtrees/TreePeer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>

namespace {

// The node size rounded up to the data alignment, so any record up to that alignment can start
// there. A 40-byte node with 16-byte alignment gives (40 + 15) / 16 * 16 = 48.
constexpr std::size_t dataOffset = (sizeof(TVirtualNode) + TBaseVirtualTree::NodeDataAlignment - 1) /
                                   TBaseVirtualTree::NodeDataAlignment * TBaseVirtualTree::NodeDataAlignment;

// In this table and those below, the count must match the entries: a larger one leaves blank pairs
// at the end, a smaller one does not compile.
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

// Lets the layout loader fill a plain options struct as if it were an object with properties. It
// keeps only a reference, so the options must outlive it.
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

TBaseVirtualTree::TBaseVirtualTree(TComponent *Owner)
    : TWinControl(Owner), header_([this] {
          if (TreePeer())
              TreePeer()->HeaderChanged();
      })
{
    // Marked initialized so that InitNode never passes the root to the program's handler.
    root_.States = vsInitialized | vsExpanded;
    SetColor(clWindow);
    SetBounds({0, 0, 200, 100});
}

TBaseVirtualTree::~TBaseVirtualTree()
{
    for (PVirtualNode child : root_.Children)
        FreeNode(child);
}

// Null when there is no peer or it is not a tree peer, so callers must check the result.
vcl::backend::TreePeer *TBaseVirtualTree::TreePeer() const noexcept
{
    return dynamic_cast<vcl::backend::TreePeer *>(Peer());
}

// Asks the program once. No handler or a negative answer gives 0, which also counts as known, so a
// handler set later is not asked.
void TBaseVirtualTree::EnsureNodeDataSize()
{
    if (nodeDataSize_ >= 0)
        return;
    int size = 0;
    if (OnGetNodeDataSize)
        OnGetNodeDataSize(this, size);
    nodeDataSize_ = std::max(size, 0);
}

// Returns a node that knows its parent but is not yet in the parent's list; AddChild links it and
// sets its index.
PVirtualNode TBaseVirtualTree::MakeNode(PVirtualNode parent)
{
    EnsureNodeDataSize();
    const std::size_t dataSize = static_cast<std::size_t>(nodeDataSize_);
    void *memory = ::operator new(dataOffset + dataSize);
    auto *node = ::new (memory) TVirtualNode{};
    std::memset(static_cast<char *>(memory) + dataOffset, 0, dataSize);
    node->Parent = parent;
    node->NodeHeight = static_cast<std::uint16_t>(defaultNodeHeight_);
    return node;
}

// Frees the subtree from the leaves up. The handler runs before the record is destroyed, so it can
// still read the node's data. The node is not removed from its parent's list, so callers must drop
// that list or never use it again.
void TBaseVirtualTree::FreeNode(PVirtualNode Node) noexcept
{
    for (PVirtualNode child : Node->Children)
        FreeNode(child);
    if (OnFreeNode) {
        try {
            OnFreeNode(this, Node);
        } catch (...) {
            // A node being freed has nowhere to report to; freeing goes on.
        }
    }
    if (Node->Has(vsRecordLive))
        recordType_->destroy(DataOf(Node));
    // The block came from raw operator new with the node placed in it, so it is taken apart in the
    // same two steps.
    Node->~TVirtualNode();
    ::operator delete(static_cast<void *>(Node));
}

void *TBaseVirtualTree::DataOf(PVirtualNode Node) const noexcept
{
    return reinterpret_cast<char *>(Node) + dataOffset;
}

PVirtualNode TBaseVirtualTree::AddChild(PVirtualNode Parent, void *UserData)
{
    if (options_.MiscOptions.Contains(toReadOnly))
        return nullptr;
    if (!Parent)
        Parent = &root_;

    // Everything that can fail happens before the tree changes, so a failure
    // leaves no half-made node behind.
    auto &siblings = Parent->Children;
    // Reserving here means the push_back below cannot fail between the peer's two calls. Doubling
    // (8, 16, 32) keeps repeated adding cheap.
    if (siblings.size() == siblings.capacity())
        siblings.reserve(std::max<std::size_t>(8, siblings.capacity() * 2));
    // Until it is linked, the node is released without FreeNode, so OnFreeNode never sees a node
    // that was not added.
    std::unique_ptr<TVirtualNode, void (*)(TVirtualNode *)> node(MakeNode(Parent), [](TVirtualNode *n) {
        n->~TVirtualNode();
        ::operator delete(static_cast<void *>(n));
    });
    // The size is known by now, because MakeNode has just asked for it.
    if (UserData) {
        if (nodeDataSize_ < static_cast<int>(sizeof(void *)))
            throw EAssertionFailed("AddChild: the node data area is too small for the user data pointer");
        std::memcpy(DataOf(node.get()), &UserData, sizeof UserData);
    }

    const auto index = static_cast<unsigned>(Parent->Children.size());
    node->Index = index;
    auto *peer = TreePeer();
    if (peer)
        peer->BeginInsertNodes(Parent == &root_ ? nullptr : Parent, index, 1);
    Parent->Children.push_back(node.get());
    PVirtualNode added = node.release();
    if (peer)
        peer->EndInsertNodes();

    // Runs after the insertion has ended, so the peer sees an insertion followed by a separate
    // reordering. The returned pointer stays valid, but the node's Index may have changed.
    if (options_.AutoOptions.Contains(toAutoSort) && header_.SortColumn != NoColumn)
        Sort(Parent == &root_ ? nullptr : Parent, header_.SortColumn, header_.SortDirection);
    return added;
}

void *TBaseVirtualTree::GetNodeData(PVirtualNode Node)
{
    // Checked before the node, so even a null node throws while the size is unknown.
    if (nodeDataSize_ < 0)
        throw EAssertionFailed("GetNodeData: the node data size is not known yet (no node has been made)");
    if (!Node || Node == &root_ || nodeDataSize_ == 0)
        return nullptr;
    return DataOf(Node);
}

// The first record type used is bound to the tree for good, even across Clear. Its size is checked
// only then, since the data size no longer changes.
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
        // Set after construction, so if the constructor throws, FreeNode will not destroy a record
        // that never existed.
        Node->States |= vsRecordLive;
    }
    return data;
}

void TBaseVirtualTree::Clear()
{
    auto *peer = TreePeer();
    if (peer)
        peer->BeginClear();
    // The list is detached first, so handlers called while nodes are freed find an empty tree.
    auto children = std::move(root_.Children);
    root_.Children.clear();
    for (PVirtualNode child : children)
        FreeNode(child);
    if (peer)
        peer->EndClear();
}

unsigned TBaseVirtualTree::ChildCount(PVirtualNode Node) const noexcept
{
    return static_cast<unsigned>((Node ? Node : &root_)->Children.size());
}

PVirtualNode TBaseVirtualTree::GetChild(PVirtualNode Node, unsigned index) const noexcept
{
    const auto &children = (Node ? Node : &root_)->Children;
    return index < children.size() ? children[index] : nullptr;
}

// Counts the ancestors below the root: a child of a top-level node gives 1, while null and the
// root itself give 0.
unsigned TBaseVirtualTree::GetNodeLevel(PVirtualNode Node) const noexcept
{
    unsigned level = 0;
    for (PVirtualNode n = Node; n && n->Parent && n->Parent != &root_; n = n->Parent)
        ++level;
    return level;
}

void TBaseVirtualTree::InitNode(PVirtualNode Node)
{
    if (!Node || Node->Has(vsInitialized))
        return;
    // Set before the call, so a handler that leads back here for the same node does not run again.
    Node->States |= vsInitialized;
    if (OnInitNode)
        OnInitNode(this, Node);
}

// Without a handler all nodes compare equal, and Sort then changes nothing.
int TBaseVirtualTree::DoCompare(PVirtualNode Node1, PVirtualNode Node2, TColumnIndex Column)
{
    int result = 0;
    if (OnCompareNodes)
        OnCompareNodes(this, Node1, Node2, Column, result);
    return result;
}

void TBaseVirtualTree::Sort(PVirtualNode Node, TColumnIndex Column, TSortDirection Direction)
{
    PVirtualNode parent = Node ? Node : &root_;
    // Sorting a copy keeps the tree intact if a compare handler throws, and lets handlers see the
    // old order meanwhile.
    auto sorted = parent->Children;
    std::stable_sort(sorted.begin(), sorted.end(), [&](PVirtualNode a, PVirtualNode b) {
        const int c = DoCompare(a, b, Column);
        // Descending flips the test instead of reversing the result, so equal nodes keep their
        // order in both directions.
        return Direction == sdAscending ? c < 0 : c > 0;
    });
    // An unchanged order spares the peer a needless reordering.
    if (sorted == parent->Children)
        return;
    auto *peer = TreePeer();
    if (peer)
        peer->BeginReorder(Node);
    parent->Children = std::move(sorted);
    // Index must equal the position in the list again before the peer is told that the reordering
    // is done.
    for (std::size_t i = 0; i < parent->Children.size(); ++i)
        parent->Children[i]->Index = static_cast<std::uint32_t>(i);
    if (peer)
        peer->EndReorder();
}

void TBaseVirtualTree::OptionsChanged()
{
    if (TreePeer())
        TreePeer()->OptionsChanged();
}

// Names not known here go on to the base class. The node height is limited to 65535 because a node
// stores it in 16 bits; it applies only to nodes made afterwards.
bool TBaseVirtualTree::ReadProperty(const PropertyReader &p)
{
    if (p.Name() == "Header")
        p.ReadObject(header_);
    else if (p.Name() == "TreeOptions") {
        OptionsReader reader(options_);
        p.ReadObject(reader);
        // Called once, after the whole options object has been read, rather than for each set in
        // it.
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
