/*
 * Hands out equal slots, taking freed ones first, then the unused end of the last block, and
 * adding a block when that is full. The free list is threaded through the freed slots themselves.
 * SetSlotSize must come before the first Allocate, and node constructors and destructors are the
 * caller's business.
 */
#include "tree/NodeArena.h"

#include "text/AllocationProbe.h"

#include <algorithm>
#include <cassert>
#include <cstring>

void NodeArena::SetSlotSize(std::size_t bytes)
{
    assert(blocks_.empty());
    const std::size_t align = alignof(void *);
    // Rounds up to whole pointers, and to at least one so that a free slot can hold its link: with
    // 8-byte pointers, 42 becomes 48.
    slotSize_ = (std::max(bytes, sizeof(void *)) + align - 1) / align * align;
}

std::size_t NodeArena::SlotsPerBlock() const noexcept
{
    // A slot bigger than blockBytes gets a block to itself.
    return slotSize_ ? std::max<std::size_t>(1, blockBytes / slotSize_) : 0;
}

void *NodeArena::Allocate()
{
    if (freeList_) {
        void *slot = freeList_;
        std::memcpy(&freeList_, slot, sizeof freeList_);
        return slot;
    }
    const std::size_t perBlock = SlotsPerBlock();
    if (blocks_.empty() || usedInLastBlock_ == perBlock) {
        allocation_probe::Check();
        // Left uninitialised: pages are only touched as slots are handed out.
        auto block = std::make_unique_for_overwrite<std::byte[]>(perBlock * slotSize_);
        if (blocks_.size() == blocks_.capacity())
            allocation_probe::Check();
        blocks_.push_back(std::move(block));
        usedInLastBlock_ = 0;
    }
    return blocks_.back().get() + slotSize_ * usedInLastBlock_++;
}

void NodeArena::Free(void *slot) noexcept
{
    std::memcpy(slot, &freeList_, sizeof freeList_);
    freeList_ = slot;
}

void NodeArena::Reset() noexcept
{
    blocks_.clear();
    usedInLastBlock_ = 0;
    freeList_ = nullptr;
}
