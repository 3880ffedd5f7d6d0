// The effect plug-in host: what effect states see of the sample clock, the
// side-chain rule, parameters, failures, the native plug-in registry's
// refresh and the smoothing coefficient.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioEffectPlugin.h"
#include "Runtime/Audio/AudioPlayerQueries.h"
#include "Runtime/Audio/GlobalDSPClock.h"
#include "Runtime/Interfaces/NativePluginRegistry.h"
#include "Tests/Runtime/Audio/AudioManagerTestFixture.h"

namespace
{
// One record for each call of the process callback. The values are copied during the call because
// the host's state moves on with every block, so a test that read the state later could not tell
// two blocks apart.
struct Seen
{
    uint64_t tick;
    uint64_t previous;
    uint32_t rate;
    uint32_t flags;
    // Holds -1 when the effect has no side-chain buffer, which none of the sample values used here
    // (0, 3, 5 and 7) can be mistaken for.
    float sideChainAtStart;
};
// The callbacks are plain function pointers and carry no test object, so what they observe goes
// into globals. The fixture resets these before each test, and a test can therefore index the
// records from 0.
std::vector<Seen> g_Seen;
int g_Created = 0;
int g_Released = 0;
bool g_FailProcess = false;

// Stands in for an effect: it records what it was shown, copies its input through so that the
// chain keeps its signal, then marks the side-chain buffer. The copy is sized by the input
// channels, so the output needs room for at least as many.
int RecordProcess(AudioEffectState* state, float* in, float* out, unsigned int frames, int inChannels, int)
{
    // This has to come before the write of 7 below, or every record would show the effect's own
    // mark instead of what the host left in the buffer.
    g_Seen.push_back({state->currdsptick, state->prevdsptick, state->samplerate, state->flags,
                      state->sidechainbuffer != nullptr ? state->sidechainbuffer[0] : -1.0f});
    std::memcpy(out, in, sizeof(float) * frames * inChannels);
    // The 7 is a marker: if it is still there after a block, the host left the buffer alone, and
    // if it has turned to 0, the host cleared it.
    if (state->sidechainbuffer != nullptr)
        state->sidechainbuffer[0] = 7.0f;
    return g_FailProcess ? 1 : 0;
}

// Returning 0 reports success. The count shows whether the host got as far as creating an effect
// state, and CountRelease below gives the other half of the pair.
int CountCreate(AudioEffectState*)
{
    ++g_Created;
    return 0;
}

int CountRelease(AudioEffectState*)
{
    ++g_Released;
    return 0;
}

// A result other than 0 refuses the creation. It leaves g_Created alone, so a refused state is not
// counted as a created one.
int FailCreate(AudioEffectState*) { return 3; }

// A stereo block of 1024 frames.
constexpr uint32_t kStereoBlockSamples = 2048;

// Builds the smallest definition the tests share. A test adds flags, parameters or a failing
// callback to its own copy before it hands the definition to a plug-in.
AudioEffectDefinition Definition(const char* name)
{
    // Value initialisation zeroes the fields not set below, so flags, the parameter count and the
    // parameter callbacks start out empty.
    AudioEffectDefinition definition{};
    definition.structsize = AudioEffectDefinition::kStructureSize;
    definition.paramstructsize = AudioEffectDefinition::kParameterStructureSize;
    // strncpy writes no terminator when the name fills the field. The names passed in here are
    // short, and the test of a full field fills it with memset instead.
    std::strncpy(definition.name, name, sizeof(definition.name));
    definition.create = &CountCreate;
    definition.release = &CountRelease;
    definition.process = &RecordProcess;
    return definition;
}

// Gives each test a running kit, empty records and no leftover plug-ins. The base fixture supplies
// the manager and Frame, which advances the mix by a time in seconds.
class AudioEffectHost : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        g_Seen.clear();
        g_Created = g_Released = 0;
        g_FailProcess = false;
        Start();
        // A fatal failure in SetUp makes the framework skip the test body, so no test asks a kit
        // that is not running for its system.
        ASSERT_TRUE(Manager().IsKitRunning());
    }
    void TearDown() override
    {
        // Plug-ins go first, then the registry their definitions were offered through, and the
        // base fixture's own teardown runs last, after the effects are gone.
        ClearAudioEffectPlugins();
        ClearNativePlugins();
        AudioManagerTest::TearDown();
    }

    FMOD::System* System() { return Manager().GetFMODSystem(); }
    // A unit is processed only while it hangs in a chain that is mixed, so tests that count blocks
    // insert it first. ASSERT_EQ in a helper leaves the helper and not the calling test.
    void Insert(FMOD::DSP* dsp) { ASSERT_EQ(FMOD_OK, Manager().GetChannelGroup_FX_UseVolume()->addDSP(dsp, nullptr)); }
};

