// Time as scripts see it, over a time manager driven by a test clock: the
// frame values, the time scale's range and a paused game clock while the
// unscaled and real clocks go on.
#include <gtest/gtest.h>

#include "Managed/Engine/Time.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using MoxelEngine::Time;

// Has to be the slot in which the script Time calls look for their manager; otherwise they would
// not reach the one made here.
constexpr int kScriptTimeManagerSlot = 7;
constexpr char kScaleOutOfRange[] = "Time.timeScale is out of range. Needs to be between 0 and 100.";
constexpr double kStart = 100.0;
constexpr double kFrameGap = 0.1;

// Time passes only when a test changes this value. It is a global because the platform clock is a
// plain function pointer.
double g_Now = 0;
double TestClock() { return g_Now; }

class TimeScriptTest : public testing::Test
{
protected:
    // The clock is installed and set before the manager is created, so the manager never sees the
    // real one. The destructor goes the other way and empties the slot before deleting, so the
    // context never points at a deleted manager.
    TimeScriptTest()
    {
        TimeManager::SetPlatformClock(&TestClock);
        g_Now = kStart;
        m_Time = LabelNewObject<TimeManager>(kMemManagerId, kMemManagerId, kCreateAndRegister);
        SetManagerPtrInContext(kScriptTimeManagerSlot, m_Time);
    }
    ~TimeScriptTest() override
    {
        SetManagerPtrInContext(kScriptTimeManagerSlot, nullptr);
        LabelDeleteObject(m_Time, kMemManagerId);
        TimeManager::SetPlatformClock(nullptr);
    }

    // The two frames after a reset, then frames a gap apart.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // Updates first and moves the clock afterwards, so after a call the clock is one gap
            // ahead of the last frame. The next call then starts with a full gap of 0.1.
            m_Time->Update(60.0f);
            g_Now += kFrameGap;
        }
    }

    TimeManager* m_Time = nullptr;
};

TEST_F(TimeScriptTest, ScriptsReadTheFrameValuesOfTheManager)
{
    Frames(4);
    // Scripts get floats while the manager counts in doubles. Casting the expected value in the
    // same way allows an exact comparison.
    EXPECT_EQ(static_cast<float>(m_Time->GetActiveTime().time), Time::time());
    EXPECT_EQ(m_Time->GetActiveTime().deltaTime, Time::deltaTime());
    EXPECT_EQ(static_cast<float>(m_Time->GetUnscaledTime()), Time::unscaledTime());
    EXPECT_EQ(static_cast<float>(m_Time->GetUnscaledDeltaTime()), Time::unscaledDeltaTime());
    EXPECT_GT(Time::time(), 0.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(kFrameGap), Time::deltaTime());
}

TEST_F(TimeScriptTest, TimeScaleOutsideZeroToHundredIsRefusedAndLogged)
{
    struct Case
    {
        float value;
        bool accepted;
    };
    // The order matters, since a refused value has to leave the one before it: 150 leaves 0.5 and
    // -0.001 leaves 100. Both ends of the range, 0 and 100, are accepted.
    const Case cases[] = {{0.5f, true}, {150.0f, false}, {100.0f, true}, {-0.001f, false}, {0.0f, true}};
    for (const Case& c : cases)
    {
        LogCapture log;
        const float before = Time::timeScale();
        Time::set_timeScale(c.value);
        EXPECT_EQ(c.accepted ? c.value : before, Time::timeScale()) << c.value;
        EXPECT_EQ(c.accepted ? 0u : 1u, log.Count(kScaleOutOfRange)) << c.value;
    }
}

TEST_F(TimeScriptTest, ScaleZeroPausesGameTimeWhileUnscaledAndRealTimeAdvance)
{
    Frames(3);
    Time::set_timeScale(0.0f);
    // One frame runs with the new scale before the values are noted, so the comparison covers
    // paused frames only.
    Frames(1);
    const float gameTime = Time::time();
    const float unscaled = Time::unscaledTime();
    const float real = Time::realtimeSinceStartup();
    Frames(3);
    // Exact equality is meant: three frames at scale 0 add nothing at all, not merely very little.
    EXPECT_EQ(gameTime, Time::time());
    EXPECT_EQ(0.0f, Time::deltaTime());
    EXPECT_GT(Time::unscaledTime(), unscaled);
    EXPECT_GT(Time::realtimeSinceStartup(), real);
    EXPECT_FLOAT_EQ(static_cast<float>(kFrameGap), Time::unscaledDeltaTime());
}
}  // namespace
