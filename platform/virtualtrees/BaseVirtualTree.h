#pragma once

#include "vcl/Exception.h"
#include "vcl/WinControl.h"
#include "virtualtrees/Header.h"
#include "virtualtrees/TreeOptions.h"
#include "virtualtrees/VirtualNode.h"

#include <cstddef>
#include <functional>
#include <new>
#include <typeinfo>

class TBaseVirtualTree;
namespace vcl::backend {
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
    static constexpr std::size_t NodeDataAlignment = alignof(std::max_align_t);

    explicit TBaseVirtualTree(TComponent *Owner);
    ~TBaseVirtualTree() override;

    TVTGetNodeDataSizeEvent OnGetNodeDataSize;
    TVTInitNodeEvent OnInitNode;
    TVTFreeNodeEvent OnFreeNode;
    TVTCompareEvent OnCompareNodes;

    // -1 until the first node is made.
    int NodeDataSize() const noexcept { return nodeDataSize_; }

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
    // The child at `index`, or null.
    PVirtualNode GetChild(PVirtualNode Node, unsigned index) const noexcept;
    // Depth of a node: 0 for a top-level node.
    unsigned GetNodeLevel(PVirtualNode Node) const noexcept;
    // Makes sure OnInitNode has run for the node.
    void InitNode(PVirtualNode Node);

    TVTHeader &Header() noexcept { return header_; }
    const TVTHeader &Header() const noexcept { return header_; }
    TStringTreeOptions &TreeOptions() noexcept { return options_; }
    const TStringTreeOptions &TreeOptions() const noexcept { return options_; }
    // Tells the view that options changed after they were set in code.
    void OptionsChanged();

    int DefaultNodeHeight() const noexcept { return defaultNodeHeight_; }
    int Indent() const noexcept { return indent_; }

    bool ReadProperty(const PropertyReader &property) override;

protected:
    vcl::backend::TreePeer *TreePeer() const noexcept;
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

    TVirtualNode root_;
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
    void *data = GetNodeData(Node);
    if (!data)
        return nullptr;
    return std::launder(static_cast<Record *>(BindRecord(Node, RecordTypeOf<Record>())));
}
