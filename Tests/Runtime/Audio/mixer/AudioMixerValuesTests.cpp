// A mixer's parameter values: transition progress in steps, the curve of
// a listed value, retargeting to the same snapshot, exposed overrides during
// a transition and after clearing, and the flags of changed values.
#include "Runtime/Audio/mixer/AudioMixerValues.h"

#include <gtest/gtest.h>

#include <limits>

#include "Tests/Runtime/Audio/mixer/MixerConstantFixtures.h"

namespace
{
using namespace mixertests;

// Snapshot 0 "Normal" is {0, 1, 0, -6}; snapshot 1 "Paused" is
// {-20, 1, -80, -6} with value 2 jumping at the start; exposed parameter 0
// overrides value 2.
class AudioMixerValuesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Constant = MakeWellFormed(m_Allocator);
        InitializeAudioMixerValues(*m_Constant, 0, m_Values);
        AdvanceAudioMixerValues(*m_Constant, m_Values, 0.02f);
    }
    void TearDown() override { DestroyAudioMixerConstant(m_Constant, m_Allocator); }
    void Advance(float deltaTime) { AdvanceAudioMixerValues(*m_Constant, m_Values, deltaTime); }

    CountingAllocator m_Allocator;
    AudioMixerConstant* m_Constant = nullptr;
    AudioMixerValues m_Values;
};

TEST_F(AudioMixerValuesTest, TwoSecondTransitionInHalfSecondSteps)
{
    BeginSnapshotTransition(m_Values, 1, 2.0f);
    const float progress[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (float expected : progress)
    {
        SCOPED_TRACE(expected);
        Advance(0.5f);
        EXPECT_FLOAT_EQ(expected, m_Values.transitionProgress);
        EXPECT_FLOAT_EQ(-20.0f * expected, m_Values.currentValues[0]);
        // Listed with a jump at the start.
        EXPECT_EQ(-80.0f, m_Values.currentValues[2]);
    }
}

TEST_F(AudioMixerValuesTest, RetargetingTheSameSnapshotKeepsProgressAndStart)
{
    BeginSnapshotTransition(m_Values, 1, 2.0f);
    Advance(0.5f);
    BeginSnapshotTransition(m_Values, 1, 1.0f);
    EXPECT_FLOAT_EQ(0.25f, m_Values.transitionProgress);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(0.5f, m_Values.transitionProgress);
    EXPECT_FLOAT_EQ(-10.0f, m_Values.currentValues[0]);
    // Another snapshot starts from where the values are.
    BeginSnapshotTransition(m_Values, 0, 0.0f);
    EXPECT_EQ(0.0f, m_Values.transitionProgress);
    EXPECT_FLOAT_EQ(-10.0f, m_Values.startValues[0]);
    Advance(0.01f);
    EXPECT_EQ(0.0f, m_Values.currentValues[0]);
}

TEST_F(AudioMixerValuesTest, OverridesApplyDuringTransitionsUntilCleared)
{
    BeginSnapshotTransition(m_Values, 1, 2.0f);
    SetExposedOverride(m_Values, 0, -3.0f);
    Advance(0.5f);
    EXPECT_EQ(-3.0f, m_Values.currentValues[2]);
    EXPECT_FLOAT_EQ(-5.0f, m_Values.currentValues[0]);
    ClearExposedOverride(m_Values, 0);
    Advance(0.5f);
    EXPECT_EQ(-80.0f, m_Values.currentValues[2]);
    SetExposedOverride(m_Values, 0, -3.0f);
    ClearExposedOverrides(*m_Constant, m_Values);
    Advance(0.5f);
    EXPECT_EQ(-80.0f, m_Values.currentValues[2]);
}

TEST_F(AudioMixerValuesTest, OnlyChangedValuesAreFlagged)
{
    AudioMixerValues fresh;
    InitializeAudioMixerValues(*m_Constant, 1, fresh);
    AdvanceAudioMixerValues(*m_Constant, fresh, 0.02f);
    // Nothing has reached the kit yet: every value is new.
    for (uint8_t flag : fresh.changedFlags)
        EXPECT_EQ(1, flag);
    AdvanceAudioMixerValues(*m_Constant, fresh, 0.02f);
    for (uint8_t flag : fresh.changedFlags)
        EXPECT_EQ(0, flag);

    SetExposedOverride(fresh, 0, std::numeric_limits<float>::quiet_NaN());
    for (int frame = 0; frame < 2; ++frame)
    {
        AdvanceAudioMixerValues(*m_Constant, fresh, 0.02f);
        EXPECT_EQ(1, fresh.changedFlags[2]) << frame;
        EXPECT_EQ(0, fresh.changedFlags[0]) << frame;
    }
}
}  // namespace
