#pragma once

// Process figures and event-loop helpers the Qt benchmarks share.
#include "BenchStats.h"

#include <QApplication>

#include <cstdint>
#include <fstream>

#include <unistd.h>

namespace bench {

// Resident set size of this process, in bytes.
inline std::uint64_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Runs what is pending (layouts, paints, deferred deletes) outside a
// measurement, so one measurement does not pay for the previous one.
inline void Drain()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Lets a change show: runs the timers and events it set off (a view's
// relayout), then the paints those post, which one processEvents() leaves
// for the next round.
inline void Settle()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace bench
