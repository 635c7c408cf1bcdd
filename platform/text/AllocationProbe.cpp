#include "text/AllocationProbe.h"

#include <atomic>
#include <new>

namespace {
// The one seam for failure tests; never set in the program.
std::atomic<allocation_probe::FailurePredicate> probe{nullptr};
} // namespace

void allocation_probe::Install(FailurePredicate shouldFail) noexcept
{
    probe.store(shouldFail);
}

void allocation_probe::Check()
{
    const FailurePredicate shouldFail = probe.load(std::memory_order_relaxed);
    if (shouldFail && shouldFail())
        throw std::bad_alloc();
}
