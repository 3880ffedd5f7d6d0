// The game clock: the frame advance after a reset, the maximum timestep,
// time scale, fixed steps, stored settings checks (non-finite ones
// included) and the scene-load offset, driven by a test clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Objects/DelayedCallClock.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Player/TimeManagerTransfer.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{
double g_Now = 0;
double TestClock() { return g_Now; }

class TimeManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TimeManager::SetPlatformClock(&TestClock);
        g_Now = 100.0;
        m_Time = LabelNewObject<TimeManager>(kMemManagerId, kMemManagerId, kCreateAndRegister);
    }
    void TearDown() override
    {
        LabelDeleteObject(m_Time, kMemManagerId);
        TimeManager::SetPlatformClock(nullptr);
    }

    void UpdateAt(double now)
    {
        g_Now = now;
        m_Time->Update(60.0f);
    }

    // Both frames after a reset, then the fixed steps they made due.
    void WarmUp()
    {
        UpdateAt(g_Now);
        UpdateAt(g_Now + 0.02);
        RunFixedSteps();
    }

    // Takes every step that is due; stops counting at a bound far above any
    // legitimate frame so that a runaway loop fails instead of hanging.
    int RunFixedSteps()
    {
        int steps = 0;
        while (m_Time->StepFixedTime() && steps < 100000)
            ++steps;
        return steps;
    }

    TimeManager* m_Time = nullptr;
};

TEST_F(TimeManagerTest, FirstUpdateAfterResetCountsTheFrameWithoutMovingTime)
{
    UpdateAt(101.0);
    EXPECT_EQ(1, m_Time->GetFrameCount());
    EXPECT_EQ(1, m_Time->GetRenderFrameCount());
    EXPECT_EQ(0.0, m_Time->GetActiveTime().time);
    EXPECT_FLOAT_EQ(0.02f, m_Time->GetActiveTime().deltaTime);
    EXPECT_DOUBLE_EQ(1.0, m_Time->GetUnscaledDeltaTime());
}

TEST_F(TimeManagerTest, SecondUpdateAdvancesByTheNominalStepAndTheFirstFixedStepDoesNotMoveTheFixedClock)
{
    for (float scale : {1.0f, 0.5f, 3.0f})
    {
        m_Time->SetTimeScale(scale);
        m_Time->ResetTime(true);
        UpdateAt(g_Now);
        // The real gap is ignored: the frame after a reset advances by one nominal step.
        UpdateAt(g_Now + 7.0);
        EXPECT_EQ(static_cast<double>(0.02f * scale), m_Time->GetDynamicTime().time) << scale;
        EXPECT_FLOAT_EQ(0.02f * scale, m_Time->GetActiveTime().deltaTime);

        ASSERT_TRUE(m_Time->StepFixedTime());
        EXPECT_TRUE(m_Time->IsInFixedStep());
        EXPECT_EQ(0.0, m_Time->GetActiveTime().time);
        EXPECT_EQ(0.0, m_Time->GetFixedTime().time);
    }
}

TEST_F(TimeManagerTest, StallIsCappedAtTheMaximumTimestep)
{
    WarmUp();
    const double before = m_Time->GetDynamicTime().time;
    UpdateAt(g_Now + 5.0);
    EXPECT_EQ(0.33333334f, m_Time->GetDynamicTime().deltaTime);
    EXPECT_EQ(before + static_cast<double>(1.0f / 3.0f), m_Time->GetDynamicTime().time);
    const int steps = RunFixedSteps();
    EXPECT_GE(steps, 16);
    EXPECT_LE(steps, 17);
    EXPECT_FALSE(m_Time->IsInFixedStep());
    EXPECT_EQ(m_Time->GetDynamicTime().time, m_Time->GetActiveTime().time);
}

TEST_F(TimeManagerTest, FixedStepsFollowTheFrameAdvance)
{
    WarmUp();
    int steps = 0;
    for (int frame = 0; frame < 100; ++frame)
    {
        UpdateAt(g_Now + 0.05);
        steps += RunFixedSteps();
        EXPECT_LE(m_Time->GetFixedTime().time, m_Time->GetDynamicTime().time);
        EXPECT_GT(m_Time->GetFixedTime().time + 0.02f, m_Time->GetDynamicTime().time);
    }
    EXPECT_NEAR(250, steps, 1);
}

