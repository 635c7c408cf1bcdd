#pragma once

#include "errors/Exception.h"
#include "forms/WinControl.h"
#include "tree/Header.h"
#include "tree/NodeArena.h"
#include "tree/TreeOptions.h"
#include "tree/VirtualNode.h"

#include <cstddef>
#include <functional>
#include <new>
#include <typeinfo>

class TBaseVirtualTree;
namespace platform::backend {
class TreePeer;
}

using TVTGetNodeDataSizeEvent = std::function<void(TBaseVirtualTree *Sender, int &NodeDataSize)>;
using TVTInitNodeEvent = std::function<void(TBaseVirtualTree *Sender, PVirtualNode Node)>;
using TVTFreeNodeEvent = std::function<void(TBaseVirtualTree *Sender, PVirtualNode Node)>;
using TVTCompareEvent = std::function<void(TBaseVirtualTree *Sender, PVirtualNode Node1, PVirtualNode Node2,
                                           TColumnIndex Column, int &Result)>;

// A tree that stores nodes, not text: each node carries a fixed-size user
// data area whose size the program gives once, through OnGetNodeDataSize,
// when the first node is made.
class TBaseVirtualTree : public TWinControl
{
public:
    static constexpr std::size_t NodeDataAlignment = alignof(void *);

    explicit TBaseVirtualTree(TComponent *Owner);
    ~TBaseVirtualTree() override;

    TVTGetNodeDataSizeEvent OnGetNodeDataSize;
    TVTInitNodeEvent OnInitNode;
    TVTFreeNodeEvent OnFreeNode;
    TVTCompareEvent OnCompareNodes;

    // -1 until the first node is made.
    int NodeDataSize() const noexcept { return nodeDataSize_; }
    // How many nodes one block of node memory holds (0 before the first
    // node): every that many nodes, adding one allocates a block.
    std::size_t NodesPerBlock() const noexcept { return arena_.SlotsPerBlock(); }

    // Appends a node as `Parent`'s last child (null: a top-level node). With
    // `UserData`, that pointer is stored at the start of the node's data area.
    // A read-only tree adds nothing and returns null.
    PVirtualNode AddChild(PVirtualNode Parent, void *UserData = nullptr);
    // The node's user data area; null for a null node or the invisible root.
    // Asking before the record size is known throws EAssertionFailed.
    void *GetNodeData(PVirtualNode Node);
    // The node's record as a `Record`, constructed in the data area on first
    // access (from zero-filled memory, so all-zero is its starting state) and
    // destroyed with the node. A tree holds one record type only.
    template <class Record> Record *GetNodeData(PVirtualNode Node);

    void Clear();
    // Sorts `Node`'s children (null: the top level) by `Column`.
    void Sort(PVirtualNode Node, TColumnIndex Column, TSortDirection Direction);

    PVirtualNode RootNode() noexcept { return &root_; }
    unsigned RootNodeCount() const noexcept { return ChildCount(nullptr); }
    unsigned ChildCount(PVirtualNode Node) const noexcept;
    bool HasChildren(PVirtualNode Node) const noexcept { return ChildCount(Node) > 0; }
    // The child at `index`, or null.
    PVirtualNode GetChild(PVirtualNode Node, unsigned index) const noexcept;
    // Depth of a node: 0 for a top-level node.
    unsigned GetNodeLevel(PVirtualNode Node) const noexcept;
    // Makes sure OnInitNode has run for the node.
    void InitNode(PVirtualNode Node);

    // Rows: the nodes a view shows, top to bottom (children of expanded nodes
    // follow their parent). Finding a row's node costs nothing per row while
    // no expanded node has children, however many rows there are.
    std::uint64_t VisibleCount() const noexcept;
    // Null past the last row.
    PVirtualNode GetNodeAtRow(std::uint64_t row) noexcept;
    // The row of a node whose ancestors are all expanded.
    std::uint64_t GetRowOf(PVirtualNode Node) const noexcept;
    bool IsVisible(PVirtualNode Node) const noexcept;
    PVirtualNode GetNextVisible(PVirtualNode Node) const noexcept;
    PVirtualNode GetPreviousVisible(PVirtualNode Node) const noexcept;
    bool Expanded(PVirtualNode Node) const noexcept { return Node && Node->Has(vsExpanded); }
    void SetExpanded(PVirtualNode Node, bool expanded);

    // The one focused node, which is also the selected one; null for none.
    PVirtualNode FocusedNode() const noexcept { return focused_; }
    void SetFocusedNode(PVirtualNode Node);
    bool Selected(PVirtualNode Node) const noexcept { return Node && Node->Has(vsSelected); }

    TVTHeader &Header() noexcept { return header_; }
    const TVTHeader &Header() const noexcept { return header_; }
    TStringTreeOptions &TreeOptions() noexcept { return options_; }
    const TStringTreeOptions &TreeOptions() const noexcept { return options_; }
    // Tells the view that options changed after they were set in code.
    void OptionsChanged();

    int DefaultNodeHeight() const noexcept { return defaultNodeHeight_; }
    // Every row's height in pixels, 1 to 65535; the view lays its rows out anew.
    void SetDefaultNodeHeight(int height);
    int Indent() const noexcept { return indent_; }

    bool ReadProperty(const PropertyReader &property) override;

protected:
    platform::backend::TreePeer *TreePeer() const noexcept;
    virtual int DoCompare(PVirtualNode Node1, PVirtualNode Node2, TColumnIndex Column);

private:
    struct RecordType
    {
        const std::type_info &type;
        std::size_t size;
        void (*construct)(void *);
        void (*destroy)(void *) noexcept;
    };
    template <class Record> static const RecordType &RecordTypeOf();

    void *DataOf(PVirtualNode Node) const noexcept;
    void *BindRecord(PVirtualNode Node, const RecordType &type);
    void EnsureNodeDataSize();
    PVirtualNode MakeNode(PVirtualNode parent);
    void FreeNode(PVirtualNode Node) noexcept;
    void FreeChildren(PVirtualNode Node) noexcept;
    static std::uint64_t RowsOf(PVirtualNode Node) noexcept;
    // `parent`'s children now take `delta` more rows.
    void AddRows(PVirtualNode parent, std::int64_t delta) noexcept;
    static void CountTall(PVirtualNode Node, std::uint64_t before, std::uint64_t after) noexcept;

    TVirtualNode root_;
    NodeArena arena_;
    PVirtualNode focused_ = nullptr;
    int nodeDataSize_ = -1;
    const RecordType *recordType_ = nullptr;
    TVTHeader header_;
    TStringTreeOptions options_;
    int defaultNodeHeight_ = 18;
    int indent_ = 18;
};

template <class Record> const TBaseVirtualTree::RecordType &TBaseVirtualTree::RecordTypeOf()
{
    static_assert(alignof(Record) <= NodeDataAlignment);
    static const RecordType type{typeid(Record), sizeof(Record), [](void *p) { ::new (p) Record(); },
                                 [](void *p) noexcept { static_cast<Record *>(p)->~Record(); }};
    return type;
}

template <class Record> Record *TBaseVirtualTree::GetNodeData(PVirtualNode Node)
{
    // A real node always has its record: a data area too small for it is a
    // checked failure, not a null to trip over.
    if (!GetNodeData(Node) && (!Node || Node == RootNode()))
        return nullptr;
    return std::launder(static_cast<Record *>(BindRecord(Node, RecordTypeOf<Record>())));
}