TEST_F(AudioEffectHost, StatesSeeTheTickThePreviousTickTheRateAndTheFlags)
{
    AudioEffectPlugin plugin(Definition("Recorder"), true);
    FMOD::DSP* dsp = plugin.CreateDSP(System(), nullptr, nullptr);
    ASSERT_NE(nullptr, dsp);
    EXPECT_EQ(1, g_Created);
    Insert(dsp);
    AudioPlayerQueries paused;
    // The unary plus turns the lambda, which captures nothing, into a plain function pointer.
    paused.isPlayerPaused = +[] {
        return true;
    };
    SetAudioPlayerQueries(paused);
    // The clock need not stand at 0 here, so the expected ticks are counted from its present
    // value.
    const uint64_t start = GetGlobalDSPClock().tick.load();
    // 1024 frames at 48000 Hz are exactly one mix block, so each of these calls leads to one
    // record.
    Frame(1024.0 / 48000.0);
    Frame(1024.0 / 48000.0);
    ASSERT_EQ(2u, g_Seen.size());
    EXPECT_EQ(start, g_Seen[0].tick);
    // No block came before the first one, so its previous tick is 0 whatever the clock reads. The
    // second block then sees start + 1024 as its tick and start as the previous one.
    EXPECT_EQ(0u, g_Seen[0].previous);
    EXPECT_EQ(start + 1024, g_Seen[1].tick);
    EXPECT_EQ(start, g_Seen[1].previous);
    EXPECT_EQ(48000u, g_Seen[1].rate);
    // The update sets the flags before it mixes.
    EXPECT_EQ(GlobalDSPClock::kUpdateRunsFlag | GlobalDSPClock::kPlayerPausedFlag,
              g_Seen[1].flags & AudioEffectState::kClockFlagsMask);
    // Default queries take the paused answer away again. The next frame must lose the paused flag
    // and keep the update flag, and no later test inherits the answer.
    SetAudioPlayerQueries(AudioPlayerQueries());
    Frame(1024.0 / 48000.0);
    EXPECT_EQ(GlobalDSPClock::kUpdateRunsFlag, g_Seen[2].flags & AudioEffectState::kClockFlagsMask);
    EXPECT_EQ(1, plugin.GetInstanceCount());
    // Releasing the unit has to reach the effect's release callback and lower the instance count,
    // both exactly once.
    ASSERT_EQ(FMOD_OK, dsp->release());
    EXPECT_EQ(1, g_Released);
    EXPECT_EQ(0, plugin.GetInstanceCount());
}

