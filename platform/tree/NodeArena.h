#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Fixed-size slots for a tree's nodes, carved from large blocks so that a
// node costs its own size and nothing more. Freed slots are reused.
class NodeArena
{
public:
    NodeArena() = default;
    NodeArena(const NodeArena &) = delete;
    NodeArena &operator=(const NodeArena &) = delete;

    // Chooses the slot size; only while nothing is allocated.
    void SetSlotSize(std::size_t bytes);
    std::size_t SlotSize() const noexcept { return slotSize_; }
    // How many slots one block holds, once the slot size is chosen.
    std::size_t SlotsPerBlock() const noexcept;

    // Uninitialised storage of SlotSize() bytes, aligned for pointers.
    void *Allocate();
    void Free(void *slot) noexcept;
    // Forgets every slot at once.
    void Reset() noexcept;

private:
    static constexpr std::size_t blockBytes = std::size_t{1} << 20;

    std::size_t slotSize_ = 0;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::size_t usedInLastBlock_ = 0;
    void *freeList_ = nullptr;
};
