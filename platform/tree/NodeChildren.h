#pragma once

#include "tree/VirtualNode.h"

#include <cstddef>
#include <cstdint>

// A node's children, in one growable block, and what the rows below the node
// add up to, so that a view finds the node on any row without walking the
// tree: while no child spans more than its own row, a row is a child index.
struct TVirtualNodeChildren
{
    std::uint32_t count = 0;
    std::uint32_t capacity = 0;
    std::uint64_t rows = 0;     // rows the children take when the parent is expanded
    std::uint32_t tallRows = 0; // children that are expanded and have visible children

    PVirtualNode *begin() noexcept { return reinterpret_cast<PVirtualNode *>(this + 1); }
    PVirtualNode *end() noexcept { return begin() + count; }
    PVirtualNode operator[](std::size_t i) noexcept { return begin()[i]; }

    // Makes room for one more child; may move the block. Throws std::bad_alloc.
    static TVirtualNodeChildren *Reserve(TVirtualNodeChildren *children);
    static void Free(TVirtualNodeChildren *children) noexcept;
};
