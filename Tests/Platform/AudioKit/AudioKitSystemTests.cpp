// The audio kit as the engine drives it: non-real-time and threaded mixing,
// gains down the group tree, units stacked on a group, planted failures,
// the device-list callback and the error texts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Tests/Platform/AudioKit/AudioKitTestMix.h"
#include "Tests/Runtime/Audio/AudioKitTestClock.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{

// Checks the kit by the numbers that come out of its mix. The fixture holds a test clock and sets
// up a system, its master group and a capture callback; a test advances the clock, calls update,
// and reads either the DSP clock or the block that CaptureLastBlock left in g_LastBlock. Signal
// groups are fed a constant 1, so a captured sample is the product of the gains and units on its
// way to the master. The real-time test instead works beside the kit's own mixing thread.
std::vector<float> g_LastBlock;

void CaptureLastBlock(const float* samples, unsigned int frames, int channels, int, void*)
{
    // assign replaces the earlier block, so after several blocks in one update the last one
    // remains. Samples are interleaved: 1 frame of 2 channels is 2 floats.
    g_LastBlock.assign(samples, samples + static_cast<size_t>(frames) * channels);
}

FMOD_RESULT Double(FMOD_DSP_STATE*, float* in, float* out, unsigned int frames, int, int outChannels)
{
    for (unsigned int i = 0; i < frames * static_cast<unsigned int>(outChannels); ++i)
        out[i] = 2.0f * in[i];
    return FMOD_OK;
}

FMOD_DSP_DESCRIPTION Unit(const char* name, FMOD_DSP_READCALLBACK read)
{
    FMOD_DSP_DESCRIPTION description = AudioKitUnitDescription(name);
    description.read = read;
    return description;
}

uint64_t ClockOf(FMOD::System& system)
{
    unsigned int high = 0;
    unsigned int low = 0;
    EXPECT_EQ(FMOD_OK, system.getDSPClock(&high, &low));
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined. high 1
    // and low 5 give 4294967301.
    return (static_cast<uint64_t>(high) << 32) | low;
}

class AudioKitSystem : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(FMOD_OK, FMOD::System_Create(&m_System));
        ASSERT_EQ(FMOD_OK, m_System->init(32, FMOD_INIT_NORMAL, nullptr));
        ASSERT_EQ(FMOD_OK, m_System->getMasterChannelGroup(&m_Master));
        FMOD_SetCaptureCallback(&CaptureLastBlock, nullptr);
    }
    void TearDown() override
    {
        FMOD_SetCaptureCallback(nullptr, nullptr);
        m_System->release();
        // Emptied so that the next test cannot read a block of this one as its own.
        g_LastBlock.clear();
    }

    // A group under the master whose mixing unit receives a constant 1.
    FMOD::ChannelGroup* GroupWithSignal(FMOD::ChannelGroup* parent)
    {
        FMOD::ChannelGroup* group = nullptr;
        EXPECT_EQ(FMOD_OK, m_System->createChannelGroup("signal", &group));
        EXPECT_EQ(FMOD_OK, parent->addGroup(group));
        const FMOD_DSP_DESCRIPTION ones = Unit("ones", &WriteOnes);
        FMOD::DSP* source = nullptr;
        EXPECT_EQ(FMOD_OK, m_System->createDSP(&ones, &source));
        // The source is an input of the group's mixing unit, not a unit of the group, so the
        // group's gains and the units stacked on it act on the 1.
        EXPECT_EQ(FMOD_OK, group->GetMixUnit()->addInput(source, nullptr));
        return group;
    }

    float MixOneFrame()
    {
        m_Clock.Advance(1.0 / kRate);
        EXPECT_EQ(FMOD_OK, m_System->update());
        // NaN equals nothing, so a missing block fails the caller's EXPECT_EQ instead of passing
        // as silence.
        return g_LastBlock.empty() ? kNaN : g_LastBlock.front();
    }

    AudioKitTestClock m_Clock;
    FMOD::System* m_System = nullptr;
    FMOD::ChannelGroup* m_Master = nullptr;
};

TEST_F(AudioKitSystem, UpdateMixesExactlyTheFramesTheClockAdvanced)
{
    m_Clock.Advance(0.5);
    ASSERT_EQ(FMOD_OK, m_System->update());
    EXPECT_EQ(24000u, ClockOf(*m_System));
    // Whole blocks and a remainder: 1/60 s is 800 frames, 1000 frames is no block multiple.
    m_Clock.Advance(1.0 / 60.0);
    m_System->update();
    EXPECT_EQ(24800u, ClockOf(*m_System));
    m_Clock.Advance(1000.0 / kRate);
    m_System->update();
    EXPECT_EQ(25800u, ClockOf(*m_System));
    // A clock that stands still mixes nothing.
    m_System->update();
    EXPECT_EQ(25800u, ClockOf(*m_System));
}

