// The group fader on stereo blocks: its ramp, a fader fading in, gains near
// 1 passing through, the suspend level it measures and its countdown; "Duck
// Volume"'s parameters and cases, and its blocks against a plain
// per-sample form of it; "Send" into "Receive".
#include "Runtime/Audio/mixer/MixerEffectUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using namespace audiomixer;

// A power of two, so the per-frame steps of the ramp test (-0.5 / 1024 and 0.5 / 1024) are exact
// in float.
constexpr unsigned int kFrames = 1024;

// One fader wired to its own stereo buffers. The state points at the fader member, so a copied
// block would still drive the fader of the block it was copied from.
struct FaderBlock
{
    GroupFaderState fader;
    AudioEffectState state{};
    std::vector<float> in = std::vector<float>(kFrames * 2, 0.5f);
    // No gain used here turns 0.5 into -7, so a sample that still holds it was never written.
    std::vector<float> out = std::vector<float>(kFrames * 2, -7.0f);

    FaderBlock()
    {
        state.samplerate = 48000;
        state.effectdata = &fader;
        fader.flags = GroupFaderState::kApplyGainFlag;
    }
    // The buffers hold kFrames stereo frames, so a larger count would run past their ends.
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
            // Both channels of a frame share one gain; the ramp moves per frame, not per sample.
            EXPECT_FLOAT_EQ(block.out[k * 2], block.out[k * 2 + 1]) << k;
        }
        // The next block starts from this gain, so it has to land on the target for the ramps to
        // join without a jump.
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
        // Far from both targets, so a fader that ramped anyway would change the output and this
        // gain, and both are compared exactly.
        block.fader.currentGain = 0.3f;
        block.fader.targetGain = test.target;
        block.fader.flags = test.flags;
        block.Process();
        EXPECT_EQ(block.in, block.out);
        EXPECT_EQ(0.3f, block.fader.currentGain);
    }
}

// The countdown falls by the frames of each block: 48000 - 512 = 47488. A hundred more full blocks
// take up to 102400 frames, so it must stop at zero instead of going negative. The suspended mark
// is a state and not a time, so processing leaves it alone.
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
    // A target away from 1 rules out the pass-through, so the empty block is tried where a ramp
    // would be due.
    block.fader.targetGain = 0.5f;
    block.out.assign(block.out.size(), -7.0f);
    block.Process(0);
    EXPECT_EQ(10, block.fader.countdown);
    EXPECT_EQ(-7.0f, block.out[0]);
}

TEST(GroupFader, SuspendLevelFollowsTheSquaredPeak)
{
    FaderBlock block;
    // At a target of 1 the block passes through, so the peak is 0.5 before and after the fader,
    // and the level is measured even when no gain is applied.
    block.fader.targetGain = 1.0f;
    block.fader.flags |= GroupFaderState::kSuspendDetectionFlag;
    block.fader.levelCoefficient = FaderLevelCoefficient(48000);
    ASSERT_GT(block.fader.levelCoefficient, 0.0f);
    ASSERT_LT(block.fader.levelCoefficient, 0.001f);
    // Half a second of a 0.5 peak brings the level most of the way to 0.25.
    for (int i = 0; i < 24; ++i)
        block.Process();
    // The level nears 0.5 * 0.5 = 0.25 from below: 24 blocks of 1024 frames are 0.512 seconds, in
    // which it must cover at least four fifths of the way without overshooting.
    EXPECT_GT(block.fader.suspendLevel, 0.2f);
    EXPECT_LT(block.fader.suspendLevel, 0.25f);
    // Without the flag the level stays.
    block.fader.flags = GroupFaderState::kApplyGainFlag;
    const float level = block.fader.suspendLevel;
    // Silence would pull a measured level down, so an unchanged level shows that the flag controls
    // the measuring.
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
        // The state keeps a raw pointer into the vector. Tests refill it with assign at the same
        // size, which keeps the storage where it is; growing it would leave the pointer dangling.
        m_State.sidechainbuffer = m_SideChain.data();
        ASSERT_EQ(0, DuckVolumeCreate(&m_State));
        // In parameter index order: threshold, ratio, attack, release, make-up, knee, side-chain
        // mix. The list needs one entry for each of the kDuckVolumeParameterCount parameters,
        // since the loop reads that many.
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
    // Usable only between create and release, because release sets effectdata to null.
    DuckVolumeState& Duck() { return *static_cast<DuckVolumeState*>(m_State.effectdata); }
    void Process() { DuckVolumeProcess(&m_State, m_In.data(), m_Out.data(), kDuckFrames, 2, 2); }

    AudioEffectState m_State{};
    std::vector<float> m_In = std::vector<float>(kDuckFrames * 2, 0.5f);
    std::vector<float> m_Out = std::vector<float>(kDuckFrames * 2, 0.0f);
    std::vector<float> m_SideChain = std::vector<float>(kDuckFrames * 2, 0.0f);
};

