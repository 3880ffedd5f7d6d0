// AllocationCounters: an allocator's used, overhead and block-count figures,
// kept per thread so that an allocation or release touches only the calling
// thread's own cache line and takes no lock. Reads sum every thread's part,
// so they are exact once the threads that allocated have finished their
// calls. The peak is raised whenever the figures are read and whenever a
// thread's growth since its last report passes a threshold, so it is never
// lower than what is live. Used bytes and blocks are added as one word (the
// used bytes above bit 26), so a count is one add and the threshold one
// comparison; the sums decode exactly while an allocator holds under 128 GiB
// in under 32 million blocks.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/ExecutableThreadLocal.h"

struct CounterSlotPart;
struct CounterThreadRecord;

// The calling thread's record of counter parts; null before its first count
// and after it ended.
MOXEL_EXECUTABLE_THREAD_LOCAL extern constinit thread_local CounterThreadRecord* t_CounterThreadRecord;

class AllocationCounters
{
public:
    // Up to this many counter sets use per-thread parts; more share atomics.
    static constexpr int kThreadSlotCount = 64;
    static constexpr int64_t kPeakReportBytes = 65536;
    static constexpr int kBlockBits = 26;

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
    // Takes the amounts away; skips the peak check, which a release never passes.
    inline void Remove(int64_t usedBytes, int64_t overheadBytes, int64_t blocks);
    // Add where it needs no call, for a set that HasThreadParts and a thread
    // that has a record (see KeepingThreadPart): false, with nothing counted,
    // where the caller must use Add.
    [[nodiscard]] inline bool TryAddInline(int64_t usedBytes, int64_t blocks);
    // Remove on a part CallingPart gave the calling thread.
    static inline void RemoveFromPart(CounterSlotPart& part, int64_t usedBytes, int64_t blocks);
    // The calling thread's part of this set; null where counts take the outside path.
    inline CounterSlotPart* CallingPart() const;
    // Whether the set has a per-thread slot; only such sets serve inline paths.
    bool HasThreadParts() const { return m_Slot >= 0; }
    // CallingPart for a set that HasThreadParts: one add to the thread's record.
    inline CounterSlotPart* CallingThreadPart() const;
    // CallingThreadPart for a thread that has a record, as every thread whose
    // block cache holds blocks or room has: no null check.
    inline CounterSlotPart& KeepingThreadPart() const;
    Totals Read() const;
    size_t ReadPeak() const;

    // The thread's parts of every counter set go to the shared ones; the
    // thread keeps counting there until it ends, and its block cache gives
    // its blocks back and keeps no more.
    static void RetireCallingThread();
    // Whether the calling thread has a record, adopting one if it has none
    // yet; false once it retired or when none could be had.
    static bool AdoptCallingThreadRecord();

private:
    friend struct CounterRegistry;
    // The first count of a thread, counts after it ended, and sets past the
    // per-thread slots.
    [[gnu::noinline, gnu::cold]] void AddOutsideThreadPart(int64_t usedBytes, int64_t overheadBytes, int64_t blocks);
    void RaisePeak(int64_t usedBytes) const;
    // Out of line, so the inline count keeps no frame for the read.
    [[gnu::noinline]] void ReportGrowth(CounterSlotPart& part, uint64_t usedAndBlocks) const;
    void AddShared(uint64_t usedAndBlocks, int64_t overheadBytes);

    int m_Slot;
    // The slot's byte offset inside a thread's record.
    size_t m_PartOffset = 0;
    std::atomic<uint64_t> m_SharedUsedAndBlocks{0};
    std::atomic<int64_t> m_SharedOverhead{0};
    mutable std::atomic<int64_t> m_Peak{0};
};