TEST_F(TimeManagerTest, TimeScaleZeroFreezesTimeAndTheFixedClock)
{
    m_Time->SetTimeScale(0.0f);
    WarmUp();
    const double frozen = m_Time->GetDynamicTime().time;
    for (int frame = 0; frame < 5; ++frame)
    {
        UpdateAt(g_Now + 0.1);
        EXPECT_EQ(frozen, m_Time->GetDynamicTime().time);
        EXPECT_FALSE(m_Time->StepFixedTime());
    }
}

// With scale 1 the frame time is the platform time itself, not a float delta.
TEST_F(TimeManagerTest, TimeScaleOneFollowsThePlatformClockExactly)
{
    WarmUp();
    const double start = m_Time->GetDynamicTime().time;
    const double gap = 0.1000000123456789;
    UpdateAt(g_Now + gap);
    EXPECT_NEAR(start + gap, m_Time->GetDynamicTime().time, 1e-12);
    EXPECT_NE(start + static_cast<float>(gap), m_Time->GetDynamicTime().time);
}

TEST_F(TimeManagerTest, ZeroGapStillMovesTimeByTheSmallestStep)
{
    m_Time->SetTimeScale(0.5f);
    WarmUp();
    const double before = m_Time->GetDynamicTime().time;
    UpdateAt(g_Now);
    EXPECT_NEAR(before + 0.5 * 0.00001, m_Time->GetDynamicTime().time, 1e-9);
    EXPECT_EQ(1.0f, m_Time->GetDynamicTime().invDeltaTime);
}

TEST_F(TimeManagerTest, SmoothedDeltaStartsAtTheFrameDeltaAndSettles)
{
    WarmUp();
    UpdateAt(g_Now + 0.1);
    EXPECT_FLOAT_EQ(0.1f, m_Time->GetDynamicTime().smoothDeltaTime);
    for (int frame = 0; frame < 200; ++frame)
        UpdateAt(g_Now + 0.05);
    EXPECT_NEAR(0.05f, m_Time->GetDynamicTime().smoothDeltaTime, 1e-5);
}

TEST_F(TimeManagerTest, SetTimeScaleAcceptsOnlyZeroToHundred)
{
    struct Case
    {
        float value;
        bool accepted;
    };
    const Case cases[] = {{100.0f, true}, {0.0f, true}, {42.5f, true}, {100.5f, false}, {-0.1f, false}, {kNaN, false}};
    for (const Case& test : cases)
    {
        m_Time->SetTimeScale(1.0f);
        LogCapture log;
        m_Time->SetTimeScale(test.value);
        EXPECT_EQ(test.accepted ? 0u : 1u, log.Count("Time.timeScale is out of range. Needs to be between 0 and 100."))
            << test.value;
        EXPECT_EQ(test.accepted ? test.value : 1.0f, m_Time->GetTimeScale()) << test.value;
    }
}

struct StoredSteps
{
    float fixedStep;
    float maximumStep;
    float timeScale;
    float expectedFixed;
    float expectedMaximum;
    float expectedScale;
};

const StoredSteps kConsistencyCases[] = {
    {0.0f, 0.5f, 1.0f, 0.0001f, 0.5f, 1.0f},
    {20.0f, 0.5f, 1.0f, 10.0f, 10.0f, 1.0f},
    {0.05f, 0.01f, 2.0f, 0.05f, 0.05f, 2.0f},
    {kNaN, 0.5f, 1.0f, 0.02f, 0.5f, 1.0f},
    {kInfinity, 0.5f, 1.0f, 0.02f, 0.5f, 1.0f},
    {-kInfinity, 0.5f, 1.0f, 0.02f, 0.5f, 1.0f},
    {0.02f, kNaN, 1.0f, 0.02f, 1.0f / 3.0f, 1.0f},
    {0.02f, kInfinity, 1.0f, 0.02f, 1.0f / 3.0f, 1.0f},
    {0.02f, 0.25f, kNaN, 0.02f, 0.25f, 1.0f},
    {0.02f, 0.25f, 1e30f, 0.02f, 0.25f, 1.0f},
};

// The three stored settings as another program may have written them.
struct StoredTimeSettings
{
    static const char* GetTypeString() { return "TimeManager"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(fixedStep, "Fixed Timestep");
        transfer.Transfer(maximumStep, "Maximum Allowed Timestep");
        transfer.Transfer(timeScale, "m_TimeScale");
    }
    float fixedStep;
    float maximumStep;
    float timeScale;
};

