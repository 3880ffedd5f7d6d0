// The system's room reverb: voices feed it through their reverb send, and the
// active 3D reverbs around the listener set how much of the room is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Reverb.h"
#include "Tests/Platform/AudioKit/AudioKitTestMix.h"
#include "Tests/Runtime/Audio/AudioKitTestClock.h"

namespace
{
// A tenth of a second of sine, then silence.
constexpr uint64_t kBurstFrames = kRate / 10;

// The burst is 440 x 0.1 = 44 whole cycles, so it ends at a zero crossing without a click. After
// it the unit keeps writing zeros, which leaves the voice running while the tail is measured.
FMOD_RESULT WriteBurst(FMOD_DSP_STATE*, float*, float* out, unsigned int frames, int, int channels)
{
    for (unsigned int i = 0; i < frames; ++i, ++g_Frame)
    {
        const float sample =
            g_Frame < kBurstFrames ? 0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(g_Frame) / kRate) : 0.0f;
        for (int c = 0; c < channels; ++c)
            out[static_cast<size_t>(i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] = sample;
    }
    return FMOD_OK;
}

// A filter that lets nothing through.
FMOD_RESULT WriteSilence(FMOD_DSP_STATE*, float*, float* out, unsigned int frames, int, int channels)
{
    std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
    return FMOD_OK;
}

// Levels are in mB, hundredths of a decibel: a Room of -1000 is -10 dB, a gain of about 0.32.
// Fields not set here stay 0 through the value initialisation.
FMOD_REVERB_PROPERTIES Hall()
{
    FMOD_REVERB_PROPERTIES hall{};
    hall.Room = -1000;
    hall.RoomHF = -100;
    hall.DecayTime = 1.49f;
    hall.DecayHFRatio = 0.83f;
    hall.Reflections = -2602;
    hall.ReflectionsDelay = 0.007f;
    hall.Reverb = 200;
    hall.ReverbDelay = 0.011f;
    hall.HFReference = 5000.0f;
    hall.LFReference = 250.0f;
    hall.Diffusion = 100.0f;
    hall.Density = 100.0f;
    return hall;
}

// Reads the captured left channel directly, from up to but not including to. The range must not be
// empty and must lie within g_Left.
float Rms(size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(g_Left[i]) * g_Left[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

// How the burst reaches the master group: straight, or as a source plays,
// in a group inside a group that holds the source's filters.
enum class Route
{
    kDirect,
    kThroughASilencingFilter,
    kThroughASilencingFilterNotMarkedAsTheVoicesChain,
};

// One setup for TailAfterBurst. The channelRoom is the voice's send level in mB: 0 is full and
// -10000 turns it off.
struct RoomCase
{
    const char* name;
    FMOD_VECTOR listener;
    FMOD_VECTOR reverbAt;
    bool active;
    int channelRoom;
    Route route = Route::kDirect;
};

// Tests that measure more than once call TearDown and SetUp themselves in between. The framework's
// own calls come before the first and after the last, so the pairs stay balanced.
class AudioKitRoomReverb : public testing::Test
{
protected:
    void SetUp() override
    {
        g_Left.clear();
        g_Frame = 0;
        ASSERT_EQ(FMOD_OK, FMOD::System_Create(&m_System));
        ASSERT_EQ(FMOD_OK, m_System->init(32, FMOD_INIT_NORMAL, nullptr));
        FMOD_SetCaptureCallback(&CaptureLeft, nullptr);
    }
    void TearDown() override
    {
        FMOD_SetCaptureCallback(nullptr, nullptr);
        m_System->release();
    }

    // Plays the burst with a reverb of inner radius 10 and outer 20 and
    // answers the RMS of the left channel from 0.2 to 0.6 s, after the dry
    // sound stopped.
    float TailAfterBurst(const RoomCase& c)
    {
        // The reverb is left in the system. A second measurement on the same system would blend
        // both, and the burst would already be over, so each one needs a fresh SetUp.
        FMOD::Reverb* reverb = nullptr;
        EXPECT_EQ(FMOD_OK, m_System->createReverb(&reverb));
        const FMOD_REVERB_PROPERTIES hall = Hall();
        EXPECT_EQ(FMOD_OK, reverb->setProperties(&hall));
        EXPECT_EQ(FMOD_OK, reverb->set3DAttributes(&c.reverbAt, 10.0f, 20.0f));
        EXPECT_EQ(FMOD_OK, reverb->setActive(c.active));
        EXPECT_EQ(FMOD_OK, m_System->set3DListenerAttributes(0, &c.listener, nullptr, nullptr, nullptr));
        FMOD_DSP_DESCRIPTION burst = AudioKitUnitDescription("burst");
        burst.read = &WriteBurst;
        FMOD::DSP* unit = nullptr;
        EXPECT_EQ(FMOD_OK, m_System->createDSP(&burst, &unit));
        FMOD::Channel* channel = nullptr;
        EXPECT_EQ(FMOD_OK, m_System->playDSP(FMOD_CHANNEL_FREE, unit, false, &channel));
        // Done before the first update, so no part of the burst is mixed by the direct route.
        if (c.route != Route::kDirect)
            RouteThroughSilencingFilter(*channel, c.route == Route::kThroughASilencingFilter);
        FMOD_REVERB_CHANNELPROPERTIES send{};
        send.Room = c.channelRoom;
        EXPECT_EQ(FMOD_OK, channel->setReverbProperties(&send));
        EXPECT_EQ(FMOD_OK, m_System->update());
        // The 0.6 s are mixed in 60 steps of 10 ms, like a game's frames, and not in one long mix.
        for (int i = 0; i < 60; ++i)
        {
            m_Clock.Advance(0.6 / 60.0);
            EXPECT_EQ(FMOD_OK, m_System->update());
        }
        // One frame of slack allows for rounding in the summed clock steps.
        EXPECT_GE(g_Left.size(), static_cast<size_t>(0.6 * kRate) - 1);
        // The window opens at frame 9600, twice the burst's length, so what is left there comes
        // from the room. It closes at 0.59 s, a little before the capture ends.
        return Rms(static_cast<size_t>(0.2 * kRate), static_cast<size_t>(0.59 * kRate));
    }

    // Builds channel, dry, wet, master from the inside out, with the silencing filter on wet. The
    // voice is moved in last, when the chain is complete. An ASSERT that fails here leaves this
    // helper but not the test that called it.
    void RouteThroughSilencingFilter(FMOD::Channel& channel, bool markedAsTheVoicesChain)
    {
        FMOD::ChannelGroup* dry = nullptr;
        FMOD::ChannelGroup* wet = nullptr;
        ASSERT_EQ(FMOD_OK, m_System->createChannelGroup("dry", &dry));
        ASSERT_EQ(FMOD_OK, m_System->createChannelGroup("wet", &wet));
        ASSERT_EQ(FMOD_OK, wet->addGroup(dry));
        FMOD::ChannelGroup* master = nullptr;
        ASSERT_EQ(FMOD_OK, m_System->getMasterChannelGroup(&master));
        ASSERT_EQ(FMOD_OK, master->addGroup(wet));
        FMOD_DSP_DESCRIPTION silence = AudioKitUnitDescription("silence");
        silence.read = &WriteSilence;
        FMOD::DSP* filter = nullptr;
        ASSERT_EQ(FMOD_OK, m_System->createDSP(&silence, &filter));
        ASSERT_EQ(FMOD_OK, wet->addDSP(filter, nullptr));
        wet->SetReverbSendTap(markedAsTheVoicesChain);
        ASSERT_EQ(FMOD_OK, channel.setChannelGroup(dry));
    }

    AudioKitTestClock m_Clock;
    FMOD::System* m_System = nullptr;
};

TEST_F(AudioKitRoomReverb, AReverbAroundTheListenerLeavesATailAfterTheDrySoundStops)
{
    EXPECT_GT(TailAfterBurst({"inside", {0, 0, 0}, {0, 0, 0}, true, 0}), 0.002f);
}

// The expected tail is exactly 0 and not merely small: in all three cases the room must add
// nothing, and the dry sound is over. The first puts the reverb 25 away, past its outer radius of
// 20.
TEST_F(AudioKitRoomReverb, NoRoomIsHeardWithoutAnActiveReverbInReachOrASend)
{
    const RoomCase cases[] = {
        {"beyond the outer radius", {0, 0, 0}, {25, 0, 0}, true, 0},
        {"inactive", {0, 0, 0}, {0, 0, 0}, false, 0},
        {"send off", {0, 0, 0}, {0, 0, 0}, true, -10000},
    };
    for (const RoomCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EXPECT_EQ(0.0f, TailAfterBurst(c));
    }
}

// A voice's send is taken after its own filter chain: a chain that lets
// nothing through leaves the room silent; a group not marked as a voice's
// chain is a mixing stage, and the voice is sent before it.
TEST_F(AudioKitRoomReverb, TheSendIsTakenAfterTheVoicesOwnFilters)
{
    // The mark is the sole difference between the two cases. With it the send is taken behind the
    // filter and gets silence; without it the send comes before the filter, so the room sounds
    // although the dry path is mute.
    const RoomCase silenced{"after the filters", {0, 0, 0}, {0, 0, 0}, true, 0, Route::kThroughASilencingFilter};
    EXPECT_EQ(0.0f, TailAfterBurst(silenced));
    TearDown();
    SetUp();
    const RoomCase mixingStage{"before a mixing stage",
                               {0, 0, 0},
                               {0, 0, 0},
                               true,
                               0,
                               Route::kThroughASilencingFilterNotMarkedAsTheVoicesChain};
    EXPECT_GT(TailAfterBurst(mixingStage), 0.002f);
}

// Both cases should halve the tail. Half way, the weight is (20 - 15) / (20 - 10) = 0.5, and -602
// mB is 10^(-602 / 2000), about 0.5. Dividing by the full tail cancels the hall's own level.
TEST_F(AudioKitRoomReverb, TheRoomFadesLinearlyBetweenTheRadiiAndWithTheSendLevel)
{
    const float full = TailAfterBurst({"inside", {0, 0, 0}, {0, 0, 0}, true, 0});
    // Stops here on a silent reference, which the ratios below would divide by.
    ASSERT_GT(full, 0.0f);
    const RoomCase cases[] = {
        {"half way between the radii", {15, 0, 0}, {0, 0, 0}, true, 0},
        {"send at -602 mB", {0, 0, 0}, {0, 0, 0}, true, -602},
    };
    for (const RoomCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EXPECT_NEAR(0.5f, TailAfterBurst(c) / full, 0.02f);
    }
}

// Tests the blend by itself, without mixing any sound. The system is needed just to create the
// reverbs.
TEST(AudioKitReverbBlend, ZonesWeighInByTheirShare)
{
    AudioKitTestClock clock;
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD::System_Create(&system));
    ASSERT_EQ(FMOD_OK, system->init(8, FMOD_INIT_NORMAL, nullptr));
    FMOD::Reverb* near = nullptr;
    FMOD::Reverb* far = nullptr;
    ASSERT_EQ(FMOD_OK, system->createReverb(&near));
    ASSERT_EQ(FMOD_OK, system->createReverb(&far));
    // Both start from the same hall, so the blend can differ in the two fields changed below and
    // nowhere else.
    FMOD_REVERB_PROPERTIES a = Hall(), b = Hall();
    a.DecayTime = 1.0f;
    b.DecayTime = 3.0f;
    a.Room = -2000;
    b.Room = 0;
    near->setProperties(&a);
    far->setProperties(&b);
    const FMOD_VECTOR origin{0, 0, 0}, away{30, 0, 0};
    near->set3DAttributes(&origin, 10.0f, 20.0f);
    far->set3DAttributes(&away, 10.0f, 30.0f);
    // The listener at 15: the near reverb weighs 0.5, the far one (15 away) 0.75.
    const FMOD_VECTOR listener{15, 0, 0};
    const FMOD::Reverb* both[] = {near, far};
    const AudioKitReverbBlend blend = AudioKitBlendReverbs(both, 2, listener);
    // The weights add up to 1.25 and the level is held at 1. The properties use each weight's
    // share of that sum: 0.5 / 1.25 = 0.4 and 0.75 / 1.25 = 0.6.
    EXPECT_FLOAT_EQ(1.0f, blend.level);
    EXPECT_NEAR(1.0f * 0.4f + 3.0f * 0.6f, blend.properties.DecayTime, 1e-5f);
    // Room is averaged in mB and not as a gain: -2000 x 0.4 + 0 x 0.6 = -800.
    EXPECT_EQ(-800, blend.properties.Room);
    const FMOD::Reverb* nearOnly[] = {near};
    // Below a sum of 1 the level is the weight itself, so a single reverb fades with distance and
    // is not scaled up to full.
    EXPECT_FLOAT_EQ(0.5f, AudioKitBlendReverbs(nearOnly, 1, listener).level);
    // An inactive reverb weighs 0 even with the listener within its radius.
    near->setActive(false);
    EXPECT_FLOAT_EQ(0.0f, AudioKitBlendReverbs(nearOnly, 1, listener).level);
    system->release();
}
}  // namespace
