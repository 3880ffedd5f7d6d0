// JobFenceList: gathers the fences of several parallel loops into one fence,
// for code that starts a number of loops and waits for all of them at once.
// Between Begin and End the fences sit in one block of label TempJobAlloc
// sized for the capacity given; End schedules one job that waits for each
// in order and frees the block, and the list's fence becomes that job's.
// Belongs to the thread that uses it.
#pragma once

#include "Runtime/Threading/JobFence.h"

class JobFenceList
{
public:
    JobFenceList() = default;
    // A list begun and never ended frees its block; its loops run on unwatched.
    ~JobFenceList();
    JobFenceList(const JobFenceList&) = delete;
    JobFenceList& operator=(const JobFenceList&) = delete;

    // Syncs what the list held (ending an open list first), then opens an
    // empty list for at most capacity fences.
    void Begin(int capacity);
    // Schedules as ScheduleJobForEachDepends and keeps the fence. A list that
    // is full or not open refuses: nothing is scheduled, the refusal is
    // logged and the answer is false.
    bool AddJobForEach(JobForEachFunc function, void* userData, int count, const JobFence& dependency,
                       JobCombineFunc combine = nullptr, int flags = kJobScheduleDefault);
    // Schedules the job that completes the list (flags as for ScheduleJob).
    void End(int flags = kJobScheduleDefault);

    // After End: complete once every fence of the list is.
    JobFence& GetFence() { return m_Fence; }

private:
    struct Block;

    Block* m_Block = nullptr;
    JobFence m_Fence;
};
