// The skin-job handle pool: handle n names slot n - 1, which keeps the job's
// fence and the mapped range until the draw that completes it. Slots are
// touched only by the main thread; a job reads its own slot, filled before
// the job is scheduled.
#include "Runtime/GfxDevice/GfxDeviceSkinJobs.h"

#include <vector>

#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Threading/JobScheduling.h"

struct SkinJobSlot
{
    JobFence fence;
    SkinJobFunction function = nullptr;
    void* skinRecord = nullptr;
    void* memory = nullptr;
    VertexBuffer* buffer = nullptr;
    uint32_t size = 0;
    bool inUse = false;
};

namespace
{
void RunSkinJob(void* userData)
{
    SkinJobSlot& slot = *static_cast<SkinJobSlot*>(userData);
    slot.function(slot.skinRecord, slot.memory);
}
}  // namespace

class SkinJobPool
{
public:
    ~SkinJobPool()
    {
        for (SkinJobSlot* slot : m_Slots)
        {
            SyncJobFence(slot->fence);
            LabelDeleteObject(slot, kMemGfxDeviceId);
        }
    }

    uint32_t Allocate()
    {
        uint32_t handle;
        if (!m_Free.empty())
        {
            handle = m_Free.back();
            m_Free.pop_back();
        }
        else
        {
            m_Slots.push_back(LabelNewObject<SkinJobSlot>(kMemGfxDeviceId));
            handle = static_cast<uint32_t>(m_Slots.size());
        }
        *m_Slots[handle - 1] = SkinJobSlot();
        m_Slots[handle - 1]->inUse = true;
        ++m_Pending;
        return handle;
    }

    // Null for a handle the pool did not hand out or already took back.
    SkinJobSlot* Find(uint32_t handle) const
    {
        if (handle == 0 || handle > m_Slots.size() || !m_Slots[handle - 1]->inUse)
            return nullptr;
        return m_Slots[handle - 1];
    }

    void Free(uint32_t handle)
    {
        m_Slots[handle - 1]->inUse = false;
        m_Free.push_back(handle);
        --m_Pending;
    }

    int GetPendingCount() const { return m_Pending; }

private:
    std::vector<SkinJobSlot*> m_Slots;
    std::vector<uint32_t> m_Free;
    int m_Pending = 0;
};

void DestroySkinJobPool(SkinJobPool*& pool)
{
    LabelDeleteObject(pool, kMemGfxDeviceId);
    pool = nullptr;
}

uint32_t GfxDevice::AllocateSkinHandle()
{
    if (m_SkinJobs == nullptr)
        m_SkinJobs = LabelNewObject<SkinJobPool>(kMemGfxDeviceId);
    return m_SkinJobs->Allocate();
}

int GfxDevice::GetPendingSkinJobCount() const { return m_SkinJobs != nullptr ? m_SkinJobs->GetPendingCount() : 0; }

void GfxDevice::ScheduleSkinJobs(const SkinJobRecord* records, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const SkinJobRecord& record = records[i];
        SkinJobSlot* slot = m_SkinJobs != nullptr ? m_SkinJobs->Find(record.handle) : nullptr;
        MOXEL_ASSERT_MSG(slot != nullptr && record.function != nullptr, "a skin job needs a handle of the pool");
        slot->function = record.function;
        slot->skinRecord = record.skinRecord;
        slot->buffer = record.buffer;
        slot->size = record.size;
        slot->memory = record.buffer != nullptr && record.size != 0
                           ? BeginWriteVertices(record.buffer, record.offset, record.size)
                           : nullptr;
        ScheduleJob(slot->fence, &RunSkinJob, slot);
    }
}

void GfxDevice::CompleteSkinJob(uint32_t handle)
{
    SkinJobSlot* slot = m_SkinJobs != nullptr ? m_SkinJobs->Find(handle) : nullptr;
    if (slot == nullptr)
        return;
    SyncJobFence(slot->fence);
    if (slot->memory != nullptr)
        EndWriteVertices(slot->buffer, slot->size);
    m_SkinJobs->Free(handle);
}

void GfxDevice::AddGPUSkinStats(int vertexCount)
{
    m_Stats.counters.drawCalls += 1;
    GfxDeviceStats::Counters& draws = m_Stats.counters.draws;
    draws.calls += 1;
    draws.objects += vertexCount;
    draws.primitives += vertexCount;
    draws.vertices += vertexCount;
}
