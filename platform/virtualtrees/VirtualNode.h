#pragma once

#include <cstdint>
#include <vector>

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

// One node of a tree. The tree allocates each node together with its user
// data area, which follows the node in memory, zero-filled.
struct TVirtualNode
{
    TVirtualNode *Parent = nullptr;
    std::vector<TVirtualNode *> Children;
    std::uint32_t Index = 0; // among its siblings
    std::uint16_t States = 0;
    std::uint16_t NodeHeight = 0;

    bool Has(TVirtualNodeState s) const noexcept { return (States & s) != 0; }
};

using PVirtualNode = TVirtualNode *;
