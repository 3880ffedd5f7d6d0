// The group fader on stereo blocks: its ramp, a fader fading in, gains near
// 1 passing through, the suspend level it measures and its countdown.
#include "Runtime/Audio/mixer/MixerEffectUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

constexpr unsigned int kDuckFrames = 256;

// A stereo "Duck Volume" at 48 kHz over a constant input of 0.5.
class DuckVolumeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_State.samplerate = 48000;
        m_State.sidechainbuffer = m_SideChain.data();
        ASSERT_EQ(0, DuckVolumeCreate(&m_State));
        const float defaults[] = {-10.0f, 2.0f, 0.1f, 0.3f, 0.0f, 10.0f, 1.0f};
        for (int i = 0; i < kDuckVolumeParameterCount; ++i)
        {
            EXPECT_EQ(defaults[i], kDuckVolumeParameters[i].defaultval) << i;
            DuckVolumeSetFloatParameter(&m_State, i, defaults[i]);
        }
    }
    void TearDown() override
    {
        DuckVolumeRelease(&m_State);
        EXPECT_EQ(nullptr, m_State.effectdata);
    }
    DuckVolumeState& Duck() { return *static_cast<DuckVolumeState*>(m_State.effectdata); }
    void Process() { DuckVolumeProcess(&m_State, m_In.data(), m_Out.data(), kDuckFrames, 2, 2); }

    AudioEffectState m_State{};
    std::vector<float> m_In = std::vector<float>(kDuckFrames * 2, 0.5f);
    std::vector<float> m_Out = std::vector<float>(kDuckFrames * 2, 0.0f);
    std::vector<float> m_SideChain = std::vector<float>(kDuckFrames * 2, 0.0f);
};

TEST_F(DuckVolumeTest, SilentSideChainAppliesOnlyTheMakeUpGain)
{
    DuckVolumeSetFloatParameter(&m_State, 4, 6.0f);
    Process();
    const float makeup = std::pow(10.0f, 0.3f);
    for (float sample : m_Out)
        ASSERT_FLOAT_EQ(0.5f * makeup, sample);
}

TEST_F(DuckVolumeTest, WithoutSideChainMixItCompressesItsOwnInput)
{
    // No knee, a threshold of -20 dB, instant attack: the detector holds
    // 0.25 at once, 25 times the threshold, and ratio 2 gives 25^-0.25.
    DuckVolumeSetFloatParameter(&m_State, 6, 0.0f);
    DuckVolumeSetFloatParameter(&m_State, 5, 0.0f);
    DuckVolumeSetFloatParameter(&m_State, 0, -20.0f);
    DuckVolumeSetFloatParameter(&m_State, 2, 0.0f);
    Process();
    EXPECT_NEAR(0.25f, Duck().envelope, 1e-6f);
    EXPECT_NEAR(0.5f / std::sqrt(5.0f), m_Out.back(), 1e-5f);
    EXPECT_NEAR(0.5f / std::sqrt(5.0f), m_Out.front(), 1e-5f);
}

TEST_F(DuckVolumeTest, RatioOneAppliesTheMakeUpGainAtEveryLevel)
{
    DuckVolumeSetFloatParameter(&m_State, 1, 1.0f);
    DuckVolumeSetFloatParameter(&m_State, 4, -6.0f);
    m_SideChain.assign(m_SideChain.size(), 0.9f);
    Process();
    EXPECT_FLOAT_EQ(std::pow(10.0f, -0.3f), Duck().gain);
}

TEST_F(DuckVolumeTest, LoudSideChainDucksOverTheAttack)
{
    m_SideChain.assign(m_SideChain.size(), 0.9f);
    Process();
    const float early = m_Out[2];
    const float late = m_Out.back();
    EXPECT_LT(late, early);
    EXPECT_LT(late, 0.5f);
}

TEST_F(DuckVolumeTest, UnknownParametersAndMissingStateAreIgnored)
{
    const DuckVolumeState before = Duck();
    DuckVolumeSetFloatParameter(&m_State, 7, 99.0f);
    DuckVolumeSetFloatParameter(&m_State, -1, 99.0f);
    EXPECT_EQ(0, std::memcmp(&before, &Duck(), sizeof(before)));
    AudioEffectState empty{};
    EXPECT_EQ(0, DuckVolumeSetFloatParameter(&empty, 0, 1.0f));
}

TEST(SendAndReceive, ReceiveAddsWhatTheSendPutInItsBuffer)
{
    std::vector<float> buffer(8, 0.0f);
    MixerEffectRecord send;
    send.wetLevel = 0.5f;
    send.sideChainBuffer = buffer.data();
    AudioEffectState sendState{};
    sendState.effectdata = &send;
    std::vector<float> effects = {0.2f, -0.2f, 0.4f, -0.4f, 0.6f, -0.6f, 0.8f, -0.8f};
    std::vector<float> effectsOut(8, 0.0f);
    SendProcess(&sendState, effects.data(), effectsOut.data(), 4, 2, 2);
    EXPECT_EQ(effects, effectsOut);

    MixerEffectRecord receive;
    AudioEffectState receiveState{};
    receiveState.effectdata = &receive;
    receiveState.sidechainbuffer = buffer.data();
    std::vector<float> music(8, 0.1f);
    std::vector<float> musicOut(8, 0.0f);
    ReceiveProcess(&receiveState, music.data(), musicOut.data(), 4, 2, 2);
    for (size_t i = 0; i < music.size(); ++i)
        EXPECT_FLOAT_EQ(0.1f + 0.5f * effects[i], musicOut[i]) << i;
}
}  // namespace