// The clearing depends on whether a block directly follows the last processed one. If it does, the
// effect reads what was sent and the buffer is cleared afterwards; if not, the buffer is cleared
// beforehand and left as the effect wrote it. The marker at index 0 therefore goes 5, 0, 7 around
// the first block and 7, 7, 0 around the second.
TEST_F(AudioEffectHost, ASideChainBufferIsClearedAfterEveryBlockAndBeforeOneThatFollowsSkippedBlocks)
{
    AudioEffectDefinition definition = Definition("Ducker");
    definition.flags = AudioEffectDefinition::kSideChainTargetFlag;
    AudioEffectPlugin plugin(definition, true);
    // Filled with 5 so that samples nobody cleared can be recognised. The vector is larger than
    // the 2048 samples the host is told about.
    std::vector<float> sideChain(2048 * 8, 5.0f);
    // The buffer holds a stereo block of 1024 frames for the host.
    FMOD::DSP* dsp = plugin.CreateDSP(System(), nullptr, sideChain.data(), kStereoBlockSamples);
    ASSERT_NE(nullptr, dsp);
    Insert(dsp);
    Frame(1024.0 / 48000.0);
    ASSERT_EQ(1u, g_Seen.size());
    EXPECT_EQ(AudioEffectState::kSideChainTargetFlag, g_Seen[0].flags & AudioEffectState::kSideChainTargetFlag);
    EXPECT_EQ(0.0f, g_Seen[0].sideChainAtStart) << "the first block follows no block: cleared before it";
    EXPECT_EQ(7.0f, sideChain[0]);
    Frame(1024.0 / 48000.0);
    EXPECT_EQ(7.0f, g_Seen[1].sideChainAtStart);
    EXPECT_EQ(0.0f, sideChain[0]) << "a block that follows its predecessor is cleared after";
    // Bypassed for two blocks; stale samples then wait in the buffer.
    dsp->setBypass(true);
    // 2048 frames make two blocks. The bypassed effect is not called for them, which is why the
    // count below is 3 and not 5.
    Frame(2048.0 / 48000.0);
    // Written while the effect is bypassed, this plays the part of a sender whose samples are out
    // of date by the time processing resumes. They must not reach the effect.
    sideChain[0] = 5.0f;
    dsp->setBypass(false);
    Frame(1024.0 / 48000.0);
    ASSERT_EQ(3u, g_Seen.size());
    EXPECT_EQ(0.0f, g_Seen[2].sideChainAtStart);
    EXPECT_EQ(7.0f, sideChain[0]);
}

// Whether blocks are adjacent has to be judged by their real length. The ticks run start, start +
// 1024, start + 1600: the last step is 576, and a rule that expected 1024 each time would see a
// gap there and throw away the samples sent for the third block.
TEST_F(AudioEffectHost, AShorterBlockRightAfterAFullOneKeepsWhatWasSentForIt)
{
    AudioEffectDefinition definition = Definition("Ducker");
    definition.flags = AudioEffectDefinition::kSideChainTargetFlag;
    AudioEffectPlugin plugin(definition, true);
    std::vector<float> sideChain(kStereoBlockSamples, 0.0f);
    FMOD::DSP* dsp = plugin.CreateDSP(System(), nullptr, sideChain.data(), kStereoBlockSamples);
    ASSERT_NE(nullptr, dsp);
    Insert(dsp);
    // A request of 1600 frames is mixed as a block of 1024 and one of 576.
    Frame(1600.0 / 48000.0);
    ASSERT_EQ(2u, g_Seen.size());
    // The first block had no predecessor, so its marker was left in the buffer and the short block
    // finds it.
    EXPECT_EQ(7.0f, g_Seen[1].sideChainAtStart) << "the short block follows the full one";
    EXPECT_EQ(0.0f, sideChain[0]) << "cleared after the short block";
    // Plays a sender that writes between two frames. The value survives to the next block because
    // that block starts where the short one ended.
    sideChain[0] = 3.0f;
    Frame(1600.0 / 48000.0);
    ASSERT_EQ(4u, g_Seen.size());
    EXPECT_EQ(3.0f, g_Seen[2].sideChainAtStart) << "the full block follows the short one";
}