struct alignas(64) CounterSlotPart
{
    // Used bytes plus blocks shifted by kUsedBits; sums wrap, as the parts
    // of a block taken on one thread and released on another may.
    std::atomic<uint64_t> usedAndBlocks;
    std::atomic<int64_t> overheadBytes;
    // usedAndBlocks past which this thread raises the peak: its value at the
    // last report plus the threshold (0 before the first report).
    std::atomic<uint64_t> reportAbove;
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
template <class T>
inline T Bump(std::atomic<T>& value, T amount)
{
    const T result = value.load(std::memory_order_relaxed) + amount;
    value.store(result, std::memory_order_relaxed);
    return result;
}

constexpr uint64_t Pack(int64_t usedBytes, int64_t blocks)
{
    return (uint64_t(usedBytes) << AllocationCounters::kBlockBits) + uint64_t(blocks);
}

// The blocks of a packed sum or difference, sign-extended.
constexpr int64_t BlocksOf(uint64_t usedAndBlocks)
{
    return int64_t(usedAndBlocks << (64 - AllocationCounters::kBlockBits)) >> (64 - AllocationCounters::kBlockBits);
}

constexpr int64_t UsedOf(uint64_t usedAndBlocks)
{
    return int64_t(usedAndBlocks - uint64_t(BlocksOf(usedAndBlocks))) >> AllocationCounters::kBlockBits;
}

// Whether a thread's part has grown past its report limit. A part may be
// negative; read as signed, parts and limits within the decodable range
// compare without wrapping.
constexpr bool IsPastReportLimit(uint64_t usedAndBlocks, uint64_t reportAbove)
{
    return int64_t(usedAndBlocks) > int64_t(reportAbove);
}
}

namespace AllocationCountersDetail
{
inline uint64_t BumpPart(CounterSlotPart& part, int64_t usedBytes, int64_t overheadBytes, int64_t blocks)
{
    // Callers whose overhead follows from the block count pass 0 here.
    if (overheadBytes != 0)
        Bump(part.overheadBytes, overheadBytes);
    return Bump(part.usedAndBlocks, Pack(usedBytes, blocks));
}
}

CounterSlotPart* AllocationCounters::CallingThreadPart() const
{
    CounterThreadRecord* record = t_CounterThreadRecord;
    return record != nullptr ? reinterpret_cast<CounterSlotPart*>(reinterpret_cast<char*>(record) + m_PartOffset)
                             : nullptr;
}

CounterSlotPart& AllocationCounters::KeepingThreadPart() const
{
    return *reinterpret_cast<CounterSlotPart*>(reinterpret_cast<char*>(t_CounterThreadRecord) + m_PartOffset);
}

CounterSlotPart* AllocationCounters::CallingPart() const { return HasThreadParts() ? CallingThreadPart() : nullptr; }

// Inline: every block taken or released under a counting label passes here.
void AllocationCounters::Add(int64_t usedBytes, int64_t overheadBytes, int64_t blocks)
{
    CounterSlotPart* part = CallingPart();
    if (part == nullptr)
    {
        AddOutsideThreadPart(usedBytes, overheadBytes, blocks);
        return;
    }
    const uint64_t value = AllocationCountersDetail::BumpPart(*part, usedBytes, overheadBytes, blocks);
    if (AllocationCountersDetail::IsPastReportLimit(value, part->reportAbove.load(std::memory_order_relaxed)))
        ReportGrowth(*part, value);
}

bool AllocationCounters::TryAddInline(int64_t usedBytes, int64_t blocks)
{
    CounterSlotPart& part = KeepingThreadPart();
    const uint64_t value =
        part.usedAndBlocks.load(std::memory_order_relaxed) + AllocationCountersDetail::Pack(usedBytes, blocks);
    if (AllocationCountersDetail::IsPastReportLimit(value, part.reportAbove.load(std::memory_order_relaxed)))
        return false;
    part.usedAndBlocks.store(value, std::memory_order_relaxed);
    return true;
}

void AllocationCounters::RemoveFromPart(CounterSlotPart& part, int64_t usedBytes, int64_t blocks)
{
    AllocationCountersDetail::Bump(part.usedAndBlocks, AllocationCountersDetail::Pack(-usedBytes, -blocks));
}

void AllocationCounters::Remove(int64_t usedBytes, int64_t overheadBytes, int64_t blocks)
{
    if (CounterSlotPart* part = CallingPart())
        AllocationCountersDetail::BumpPart(*part, -usedBytes, -overheadBytes, -blocks);
    else
        AddOutsideThreadPart(-usedBytes, -overheadBytes, -blocks);
}