TEST_F(AudioKitSystem, GainsMultiplyDownTheTreeAndNonFiniteOnesSilence)
{
    FMOD::ChannelGroup* parent = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->createChannelGroup("parent", &parent));
    ASSERT_EQ(FMOD_OK, m_Master->addGroup(parent));
    FMOD::ChannelGroup* child = GroupWithSignal(parent);
    EXPECT_EQ(1.0f, MixOneFrame());

    // Volume and listener volume are separate gains and both count: 0.5 on the parent times 0.5 on
    // the child gives 0.25.
    parent->setVolume(0.5f);
    child->setListenerVolume(0.5f);
    EXPECT_EQ(0.25f, MixOneFrame());
    child->setMute(true);
    EXPECT_EQ(0.0f, MixOneFrame());
    child->setMute(false);

    const float poisons[] = {kNaN, std::numeric_limits<float>::infinity()};
    for (float poison : poisons)
    {
        child->setVolume(poison);
        EXPECT_EQ(0.0f, MixOneFrame()) << poison;
        // The child is restored before the parent is poisoned, so the second zero can come from
        // the parent's gain alone.
        child->setVolume(1.0f);
        parent->setListenerVolume(poison);
        EXPECT_EQ(0.0f, MixOneFrame()) << poison;
        parent->setListenerVolume(1.0f);
    }
    // The two factors of 0.5 from before the loop still stand, so 0.25 shows that no NaN or
    // infinity stayed behind in the mix.
    EXPECT_EQ(0.25f, MixOneFrame());
}

TEST_F(AudioKitSystem, UnitsStackAboveTheHeadAndReleasingOneClosesTheGap)
{
    FMOD::ChannelGroup* group = GroupWithSignal(m_Master);
    FMOD::DSP* fader = nullptr;
    group->getDSPHead(&fader);
    const FMOD_DSP_DESCRIPTION doubling = Unit("double", &Double);
    FMOD::DSP* first = nullptr;
    FMOD::DSP* second = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->createDSP(&doubling, &first));
    ASSERT_EQ(FMOD_OK, m_System->createDSP(&doubling, &second));
    ASSERT_EQ(FMOD_OK, group->addDSP(first, nullptr));
    ASSERT_EQ(FMOD_OK, group->addDSP(second, nullptr));
    FMOD::DSP* head = nullptr;
    group->getDSPHead(&head);
    EXPECT_EQ(second, head);
    EXPECT_EQ(4.0f, MixOneFrame());

    // A bypassed unit passes its input on, which leaves one doubling; an inactive one, below,
    // silences the chain instead.
    first->setBypass(true);
    EXPECT_EQ(2.0f, MixOneFrame());
    first->setBypass(false);
    second->setActive(false);
    EXPECT_EQ(0.0f, MixOneFrame());

    ASSERT_EQ(FMOD_OK, second->release());
    group->getDSPHead(&head);
    EXPECT_EQ(first, head);
    EXPECT_EQ(2.0f, MixOneFrame());
    ASSERT_EQ(FMOD_OK, first->release());
    group->getDSPHead(&head);
    EXPECT_EQ(fader, head);
    EXPECT_EQ(1.0f, MixOneFrame());
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, fader->release()) << "the kit's own units are not the caller's";
}

TEST_F(AudioKitSystem, APlantedFailureHitsTheNthCallOfItsKindOnly)
{
    // SetUp makes no createChannelGroup call, so the second call in this test is the one that
    // fails. The third succeeds: the failure is spent once it has struck.
    FMOD_FailCall(FMOD_KITCALL::System_createChannelGroup, 2, FMOD_ERR_MEMORY);
    FMOD::ChannelGroup* group = nullptr;
    EXPECT_EQ(FMOD_OK, m_System->createChannelGroup("first", &group));
    EXPECT_EQ(FMOD_ERR_MEMORY, m_System->createChannelGroup("second", &group));
    EXPECT_EQ(FMOD_OK, m_System->createChannelGroup("third", &group));
}