TEST_F(AudioEffectHost, ABlockLargerThanTheSideChainBufferPassesThroughWithoutProcessing)
{
    AudioEffectDefinition definition = Definition("Ducker");
    definition.flags = AudioEffectDefinition::kSideChainTargetFlag;
    AudioEffectPlugin plugin(definition, true);
    // Room for half a stereo block of 1024 frames.
    std::vector<float> sideChain(1024, 5.0f);
    // The capacity counts samples over all channels, not frames. A stereo block of 1024 frames
    // needs 2048 and this buffer offers 1024.
    FMOD::DSP* dsp = plugin.CreateDSP(System(), nullptr, sideChain.data(), uint32_t(sideChain.size()));
    ASSERT_NE(nullptr, dsp);
    Insert(dsp);
    Frame(1024.0 / 48000.0);
    EXPECT_TRUE(g_Seen.empty()) << "the effect would index past its buffer";
    // The host does not touch the buffer either: the 5 has been neither cleared nor overwritten by
    // the marker.
    EXPECT_EQ(5.0f, sideChain[0]);
}

TEST_F(AudioEffectHost, ADefinitionWithoutParametersMakesADSPWithNone)
{
    AudioEffectPlugin plugin(Definition("Plain"), false);
    FMOD::DSP* dsp = plugin.CreateDSP(System(), nullptr, nullptr);
    ASSERT_NE(nullptr, dsp);
    // Starts at -1 so that a query which writes nothing cannot pass for a count of 0.
    int count = -1;
    dsp->getNumParameters(&count);
    EXPECT_EQ(0, count);
    dsp->release();
}

// The last value that reached the effect's callback, which lets a test tell a refused value from a
// forwarded one.
float g_SetValue = 0.0f;
int StoreParameter(AudioEffectState*, int, float value)
{
    g_SetValue = value;
    return 0;
}

TEST_F(AudioEffectHost, ParametersOutsideTheirRangeAreRefused)
{
    // The definition points at this parameter, which is declared ahead of the plug-in and so
    // outlives it.
    AudioEffectParameterDefinition parameter = {};
    std::strcpy(parameter.name, "Ratio");
    parameter.min = 0.2f;
    parameter.max = 10.0f;
    AudioEffectDefinition definition = Definition("Ranged");
    definition.numparameters = 1;
    definition.paramdefs = &parameter;
    definition.setfloatparameter = &StoreParameter;
    AudioEffectPlugin plugin(definition, false);
    FMOD::DSP* dsp = plugin.CreateDSP(System(), nullptr, nullptr);
    ASSERT_NE(nullptr, dsp);
    // A value outside the range and not among those tried, so finding it unchanged proves that the
    // callback was not reached.
    g_SetValue = -1.0f;
    // One value below the range, one above it and one that is no number. The last needs care in
    // the host: comparisons with NaN are false, so a test for "below minimum or above maximum"
    // alone would let it through.
    for (float refused : {0.0f, 10.5f, std::nanf("")})
    {
        EXPECT_EQ(FMOD_ERR_INVALID_PARAM, dsp->setParameter(0, refused)) << refused;
        EXPECT_EQ(-1.0f, g_SetValue);
    }
    // Both ends belong to the range: 0.2 and 10 are accepted just like 2.
    for (float accepted : {0.2f, 2.0f, 10.0f})
    {
        EXPECT_EQ(FMOD_OK, dsp->setParameter(0, accepted)) << accepted;
        EXPECT_EQ(accepted, g_SetValue);
    }
    dsp->release();
}

TEST_F(AudioEffectHost, ParameterNamesAndUnitsThatFillTheirFieldsAreCutAtTheirSize)
{
    AudioEffectParameterDefinition parameters[2] = {};
    // memset fills the fields to the last byte and leaves no terminator, so a host that treated
    // them as ordinary strings would read on into the next field.
    std::memset(parameters[0].name, 'N', sizeof(parameters[0].name));
    std::memset(parameters[0].unit, 'U', sizeof(parameters[0].unit));
    parameters[0].description = "how much";
    parameters[0].min = -1.0f;
    parameters[0].max = 2.0f;
    std::strcpy(parameters[1].name, "Mix");
    AudioEffectDefinition definition = Definition("");
    std::memset(definition.name, 'E', sizeof(definition.name));
    definition.numparameters = 2;
    definition.paramdefs = parameters;
    AudioEffectPlugin plugin(definition, false);
    FMOD::DSP* dsp = plugin.CreateDSP(System(), nullptr, nullptr);
    ASSERT_NE(nullptr, dsp);
    char name[64] = {};
    char unit[64] = {};
    char description[64] = {};
    float minimum = 0.0f;
    float maximum = 0.0f;
    ASSERT_EQ(FMOD_OK, dsp->getParameterInfo(0, name, unit, description, sizeof(description), &minimum, &maximum));
    // Fifteen characters plus a terminator fit the kit's field of 16. The effect's own name is cut
    // by the same rule further down, to 31 characters plus a terminator.
    EXPECT_EQ(std::string(15, 'N'), name);
    EXPECT_EQ(std::string(15, 'U'), unit);
    EXPECT_STREQ("how much", description);
    EXPECT_EQ(-1.0f, minimum);
    EXPECT_EQ(2.0f, maximum);
    char unitName[32] = {};
    dsp->getInfo(unitName, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::string(31, 'E'), unitName);
    dsp->release();
}

