// JobFence: the small handle through which any thread waits for a group of
// jobs, and the shapes of the functions the job queue runs. A fence is the
// group and the version the group reaches when its jobs are done; since a
// group's version only grows, a fence stays valid after its group has been
// recycled for newer work, and then simply reads as complete.
#pragma once

#include <cstdint>

struct JobGroup;

typedef void (*JobFunc)(void* userData);
typedef void (*JobForEachFunc)(void* userData, unsigned index);
typedef void (*JobCombineFunc)(void* userData);

struct JobFence
{
    JobFence() = default;

    // Null for the empty fence, which is always complete.
    JobGroup* group = nullptr;
    uint32_t version = 0;
};

// Scheduling flags.
enum JobScheduleFlags : int
{
    kJobScheduleDefault = 0,
    // The jobs go straight onto the pending stack, where any thread may take
    // them one by one, instead of passing through the group queue.
    kJobScheduleDirect = 1,
};

// One job of an array of different jobs.
struct JobArrayItem
{
    JobFunc function;
    void* userData;
};