// At the default mix of 1 the detector hears only the side chain, so the 0.5 input itself causes
// no ducking. A make-up of 6 dB is a factor of 10^0.3, about 1.995.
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
    // 25^-0.25 is 1 / sqrt(5), so 0.5 comes out as about 0.2236, on the first sample as well as
    // the last.
    EXPECT_NEAR(0.5f / std::sqrt(5.0f), m_Out.back(), 1e-5f);
    EXPECT_NEAR(0.5f / std::sqrt(5.0f), m_Out.front(), 1e-5f);
}

// Ratio 1 makes the slope (1 / 1 - 1) * 0.5 = 0, so whatever the envelope, the curve multiplies
// the make-up gain by 1.
TEST_F(DuckVolumeTest, RatioOneAppliesTheMakeUpGainAtEveryLevel)
{
    DuckVolumeSetFloatParameter(&m_State, 1, 1.0f);
    DuckVolumeSetFloatParameter(&m_State, 4, -6.0f);
    m_SideChain.assign(m_SideChain.size(), 0.9f);
    Process();
    EXPECT_FLOAT_EQ(std::pow(10.0f, -0.3f), Duck().gain);
}

// The default attack of 0.1 s spans 9600 interleaved samples and the block has only 512. By the
// curve in ReferenceDuck, from an empty envelope, the second frame is still below the knee and
// stays at 0.5, while the last sample is at about 0.40.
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
    // Valid indices run from 0 to 6, so 7 and -1 are the nearest ones outside.
    DuckVolumeSetFloatParameter(&m_State, 7, 99.0f);
    DuckVolumeSetFloatParameter(&m_State, -1, 99.0f);
    // Comparing the whole state also covers the envelope and gain, not just the parameters.
    EXPECT_EQ(0, std::memcmp(&before, &Duck(), sizeof(before)));
    AudioEffectState empty{};
    EXPECT_EQ(0, DuckVolumeSetFloatParameter(&empty, 0, 1.0f));
}

// "Duck Volume" sample by sample in decibels, as a plain reference for the
// unit's block processing: the same detector, the curve through log10 and pow.
class ReferenceDuck
{
public:
    // Copies the envelope and gain along with the parameters, so the reference starts from the
    // same point as the unit it is compared with.
    explicit ReferenceDuck(const DuckVolumeState& parameters) : m_Duck(parameters) {}

