// The kit's built-in effect units heard through a group: their parameter
// ranges, and what each does to a sine or an impulse.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "Platform/AudioKit/BuiltInEffects.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Tests/Platform/AudioKit/AudioKitTestMix.h"
#include "Tests/Runtime/Audio/AudioKitTestClock.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{

// The read callback is a plain function pointer and cannot carry state, so the sound to play is
// passed through this global. It must hold a callable whenever the system mixes, as calling an
// empty std::function throws.
std::function<float(uint64_t)> g_Signal;

FMOD_RESULT WriteSignal(FMOD_DSP_STATE*, float*, float* out, unsigned int frames, int, int channels)
{
    // The frame counter is global and runs on across calls, so the signal has no seam between mix
    // blocks. It moves once per frame, giving all channels the same sample.
    for (unsigned int i = 0; i < frames; ++i, ++g_Frame)
        for (int c = 0; c < channels; ++c)
            out[static_cast<size_t>(i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] = g_Signal(g_Frame);
    return FMOD_OK;
}

std::function<float(uint64_t)> Sine(float frequency, float amplitude = 0.5f)
{
    // Both values are captured by copy because the lambda outlives this call.
    return [frequency, amplitude](uint64_t frame) {
        return amplitude * std::sin(6.2831853f * frequency * static_cast<float>(frame) / kRate);
    };
}

// Sounds at frame 0 alone, so a test that wants it a second time has to set g_Frame back to 0.
std::function<float(uint64_t)> Impulse()
{
    return [](uint64_t frame) {
        return frame == 0 ? 1.0f : 0.0f;
    };
}

// Covers from up to but not including to. The range must not be empty, which would divide by zero,
// and must lie within the samples.
float Rms(const std::vector<float>& samples, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

class AudioKitEffect : public testing::Test
{
protected:
    void SetUp() override
    {
        g_Left.clear();
        g_Frame = 0;
        g_Signal = Impulse();
        ASSERT_EQ(FMOD_OK, FMOD::System_Create(&m_System));
        ASSERT_EQ(FMOD_OK, m_System->init(32, FMOD_INIT_NORMAL, nullptr));
        ASSERT_EQ(FMOD_OK, m_System->getMasterChannelGroup(&m_Master));
        ASSERT_EQ(FMOD_OK, m_System->createChannelGroup("effects", &m_Group));
        ASSERT_EQ(FMOD_OK, m_Master->addGroup(m_Group));
        FMOD_DSP_DESCRIPTION signal = AudioKitUnitDescription("signal");
        signal.read = &WriteSignal;
        FMOD::DSP* source = nullptr;
        ASSERT_EQ(FMOD_OK, m_System->createDSP(&signal, &source));
        // The source feeds the group's mix unit, so units later added to the group process it.
        ASSERT_EQ(FMOD_OK, m_Group->GetMixUnit()->addInput(source, nullptr));
        FMOD_SetCaptureCallback(&CaptureLeft, nullptr);
    }
    void TearDown() override
    {
        FMOD_SetCaptureCallback(nullptr, nullptr);
        m_System->release();
        // Cleared once the system that reads it is gone. The callable may refer to locals of the
        // finished test, as the distortion one does.
        g_Signal = nullptr;
    }

    // Answers null when the unit could not be made, so callers check it. The unit stays in the
    // group until released, and a test that tries several must release one before adding the next.
    FMOD::DSP* AddEffect(FMOD_DSP_TYPE type)
    {
        FMOD::DSP* unit = nullptr;
        EXPECT_EQ(FMOD_OK, m_System->createDSPByType(type, &unit));
        if (unit != nullptr)
        {
            EXPECT_EQ(FMOD_OK, m_Group->addDSP(unit, nullptr));
        }
        return unit;
    }
    // Mixes the seconds of sound and answers the left channel heard.
    const std::vector<float>& Run(double seconds)
    {
        // Nothing is cleared here: samples are appended to what g_Left already holds. The result
        // is a reference to that same vector, so clearing it or running again changes what an
        // earlier caller sees.
        m_Clock.Advance(seconds);
        EXPECT_EQ(FMOD_OK, m_System->update());
        return g_Left;
    }

    AudioKitTestClock m_Clock;
    FMOD::System* m_System = nullptr;
    FMOD::ChannelGroup* m_Master = nullptr;
    FMOD::ChannelGroup* m_Group = nullptr;
};

struct RangeCase
{
    FMOD_DSP_TYPE type;
    int parameters;
    int index;
    float accepted;
    float refused;
};

TEST_F(AudioKitEffect, EachUnitKeepsItsParametersInItsOwnRanges)
{
    // Several rows sit at a limit, such as 22000 accepted beside 22001 refused, or 0.3 beside
    // 0.31, so a bound that is slightly off fails.
    const RangeCase cases[] = {
        {FMOD_DSP_TYPE_LOWPASS, 2, FMOD_DSP_LOWPASS_CUTOFF, 800.0f, 5.0f},
        {FMOD_DSP_TYPE_LOWPASS, 2, FMOD_DSP_LOWPASS_RESONANCE, 4.0f, 11.0f},
        {FMOD_DSP_TYPE_HIGHPASS, 2, FMOD_DSP_HIGHPASS_CUTOFF, 22000.0f, 22001.0f},
        {FMOD_DSP_TYPE_ECHO, 5, FMOD_DSP_ECHO_DELAY, 10.0f, 5001.0f},
        {FMOD_DSP_TYPE_ECHO, 5, FMOD_DSP_ECHO_WETMIX, 0.0f, -0.1f},
        {FMOD_DSP_TYPE_DISTORTION, 1, FMOD_DSP_DISTORTION_LEVEL, 1.0f, 1.5f},
        {FMOD_DSP_TYPE_CHORUS, 8, FMOD_DSP_CHORUS_DELAY, 0.1f, 0.05f},
        {FMOD_DSP_TYPE_CHORUS, 8, FMOD_DSP_CHORUS_RATE, 20.0f, 21.0f},
        {FMOD_DSP_TYPE_SFXREVERB, 14, FMOD_DSP_SFXREVERB_REFLECTIONSDELAY, 0.3f, 0.31f},
        {FMOD_DSP_TYPE_SFXREVERB, 14, FMOD_DSP_SFXREVERB_LFREFERENCE, 1000.0f, 5000.0f},
        {FMOD_DSP_TYPE_SFXREVERB, 14, FMOD_DSP_SFXREVERB_REVERBLEVEL, 2000.0f, 2001.0f},
    };
    for (const RangeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " parameter " << c.index);
        FMOD::DSP* unit = AddEffect(c.type);
        ASSERT_NE(nullptr, unit);
        int count = 0;
        unit->getNumParameters(&count);
        EXPECT_EQ(c.parameters, count);
        EXPECT_EQ(FMOD_OK, unit->setParameter(c.index, c.accepted));
        // NaN compares false with both bounds, so a check that merely asks whether a value is too
        // low or too high would let it in.
        for (float refused : {c.refused, kNaN, kInfinity, -kInfinity})
            EXPECT_EQ(FMOD_ERR_INVALID_PARAM, unit->setParameter(c.index, refused));
        float value = 0.0f;
        EXPECT_EQ(FMOD_OK, unit->getParameter(c.index, &value, nullptr, 0));
        EXPECT_EQ(c.accepted, value) << "a refused value keeps the old one";
        // Indices run from 0 to count - 1, which makes count the first one out of range.
        EXPECT_EQ(FMOD_ERR_INVALID_PARAM, unit->setParameter(count, 0.0f));
        unit->release();
    }
    FMOD::DSP* none = nullptr;
    // A type with no unit behind it must report an error and leave the caller's pointer as it was.
    EXPECT_EQ(FMOD_ERR_UNSUPPORTED, m_System->createDSPByType(FMOD_DSP_TYPE_FORCEINT, &none));
    EXPECT_EQ(nullptr, none);
}

struct PassCase
{
    FMOD_DSP_TYPE type;
    float cutoff;
    float frequency;
    bool passes;
};

TEST_F(AudioKitEffect, BiquadsPassTheirBandAndCutTheOther)
{
    // Each tone lies a factor of ten from the cutoff, far enough that the filter's slope near it
    // does not matter.
    const PassCase cases[] = {
        {FMOD_DSP_TYPE_LOWPASS, 1000.0f, 100.0f, true},
        {FMOD_DSP_TYPE_LOWPASS, 1000.0f, 10000.0f, false},
        {FMOD_DSP_TYPE_HIGHPASS, 1000.0f, 10000.0f, true},
        {FMOD_DSP_TYPE_HIGHPASS, 1000.0f, 100.0f, false},
    };
    for (const PassCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.frequency << " Hz");
        g_Left.clear();
        g_Frame = 0;
        g_Signal = Sine(c.frequency);
        FMOD::DSP* unit = AddEffect(c.type);
        ASSERT_NE(nullptr, unit);
        unit->setParameter(0, c.cutoff);
        const std::vector<float>& heard = Run(0.2);
        ASSERT_GE(heard.size(), 9600u);
        // The first 0.1 s is skipped to let the filter settle. The 4800 frames left hold whole
        // cycles of both tones (10 at 100 Hz, 1000 at 10 kHz), so the RMS has no partial cycle in
        // it. A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354, which makes the
        // ratio the filter's gain.
        const float ratio = Rms(heard, 4800, 9600) / (0.5f / std::sqrt(2.0f));
        if (c.passes)
            EXPECT_NEAR(1.0f, ratio, 0.1f);
        else
            EXPECT_LT(ratio, 0.05f);
        unit->release();
    }
}

