// The job calls other areas use: creating and destroying the job queue,
// scheduling jobs into fences and waiting for them.
//
// Every scheduling call fills the caller's fence; a fence that still holds a
// group is synced first. Flags are JobScheduleFlags. A dependency is a fence
// the new jobs wait for when they run; the empty fence means none. Without a
// job queue the jobs run on the calling thread before the call returns
// (logged: the queue should have been created at engine start-up).
#pragma once

#include "Runtime/Threading/JobFence.h"

// Starts min(processor count - 1, 128) workers; a single processor gives none,
// and then jobs run on the threads that wait for them.
void CreateJobQueue();
// Stops the workers and frees the queue; fences of it become meaningless.
void DestroyJobQueue();
int GetJobWorkerCount();

void ScheduleJob(JobFence& fence, JobFunc function, void* userData, int flags = kJobScheduleDefault);
void ScheduleJobDepends(JobFence& fence, JobFunc function, void* userData, const JobFence& dependency,
                        int flags = kJobScheduleDefault);

// count jobs calling function(userData, i) for i = 0 .. count - 1, then
// combine(userData) once, on the thread that ran the last of them. A count
// of 0 schedules nothing and leaves the fence empty.
void ScheduleJobForEach(JobFence& fence, JobForEachFunc function, void* userData, int count,
                        JobCombineFunc combine = nullptr, int flags = kJobScheduleDefault);
void ScheduleJobForEachDepends(JobFence& fence, JobForEachFunc function, void* userData, int count,
                               const JobFence& dependency, JobCombineFunc combine = nullptr,
                               int flags = kJobScheduleDefault);

// count different jobs as one group. A count of 0 does nothing, and leaves
// the fence as it was.
void ScheduleJobArray(JobFence& fence, const JobArrayItem* jobs, int count, int flags = kJobScheduleDefault);
void ScheduleJobArrayDepends(JobFence& fence, const JobArrayItem* jobs, int count, const JobFence& dependency,
                             int flags = kJobScheduleDefault);

// Waits until the fence is complete, running its jobs meanwhile, then clears it.
void SyncJobFence(JobFence& fence);

// The calling thread runs one pending job or one queued group, if there is
// one; answers whether it ran something.
bool RunOneJob();

// Runs one pending job, or yields the processor when there is none: the
// step of a wait for work that other threads (or this one) complete.
void RunPendingJobOrYield();
