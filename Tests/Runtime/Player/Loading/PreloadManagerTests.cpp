// The preload manager: which operation the thread takes next, the budget a
// priority buys, holding for scene activation, waiting for operations that
// must complete, parking the thread behind an unload, and stopping.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Persistent/PathNamePersistentManager.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/Loading/PreloadManagerOperation.h"
#include "Runtime/Player/Loading/UnloadUnusedAssetsOperation.h"
#include "Tests/Support/BoundedWait.h"

namespace
{
// Records what the manager does with it into a log shared by the test.
class RecordingOperation : public PreloadManagerOperation
{
public:
    struct Log
    {
        std::mutex mutex;
        std::vector<int> performed;
        std::vector<int32_t> budgets;
    };

    RecordingOperation(Log& log, int tag) : m_Log(log), m_Tag(tag) {}

    void Perform() override
    {
        std::lock_guard<std::mutex> lock(m_Log.mutex);
        m_Log.performed.push_back(m_Tag);
    }
    bool IntegrateTimeSliced(int32_t budget) override
    {
        std::lock_guard<std::mutex> lock(m_Log.mutex);
        m_Log.budgets.push_back(budget);
        return true;
    }
    void IntegrateMainThread() override { m_Progress.store(1.0f); }
    bool GetAllowSceneActivation() override { return allowActivation.load(); }
    bool MustCompleteNextFrame() override { return mustCompleteNextFrame; }