    // The envelope carries over from call to call, so blocks have to be passed in playing order.
    void Process(const float* in, const float* sideChain, float* out, unsigned int frames, int channels,
                 uint32_t sampleRate)
    {
        const float rate = static_cast<float>(sampleRate);
        // One envelope runs through the interleaved samples of all channels, so a time in seconds
        // is scaled by the channel count too: 0.1 s of stereo at 48 kHz is 9600 steps.
        const float attack = Coefficient(static_cast<float>(channels) * m_Duck.attackTime * rate);
        const float release = Coefficient(static_cast<float>(channels) * m_Duck.releaseTime * rate);
        const float makeup = std::pow(10.0f, 0.05f * m_Duck.makeUpGain);
        // The envelope is a squared level, so decibels convert with 0.1 here and with 0.05 for the
        // make-up, which scales amplitude. A threshold of -20 dB gives 100.
        const float inverseThreshold = std::pow(10.0f, -0.1f * m_Duck.threshold);
        // The knee reaches its width to both sides of the threshold: 10 dB puts it between 0.1 and
        // 10 times the threshold.
        const float kneeStart = std::pow(10.0f, -0.1f * m_Duck.knee);
        const float kneeEnd = 1.0f / kneeStart;
        // The half turns a ratio of squared levels into an amplitude gain: ratio 2 gives -0.25.
        const float slope = (1.0f / m_Duck.ratio - 1.0f) * 0.5f;
        // This factor joins the curve at both ends. At the knee's start w is 0 and the gain is the
        // make-up alone; at its end w is 2 * knee, and the exponent 0.1 * slope * knee equals that
        // of pow(b, slope). With a knee of 0 the range is empty, and the 1 only avoids dividing by
        // zero.
        const float kneeFactor = slope * 0.025f / (m_Duck.knee > 0.0f ? m_Duck.knee : 1.0f);
        for (size_t i = 0; i < size_t(frames) * size_t(channels); ++i)
        {
            const float x = in[i];
            const float detected = x + (sideChain[i] - x) * m_Duck.sideChainMix;
            // The added constant gives the envelope a floor near 1e-11 in silence, so it does not
            // decay into denormals. Changing it here alone would break the exact envelope
            // comparison with the unit.
            const float u = detected * detected + 1e-11f;
            m_Duck.envelope += (u - m_Duck.envelope) * (u > m_Duck.envelope ? attack : release) + 1e-16f;
            const float b = inverseThreshold * m_Duck.envelope;
            m_Duck.gain = makeup;
            if (b >= kneeStart && b < kneeEnd)
            {
                const float w = 10.0f * std::log10(b) + m_Duck.knee;
                m_Duck.gain = makeup * std::pow(10.0f, w * w * kneeFactor);
            }
            else if (b >= kneeEnd)
                m_Duck.gain = makeup * std::pow(b, slope);
            out[i] = x * m_Duck.gain;
        }
    }
    const DuckVolumeState& State() const { return m_Duck; }

private:
    static float Coefficient(float samples)
    {
        // Solves (1 - c)^samples = 0.01: after the given time about 1% of the distance is left. A
        // time of zero gives 1, so the envelope follows at once.
        return samples > 0.0f ? 1.0f - std::pow(0.00999999f, 1.0f / samples) : 1.0f;
    }

    DuckVolumeState m_Duck;
};

// Deterministic side-chain signals, interleaved stereo: silence, a step, a
// sine burst, full-scale noise and denormals.
std::vector<float> SideChainSignal(int kind, size_t samples)
{
    std::vector<float> signal(samples, 0.0f);
    uint32_t noise = 12345u;
    for (size_t i = 0; i < samples; ++i)
    {
        // Both samples of a frame get the same time, so the sine is equal on left and right.
        const float t = static_cast<float>(i / 2);
        noise = noise * 1664525u + 1013904223u;
        switch (kind)
        {
        case 1:
            signal[i] = i < 700 ? 0.0f : 0.8f;
            break;
        case 2:
            // Sounds in frames 300 to 1399 of every 2048, so the envelope goes through attack and
            // release more than once.
            signal[i] = (i / 2) % 2048 < 1400 && (i / 2) % 2048 >= 300 ? 0.7f * std::sin(0.0576f * t) : 0.0f;
            break;
        case 3:
            // The upper 24 bits fit a float exactly and map to -1 up to just below 1.
            signal[i] = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
            break;
        case 4:
            // Squares of these underflow to zero, so the detector is left with its added constant
            // when it hears the side chain alone.
            signal[i] = (i & 1) != 0 ? 3e-39f : -1e-42f;
            break;
        default:
            break;
        }
    }
    return signal;
}

