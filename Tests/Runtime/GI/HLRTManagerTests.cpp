// Tests of the kit's update manager as the engine makes it: commands run in
// the order sent, on the kit's worker when threaded and at once when not,
// Flush as the only wait, worker properties refused or arriving as sent,
// and the solve reaching the thread group from the worker.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Tests/Runtime/GI/GITestSupport.h"

namespace
{
// Records its starts, its releases and, per Execute, the jobs and the thread.
class RecordingThreadGroup : public Enlighten::IThreadGroup
{
public:
    explicit RecordingThreadGroup(int32_t threadCount) : m_ThreadCount(threadCount) {}
    // Only counted and never deleted, since the tests hold the group as a fixture member or a
    // local.
    void Release() override { ++releases; }
    void Start() override { ++starts; }
    void Stop() override {}
    int32_t GetNumThreads() const override { return m_ThreadCount; }
    // Runs the jobs one after another on the calling thread, so the recorded thread is the one
    // that solved. The array must hold m_ThreadCount jobs, and a job must not wait for a later
    // one.
    void Execute(Enlighten::ThreadGroupJob* jobs) override
    {
        executeThreads.push_back(std::this_thread::get_id());
        for (int32_t i = 0; i < m_ThreadCount; ++i)
        {
            jobParameters.push_back(jobs[i].workerParameter);
            Enlighten::RunThreadGroupJob(jobs[i]);
        }
    }

    int starts = 0;
    int releases = 0;
    std::vector<std::thread::id> executeThreads;
    std::vector<intptr_t> jobParameters;

private:
    int32_t m_ThreadCount;
};

// Appends its number and the thread it ran on.
class RecordingCommand : public Enlighten::Command
{
public:
    // Keeps references to the test's locals, which must outlive the command. Nothing is locked, so
    // the test may read them only after FlushCommands.
    RecordingCommand(int number, std::vector<int>& order, std::thread::id& thread)
        : m_Number(number), m_Order(order), m_Thread(thread)
    {}
    void Execute(Enlighten::UpdateManagerWorker&) override
    {
        m_Order.push_back(m_Number);
        // Each command overwrites this, so the test sees the thread of the last one.
        m_Thread = std::this_thread::get_id();
    }

private:
    int m_Number;
    std::vector<int>& m_Order;
    std::thread::id& m_Thread;
};

// The manager is given up through Release, not delete, so the smart pointer has to call it.
struct HLRTManagerDeleter
{
    void operator()(HLRTManager* manager) const { manager->Release(); }
};
using HLRTManagerPtr = std::unique_ptr<HLRTManager, HLRTManagerDeleter>;

class HLRTManagerTest : public testing::TestWithParam<Enlighten::UpdateManagerThreading>
{
protected:
    HLRTManagerPtr Make()
    {
        Enlighten::UpdateManagerProperties properties;
        // The manager gets the address of the fixture's group. Managers are locals of the test
        // bodies, so they are released before the fixture's members go.
        properties.m_ThreadGroup = &m_Group;
        return HLRTManagerPtr(CreateHLRTManager(properties, GetParam()));
    }
    bool Threaded() const { return GetParam() == Enlighten::UpdateManagerThreading::kThreadedWorker; }

    RecordingThreadGroup m_Group{3};
    // Declared last and so destroyed first, after the test body has released its manager; it then
    // fails the test if a kit block is still live.
    CountingGeoAllocator m_Allocator;
};

TEST_P(HLRTManagerTest, CommandsRunInOrderOnTheWorkerOrAtOnce)
{
    HLRTManagerPtr manager = Make();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->IsThreaded(), Threaded());
    std::vector<int> order;
    std::thread::id ranOn;
    for (int number = 0; number < 3; ++number)
        manager->SendCommand(std::make_unique<RecordingCommand>(number, order, ranOn));
    manager->FlushCommands();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    // Both sides flip with the parameter: threaded, the thread must differ from the test's;
    // immediate, it must be the same one.
    EXPECT_EQ(ranOn != std::this_thread::get_id(), Threaded());
}