TEST_F(AudioEffectHost, AFailingEffectCallbackSurfacesAsUnsupported)
{
    AudioEffectDefinition definition = Definition("Broken");
    // Any parameter value fails in this callback. The kit's caller gets a general error code and
    // not the effect's own result of 1.
    definition.setfloatparameter = +[](AudioEffectState*, int, float) {
        return 1;
    };
    AudioEffectParameterDefinition parameter{};
    // A value in range, so the callback is reached.
    parameter.max = 1.0f;
    definition.numparameters = 1;
    definition.paramdefs = &parameter;
    AudioEffectPlugin plugin(definition, true);
    FMOD::DSP* dsp = plugin.CreateDSP(System(), nullptr, nullptr);
    ASSERT_NE(nullptr, dsp);
    EXPECT_EQ(FMOD_ERR_UNSUPPORTED, dsp->setParameter(0, 0.5f));
    dsp->release();
}

// Creation can fail at two points: the effect's create callback refuses, or the kit cannot make
// the unit. In both cases the caller gets null and the instance count stays at 0.
TEST_F(AudioEffectHost, AFailedCreationLeavesNoStateBehind)
{
    AudioEffectDefinition definition = Definition("Refuser");
    definition.create = &FailCreate;
    AudioEffectPlugin refusing(definition, true);
    EXPECT_EQ(nullptr, refusing.CreateDSP(System(), nullptr, nullptr));
    EXPECT_EQ(0, refusing.GetInstanceCount());

    AudioEffectPlugin plugin(Definition("Recorder"), true);
    // Makes the kit's createDSP call fail with a memory error, so the plug-in's own callbacks are
    // not at fault this time.
    FMOD_FailCall(FMOD_KITCALL::System_createDSP, 1, FMOD_ERR_MEMORY);
    EXPECT_EQ(nullptr, plugin.CreateDSP(System(), nullptr, nullptr));
    EXPECT_EQ(0, plugin.GetInstanceCount());
    // CountCreate was not reached, so a unit the kit refuses leaves no effect state that would
    // need a release.
    EXPECT_EQ(0, g_Created);
}

// Two libraries; what they offer is switched by the test.
std::vector<AudioEffectDefinition*> g_FirstOffers;
// The vectors hold pointers to definitions owned by the running test, which have to stay alive for
// as long as the registry may ask for them.
std::vector<AudioEffectDefinition*> g_SecondOffers;

// Hands out the vector's own storage, which is valid until the vector changes. A test that changes
// an offer therefore asks for the plug-ins again.
int FirstLibrary(AudioEffectDefinition*** definitions)
{
    *definitions = g_FirstOffers.data();
    return static_cast<int>(g_FirstOffers.size());
}

int SecondLibrary(AudioEffectDefinition*** definitions)
{
    *definitions = g_SecondOffers.data();
    return static_cast<int>(g_SecondOffers.size());
}

