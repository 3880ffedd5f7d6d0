// Job queue under load: several threads schedule every kind of work at once,
// with dependencies between their groups, and wait in shuffled order.
#include <gtest/gtest.h>

#include <atomic>

#include "Runtime/Threading/Thread.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

namespace
{
// Runs the same producer function on four threads and on the test's own thread, so five producers
// feed one queue. In each round a producer draws random kinds of work, some depending on an
// earlier step of that round, and adds up how many runs and combines to expect. The jobs count
// themselves and check that the step they depend on has finished. A round syncs all its fences
// before its steps go out of scope, and the totals are compared after the threads have ended.
constexpr int kProducers = 4;
constexpr int kRoundsPerProducer = 300;
constexpr int kFencesPerRound = 6;
constexpr int kStressLoopCount = 24;

struct ProducerState
{
    // Must not be 0: NextRandom only shifts and xors, so it would return 0 forever.
    uint32_t seed;
    std::atomic<int> runs{0};
    std::atomic<int> combines{0};
    // Plain integers, because only the producer writes them and the test reads them after that
    // thread has exited.
    int expectedRuns = 0;
    int expectedCombines = 0;
    // Jobs that ran before their dependency was done, and fences that
    // completed before their jobs.
    std::atomic<int> outOfOrder{0};
};

// Each round's work, kept until its fence is synced.
struct Step
{
    std::atomic<int>* before; // must be complete when this step's jobs run
    // Set only when before is not null, so CheckBefore has to test the pointer first.
    int beforeTarget;
    ProducerState* state;
    std::atomic<int> finished{0};
};

void CheckBefore(Step& step)
{
    // A step that depends on a loop of 24 and finds 23 finished has run too early and counts as
    // out of order.
    if (step.before != nullptr && step.before->load() < step.beforeTarget)
        step.state->outOfOrder.fetch_add(1);
}

void StepJob(void* data)
{
    Step& step = *static_cast<Step*>(data);
    CheckBefore(step);
    step.state->runs.fetch_add(1);
    // Raised last, so once it reaches the target every job of the step has also been counted in
    // runs.
    step.finished.fetch_add(1);
}

void StepIndexJob(void* data, unsigned) { StepJob(data); }

void StepCombine(void* data) { static_cast<Step*>(data)->state->combines.fetch_add(1); }

uint32_t NextRandom(uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

void* ProduceUnderStress(void* data)
{
    ProducerState& state = *static_cast<ProducerState*>(data);
    for (int round = 0; round < kRoundsPerProducer; ++round)
    {
        // Jobs keep raw pointers to these steps, so the round may not end before every fence is
        // synced.
        Step steps[kFencesPerRound];
        JobFence fences[kFencesPerRound];
        int targets[kFencesPerRound] = {};
        for (int i = 0; i < kFencesPerRound; ++i)
        {
            Step& step = steps[i];
            step.state = &state;
            const uint32_t random = NextRandom(state.seed);
            const int flags = (random & 1) != 0 ? kJobScheduleDirect : kJobScheduleDefault;
            // Depend on an earlier step of this round now and then.
            const int dependsOn = i > 0 && (random & 2) != 0 ? static_cast<int>(random >> 8) % i : -1;
            // Only earlier steps can be chosen, so no cycle can form. With i = 3 and random >> 8
            // equal to 17, 17 % 3 picks step 2.
            const JobFence dependency = dependsOn >= 0 ? fences[dependsOn] : JobFence();
            if (dependsOn >= 0)
            {
                // Filled in before the step is scheduled, because a worker may run the job before
                // the scheduling call returns.
                step.before = &steps[dependsOn].finished;
                step.beforeTarget = targets[dependsOn];
            }
            else
            {
                step.before = nullptr;
            }
            switch ((random >> 2) % 3)
            {
            case 0:
                ScheduleJobDepends(fences[i], StepJob, &step, dependency, flags);
                targets[i] = 1;
                break;
            case 1:
                ScheduleJobForEachDepends(fences[i], StepIndexJob, &step, kStressLoopCount, dependency, StepCombine,
                                          flags);
                targets[i] = kStressLoopCount;
                ++state.expectedCombines;
                break;
            default:
            {
                // The array is gone before the fence is synced; only the step the items point to
                // lasts through the round.
                const JobArrayItem items[3] = {{StepJob, &step}, {StepJob, &step}, {StepJob, &step}};
                ScheduleJobArrayDepends(fences[i], items, 3, dependency, flags);
                targets[i] = 3;
                break;
            }
            }
            state.expectedRuns += targets[i];
        }
        // Wait in an order of the round's own.
        const int start = static_cast<int>(NextRandom(state.seed) % kFencesPerRound);
        // With start at 4 the order is 4, 5, 0, 1, 2, 3, so a step may be waited for before the
        // one it depends on.
        for (int i = 0; i < kFencesPerRound; ++i)
        {
            const int index = (start + i) % kFencesPerRound;
            SyncJobFence(fences[index]);
            // Too few means the fence completed early, too many that a job ran twice.
            if (steps[index].finished.load() != targets[index])
                state.outOfOrder.fetch_add(1);
        }
    }
    return nullptr;
}
} // namespace

class JobQueueUnderLoad : public JobQueueWorkers
{
};

TEST_P(JobQueueUnderLoad, ManyProducersEachGetTheirWorkDoneOnce)
{
    ProducerState states[kProducers + 1];
    Thread producers[kProducers];
    // There is one state more than there are threads; the last is for the test's own thread.
    // Multiplying by i + 1 keeps the first seed from being 0.
    for (int i = 0; i <= kProducers; ++i)
        states[i].seed = 0x9E3779B9u * static_cast<uint32_t>(i + 1);
    for (int i = 0; i < kProducers; ++i)
        producers[i].Run(ProduceUnderStress, &states[i]);
    ProduceUnderStress(&states[kProducers]);
    for (Thread& producer : producers)
        producer.WaitForExit();

    for (int i = 0; i <= kProducers; ++i)
    {
        EXPECT_EQ(states[i].expectedRuns, states[i].runs.load()) << "producer " << i;
        EXPECT_EQ(states[i].expectedCombines, states[i].combines.load()) << "producer " << i;
        EXPECT_EQ(0, states[i].outOfOrder.load()) << "producer " << i;
    }
}

INSTANTIATE_FOR_WORKER_COUNTS(JobQueueUnderLoad);