TEST_P(HLRTManagerTest, WorkerPropertiesArriveOrAreRefused)
{
    HLRTManagerPtr manager = Make();
    Enlighten::UpdateManagerWorkerProperties sent;
    sent.m_BounceScale = 0.5f;
    sent.m_LightingChangeThreshold = 0.2f;
    ASSERT_TRUE(manager->SetWorkerProperties(sent));
    manager->FlushCommands();
    EXPECT_EQ(manager->GetWorker().GetWorkerProperties(), sent);

    // NaN needs its own case, because a check for values of zero or below is false for it and
    // would let it pass.
    for (float timeSlice : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        Enlighten::UpdateManagerWorkerProperties refused;
        refused.m_TimeSliceScale = timeSlice;
        EXPECT_FALSE(manager->SetWorkerProperties(refused)) << timeSlice;
    }
    // Waits, so that a refused set which was sent anyway would have arrived and would show in the
    // comparison.
    manager->FlushCommands();
    EXPECT_EQ(manager->GetWorker().GetWorkerProperties(), sent);

    // ClearAll goes back to the default properties, not to the last ones accepted.
    manager->ClearAll();
    EXPECT_EQ(manager->GetWorker().GetWorkerProperties(), Enlighten::UpdateManagerWorkerProperties());
}

TEST_P(HLRTManagerTest, UpdateSolvesOnTheThreadGroupAndServesTheRefresh)
{
    HLRTManagerPtr manager = Make();
    EXPECT_EQ(m_Group.starts, 1);
    // A refresh is only noted on the worker; it stays pending until an update solves.
    manager->Refresh(Enlighten::kRefreshAllSystems);
    manager->FlushCommands();
    EXPECT_EQ(manager->GetWorker().GetRefreshRequest(), Enlighten::kRefreshAllSystems);

    manager->Update();
    manager->FlushCommands();
    EXPECT_EQ(manager->GetWorker().GetSolveCount(), 1u);
    EXPECT_EQ(manager->GetWorker().GetRefreshRequest(), 0);
    // One solve hands the group of three one job per thread, with parameters 0, 1, 2. A second
    // solve would leave six entries here.
    EXPECT_EQ(m_Group.jobParameters, (std::vector<intptr_t>{0, 1, 2}));
    ASSERT_EQ(m_Group.executeThreads.size(), 1u);
    EXPECT_EQ(m_Group.executeThreads[0] != std::this_thread::get_id(), Threaded());
}

TEST_P(HLRTManagerTest, ReleaseRunsWhatWasSentAndReleasesTheGroup)
{
    HLRTManagerPtr manager = Make();
    manager->Update();
    manager->Update();
    // There is no flush before this on purpose of the check: Release itself must run both updates
    // still queued and finish them before it returns, or fewer than two executions would be
    // counted.
    manager.reset();
    EXPECT_EQ(m_Group.executeThreads.size(), 2u);
    EXPECT_EQ(m_Group.releases, 1);
}

INSTANTIATE_TEST_SUITE_P(Threading, HLRTManagerTest,
                         testing::Values(Enlighten::UpdateManagerThreading::kThreadedWorker,
                                         Enlighten::UpdateManagerThreading::kImmediateWorker),
                         [](const testing::TestParamInfo<Enlighten::UpdateManagerThreading>& info) {
                             // Gives the cases readable name suffixes in place of the indices 0
                             // and 1.
                             return info.param == Enlighten::UpdateManagerThreading::kThreadedWorker ? "Threaded"
                                                                                                     : "Immediate";
                         });

// Creation takes over the thread group even when it fails: it returns null, having released the
// group once and never started it. A caller must not release the group again.
TEST(HLRTManagerCreationTest, NoMemoryReleasesTheThreadGroup)
{
    CountingGeoAllocator allocator;
    allocator.FailAllocations(true);
    RecordingThreadGroup group(1);
    Enlighten::UpdateManagerProperties properties;
    properties.m_ThreadGroup = &group;
    EXPECT_EQ(CreateHLRTManager(properties), nullptr);
    EXPECT_EQ(group.releases, 1);
    EXPECT_EQ(group.starts, 0);
}
}  // namespace
