// Per-thread counter parts: each thread owns one record of slots, linked into
// a registry that reads walk. Records of ended threads are kept for reuse.
#include "Runtime/Memory/AllocationCounters.h"

#include <cstddef>
#include <new>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/ThreadBlockCache.h"

// Keeps the slow side of per-thread counting: giving a thread its record, taking it back at thread
// end, and summing the figures. A thread's first count for a set with a slot adopts a record from
// the registry, and later counts go straight to that record. Reads add the shared counters to the
// set's slot in every linked record and raise the peak from the sum. The registry's mutex guards
// the record list, its inUse flags and the slot owners, while the figures themselves are relaxed
// atomics.
MOXEL_EXECUTABLE_THREAD_LOCAL constinit thread_local CounterThreadRecord* t_CounterThreadRecord = nullptr;

namespace
{
// Once set, it stops a count made late in thread exit from adopting a second record that no guard
// would hand back.
thread_local bool t_Retired = false;

template <class T>
T Relaxed(const std::atomic<T>& value)
{
    return value.load(std::memory_order_relaxed);
}
}

struct CounterRegistry
{
    Mutex mutex;
    CounterThreadRecord* records = nullptr;
    // Indexed by slot; null marks a slot the next counter set may take.
    AllocationCounters* owners[AllocationCounters::kThreadSlotCount] = {};

    static CounterRegistry& Get()
    {
        // Never destroyed: blocks are released after static destructors ran.
        alignas(CounterRegistry) static unsigned char storage[sizeof(CounterRegistry)];
        static CounterRegistry* registry = new (storage) CounterRegistry();
        return *registry;
    }

    CounterThreadRecord* AdoptRecord()
    {
        Mutex::AutoLock lock(mutex);
        CounterThreadRecord* record = records;
        while (record != nullptr && record->inUse)
            record = record->next;
        if (record == nullptr)
        {
            // Zeroed memory gives every part a count of 0 and a report limit of 0. Records are
            // never unlinked or freed, only reused.
            record = static_cast<CounterThreadRecord*>(LowLevelAllocator::MallocZeroed(sizeof(CounterThreadRecord)));
            if (record == nullptr)
                return nullptr;
            record->next = records;
            records = record;
        }
        record->inUse = true;
        return record;
    }

    // The record's parts move to their owners' shared counters, so sums stay
    // unchanged while the record waits for another thread.
    void ReleaseRecord(CounterThreadRecord* record)
    {
        Mutex::AutoLock lock(mutex);
        for (int slot = 0; slot < AllocationCounters::kThreadSlotCount; ++slot)
        {
            CounterSlotPart& part = record->slots[slot];
            if (owners[slot] != nullptr)
                owners[slot]->AddShared(Relaxed(part.usedAndBlocks), Relaxed(part.overheadBytes));
            // Cleared after the hand-over, or the amounts would count twice and pass to the
            // record's next thread.
            ClearPart(part);
        }
        record->inUse = false;
    }

    static void ClearPart(CounterSlotPart& part)
    {
        part.usedAndBlocks.store(0, std::memory_order_relaxed);
        part.overheadBytes.store(0, std::memory_order_relaxed);
        part.reportAbove.store(0, std::memory_order_relaxed);
    }
};

namespace
{
struct RecordGuard
{
    ~RecordGuard() { AllocationCounters::RetireCallingThread(); }
};

CounterThreadRecord* CallingCounterThreadRecord()
{
    if (t_CounterThreadRecord != nullptr || t_Retired)
        return t_CounterThreadRecord;
    // Constructed on first use, so its destructor runs when the thread ends.
    thread_local RecordGuard guard;
    (void)guard;
    t_CounterThreadRecord = CounterRegistry::Get().AdoptRecord();
    return t_CounterThreadRecord;
}
}

bool AllocationCounters::AdoptCallingThreadRecord() { return CallingCounterThreadRecord() != nullptr; }

void AllocationCounters::RetireCallingThread()
{
    // The inline paths count a kept block on the thread's record unchecked.
    ThreadBlockCache::EndKeeping();
    // Set even when the thread has no record, so one that retires before its first count never
    // adopts.
    t_Retired = true;
    if (t_CounterThreadRecord == nullptr)
        return;
    CounterRegistry::Get().ReleaseRecord(t_CounterThreadRecord);
    t_CounterThreadRecord = nullptr;
}

