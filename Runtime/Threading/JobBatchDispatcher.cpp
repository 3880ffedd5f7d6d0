// JobBatchDispatcher: one-job groups chained through their links, kicked together.
#include "Runtime/Threading/JobBatchDispatcher.h"

#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Threading/JobQueue.h"
#include "Runtime/Threading/JobScheduling.h"

JobBatchDispatcher::JobBatchDispatcher(int threshold)
    : m_Threshold(threshold == kKickPerWorker ? std::max(GetJobWorkerCount(), 1) : threshold)
{
}

JobBatchDispatcher::~JobBatchDispatcher() { KickJobs(); }

void JobBatchDispatcher::ScheduleJob(JobFence& fence, JobFunc function, void* userData, const JobFence& dependency)
{
    if (function == nullptr)
    {
        LogError("JobBatchDispatcher::ScheduleJob: the job function is null; nothing was scheduled", __LINE__);
        return;
    }
    JobGroup* group = BeginJobGroup(fence, 1, dependency);
    if (group == nullptr)
    {
        function(userData);
        return;
    }
    JobNode* node = group->FirstNode();
    node->function.plain = function;
    node->userData = userData;
    node->index = 0;
    // The group will pass through the group queue; whoever dequeues it clears the mark.
    group->remaining.fetch_or(JobGroup::kQueued);
    if (m_Last != nullptr)
        m_Last->link->next.store(group->link, std::memory_order_relaxed);
    else
        m_First = group;
    m_Last = group;

    fence.group = group;
    fence.version = static_cast<uint32_t>(group->Version() + 2);
    ++m_JobsSinceKick;
    if (m_Threshold >= 0 && m_JobsSinceKick >= m_Threshold)
        KickJobs();
}

void JobBatchDispatcher::KickJobs()
{
    if (m_First == nullptr)
        return;
    GetJobQueue()->ScheduleGroups(m_First, m_Last);
    m_First = nullptr;
    m_Last = nullptr;
    m_JobsSinceKick = 0;
}
