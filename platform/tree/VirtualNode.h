#pragma once

#include <cstdint>

// What a text request asks for: the cell's text, or the static text drawn
// after it.
enum TVSTTextType
{
    ttNormal,
    ttStatic
};

// A header column's index in declaration order (not its place on screen).
using TColumnIndex = int;
constexpr TColumnIndex NoColumn = -1;

enum TVirtualNodeState : std::uint16_t
{
    vsInitialized = 1 << 0,
    vsExpanded = 1 << 1,
    vsSelected = 1 << 2,
    vsRecordLive = 1 << 3, // a typed record has been constructed in the data area
};

struct TVirtualNodeChildren;

// One node of a tree. The tree allocates each node together with its user
// data area, which follows the node in memory, zero-filled. Nodes are small
// on purpose: a tree of millions of rows is mostly nodes.
struct TVirtualNode
{
    TVirtualNode *Parent = nullptr;
    TVirtualNodeChildren *Children = nullptr; // owned by the tree; null while there are none
    std::uint32_t Index = 0;                  // among its siblings
    std::uint16_t States = 0;

    bool Has(TVirtualNodeState s) const noexcept { return (States & s) != 0; }
};

using PVirtualNode = TVirtualNode *;