    std::atomic<bool> allowActivation{true};
    bool mustCompleteNextFrame = false;

private:
    Log& m_Log;
    int m_Tag;
};

// Polls without integrating anything; false when the bound passes first.
template <class Condition>
bool BecomesTrue(Condition&& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kBoundedWait;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class PreloadManagerTest : public testing::Test
{
protected:
    void TearDown() override
    {
        m_Manager.Stop();
        for (PreloadManagerOperation* operation : m_Operations)
            operation->Release();
    }

    // The test keeps one reference; the queue takes its own.
    RecordingOperation& Queue(int tag, int32_t priority = 0)
    {
        auto* operation = new RecordingOperation(m_Log, tag);
        operation->SetPriority(priority);
        Add(operation);
        return *operation;
    }

    void Add(PreloadManagerOperation* operation)
    {
        m_Operations.push_back(operation);
        m_Manager.AddToQueue(operation);
    }

    void WaitForAll()
    {
        // Integration is the main thread's own, so the bound is a poll of
        // steps here; the blocking wait then has nothing left to wait for.
        ASSERT_TRUE(BecomesTrue([&] {
            m_Manager.IntegrateStep(0);
            return !m_Manager.IsLoadingOrQueued();
        }));
        m_Manager.WaitForAllOperationsToComplete();
    }

    std::vector<int> Performed()
    {
        std::lock_guard<std::mutex> lock(m_Log.mutex);
        return m_Log.performed;
    }

    RecordingOperation::Log m_Log;
    PreloadManager m_Manager;
    std::vector<PreloadManagerOperation*> m_Operations;
};
}  // namespace

TEST(PreloadBudget, EachPriorityBuysItsMilliseconds)
{
    const struct
    {
        int32_t priority;
        int32_t milliseconds;
    } cases[] = {{0, 2}, {1, 4}, {2, 10}, {3, 4}, {4, 50}, {5, 4}, {-1, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(c.milliseconds, IntegrationBudgetForPriority(c.priority)) << "priority " << c.priority;
}

TEST(PreloadBudget, TheThreadStackKeepsItsSizeOutsideSanitizers)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    EXPECT_GT(PreloadManager::GetThreadStackSize(), PreloadManager::kReleaseStackSize);
#else
    EXPECT_EQ(131072u, PreloadManager::GetThreadStackSize());
#endif
}

TEST_F(PreloadManagerTest, TheGreatestPriorityGoesFirstAndTiesKeepQueueOrder)
{
    const struct
    {
        std::vector<int32_t> priorities;
        std::vector<int> expectedOrder;
    } cases[] = {
        {{0, 5}, {1, 0}},
        {{3, 3}, {0, 1}},
        {{0, 5, 5, 1}, {1, 2, 3, 0}},
    };
    for (const auto& c : cases)
    {
        m_Manager.Stop();
        m_Log.performed.clear();
        // Queued before the thread starts, so it chooses among all of them.
        for (size_t i = 0; i < c.priorities.size(); ++i)
            Queue(static_cast<int>(i), c.priorities[i]);
        WaitForAll();
        EXPECT_EQ(c.expectedOrder, Performed());
    }
}

TEST_F(PreloadManagerTest, AStepSpendsTheBudgetOfTheThreadPriority)
{
    Queue(0);
    ASSERT_TRUE(BecomesTrue([&] {
        m_Manager.IntegrateStep(0);
        return m_Operations[0]->IsDone();
    }));
    std::lock_guard<std::mutex> lock(m_Log.mutex);
    ASSERT_FALSE(m_Log.budgets.empty());
    // The default priority is below normal: 4 ms a frame.
    EXPECT_EQ(4, m_Log.budgets.back());
}

TEST_F(PreloadManagerTest, DisallowedActivationHoldsTheOperationAndEverythingBehindIt)
{
    RecordingOperation& scene = Queue(0);
    scene.allowActivation = false;
    RecordingOperation& behind = Queue(1);
    ASSERT_TRUE(BecomesTrue([&] {
        m_Manager.IntegrateStep(0);
        return Performed().size() == 2;
    }));
    for (int frame = 0; frame < 5; ++frame)
        m_Manager.IntegrateStep(0);
    EXPECT_FALSE(scene.IsDone());
    EXPECT_FALSE(behind.IsDone());

    scene.allowActivation = true;
    ASSERT_TRUE(BecomesTrue([&] {
        m_Manager.IntegrateStep(0);
        return behind.IsDone();
    }));
    EXPECT_TRUE(scene.IsDone());
}

TEST_F(PreloadManagerTest, AnOperationThatMustCompleteMakesTheUpdateWaitAtTheHighestPriority)
{
    Queue(0).mustCompleteNextFrame = true;
    Queue(1);
    // On the main thread, which alone may integrate: the update's wait is the
    // subject, so it is not bounded from outside.
    m_Manager.UpdatePreloading();
    EXPECT_TRUE(m_Operations[0]->IsDone());
    EXPECT_TRUE(m_Operations[1]->IsDone());
    {
        std::lock_guard<std::mutex> lock(m_Log.mutex);
        ASSERT_FALSE(m_Log.budgets.empty());
        EXPECT_EQ(50, m_Log.budgets.back());
    }
    EXPECT_EQ(Thread::kBelowNormalPriority, m_Manager.GetThreadPriority());
}

TEST_F(PreloadManagerTest, StoppingReleasesQueuedOperationsUnperformed)
{
    bool resumed = false;
    RecordingOperation& first = Queue(0);
    RecordingOperation& second = Queue(1);
    first.SetCompletionHook([](void* flag) { *static_cast<bool*>(flag) = true; }, &resumed);
    second.SetCompletionHook([](void* flag) { *static_cast<bool*>(flag) = true; }, &resumed);
    ASSERT_EQ(2, first.GetRefCount());

    ASSERT_TRUE(FinishesWithin(kBoundedWait, [&] { m_Manager.Stop(); }, [] {}));
    EXPECT_TRUE(Performed().empty());
    EXPECT_EQ(1, first.GetRefCount());
    EXPECT_EQ(1, second.GetRefCount());
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(m_Manager.IsLoadingOrQueued());
}

class PreloadUnloadTest : public PreloadManagerTest
{
protected:
    void SetUp() override { CreatePersistentManager(); }
    void TearDown() override
    {
        PreloadManagerTest::TearDown();
        CleanupPersistentManager();
    }
};

TEST_F(PreloadUnloadTest, AnUnloadParksTheThreadUntilItsMainThreadStepHasRun)
{
    auto* unload = new UnloadUnusedAssetsOperation(1);
    Add(unload);
    RecordingOperation& behind = Queue(7);
    // Starts the thread; nothing is performed yet to integrate, since the
    // unload's half on the thread waits for the persistent manager's lock.
    GetPersistentManager()->Lock();
    m_Manager.IntegrateStep(0);
    GetPersistentManager()->Unlock();
    ASSERT_TRUE(BecomesTrue([&] { return unload->GetStatus() == PreloadManagerOperation::kStatusPerformed; }));
    std::this_thread::sleep_for(kStaysBlocked);
    EXPECT_TRUE(Performed().empty());
    EXPECT_EQ(PreloadManagerOperation::kStatusQueued, behind.GetStatus());

    m_Manager.IntegrateStep(0);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FLOAT_EQ(1.0f, unload->GetProgress());
    ASSERT_TRUE(BecomesTrue([&] { return Performed().size() == 1; }));
    EXPECT_EQ(std::vector<int>{7}, Performed());
}
