// JobFenceList: a block of fences, completed by one job that waits for each.
#include "Runtime/Threading/JobFenceList.h"

#include <new>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Threading/JobScheduling.h"

// Collects the fences of several parallel loops in one allocation and hands that allocation to a
// closing job. A non-null m_Block is what marks a list as open: Begin sets it, AddJobForEach fills
// the next slot behind the header, and End clears it. From End on, Complete owns the memory, so
// the list can be begun again or destroyed without touching it.
struct alignas(16) JobFenceList::Block
{
    int32_t capacity;
    int32_t count;

    // The slots start right behind the header, whose 16-byte alignment also rounds its size up to
    // 16. They are raw memory until AddJobForEach constructs them, so only the first count may be
    // read.
    JobFence* Fences() { return reinterpret_cast<JobFence*>(this + 1); }

    // The job End schedules: waits for every fence, then frees the block.
    static void Complete(void* data)
    {
        Block* block = static_cast<Block*>(data);
        for (int32_t i = 0; i < block->count; ++i)
            SyncJobFence(block->Fences()[i]);
        LabelFree(block, kMemTempJobAlloc);
    }
};

JobFenceList::~JobFenceList()
{
    if (m_Block == nullptr)
        return;
    LogError("JobFenceList destroyed between Begin and End; its loops run on without a fence", __LINE__);
    LabelFree(m_Block, kMemTempJobAlloc);
}

void JobFenceList::Begin(int capacity)
{
    if (m_Block != nullptr)
    {
        LogError("JobFenceList::Begin on a list still open; it is ended first", __LINE__);
        End();
    }
    SyncJobFence(m_Fence);
    if (capacity < 0)
    {
        LogError(FormatString("JobFenceList::Begin: capacity %d is negative; the list takes no fences", capacity)
                     .c_str(),
                 __LINE__);
        // A negative value cast to size_t would ask for a huge block. With 0 the list still opens,
        // and End still closes it.
        capacity = 0;
    }
    void* memory = LabelAlloc(sizeof(Block) + sizeof(JobFence) * static_cast<size_t>(capacity), 16,
                              kMemTempJobAlloc);
    if (memory == nullptr)
    {
        LogError("JobFenceList::Begin: out of memory; the list is not open", __LINE__);
        return;
    }
    m_Block = static_cast<Block*>(memory);
    m_Block->capacity = capacity;
    m_Block->count = 0;
}

bool JobFenceList::AddJobForEach(JobForEachFunc function, void* userData, int count, const JobFence& dependency,
                                 JobCombineFunc combine, int flags)
{
    if (m_Block == nullptr)
    {
        LogError("JobFenceList::AddJobForEach: the list is not open (Begin it first); nothing was scheduled",
                 __LINE__);
        return false;
    }
    if (m_Block->count >= m_Block->capacity)
    {
        LogError(FormatString("JobFenceList::AddJobForEach: the list is full (capacity %d); nothing was scheduled",
                              m_Block->capacity)
                     .c_str(),
                 __LINE__);
        return false;
    }
    // Constructed before scheduling, because a scheduling call first syncs whatever its fence
    // held. With capacity 2, slots 0 and 1 are filled and a third call is refused.
    JobFence* fence = new (&m_Block->Fences()[m_Block->count]) JobFence();
    ++m_Block->count;
    ScheduleJobForEachDepends(*fence, function, userData, count, dependency, combine, flags);
    return true;
}

void JobFenceList::End(int flags)
{
    if (m_Block == nullptr)
    {
        LogError("JobFenceList::End: the list is not open; nothing was scheduled", __LINE__);
        return;
    }
    Block* block = m_Block;
    // Cleared before the job is scheduled, as the job may free the block at once.
    m_Block = nullptr;
    // An empty list is complete already: a job that waits on nothing would
    // only wake a worker.
    if (block->count == 0)
    {
        LabelFree(block, kMemTempJobAlloc);
        return;
    }
    ScheduleJob(m_Fence, Block::Complete, block, flags);
}
