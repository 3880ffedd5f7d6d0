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
    void Add(int64_t usedBytes, int64_t overheadBytes, int64_t blocks);
    Totals Read() const;
    size_t ReadPeak() const;

    // The thread's parts of every counter set go to the shared ones; the
    // thread keeps counting there until it ends.
    static void RetireCallingThread();

private:
    friend struct CounterRegistry;
    void RaisePeak(int64_t usedBytes) const;
    void AddShared(int64_t usedBytes, int64_t overheadBytes, int64_t blocks);

    int m_Slot;
    std::atomic<int64_t> m_Shared[3] = {};
    mutable std::atomic<int64_t> m_Peak{0};
};