TEST(DuckVolumeBlocks, FollowThePlainPerSampleUnit)
{
    // Covers a hard knee, a wide knee, a ratio below 1, instant times and a mix of 0. Ratio 0.2
    // gives a slope of (5 - 1) * 0.5 = 2, so levels above the threshold get louder.
    const DuckVolumeState settings[] = {
        // envelope, gain, threshold, ratio, attack, release, make-up, knee, side-chain mix
        {0.0f, 0.0f, -10.0f, 2.0f, 0.1f, 0.3f, 0.0f, 10.0f, 1.0f},
        {0.0f, 0.0f, -30.0f, 10.0f, 0.001f, 0.05f, 6.0f, 0.0f, 1.0f},
        {0.0f, 0.0f, -40.0f, 0.2f, 0.01f, 1.0f, -12.0f, 20.0f, 0.5f},
        {0.0f, 0.0f, -20.0f, 4.0f, 0.0f, 0.0f, 0.0f, 50.0f, 0.0f},
        {0.0f, 0.0f, -80.0f, 1.0f, 0.2f, 2.0f, 40.0f, 5.0f, 1.0f},
    };
    // Blocks of several lengths, so that samples fall on every side of the unit's chunks.
    const unsigned int blockFrames[] = {1024, 1, 333, 1024, 17, 1024};
    size_t total = 0;
    for (unsigned int frames : blockFrames)
        total += frames * 2;
    std::vector<float> music(total);
    // The opposite offsets make left and right differ, so mixed-up channels would show.
    for (size_t i = 0; i < total; ++i)
        music[i] = 0.5f * std::sin(0.013f * static_cast<float>(i / 2)) + ((i & 1) != 0 ? 0.1f : -0.1f);

    for (int kind = 0; kind < 5; ++kind)
    {
        std::vector<float> sideChain = SideChainSignal(kind, total);
        for (const DuckVolumeState& setting : settings)
        {
            SCOPED_TRACE(testing::Message() << "signal " << kind << ", threshold " << setting.threshold << ", ratio "
                                            << setting.ratio << ", attack " << setting.attackTime);
            ReferenceDuck reference(setting);
            DuckVolumeState duck = setting;
            // Each run needs its own state, because processing advances the envelope; sharing one
            // would advance it twice per block.
            DuckVolumeState inPlaceDuck = setting;
            std::vector<float> expected(total), out(total, -9.0f), inPlace = music;
            // Counts samples, not frames, and moves the music, side chain and outputs together.
            size_t first = 0;
            for (unsigned int frames : blockFrames)
            {
                AudioEffectState state{};
                state.samplerate = 48000;
                state.effectdata = &duck;
                state.sidechainbuffer = sideChain.data() + first;
                reference.Process(music.data() + first, sideChain.data() + first, expected.data() + first, frames, 2,
                                  48000);
                DuckVolumeProcess(&state, music.data() + first, out.data() + first, frames, 2, 2);
                state.effectdata = &inPlaceDuck;
                DuckVolumeProcess(&state, inPlace.data() + first, inPlace.data() + first, frames, 2, 2);
                // The detector is unchanged, step for step.
                ASSERT_EQ(reference.State().envelope, duck.envelope) << "block at " << first;
                ASSERT_NEAR(reference.State().gain, duck.gain, 2e-5f * reference.State().gain);
                first += frames * 2;
            }
            for (size_t i = 0; i < total; ++i)
            {
                // The small absolute term keeps the tolerance above zero where the expected sample
                // is zero.
                ASSERT_NEAR(expected[i], out[i], 2e-5f * std::fabs(expected[i]) + 1e-30f) << "sample " << i;
                ASSERT_EQ(out[i], inPlace[i]) << "in place, sample " << i;
            }
        }
    }
}

// The send has to run first. It passes its input on unchanged and adds it, scaled by the wet
// level, to the buffer in its record; the receive reads the same buffer through its state's side
// chain. The first sample becomes 0.1 + 0.5 * 0.2 = 0.2.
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
