/*
 * Grows and frees the single block that holds a node's child counts followed by its child
 * pointers. Callers must replace their pointer with the one Reserve returns.
 */
#include "tree/NodeChildren.h"

#include "text/AllocationProbe.h"

#include <cstdlib>
#include <new>

TVirtualNodeChildren *TVirtualNodeChildren::Reserve(TVirtualNodeChildren *children)
{
    if (children && children->count < children->capacity)
        return children;
    const std::uint32_t old = children ? children->capacity : 0;
    // Keeps the growth below from overflowing 32 bits; capacities run 4, 6, 9, 13.
    if (old > UINT32_MAX / 2)
        throw std::bad_alloc();
    // Grows by half: large blocks are remapped rather than copied, and pages
    // not yet written cost nothing.
    const std::uint32_t capacity = old < 4 ? 4 : old + old / 2;
    allocation_probe::Check();
    void *memory = std::realloc(children, sizeof(TVirtualNodeChildren) + sizeof(PVirtualNode) * capacity);
    // A failed realloc leaves the old block intact, so the caller's children survive the throw.
    if (!memory)
        throw std::bad_alloc();
    auto *grown = static_cast<TVirtualNodeChildren *>(memory);
    // Only a new block needs its counts set; realloc carries existing ones over.
    if (!children)
        grown = ::new (memory) TVirtualNodeChildren{};
    grown->capacity = capacity;
    return grown;
}

void TVirtualNodeChildren::Free(TVirtualNodeChildren *children) noexcept
{
    std::free(children);
}