// Takes the lowest free slot. With all 64 taken, m_Slot stays -1 and every count goes to the
// shared atomics.
AllocationCounters::AllocationCounters() : m_Slot(-1)
{
    CounterRegistry& registry = CounterRegistry::Get();
    Mutex::AutoLock lock(registry.mutex);
    for (int slot = 0; slot < kThreadSlotCount; ++slot)
    {
        if (registry.owners[slot] == nullptr)
        {
            registry.owners[slot] = this;
            m_Slot = slot;
            // Worked out once so the inline paths need a single add: parts are 64 bytes and start
            // the record, so slot 3 lies at 192.
            m_PartOffset = offsetof(CounterThreadRecord, slots) + size_t(slot) * sizeof(CounterSlotPart);
            return;
        }
    }
}

AllocationCounters::~AllocationCounters()
{
    if (m_Slot < 0)
        return;
    CounterRegistry& registry = CounterRegistry::Get();
    Mutex::AutoLock lock(registry.mutex);
    // Every record is cleared, idle or in use, so the slot's next owner starts from zero. No
    // thread may still be counting in this set, as its plain load and store could write an old
    // value back.
    for (CounterThreadRecord* record = registry.records; record != nullptr; record = record->next)
        CounterRegistry::ClearPart(record->slots[m_Slot]);
    registry.owners[m_Slot] = nullptr;
}

void AllocationCounters::AddShared(uint64_t usedAndBlocks, int64_t overheadBytes)
{
    m_SharedUsedAndBlocks.fetch_add(usedAndBlocks, std::memory_order_relaxed);
    m_SharedOverhead.fetch_add(overheadBytes, std::memory_order_relaxed);
}

void AllocationCounters::AddOutsideThreadPart(int64_t usedBytes, int64_t overheadBytes, int64_t blocks)
{
    if (m_Slot >= 0 && CallingCounterThreadRecord() != nullptr)
    {
        // Add now finds the adopted record, so this does not come back here.
        Add(usedBytes, overheadBytes, blocks);
        return;
    }
    AddShared(AllocationCountersDetail::Pack(usedBytes, blocks), overheadBytes);
    // Shared counts have no report limit, so each one sums the figures to keep the peak current.
    Read();
}

AllocationCounters::Totals AllocationCounters::Read() const
{
    uint64_t usedAndBlocks = Relaxed(m_SharedUsedAndBlocks);
    int64_t overheadBytes = Relaxed(m_SharedOverhead);
    if (m_Slot >= 0)
    {
        CounterRegistry& registry = CounterRegistry::Get();
        Mutex::AutoLock lock(registry.mutex);
        for (const CounterThreadRecord* record = registry.records; record != nullptr; record = record->next)
        {
            const CounterSlotPart& part = record->slots[m_Slot];
            // Unsigned wrap is intended: if one thread takes 100 bytes and another releases them,
            // the parts are Pack(100, 1) and its negative, which sum to 0.
            usedAndBlocks += Relaxed(part.usedAndBlocks);
            overheadBytes += Relaxed(part.overheadBytes);
        }
    }
    const Totals totals{AllocationCountersDetail::UsedOf(usedAndBlocks), overheadBytes,
                        AllocationCountersDetail::BlocksOf(usedAndBlocks)};
    RaisePeak(totals.usedBytes);
    return totals;
}

void AllocationCounters::ReportGrowth(CounterSlotPart& part, uint64_t usedAndBlocks) const
{
    // A first count of 100 bytes in one block passes the initial limit of 0 and moves it to 65636
    // bytes and one block.
    part.reportAbove.store(usedAndBlocks + AllocationCountersDetail::Pack(kPeakReportBytes, 0),
                           std::memory_order_relaxed);
    Read();
}

size_t AllocationCounters::ReadPeak() const
{
    // Brings in growth that no thread has reported yet because it is still under its limit.
    Read();
    return static_cast<size_t>(Relaxed(m_Peak));
}

void AllocationCounters::RaisePeak(int64_t usedBytes) const
{
    int64_t peak = Relaxed(m_Peak);
    // A failed exchange reloads peak, so the loop ends once another thread has stored an equal or
    // higher value.
    while (usedBytes > peak && !m_Peak.compare_exchange_weak(peak, usedBytes, std::memory_order_relaxed))
    {
    }
}