// Walks the registry through three offers: Echo, Gate and a second Echo give two plug-ins, Echo
// alone gives one, and nothing at all gives a null list with a count of 0.
TEST_F(AudioEffectHost, TheRegistryTakesTheFirstOfOneNameAndDropsWhatIsNoLongerOffered)
{
    AudioEffectDefinition echoFirst = Definition("Echo");
    AudioEffectDefinition echoSecond = Definition("Echo");
    // Without its process callback the second Echo can be told from the first, although both carry
    // the same name.
    echoSecond.process = nullptr;
    AudioEffectDefinition gate = Definition("Gate");
    g_FirstOffers = {&echoFirst, &gate};
    g_SecondOffers = {&echoSecond};
    RegisterNativePlugin({"first", nullptr, &FirstLibrary});
    // A library that has no function to list effects must be passed over without disturbing those
    // registered around it.
    RegisterNativePlugin({"none", nullptr, nullptr});
    RegisterNativePlugin({"second", nullptr, &SecondLibrary});

    int count = 0;
    AudioEffectPlugin** plugins = GetAudioEffectPlugins(count);
    ASSERT_EQ(2, count);
    EXPECT_STREQ("Echo", plugins[0]->GetDefinition().name);
    EXPECT_EQ(&RecordProcess, plugins[0]->GetDefinition().process) << "the first library's";
    EXPECT_STREQ("Gate", plugins[1]->GetDefinition().name);

    // Two units of one plug-in, of which only the first goes into a chain, so that dropping the
    // plug-in is checked for units in use and for loose ones.
    FMOD::DSP* first = plugins[1]->CreateDSP(System(), nullptr, nullptr);
    FMOD::DSP* second = plugins[1]->CreateDSP(System(), nullptr, nullptr);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    Insert(first);
    g_FirstOffers = {&echoFirst};
    // The list is fetched anew because the refresh may replace it; the earlier pointer is not used
    // past this call.
    plugins = GetAudioEffectPlugins(count);
    ASSERT_EQ(1, count);
    EXPECT_STREQ("Echo", plugins[0]->GetDefinition().name);
    EXPECT_EQ(2, g_Released) << "the gate's DSPs went with it";
    // Mixes after the drop. The chain Gate's unit was inserted into must no longer lead to it.
    Frame(0.1);

    g_FirstOffers.clear();
    g_SecondOffers.clear();
    EXPECT_EQ(nullptr, GetAudioEffectPlugins(count));
    EXPECT_EQ(0, count);
}

TEST_F(AudioEffectHost, DisabledAudioOffersNoPlugins)
{
    AudioEffectDefinition gate = Definition("Gate");
    g_FirstOffers = {&gate};
    RegisterNativePlugin({"first", nullptr, &FirstLibrary});
    Manager().SetDisableAudio(true);
    // Starts at -1, so the 0 below must have been written by the call even though it returns early
    // with null.
    int count = -1;
    EXPECT_EQ(nullptr, GetAudioEffectPlugins(count));
    EXPECT_EQ(0, count);
}

TEST(AudioSmoothing, TheCoefficientFollowsItsApproximation)
{
    // A length of 0 or less gives 1, which means the smoothed value jumps to its target at once.
    // It also keeps the division by the length from being reached with 0.
    EXPECT_EQ(1.0f, AudioSmoothingCoefficient(0.99f, 0.0f));
    EXPECT_EQ(1.0f, AudioSmoothingCoefficient(0.5f, -3.0f));
    EXPECT_NEAR(0.5f, AudioSmoothingCoefficient(0.5f, 1.0f), 2e-3f);
    // The coefficient c solves (1 - c)^n = 1 - a. With a = 0.99 and n = 4410, 1% of the distance
    // is left after 4410 steps, which gives c of about 0.00104. For a = 0.5 and n = 1 the same
    // formula gives the 0.5 expected above.
    const float expected = 1.0f - std::pow(0.01f, 1.0f / 4410.0f);
    // The approximation of 2^f is off by about 5e-5 near f = 1.
    EXPECT_NEAR(expected, AudioSmoothingCoefficient(0.99f, 4410.0f), 1e-4f);
}
}  // namespace