// Stored data is read in both byte orders, checked and woken as the loader
// does; a long stall afterwards must still give a bounded number of steps.
TEST_F(TimeManagerTest, StoredStepsAreClampedAndNonFiniteOnesBecomeDefaults)
{
    for (bool bigEndian : {false, true})
    {
        for (const StoredSteps& test : kConsistencyCases)
        {
            SCOPED_TRACE(testing::Message() << test.fixedStep << " " << test.maximumStep << " " << test.timeScale
                                            << (bigEndian ? " big-endian" : ""));
            StoredTimeSettings stored{test.fixedStep, test.maximumStep, test.timeScale};
            const DynamicArray<uint8_t> file = WriteSingleObjectFile(stored, TimeManager::kClassID, bigEndian);
            const ManagerReadResult result = ReadSingleObjectFile(file, *m_Time);
            ASSERT_TRUE(result.read);
            EXPECT_FALSE(result.converted);

            m_Time->CheckConsistency();
            m_Time->AwakeFromLoad(3);
            EXPECT_EQ(test.expectedFixed, m_Time->GetFixedDeltaTime());
            EXPECT_EQ(test.expectedMaximum, m_Time->GetMaximumTimestep());
            EXPECT_EQ(test.expectedScale, m_Time->GetTimeScale());
            EXPECT_FLOAT_EQ(1.0f / test.expectedFixed, m_Time->GetFixedTime().invDeltaTime);

            m_Time->ResetTime(true);
            WarmUp();
            UpdateAt(g_Now + 1000.0);
            const float advance = test.expectedMaximum * test.expectedScale;
            EXPECT_LE(RunFixedSteps(), static_cast<int>(advance / test.expectedFixed) + 2);
        }
    }
}

TEST_F(TimeManagerTest, TimeSinceSceneLoadRestartsAtTheLoad)
{
    WarmUp();
    while (m_Time->GetDynamicTime().time < 12.5)
        UpdateAt(g_Now + 0.25);
    m_Time->DidLoadScene();
    EXPECT_EQ(0.0, m_Time->GetTimeSinceSceneLoad());
    // The frame after the load does not advance; the one after that takes a nominal step.
    UpdateAt(g_Now + 0.3);
    EXPECT_EQ(0.0, m_Time->GetTimeSinceSceneLoad());
    UpdateAt(g_Now + 0.3);
    EXPECT_NEAR(0.02, m_Time->GetTimeSinceSceneLoad(), 1e-6);
}

TEST_F(TimeManagerTest, PauseTransitionAdvancesTheNextFrameByOneNominalStep)
{
    WarmUp();
    const double before = m_Time->GetDynamicTime().time;
    m_Time->SetPauseTransition();
    UpdateAt(g_Now + 30.0);
    EXPECT_EQ(before + static_cast<double>(0.02f), m_Time->GetDynamicTime().time);
    EXPECT_DOUBLE_EQ(30.0, m_Time->GetUnscaledDeltaTime());
}

TEST_F(TimeManagerTest, RealtimeCountsFromTheLastReset)
{
    g_Now = 250.0;
    m_Time->ResetTime(true);
    g_Now = 251.5;
    EXPECT_DOUBLE_EQ(1.5, m_Time->GetRealtime());
    UpdateAt(252.0);
    EXPECT_DOUBLE_EQ(2.0, m_Time->GetUnscaledTime());
}

TEST_F(TimeManagerTest, GetTimeManagerReadsItsContextSlot)
{
    SetManagerPtrInContext(7, m_Time);
    EXPECT_EQ(m_Time, &GetTimeManager());
    SetManagerPtrInContext(7, nullptr);
}

TEST_F(TimeManagerTest, DelayedCallsReadTheClocksOfTheManagerInItsSlot)
{
    TimeManager::InitializeClass();
    SetManagerPtrInContext(7, m_Time);
    m_Time->ResetTime(true);
    UpdateAt(100.0);
    UpdateAt(100.5);
    while (m_Time->StepFixedTime())
    {
    }

    DelayedCallClocks clocks = ReadDelayedCallClocks();
    EXPECT_DOUBLE_EQ(m_Time->GetFixedTime().time, clocks.fixedStepTime);
    EXPECT_DOUBLE_EQ(m_Time->GetDynamicTime().time, clocks.frameTime);
    EXPECT_DOUBLE_EQ(m_Time->GetActiveTime().time, clocks.activeTime);
    EXPECT_EQ(m_Time->GetFrameCount(), clocks.frameCount);
    EXPECT_GT(clocks.frameTime, 0.0);

    TimeManager::CleanupClass();
    EXPECT_EQ(0, ReadDelayedCallClocks().frameCount);
    SetManagerPtrInContext(7, nullptr);
}
}  // namespace
