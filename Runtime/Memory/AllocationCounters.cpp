// Per-thread counter parts: each thread owns one record of slots, linked into
// a registry that reads walk. Records of ended threads are kept for reuse.
#include "Runtime/Memory/AllocationCounters.h"

#include <new>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Memory/LowLevelAllocator.h"

struct alignas(64) CounterSlotPart
{
    std::atomic<int64_t> values[3];
    // Growth of used bytes since this thread last raised the peak.
    std::atomic<int64_t> growth;
};

struct CounterThreadRecord
{
    CounterSlotPart slots[AllocationCounters::kThreadSlotCount];
    CounterThreadRecord* next;
    bool inUse;
};

namespace
{
// Owned by the thread; null before its first count and after it ended.
thread_local CounterThreadRecord* t_Record = nullptr;
thread_local bool t_Retired = false;

int64_t Relaxed(const std::atomic<int64_t>& value) { return value.load(std::memory_order_relaxed); }

// Only the owning thread writes its parts, so no read-modify-write is needed.
void Bump(std::atomic<int64_t>& value, int64_t amount)
{
    value.store(value.load(std::memory_order_relaxed) + amount, std::memory_order_relaxed);
}
}

struct CounterRegistry
{
    Mutex mutex;
    CounterThreadRecord* records = nullptr;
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
                owners[slot]->AddShared(Relaxed(part.values[0]), Relaxed(part.values[1]), Relaxed(part.values[2]));
            ClearPart(part);
        }
        record->inUse = false;
    }

    static void ClearPart(CounterSlotPart& part)
    {
        for (std::atomic<int64_t>& value : part.values)
            value.store(0, std::memory_order_relaxed);
        part.growth.store(0, std::memory_order_relaxed);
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
    if (t_Record != nullptr || t_Retired)
        return t_Record;
    // Constructed on first use, so its destructor runs when the thread ends.
    thread_local RecordGuard guard;
    (void)guard;
    t_Record = CounterRegistry::Get().AdoptRecord();
    return t_Record;
}
}

void AllocationCounters::RetireCallingThread()
{
    t_Retired = true;
    if (t_Record == nullptr)
        return;
    CounterRegistry::Get().ReleaseRecord(t_Record);
    t_Record = nullptr;
}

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
    for (CounterThreadRecord* record = registry.records; record != nullptr; record = record->next)
        CounterRegistry::ClearPart(record->slots[m_Slot]);
    registry.owners[m_Slot] = nullptr;
}

void AllocationCounters::AddShared(int64_t usedBytes, int64_t overheadBytes, int64_t blocks)
{
    m_Shared[0].fetch_add(usedBytes, std::memory_order_relaxed);
    m_Shared[1].fetch_add(overheadBytes, std::memory_order_relaxed);
    m_Shared[2].fetch_add(blocks, std::memory_order_relaxed);
}

void AllocationCounters::Add(int64_t usedBytes, int64_t overheadBytes, int64_t blocks)
{
    CounterThreadRecord* record = m_Slot >= 0 ? CallingCounterThreadRecord() : nullptr;
    if (record == nullptr)
    {
        AddShared(usedBytes, overheadBytes, blocks);
        Read();
        return;
    }
    CounterSlotPart& part = record->slots[m_Slot];
    Bump(part.values[0], usedBytes);
    Bump(part.values[1], overheadBytes);
    Bump(part.values[2], blocks);
    const int64_t growth = Relaxed(part.growth) + usedBytes;
    part.growth.store(growth > kPeakReportBytes ? 0 : growth, std::memory_order_relaxed);
    if (growth > kPeakReportBytes)
        Read();
}

AllocationCounters::Totals AllocationCounters::Read() const
{
    Totals totals{Relaxed(m_Shared[0]), Relaxed(m_Shared[1]), Relaxed(m_Shared[2])};
    if (m_Slot >= 0)
    {
        CounterRegistry& registry = CounterRegistry::Get();
        Mutex::AutoLock lock(registry.mutex);
        for (const CounterThreadRecord* record = registry.records; record != nullptr; record = record->next)
        {
            const CounterSlotPart& part = record->slots[m_Slot];
            totals.usedBytes += Relaxed(part.values[0]);
            totals.overheadBytes += Relaxed(part.values[1]);
            totals.blockCount += Relaxed(part.values[2]);
        }
    }
    RaisePeak(totals.usedBytes);
    return totals;
}

size_t AllocationCounters::ReadPeak() const
{
    Read();
    return static_cast<size_t>(Relaxed(m_Peak));
}

void AllocationCounters::RaisePeak(int64_t usedBytes) const
{
    int64_t peak = Relaxed(m_Peak);
    while (usedBytes > peak && !m_Peak.compare_exchange_weak(peak, usedBytes, std::memory_order_relaxed))
    {
    }
}
