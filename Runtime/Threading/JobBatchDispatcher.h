// JobBatchDispatcher: collects one-job groups and hands them to the workers
// in one step (one enqueue, one round of wake-ups), for code that schedules
// many small jobs in a row. A fence of a batch job may be synced before the
// batch is kicked: the waiting thread then runs the job itself. Belongs to
// the thread that uses it.
#pragma once

#include "Runtime/Threading/JobFence.h"

class JobBatchDispatcher
{
public:
    // Thresholds: the number of jobs after which the batch is kicked by itself.
    static constexpr int kKickNever = -1;
    static constexpr int kKickPerWorker = -2; // the worker count, at least 1

    explicit JobBatchDispatcher(int threshold = kKickNever);
    // Kicks what is left.
    ~JobBatchDispatcher();
    JobBatchDispatcher(const JobBatchDispatcher&) = delete;
    JobBatchDispatcher& operator=(const JobBatchDispatcher&) = delete;

    // Adds one job, run after dependency (the empty fence: none), and fills
    // the caller's fence with it (syncing what the fence held first).
    void ScheduleJob(JobFence& fence, JobFunc function, void* userData, const JobFence& dependency = JobFence());
    void KickJobs();

private:
    JobGroup* m_First = nullptr;
    JobGroup* m_Last = nullptr;
    int m_Threshold;
    int m_JobsSinceKick = 0;
};
