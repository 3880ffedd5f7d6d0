// The job queue tests' common ground: a queue with a chosen number of
// workers for the life of a test, and small jobs that count their runs.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <pthread.h>
#include <string>

#include "Platform/Host/ProcessorCount.h"
#include "Runtime/Threading/JobScheduling.h"
#include "Tests/Runtime/Threading/TestDeadline.h"

class ScopedJobQueue
{
public:
    // The queue starts one worker fewer than there are processors.
    explicit ScopedJobQueue(int workerCount)
    {
        SetProcessorCountOverride(workerCount + 1);
        CreateJobQueue();
        SetProcessorCountOverride(0);
    }
    ~ScopedJobQueue() { DestroyJobQueue(); }
    ScopedJobQueue(const ScopedJobQueue&) = delete;
    ScopedJobQueue& operator=(const ScopedJobQueue&) = delete;
};

// A test run once per worker count: none (jobs run on the threads that wait
// for them), one, and several.
class JobQueueWorkers : public testing::TestWithParam<int>
{
protected:
    ScopedJobQueue m_Queue{GetParam()};
};

inline std::string WorkerCountName(const testing::TestParamInfo<int>& info)
{
    return std::to_string(info.param) + "Workers";
}

#define INSTANTIATE_FOR_WORKER_COUNTS(Suite) \
    INSTANTIATE_TEST_SUITE_P(WorkerCounts, Suite, testing::Values(0, 1, 4), WorkerCountName)

// data: a std::atomic<int> counting runs.
inline void CountRun(void* data) { static_cast<std::atomic<int>*>(data)->fetch_add(1); }

inline void CountRunAnyIndex(void* data, unsigned) { CountRun(data); }

// data: an array of std::atomic<int>, one per index, counting runs.
inline void CountIndexRun(void* data, unsigned index) { static_cast<std::atomic<int>*>(data)[index].fetch_add(1); }

inline bool IsEmpty(const JobFence& fence) { return fence.group == nullptr && fence.version == 0; }
