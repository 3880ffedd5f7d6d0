// The scheduling calls: check the request, make one group of it, and hand
// it to the queue; without a queue, run it here.
#include "Runtime/Threading/JobScheduling.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Threading/JobQueue.h"

#include <thread>

namespace
{
// The dependency of the calls without one. A constant rather than a
// temporary: the queue copies a fence in one 16-byte load, which stalls on
// a temporary just written field by field.
constexpr JobFence kNoDependency;

// One scheduling call's jobs: count calls of an indexed function (one job
// over all the indices, split as it runs), of the items of an array, or
// (count 1) of one plain function.
struct JobRequest
{
    // Read only when items and forEachFunction are both null: FillNode and RunHere test items
    // first, then forEachFunction, and fall back to this.
    JobFunc function = nullptr;
    JobForEachFunc forEachFunction = nullptr;
    const JobArrayItem* items = nullptr;
    // Goes to the plain or indexed function and also to combine; array items carry their own
    // instead.
    void* userData = nullptr;
    JobCombineFunc combine = nullptr;
    int count = 1;
};

// Writes only what the job calls and with which data. The node's next is left as it is, because
// Schedule still follows it to reach the next node.
void FillNode(JobNode* node, const JobRequest& request, int i)
{
    if (request.items != nullptr)
    {
        node->function.plain = request.items[i].function;
        node->userData = request.items[i].userData;
        node->index = 0;
    }
    else if (request.forEachFunction != nullptr)
    {
        node->function.indexed = request.forEachFunction;
        node->userData = request.userData;
        // Schedule makes a single node for an index range, so i is 0 here: a count of 100 gives
        // index 0x80000000 and end 100, the whole range 0 to 99 in one job.
        node->index = static_cast<uint32_t>(i) | JobNode::kIndexed;
        node->end = static_cast<uint32_t>(request.count);
    }
    else
    {
        node->function.plain = request.function;
        node->userData = request.userData;
        node->index = 0;
    }
}

// Runs the request on the calling thread, in index order, and returns only when every call is
// done.
void RunHere(const JobRequest& request)
{
    for (int i = 0; i < request.count; ++i)
    {
        if (request.items != nullptr)
            request.items[i].function(request.items[i].userData);
        else if (request.forEachFunction != nullptr)
            request.forEachFunction(request.userData, static_cast<unsigned>(i));
        else
            request.function(request.userData);
    }
    // Comes after the loop because combine may rely on the results of all the calls.
    if (request.combine != nullptr)
        request.combine(request.userData);
}

void Schedule(JobFence& fence, const JobRequest& request, const JobFence& dependency, int flags)
{
    // With no indices there is no group to make and combine is not called. A group the fence still
    // names is waited for first, so the caller gets back a fence with no work behind it.
    if (request.count == 0)
    {
        if (fence.group != nullptr)
            SyncJobFence(fence);
        return;
    }
    const bool indexRange = request.forEachFunction != nullptr;
    JobGroup* group = BeginJobGroup(fence, request.count, dependency, indexRange);
    if (group == nullptr)
    {
        RunHere(request);
        return;
    }
    JobNode* node = group->FirstNode();
    // An index range of 1000 takes one node, which is split while it runs; an array of 5 items
    // takes five nodes.
    const int nodeCount = indexRange ? 1 : request.count;
    for (int i = 0; i < nodeCount; ++i, node = node->next.load(std::memory_order_relaxed))
        FillNode(node, request, i);
    // Set, like the nodes, before ScheduleGroup: from then on other threads may run the jobs and
    // finish the group.
    group->combine = request.combine;
    group->combineData = request.userData;
    fence = GetJobQueue()->ScheduleGroup(group, (flags & kJobScheduleDirect) != 0);
}

// Checks every item before anything is scheduled, so an array is taken whole or not at all. A null
// array is valid when count is 0.
bool ArrayIsValid(const JobArrayItem* jobs, int count)
{
    if (count < 0 || (count > 0 && jobs == nullptr))
        return false;
    for (int i = 0; i < count; ++i)
    {
        if (jobs[i].function == nullptr)
            return false;
    }
    return true;
}
} // namespace

void ScheduleJob(JobFence& fence, JobFunc function, void* userData, int flags)
{
    ScheduleJobDepends(fence, function, userData, kNoDependency, flags);
}

void ScheduleJobDepends(JobFence& fence, JobFunc function, void* userData, const JobFence& dependency, int flags)
{
    if (function == nullptr)
    {
        LogError("ScheduleJob: the job function is null; nothing was scheduled", __LINE__);
        return;
    }
    // The count keeps its default of 1 and the other function fields stay null, which selects the
    // plain call.
    JobRequest request;
    request.function = function;
    request.userData = userData;
    Schedule(fence, request, dependency, flags);
}

void ScheduleJobForEach(JobFence& fence, JobForEachFunc function, void* userData, int count, JobCombineFunc combine,
                        int flags)
{
    ScheduleJobForEachDepends(fence, function, userData, count, kNoDependency, combine, flags);
}

void ScheduleJobForEachDepends(JobFence& fence, JobForEachFunc function, void* userData, int count,
                               const JobFence& dependency, JobCombineFunc combine, int flags)
{
    // A count of 0 is no error and passes on to Schedule.
    if (function == nullptr || count < 0)
    {
        LogError("ScheduleJobForEach: the job function is null or the count is negative; nothing was scheduled",
                 __LINE__);
        return;
    }
    JobRequest request;
    request.forEachFunction = function;
    request.userData = userData;
    request.combine = combine;
    request.count = count;
    Schedule(fence, request, dependency, flags);
}

void ScheduleJobArray(JobFence& fence, const JobArrayItem* jobs, int count, int flags)
{
    ScheduleJobArrayDepends(fence, jobs, count, kNoDependency, flags);
}

void ScheduleJobArrayDepends(JobFence& fence, const JobArrayItem* jobs, int count, const JobFence& dependency,
                             int flags)
{
    if (!ArrayIsValid(jobs, count))
    {
        LogError("ScheduleJobArray: the count is negative or a job function is missing; nothing was scheduled",
                 __LINE__);
        return;
    }
    if (count == 0)
        return;
    JobRequest request;
    // FillNode copies each function and user data pointer into a node, so the array itself need
    // not outlive this call; what the pointers refer to must last until the jobs have run.
    request.items = jobs;
    request.count = count;
    Schedule(fence, request, dependency, flags);
}

void SyncJobFence(JobFence& fence)
{
    // Groups are reused, so the version tells which use of the group is waited for. Without a
    // queue there is nothing to wait on and the fence is just reset.
    if (JobQueue* queue = GetJobQueue())
        queue->WaitForGroup(fence.group, fence.version);
    fence = JobFence();
}

// False when there is no queue, or when the queue reports that it ran nothing.
bool RunOneJob()
{
    JobQueue* queue = GetJobQueue();
    return queue != nullptr && queue->RunOneJob();
}

// Suits a caller's own polling loop: each call runs at most one job, and gives up the time slice
// only if none was run.
void RunPendingJobOrYield()
{
    if (!RunOneJob())
        std::this_thread::yield();
}