// At 48 kHz a delay of 250 ms is 12000 frames. The impulse gives 0.25 dry at frame 0, 0.8 at 12000
// and 0.8 x 0.5 = 0.4 at 24000, so the decay first applies to the second repeat. Frame 6000 lies
// between repeats and must be exactly 0.
TEST_F(AudioKitEffect, EchoRepeatsAnImpulseAtItsDelayDecayingByItsRatio)
{
    FMOD::DSP* echo = AddEffect(FMOD_DSP_TYPE_ECHO);
    ASSERT_NE(nullptr, echo);
    echo->setParameter(FMOD_DSP_ECHO_DELAY, 250.0f);
    echo->setParameter(FMOD_DSP_ECHO_DECAYRATIO, 0.5f);
    echo->setParameter(FMOD_DSP_ECHO_WETMIX, 0.8f);
    echo->setParameter(FMOD_DSP_ECHO_DRYMIX, 0.25f);
    const std::vector<float>& heard = Run(0.6);
    ASSERT_GE(heard.size(), 28800u);
    EXPECT_FLOAT_EQ(0.25f, heard[0]);
    EXPECT_FLOAT_EQ(0.8f, heard[12000]);
    EXPECT_FLOAT_EQ(0.4f, heard[24000]);
    EXPECT_EQ(0.0f, heard[6000]);
}

