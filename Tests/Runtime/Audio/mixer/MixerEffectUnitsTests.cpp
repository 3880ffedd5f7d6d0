// The group fader on stereo blocks: its ramp, a fader fading in, gains near
// 1 passing through, the suspend level it measures and its countdown.
#include "Runtime/Audio/mixer/MixerEffectUnits.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace audiomixer;

constexpr unsigned int kFrames = 1024;

struct FaderBlock
{
    GroupFaderState fader;
    AudioEffectState state{};
    std::vector<float> in = std::vector<float>(kFrames * 2, 0.5f);
    std::vector<float> out = std::vector<float>(kFrames * 2, -7.0f);

    FaderBlock()
    {
        state.samplerate = 48000;
        state.effectdata = &fader;
        fader.flags = GroupFaderState::kApplyGainFlag;
    }
    void Process(unsigned int frames = kFrames) { GroupFaderProcess(&state, in.data(), out.data(), frames, 2, 2); }
};

TEST(GroupFader, RampsAcrossTheBlockToItsTarget)
{
    struct Case
    {
        const char* name;
        float current, target;
    } cases[] = {
        {"down to half", 1.0f, 0.5f},
        {"a new fader fading in", 0.0f, 0.5f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        FaderBlock block;
        block.fader.currentGain = test.current;
        block.fader.targetGain = test.target;
        block.Process();
        const float step = (test.target - test.current) / float(kFrames);
        for (unsigned int k : {0u, 1u, 512u, 1023u})
        {
            EXPECT_FLOAT_EQ(0.5f * (test.current + float(k) * step), block.out[k * 2]) << k;
            EXPECT_FLOAT_EQ(block.out[k * 2], block.out[k * 2 + 1]) << k;
        }
        EXPECT_FLOAT_EQ(test.target, block.fader.currentGain);
    }
}

TEST(GroupFader, GainsNearOneAndUnappliedGainsPassThrough)
{
    struct Case
    {
        const char* name;
        float target;
        uint32_t flags;
    } cases[] = {
        {"target 1.0005", 1.0005f, GroupFaderState::kApplyGainFlag},
        {"gain not applied", 0.25f, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        FaderBlock block;
        block.fader.currentGain = 0.3f;
        block.fader.targetGain = test.target;
        block.fader.flags = test.flags;
        block.Process();
        EXPECT_EQ(block.in, block.out);
        EXPECT_EQ(0.3f, block.fader.currentGain);
    }
}

TEST(GroupFader, CountsDownToZeroAndKeepsTheSuspendedMark)
{
    FaderBlock block;
    block.fader.targetGain = 1.0f;
    block.fader.countdown = 48000;
    block.Process(512);
    EXPECT_EQ(47488, block.fader.countdown);
    for (int i = 0; i < 100; ++i)
        block.Process();
    EXPECT_EQ(0, block.fader.countdown);
    block.fader.countdown = GroupFaderState::kSuspendedCountdown;
    block.Process();
    EXPECT_EQ(GroupFaderState::kSuspendedCountdown, block.fader.countdown);
    // An empty block changes nothing.
    block.fader.countdown = 10;
    block.fader.targetGain = 0.5f;
    block.out.assign(block.out.size(), -7.0f);
    block.Process(0);
    EXPECT_EQ(10, block.fader.countdown);
    EXPECT_EQ(-7.0f, block.out[0]);
}

TEST(GroupFader, SuspendLevelFollowsTheSquaredPeak)
{
    FaderBlock block;
    block.fader.targetGain = 1.0f;
    block.fader.flags |= GroupFaderState::kSuspendDetectionFlag;
    block.fader.levelCoefficient = FaderLevelCoefficient(48000);
    ASSERT_GT(block.fader.levelCoefficient, 0.0f);
    ASSERT_LT(block.fader.levelCoefficient, 0.001f);
    // Half a second of a 0.5 peak brings the level most of the way to 0.25.
    for (int i = 0; i < 24; ++i)
        block.Process();
    EXPECT_GT(block.fader.suspendLevel, 0.2f);
    EXPECT_LT(block.fader.suspendLevel, 0.25f);
    // Without the flag the level stays.
    block.fader.flags = GroupFaderState::kApplyGainFlag;
    const float level = block.fader.suspendLevel;
    block.in.assign(block.in.size(), 0.0f);
    block.Process();
    EXPECT_EQ(level, block.fader.suspendLevel);
}
}  // namespace
