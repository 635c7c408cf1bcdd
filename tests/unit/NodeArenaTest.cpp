// The node store's slots: a slot is never in two hands at once, however
// allocations and frees interleave, and a failed block leaves the store as it
// was.
#include "tree/NodeArena.h"
#include "text/AllocationProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr std::size_t slotBytes = 40;

// Each live slot carries its owner's mark, so a slot handed out twice shows
// up as another owner's mark overwritten, not only as an equal address.
struct Live
{
    void *slot;
    unsigned mark;
};

void Mark(const Live &live)
{
    std::memset(live.slot, static_cast<int>(live.mark & 0xff), slotBytes);
}

bool Intact(const Live &live)
{
    const auto *bytes = static_cast<const unsigned char *>(live.slot);
    return std::all_of(bytes, bytes + slotBytes, [&](unsigned char b) { return b == (live.mark & 0xff); });
}

TEST(NodeArena, FreedSlotsComeBackOnceEach)
{
    NodeArena arena;
    arena.SetSlotSize(slotBytes);
    std::vector<Live> live;
    unsigned marks = 0;
    const auto allocate = [&] {
        live.push_back({arena.Allocate(), ++marks});
        Mark(live.back());
    };
    for (int i = 0; i < 100; ++i)
        allocate();
    // Free a scattered handful, then take more back than were freed: the
    // freed ones first, then fresh ones, never one still in use.
    std::vector<void *> freed;
    for (std::size_t i = 0; i < live.size(); i += 7) {
        freed.push_back(live[i].slot);
        arena.Free(live[i].slot);
    }
    std::erase_if(live, [&](const Live &l) { return std::ranges::find(freed, l.slot) != freed.end(); });
    for (std::size_t i = 0; i < freed.size() + 5; ++i)
        allocate();

    std::set<void *> distinct;
    for (const Live &l : live) {
        EXPECT_TRUE(distinct.insert(l.slot).second) << "a slot is handed out twice";
        EXPECT_TRUE(Intact(l)) << "slot " << l.mark << " was handed to someone else";
    }
    for (void *slot : freed)
        EXPECT_TRUE(distinct.contains(slot)) << "a freed slot was not reused";
    EXPECT_EQ(distinct.size(), 105u);
}

TEST(NodeArena, RandomFreesAndAllocationsAcrossBlocks)
{
    NodeArena arena;
    arena.SetSlotSize(slotBytes);
    std::mt19937 random(7);
    std::vector<Live> live;
    unsigned marks = 0;
    // Enough to cross several blocks, so that fresh slots, reused ones and
    // new blocks all mix.
    const std::size_t target = arena.SlotsPerBlock() * 3;
    for (int step = 0; step < 200000; ++step) {
        const bool grow = live.size() < 10 || (random() % 3 != 0 && live.size() < target);
        if (grow) {
            live.push_back({arena.Allocate(), ++marks});
            Mark(live.back());
        } else {
            const std::size_t i = random() % live.size();
            ASSERT_TRUE(Intact(live[i])) << "step " << step;
            arena.Free(live[i].slot);
            live[i] = live.back();
            live.pop_back();
        }
    }
    std::set<void *> distinct;
    for (const Live &l : live) {
        ASSERT_TRUE(distinct.insert(l.slot).second);
        ASSERT_TRUE(Intact(l));
    }
}

// The probe fails every allocation it is asked about while installed.
bool AlwaysFail() noexcept
{
    return true;
}

class ProbeGuard
{
public:
    explicit ProbeGuard(allocation_probe::FailurePredicate probe = AlwaysFail)
    {
        allocation_probe::Install(probe);
    }
    ~ProbeGuard() { allocation_probe::Install(nullptr); }
    ProbeGuard(const ProbeGuard &) = delete;
    ProbeGuard &operator=(const ProbeGuard &) = delete;
};

TEST(NodeArena, EveryNewBlockAsksFirstAndAFailureChangesNothing)
{
    NodeArena arena;
    arena.SetSlotSize(slotBytes);
    const std::size_t perBlock = arena.SlotsPerBlock();
    std::set<void *> handedOut;
    // At each block's end the next slot needs a new block: with allocation
    // failing it must throw (the block's own allocation, not only the growth
    // of the list of blocks, which is not needed at every block), and the
    // slots handed out before stay the only ones.
    for (int block = 0; block < 9; ++block) {
        {
            ProbeGuard failing;
            EXPECT_THROW(arena.Allocate(), std::bad_alloc) << "block " << block;
        }
        for (std::size_t i = 0; i < perBlock; ++i)
            ASSERT_TRUE(handedOut.insert(arena.Allocate()).second) << "block " << block;
        // Inside a block nothing is allocated, so nothing can fail.
        if (block == 0) {
            void *slot = *handedOut.begin();
            arena.Free(slot);
            ProbeGuard failing;
            EXPECT_EQ(arena.Allocate(), slot);
        }
    }
    EXPECT_EQ(handedOut.size(), 9 * perBlock);
}

// Fails nothing, but counts what it is asked.
std::size_t &Questions()
{
    static std::size_t asked = 0;
    return asked;
}

bool CountQuestion() noexcept
{
    ++Questions();
    return false;
}

TEST(NodeArena, TheProbeIsAskedWhereMemoryIsTakenAndNowhereElse)
{
    NodeArena arena;
    arena.SetSlotSize(slotBytes);
    const std::size_t perBlock = arena.SlotsPerBlock();
    // A list of blocks grown alongside tells when the store's own list must
    // grow: once for each block, once more for each such growth.
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    std::size_t expected = 0;
    Questions() = 0;
    ProbeGuard counting(CountQuestion);
    for (int block = 0; block < 9; ++block) {
        expected += blocks.size() == blocks.capacity() ? 2 : 1;
        blocks.push_back(nullptr);
        arena.Allocate();
        EXPECT_EQ(Questions(), expected) << "the first slot of block " << block;
        for (std::size_t i = 1; i < perBlock; ++i)
            arena.Allocate();
        EXPECT_EQ(Questions(), expected) << "the rest of block " << block;
    }
}

TEST(NodeArena, AResetStoreHoldsNoBlock)
{
    NodeArena arena;
    arena.SetSlotSize(slotBytes);
    for (std::size_t i = 0; i < arena.SlotsPerBlock() * 2 + 1; ++i)
        arena.Allocate();
    arena.Reset();
    // A block kept past the reset would hand out its slots without asking.
    ProbeGuard failing;
    EXPECT_THROW(arena.Allocate(), std::bad_alloc);
}

} // namespace