TEST_F(AudioKitSystem, AChangedDriverListReachesTheCallbackInsideTheNextUpdate)
{
    // The callback is a plain function pointer, so its lambda cannot capture and counts in a
    // static. The reset keeps a repeated run in one process from starting at the old count.
    static int s_Calls = 0;
    s_Calls = 0;
    m_System->setCallback(+[](FMOD::System*, FMOD_SYSTEM_CALLBACKTYPE type, void*, void*) {
        if (type == FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED)
            ++s_Calls;
        return FMOD_OK;
    });
    AudioKitTestClock::SetDrivers({{"Headphones", FMOD_SPEAKERMODE_STEREO}, {"Speakers", FMOD_SPEAKERMODE_5POINT1}});
    EXPECT_EQ(0, s_Calls);
    m_System->update();
    EXPECT_EQ(1, s_Calls);
    m_System->update();
    EXPECT_EQ(1, s_Calls);
    int drivers = 0;
    m_System->getNumDrivers(&drivers);
    EXPECT_EQ(2, drivers);
}

TEST_F(AudioKitSystem, ACloseReleasesWhatTheOwnerLeftAndAFreshInitStartsAgain)
{
    static int s_Released = 0;
    s_Released = 0;
    FMOD_DSP_DESCRIPTION counted = Unit("counted", nullptr);
    counted.release = +[](FMOD_DSP_STATE*) {
        ++s_Released;
        return FMOD_OK;
    };
    FMOD::DSP* unit = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->createDSP(&counted, &unit));
    ASSERT_EQ(FMOD_OK, m_Master->addDSP(unit, nullptr));
    m_Clock.Advance(0.25);
    m_System->update();
    // The unit is still in the master's chain and the test has not released it, so the one release
    // counted below is the work of close.
    ASSERT_EQ(FMOD_OK, m_System->close());
    EXPECT_EQ(1, s_Released);
    EXPECT_EQ(FMOD_ERR_INITIALIZATION, m_System->getMasterChannelGroup(&m_Master));

    ASSERT_EQ(FMOD_OK, m_System->init(32, FMOD_INIT_NORMAL, nullptr));
    // The clock starts from 0 although 12000 frames were mixed before the close.
    EXPECT_EQ(0u, ClockOf(*m_System));
    m_Clock.Advance(0.25);
    m_System->update();
    EXPECT_EQ(12000u, ClockOf(*m_System));
}

TEST(AudioKitErrors, EveryResultHasATextAndOthersAreUnknown)
{
    EXPECT_STREQ("No errors.", FMOD_ErrorString(FMOD_OK));
    // FMOD_RESULT_COUNT is itself no result: values from 0 to one below it need a text, while the
    // count and -1 fall outside.
    for (int result = 0; result < FMOD_RESULT_COUNT; ++result)
        EXPECT_STRNE("Unknown error.", FMOD_ErrorString(static_cast<FMOD_RESULT>(result))) << result;
    EXPECT_STREQ("Unknown error.", FMOD_ErrorString(static_cast<FMOD_RESULT>(FMOD_RESULT_COUNT)));
    EXPECT_STREQ("Unknown error.", FMOD_ErrorString(static_cast<FMOD_RESULT>(-1)));
}

// Without a non-real-time clock a thread of the kit mixes; graph changes
// from this thread meanwhile wait for the block in progress.
TEST(AudioKitRealTime, AThreadMixesWhileTheGraphChanges)
{
    FMOD_SetMixClock(nullptr);
    FMOD_SetAutodetectOutput(FMOD_OUTPUTTYPE_HEADLESS);
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD::System_Create(&system));
    // With blocks of 256 frames, the 4096 frames awaited below are 16 blocks.
    ASSERT_EQ(FMOD_OK, system->setDSPBufferSize(256, 2));
    ASSERT_EQ(FMOD_OK, system->init(32, FMOD_INIT_NORMAL, nullptr));
    FMOD::ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    const FMOD_DSP_DESCRIPTION doubling = Unit("double", &Double);
    // The deadline ends the loop if the thread never mixes; the check after it then fails instead
    // of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int cycles = 0;
    while (ClockOf(*system) < 4096 && std::chrono::steady_clock::now() < deadline)
    {
        FMOD::DSP* unit = nullptr;
        ASSERT_EQ(FMOD_OK, system->createDSP(&doubling, &unit));
        ASSERT_EQ(FMOD_OK, master->addDSP(unit, nullptr));
        // Even cycles run with the unit bypassed and odd ones with it doubling, so both paths meet
        // the mixing thread.
        unit->setBypass(cycles % 2 == 0);
        ASSERT_EQ(FMOD_OK, unit->release());
        ++cycles;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(ClockOf(*system), 4096u);
    system->release();
}
}  // namespace
