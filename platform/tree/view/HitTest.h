#pragma once

#include "tree/VirtualNode.h"
#include "tree/view/ViewTypes.h"

#include <cstdint>

class TBaseVirtualTree;

namespace platform::view {

class ColumnLayout;

enum class HitPart
{
    Nowhere, // below the last row or beside the last column
    Indent,  // the main column left of the node's button step
    Button,  // the indent step that holds the node's expand/collapse button
    Cell,    // a cell's own area: text, or past it
};

struct HitInfo
{
    PVirtualNode node = nullptr;
    std::uint64_t row = 0;
    TColumnIndex column = NoColumn;
    HitPart part = HitPart::Nowhere;
};

// What lies at a content point (pixels from the top of the first row and the
// left of the first column, before scrolling).
HitInfo HitTest(TBaseVirtualTree &tree, const ColumnLayout &columns, int rowHeight, std::int64_t contentX,
                std::int64_t contentY, ViewScale scale = {}) noexcept;

} // namespace platform::view
