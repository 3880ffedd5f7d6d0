// The real-time step: whole milliseconds with the remainder carried, the cut
// at one second, restarts on enabling, and no regard for the time scale.
#include <gtest/gtest.h>

#include <cmath>

#include "Managed/Engine/Time.h"
#include "Managed/Toolkit/Controls/IgnoreTimeScale.h"
#include "ToolkitFixture.h"

using ostrac::Ref;

// Takes one measurement when asked.
class ClockProbe : public toolkit::IgnoreTimeScale
{
public:
    float Measure() { return UpdateRealTimeDelta(); }
};

OSTRAC_GAME_CLASS(ClockProbe, toolkit::IgnoreTimeScale) {}

namespace
{
constexpr float kMillisecond = 0.001f;
// A float step compared with its whole milliseconds.
constexpr float kStepTolerance = 1e-6f;

class IgnoreTimeScaleTest : public ToolkitTest
{
protected:
    IgnoreTimeScaleTest() { ScriptFor(ostrac::ClassOf<ClockProbe>()); }
    ~IgnoreTimeScaleTest() override { MoxelEngine::Time::set_timeScale(1.0f); }

    // Enabled on an active object: its OnEnable has started the measurement.
    Ref<ClockProbe> StartedProbe() { return Create("Clock")->AddComponent<ClockProbe>(); }
    float After(const Ref<ClockProbe>& probe, double seconds)
    {
        AdvanceRealTime(seconds);
        return probe->Measure();
    }
};

TEST_F(IgnoreTimeScaleTest, TheFirstMeasurementWithoutOnEnableIsZero)
{
    const Ref<MoxelEngine::GameObject> sleeping = Create("Asleep");
    sleeping->SetActive(false);
    const Ref<ClockProbe> probe = sleeping->AddComponent<ClockProbe>();
    AdvanceRealTime(3.0);
    EXPECT_EQ(0.0f, probe->Measure());
    EXPECT_NEAR(0.25f, After(probe, 0.25), kStepTolerance);
}

TEST_F(IgnoreTimeScaleTest, StepsAreWholeMillisecondsWithTheRemainderCarried)
{
    const Ref<ClockProbe> probe = StartedProbe();
    // 0.4 ms a frame: 0.4 reports 0; 0.8 rounds up to 1 and carries -0.2,
    // so the third frame's 0.2 reports nothing; 0.6 rounds up again and
    // carries -0.4, which the fifth frame's 0.4 cancels.
    const float kExpected[] = {0.0f, kMillisecond, 0.0f, kMillisecond, 0.0f};
    for (float expected : kExpected)
        EXPECT_NEAR(expected, After(probe, 0.0004), kStepTolerance);
}

TEST_F(IgnoreTimeScaleTest, AStallReportsOneSecondAndDropsTheRest)
{
    const Ref<ClockProbe> probe = StartedProbe();
    EXPECT_EQ(toolkit::IgnoreTimeScale::kLongestStep, After(probe, 5.0));
    EXPECT_NEAR(0.02f, After(probe, 0.02), kStepTolerance);
}

TEST_F(IgnoreTimeScaleTest, TheTimeScaleChangesNothing)
{
    const Ref<ClockProbe> probe = StartedProbe();
    for (float scale : {0.0f, 2.0f})
    {
        MoxelEngine::Time::set_timeScale(scale);
        EXPECT_NEAR(0.125f, After(probe, 0.125), kStepTolerance) << scale;
    }
}

TEST_F(IgnoreTimeScaleTest, TimeSpentDisabledIsNeverReported)
{
    const Ref<ClockProbe> probe = StartedProbe();
    After(probe, 0.5);
    probe->set_enabled(false);
    AdvanceRealTime(10.0);
    probe->set_enabled(true);
    EXPECT_EQ(0.0f, probe->realTimeDelta());
    EXPECT_NEAR(0.1f, After(probe, 0.1), kStepTolerance);
}

TEST_F(IgnoreTimeScaleTest, ThirtyHeadlessFramesMakeOneSecond)
{
    const Ref<ClockProbe> probe = StartedProbe();
    float total = 0.0f;
    for (int frame = 0; frame < 30; ++frame)
    {
        AdvanceRealTime(kFrameSeconds);
        const float step = probe->Measure();
        EXPECT_TRUE(std::abs(step - 0.033f) < kStepTolerance || std::abs(step - 0.034f) < kStepTolerance) << step;
        total += step;
    }
    EXPECT_NEAR(1.0f, total, 1e-5f);
}
}  // namespace