TEST_F(AudioKitEffect, DistortionDrivesQuietSamplesUpAndStaysBoundedAndFinite)
{
    FMOD::DSP* distortion = AddEffect(FMOD_DSP_TYPE_DISTORTION);
    ASSERT_NE(nullptr, distortion);
    // The last input is close to the largest float, about 3.4e38. Doubling it would already give
    // infinity, and infinity divided by infinity NaN, so it shows whether the curve copes with
    // overflow.
    const float inputs[] = {0.1f, -0.5f, 1.0f, 3.0e38f};
    g_Signal = [&inputs](uint64_t frame) {
        // A mix may ask for more than four frames, so the index is held at the last entry.
        return inputs[std::min<uint64_t>(frame, 3)];
    };
    distortion->setParameter(FMOD_DSP_DISTORTION_LEVEL, 0.0f);
    const std::vector<float>& clean = Run(4.0 / kRate);
    ASSERT_GE(clean.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(inputs[i], clean[i]) << "level 0 passes the sound unchanged";
    g_Left.clear();
    // Without this the second run would start past the table and read 3.0e38 for all its samples.
    // From here on, clean refers to the emptied g_Left.
    g_Frame = 0;
    distortion->setParameter(FMOD_DSP_DISTORTION_LEVEL, 1.0f);
    const std::vector<float>& driven = Run(4.0 / kRate);
    ASSERT_GE(driven.size(), 4u);
    EXPECT_GT(driven[0], 0.9f);
    EXPECT_LT(driven[1], -0.99f);
    EXPECT_FLOAT_EQ(1.0f, driven[2]);
    EXPECT_TRUE(std::isfinite(driven[3]));
    EXPECT_LT(driven[3], 1.01f) << "the curve flattens just above 1";
}

TEST_F(AudioKitEffect, ChorusWithoutWetTapsPassesItsDryShare)
{
    FMOD::DSP* chorus = AddEffect(FMOD_DSP_TYPE_CHORUS);
    ASSERT_NE(nullptr, chorus);
    g_Signal = Sine(440.0f);
    for (int tap : {FMOD_DSP_CHORUS_WETMIX1, FMOD_DSP_CHORUS_WETMIX2, FMOD_DSP_CHORUS_WETMIX3})
        chorus->setParameter(tap, 0.0f);
    chorus->setParameter(FMOD_DSP_CHORUS_DRYMIX, 1.0f);
    const std::vector<float>& dry = Run(0.05);
    // The expected value comes from the same formula and frame number as the source, so the
    // samples can be compared one by one.
    for (size_t i = 0; i < dry.size(); ++i)
        ASSERT_FLOAT_EQ(Sine(440.0f)(i), dry[i]) << i;

    g_Left.clear();
    // The harshest setting: 20 is the highest rate the range test sees accepted, and full feedback
    // returns the delayed sound undiminished. Two seconds give a runaway time to show. The frame
    // counter is not reset, as the values are checked for being finite and not against a
    // reference.
    chorus->setParameter(FMOD_DSP_CHORUS_WETMIX1, 1.0f);
    chorus->setParameter(FMOD_DSP_CHORUS_DEPTH, 1.0f);
    chorus->setParameter(FMOD_DSP_CHORUS_RATE, 20.0f);
    chorus->setParameter(FMOD_DSP_CHORUS_FEEDBACK, 1.0f);
    const std::vector<float>& wet = Run(2.0);
    for (float sample : wet)
        ASSERT_TRUE(std::isfinite(sample));
}

TEST_F(AudioKitEffect, ReverbLeavesATailThatTheRoomLevelControls)
{
    FMOD::DSP* reverb = AddEffect(FMOD_DSP_TYPE_SFXREVERB);
    ASSERT_NE(nullptr, reverb);
    const std::vector<float>& silentRoom = Run(1.0);
    ASSERT_GE(silentRoom.size(), 48000u);
    EXPECT_FLOAT_EQ(1.0f, silentRoom[0]) << "the dry level of 0 mB passes the impulse";
    // A level in mB is a gain of 10^(mB / 2000), so -10000 mB is 0.00001.
    EXPECT_LT(Rms(silentRoom, 4800, 48000), 1.0e-4f) << "a room of -10000 mB adds nearly nothing";

    g_Left.clear();
    g_Frame = 0;
    // Clears what the unit still holds of the first impulse, which would otherwise mix into the
    // second measurement.
    reverb->reset();
    reverb->setParameter(FMOD_DSP_SFXREVERB_ROOM, 0.0f);
    reverb->setParameter(FMOD_DSP_SFXREVERB_REFLECTIONSLEVEL, 0.0f);
    reverb->setParameter(FMOD_DSP_SFXREVERB_DECAYTIME, 2.0f);
    const std::vector<float>& hall = Run(1.5);
    ASSERT_GE(hall.size(), 72000u);
    // Early covers 0.1 to 0.5 s and late 1.0 to 1.5 s. With a decay time of 2 s, the time to fall
    // by 60 dB, the sound is still dying away in the late window, so its floor is set 100 times
    // lower.
    const float early = Rms(hall, 4800, 24000);
    const float late = Rms(hall, 48000, 72000);
    EXPECT_GT(early, 1.0e-4f);
    EXPECT_GT(late, 1.0e-6f) << "the tail lasts past the impulse";
    EXPECT_LT(late, early) << "and decays";
    for (float sample : hall)
        ASSERT_TRUE(std::isfinite(sample));
}
}  // namespace
