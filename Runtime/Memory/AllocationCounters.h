// AllocationCounters: an allocator's used, overhead and block-count figures,
// kept per thread so that an allocation or release touches only the calling
// thread's own cache line and takes no lock. Reads sum every thread's part,
// so they are exact once the threads that allocated have finished their
// calls. The peak is raised whenever the figures are read and whenever a
// thread's growth since its last report passes a threshold, so it is never
// lower than what is live.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

struct CounterSlotPart;
struct CounterThreadRecord;

// The calling thread's record of counter parts; null before its first count
// and after it ended.
extern constinit thread_local CounterThreadRecord* t_CounterThreadRecord;

class AllocationCounters
{
public:
    // Up to this many counter sets use per-thread parts; more share atomics.
    static constexpr int kThreadSlotCount = 64;
    static constexpr int64_t kPeakReportBytes = 65536;

    struct Totals
    {
        int64_t usedBytes;
        int64_t overheadBytes;
        int64_t blockCount;
    };

    AllocationCounters();
    ~AllocationCounters();
    AllocationCounters(const AllocationCounters&) = delete;
    AllocationCounters& operator=(const AllocationCounters&) = delete;

    // Adds signed amounts: a release passes negative ones.
    inline void Add(int64_t usedBytes, int64_t overheadBytes, int64_t blocks);
    Totals Read() const;
    size_t ReadPeak() const;

    // The thread's parts of every counter set go to the shared ones; the
    // thread keeps counting there until it ends.
    static void RetireCallingThread();

private:
    friend struct CounterRegistry;
    // The first count of a thread, counts after it ended, and sets past the
    // per-thread slots.
    [[gnu::noinline, gnu::cold]] void AddOutsideThreadPart(int64_t usedBytes, int64_t overheadBytes, int64_t blocks);
    void RaisePeak(int64_t usedBytes) const;
    // Out of line, so the inline count keeps no frame for the read.
    [[gnu::noinline]] void ReportGrowth(CounterSlotPart& part, int64_t usedBytes) const;
    void AddShared(int64_t usedBytes, int64_t overheadBytes, int64_t blocks);

    int m_Slot;
    std::atomic<int64_t> m_Shared[3] = {};
    mutable std::atomic<int64_t> m_Peak{0};
};

struct alignas(64) CounterSlotPart
{
    std::atomic<int64_t> values[3];
    // The part's used bytes when this thread last raised the peak.
    std::atomic<int64_t> usedAtPeakReport;
};

struct CounterThreadRecord
{
    CounterSlotPart slots[AllocationCounters::kThreadSlotCount];
    CounterThreadRecord* next;
    bool inUse;
};

namespace AllocationCountersDetail
{
// Only the owning thread writes its parts, so no read-modify-write is needed.
inline int64_t Bump(std::atomic<int64_t>& value, int64_t amount)
{
    const int64_t result = value.load(std::memory_order_relaxed) + amount;
    value.store(result, std::memory_order_relaxed);
    return result;
}
}

// Inline: every block taken or released under a counting label passes here.
void AllocationCounters::Add(int64_t usedBytes, int64_t overheadBytes, int64_t blocks)
{
    CounterThreadRecord* record = t_CounterThreadRecord;
    if (record == nullptr || m_Slot < 0)
    {
        AddOutsideThreadPart(usedBytes, overheadBytes, blocks);
        return;
    }
    CounterSlotPart& part = record->slots[m_Slot];
    const int64_t used = AllocationCountersDetail::Bump(part.values[0], usedBytes);
    // Callers whose overhead follows from the block count pass 0 here.
    if (overheadBytes != 0)
        AllocationCountersDetail::Bump(part.values[1], overheadBytes);
    AllocationCountersDetail::Bump(part.values[2], blocks);
    if (used - part.usedAtPeakReport.load(std::memory_order_relaxed) > kPeakReportBytes)
        ReportGrowth(part, used);
}
