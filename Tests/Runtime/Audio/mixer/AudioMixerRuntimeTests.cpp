// The mixer's runtime in the audio kit: building the graph with its units
// and messages, silencing by mute and solo, routing mixers into each other,
// exposed values, suspension, unloading and release.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioEffectPlugin.h"
#include "Runtime/Audio/AudioMixerHooks.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/mixer/AudioMixerLevels.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Audio/mixer/AudioMixerSnapshot.h"
#include "Tests/Runtime/Audio/AudioManagerTestFixture.h"
#include "Tests/Runtime/Audio/mixer/MixerConstantFixtures.h"

namespace
{
using namespace mixertests;

// A group of a test constant: its parent and its flags; values 2g and 2g+1
// are its volume and pitch.
struct TestGroup
{
    // An index into the same list, which must be lower than the group's own; -1 marks the root,
    // group 0.
    int32_t parent;
    bool mute = false;
    bool solo = false;
};

struct TestEffect
{
    // One of the kEffect values, a DSP type of the audio kit, or kEffectFirstPlugin plus the
    // position of a plug-in name.
    int32_t type;
    uint32_t group;
    // An index into the effects, not the groups; kNoIndex leaves a send without a target.
    uint32_t sendTarget = kNoIndex;
    // An index into the snapshot's values. The extra values start after two per group, so with
    // three groups the first extra value has index 6.
    uint32_t wetIndex = kNoIndex;
    // The value index of each parameter, in parameter order.
    std::vector<uint32_t> parameters = {};
};

// Groups "G0", "G1", ...; one snapshot "Normal" whose volumes are 0 dB and
// pitches 1, then one value per extra entry of `extraValues`.
AudioMixerConstant* BuildConstant(kinetra::memory::Allocator& allocator, const std::vector<TestGroup>& groups,
                                  const std::vector<TestEffect>& effects = {},
                                  const std::vector<float>& extraValues = {}, const char* pluginNames = "")
{
    // The result belongs to the caller, who either hands it to a mixer or destroys it with the
    // same allocator.
    AudioMixerConstant* constant = CreateAudioMixerConstant(allocator);
    std::vector<GroupConstant> groupConstants;
    std::vector<GUID> guids;
    std::vector<float> values;
    std::string names;
    for (uint32_t g = 0; g < groups.size(); ++g)
    {
        GroupConstant group{groups[g].parent, 2 * g, 2 * g + 1, groups[g].mute, groups[g].solo};
        groupConstants.push_back(group);
        // AudioMixerRuntimeTest::MakeGroup builds its GUIDs by the same pattern; the two must stay
        // equal for a group object to find its group.
        guids.push_back(GUID{{100 + g, 0, 0, 1}});
        values.push_back(0.0f);
        values.push_back(1.0f);
        names += "G" + std::to_string(g);
        // Pushed as a character because appending the literal "\0" would add nothing: as a C
        // string it is empty.
        names.push_back('\0');
    }
    values.insert(values.end(), extraValues.begin(), extraValues.end());
    Fill(constant->groups, allocator, groupConstants);
    Fill(constant->groupGUIDs, allocator, guids);
    // Sized first and filled in place, because each effect holds an array of its own that is
    // allocated below.
    EXPECT_TRUE(constant->effects.Resize(allocator, uint32_t(effects.size())));
    std::vector<GUID> effectGUIDs;
    for (uint32_t e = 0; e < effects.size(); ++e)
    {
        constant->effects[e].type = effects[e].type;
        constant->effects[e].groupConstantIndex = effects[e].group;
        constant->effects[e].sendTargetEffectIndex = effects[e].sendTarget;
        constant->effects[e].wetMixLevelIndex = effects[e].wetIndex;
        Fill(constant->effects[e].parameterIndices, allocator, effects[e].parameters);
        // Counts the buffers by the effect's type, so that the stored number agrees with what the
        // constant check works out.
        if (EffectNeedsSideChainBuffer(effects[e].type))
            ++constant->numSideChainBuffers;
        effectGUIDs.push_back(GUID{{200 + e}});
    }
    Fill(constant->effectGUIDs, allocator, effectGUIDs);
    EXPECT_TRUE(constant->snapshots.Resize(allocator, 1));
    constant->snapshots[0].nameHash = MixerNameHash("Normal");
    Fill(constant->snapshots[0].values, allocator, values);
    Fill(constant->snapshotGUIDs, allocator, {GUID{{31}}});
    // The length is passed along because the text has zeros inside it; as a plain C string it
    // would end after "G0".
    FillNames(constant->groupNameBuffer, allocator, names.c_str(), names.size());
    FillNames(constant->snapshotNameBuffer, allocator, "Normal", 7);
    // Adds the terminator the buffer must end with, even when there are no names. A C string can
    // carry just one plug-in name here.
    const std::string plugins = std::string(pluginNames) + std::string(1, '\0');
    FillNames(constant->pluginEffectNameBuffer, allocator, plugins.c_str(), plugins.size());
    return constant;
}

// Fills the output with a constant 1 whatever the input, so a captured sample is directly the gain
// along its path.
FMOD_RESULT WriteOnes(FMOD_DSP_STATE*, float*, float* out, unsigned int frames, int, int channels)
{
    for (size_t i = 0; i < size_t(frames) * size_t(channels); ++i)
        out[i] = 1.0f;
    return FMOD_OK;
}

// Global because the kit's capture callback is a plain function; SetUp clears it for each test.
std::vector<float> g_Heard;

// Keeps the first channel of each interleaved frame, so one entry stands for one frame.
void Capture(const float* samples, unsigned int frames, int channels, int, void*)
{
    for (unsigned int i = 0; i < frames; ++i)
        g_Heard.push_back(samples[size_t(i) * size_t(channels)]);
}

// Runs mixers against a started audio kit. Mixers go through MakeMixer, which also registers them
// with the manager, so Frame updates them; sources go through PlayInto, and Capture collects what
// is heard. A test that plays sources calls TearDownUnits at its end.
class AudioMixerRuntimeTest : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        Start();
        // Without a running kit no runtime can be built, so the test stops here instead of failing
        // at each later step.
        ASSERT_TRUE(Manager().IsKitRunning());
        g_Heard.clear();
    }
    void TearDown() override
    {
        // The callback goes first, so nothing more is captured while the mixers are destroyed. The
        // base class comes last, because the objects have to go while the manager is still there.
        FMOD_SetCaptureCallback(nullptr, nullptr);
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        AudioManagerTest::TearDown();
    }
    template <class T> T* Make(const char* name)
    {
        T* object = ProduceObject<T>();
        object->SetName(name);
        m_Objects.push_back(object);
        return object;
    }
    // A registered mixer that owns `constant` (made in its allocator by `build`).
    template <class Build> AudioMixer* MakeMixer(const char* name, Build build)
    {
        AudioMixer* mixer = Make<AudioMixer>(name);
        // The builder gets the mixer's own allocator, since the mixer takes the constant over.
        mixer->AdoptConstant(build(mixer->GetAllocator()));
        // Comes after the constant is in place, because this call registers the mixer and updates
        // may then use it.
        mixer->AwakeFromLoad(0);
        return mixer;
    }
    // The index is not checked against the mixer, so a test can make a group object that matches
    // no group, as with index 9 in the routing test.
    AudioMixerGroup* MakeGroup(AudioMixer* mixer, uint32_t index)
    {
        AudioMixerGroup* group = Make<AudioMixerGroup>("group");
        group->SetAudioMixer(PPtr<AudioMixer>(mixer->GetInstanceID()));
        group->SetGroupID(GUID{{100 + index, 0, 0, 1}});
        return group;
    }
    // A channel playing ones into `group`.
    FMOD::Channel* PlayInto(FMOD::ChannelGroup* group)
    {
        FMOD_DSP_DESCRIPTION description = AudioKitUnitDescription("ones");
        description.read = &WriteOnes;
        FMOD::DSP* unit = nullptr;
        EXPECT_EQ(FMOD_OK, Manager().GetFMODSystem()->createDSP(&description, &unit));
        FMOD::Channel* channel = nullptr;
        // The channel starts at once, not paused, and is moved into the wanted group right after,
        // before a frame is mixed.
        EXPECT_EQ(FMOD_OK, Manager().GetFMODSystem()->playDSP(FMOD_CHANNEL_FREE, unit, false, &channel));
        EXPECT_EQ(FMOD_OK, channel->setChannelGroup(group));
        // Kept because the unit stays the test's to release after the channel is done with it.
        m_Units.push_back(unit);
        return channel;
    }
    static FMOD::ChannelGroup* Parent(FMOD::ChannelGroup* group)
    {
        FMOD::ChannelGroup* parent = nullptr;
        group->getParentGroup(&parent);
        return parent;
    }
    // Gives an empty string for a null group, so a comparison fails with a readable text.
    static std::string Name(FMOD::ChannelGroup* group)
    {
        char name[64] = {};
        if (group != nullptr)
            group->getName(name, sizeof(name));
        return name;
    }
    // Counts whole messages that are equal to the text, not messages that contain it.
    size_t Count(const std::vector<std::string>& messages, const std::string& text)
    {
        return size_t(std::count(messages.begin(), messages.end(), text));
    }
    void TearDownUnits()
    {
        for (FMOD::DSP* unit : m_Units)
            unit->release();
        m_Units.clear();
    }

    std::vector<Object*> m_Objects;
    std::vector<FMOD::DSP*> m_Units;
};

constexpr const char* kNotInitialized = "Mixer is not initialized";

// Three groups take values 0 to 5, so the send's wet level is value 6, the one extra value. The
// duck volume sits on G1, the first send on G2 feeds it, the second send has no target, and the
// embedded fader sits on the master.
TEST_F(AudioMixerRuntimeTest, BuildingPlacesTheUnitsOfEveryGroupAndSharesTheSendsBuffer)
{
    AudioMixer* mixer = MakeMixer("Game", [](kinetra::memory::Allocator& allocator) {
        return BuildConstant(
            allocator, {{-1}, {0}, {0}},
            {{kEffectDuckVolume, 1}, {kEffectSend, 2, 0, 6}, {kEffectSend, 2}, {kEffectEmbeddedFader, 0}}, {0.0f});
    });
    ASSERT_TRUE(mixer->EnsureRuntime());
    const AudioMixerRuntime& runtime = *mixer->GetRuntime();
    EXPECT_NE(nullptr, runtime.effectRecords[0].unit);
    ASSERT_NE(nullptr, runtime.effectRecords[0].sideChainBuffer);
    // A send mixes into the buffer of its target, so both records must hold the same pointer.
    EXPECT_EQ(runtime.effectRecords[0].sideChainBuffer, runtime.effectRecords[1].sideChainBuffer);
    EXPECT_NE(nullptr, runtime.effectRecords[1].unit);
    EXPECT_EQ(nullptr, runtime.effectRecords[2].unit) << "a send without a target has no unit";
    EXPECT_EQ(nullptr, runtime.groupFaderUnits[0]) << "the embedded fader stands for the master's VU fader";
    EXPECT_NE(nullptr, runtime.groupFaderUnits[1]);
    EXPECT_NE(nullptr, runtime.groupFaderUnits[2]);
    EXPECT_TRUE(Errors().empty());
    // Building must also leave no error from the kit itself, which is logged under this prefix.
    EXPECT_EQ(0u, m_Log.Count("FMOD error in")) << m_Log.Text();
    EXPECT_EQ("G0", Name(runtime.groupChannelGroups[0]));
    EXPECT_EQ(runtime.groupChannelGroups[0], Parent(runtime.groupChannelGroups[1]));
    // Routed at once into the manager's group.
    EXPECT_EQ(Manager().GetChannelGroup_FX_UseVolume(), Parent(runtime.groupChannelGroups[0]));
    // The master's embedded fader carries the suspend detection and its VU level coefficient is set.
    EXPECT_NE(0u, runtime.faderStates[0].flags & GroupFaderState::kSuspendDetectionFlag);
    EXPECT_GT(runtime.vuStates[1].levelCoefficient, 0.0f);
}

// Neither effect can be made: no plug-in called Flange is registered, and the kit refuses type 2.
// The messages must come in effect order, the plug-in's two first.
TEST_F(AudioMixerRuntimeTest, MissingPluginsAndUnsupportedKitTypesLogTheirMessages)
{
    MakeMixer("Effects", [](kinetra::memory::Allocator& allocator) {
        return BuildConstant(allocator, {{-1}}, {{kEffectFirstPlugin, 0}, {2, 0}}, {}, "Flange");
    })->EnsureRuntime();
    const std::vector<std::string> expected = {
        "Audio effect Flange could not be found. Check that the project contains the correct native audio plugin "
        "libraries and that the importer settings are set up correctly.",
        "Could not initialise internal audio effect",
        "AudioMixer: Instantiation of DSP effect of type 2 failed. The target platform does not seem to support "
        "it.\n"};
    EXPECT_EQ(expected, Errors());
}

struct SilenceCase
{
    const char* name;
    std::vector<TestGroup> groups;
    // One flag per group, in group order; 1 means silenced.
    std::vector<uint8_t> silenced;
};

TEST_F(AudioMixerRuntimeTest, MuteAndSoloSilenceGroups)
{
    // Master, A and B under it, A1 under A.
    const SilenceCase cases[] = {
        {"nothing set", {{-1}, {0}, {0}, {1}}, {0, 0, 0, 0}},
        {"mute passes down", {{-1}, {0, true}, {0}, {1}}, {0, 1, 0, 1}},
        {"solo on a child silences parent and siblings", {{-1}, {0, false, true}, {0}, {1}}, {1, 0, 1, 0}},
        {"mute ignored under solo", {{-1}, {0, true, true}, {0, true}, {1}}, {1, 0, 1, 0}},
        {"solo on the grandchild", {{-1}, {0}, {0}, {1, false, true}}, {1, 1, 1, 0}},
    };
    for (const SilenceCase& test : cases)
    {
        CountingAllocator allocator;
        AudioMixerConstant* constant = BuildConstant(allocator, test.groups);
        // Filled with 9, which is neither result, so a group that the function skips shows up.
        std::vector<uint8_t> silenced(test.groups.size(), 9);
        ComputeSilencedGroups(*constant, silenced.data());
        EXPECT_EQ(test.silenced, silenced) << test.name;
        DestroyAudioMixerConstant(constant, allocator);
    }
}

// GUIDs 101 and 102 are groups 1 and 2, the muted and the open one. Nothing builds the runtime
// beforehand; asking for a channel group does.
TEST_F(AudioMixerRuntimeTest, ASourceInASilencedGroupIsSentToTheMuteGroupAndHeardNot)
{
    AudioMixer* mixer = MakeMixer("Game", [](kinetra::memory::Allocator& allocator) {
        return BuildConstant(allocator, {{-1}, {0, true}, {0}});
    });
    FMOD::ChannelGroup* muted = mixer->GetGroupChannelGroup(GUID{{101, 0, 0, 1}});
    FMOD::ChannelGroup* open = mixer->GetGroupChannelGroup(GUID{{102, 0, 0, 1}});
    EXPECT_EQ("MuteGroup", Name(muted));
    EXPECT_EQ("G2", Name(open));
    EXPECT_EQ(nullptr, mixer->GetGroupChannelGroup(GUID{{7, 7, 7, 7}}));
    PlayInto(muted);
    FMOD_SetCaptureCallback(&Capture, nullptr);
    Frame(0.1);
    ASSERT_FALSE(g_Heard.empty());
    // The source writes ones, so any path from the mute group to the output would give a maximum
    // above 0.
    EXPECT_EQ(0.0f, *std::max_element(g_Heard.begin(), g_Heard.end()));
    PlayInto(open);
    g_Heard.clear();
    // The mixer starts suspended, so the first frame lets it see the source and resume. Only the
    // last captured sample is compared, once the level has settled.
    Frame(0.1);
    Frame(0.1);
    ASSERT_FALSE(g_Heard.empty());
    EXPECT_NEAR(1.0f, g_Heard.back(), 1e-3f) << "the open group is heard once the mixer resumed";
    TearDownUnits();
}

TEST_F(AudioMixerRuntimeTest, MixersRouteIntoAnotherMixersGroupOrDirectlyToTheOutput)
{
    // Group 1 is open and group 2 muted, so the two give the two possible destinations for the
    // other mixer.
    AudioMixer* main = MakeMixer("Main", [](kinetra::memory::Allocator& allocator) {
        return BuildConstant(allocator, {{-1}, {0}, {0, true}});
    });
    AudioMixer* sub =
        MakeMixer("Sub", [](kinetra::memory::Allocator& allocator) { return BuildConstant(allocator, {{-1}}); });
    ASSERT_TRUE(main->EnsureRuntime());
    sub->SetOutputGroup(PPtr<AudioMixerGroup>(MakeGroup(main, 1)->GetInstanceID()));
    // Called while Sub has no runtime yet; the route must still hold once the runtime is built on
    // the next line.
    sub->RouteOutput();
    ASSERT_TRUE(sub->EnsureRuntime());
    EXPECT_EQ(main->GetRuntime()->groupChannelGroups[1], Parent(sub->GetRuntime()->groupChannelGroups[0]));

    // Changes the route of a running mixer: its master must leave the old parent and hang under
    // the mute group.
    sub->SetOutputGroup(PPtr<AudioMixerGroup>(MakeGroup(main, 2)->GetInstanceID()));
    sub->RouteOutput();
    EXPECT_EQ(main->GetRuntime()->muteGroup, Parent(sub->GetRuntime()->groupChannelGroups[0]))
        << "a silenced output group hands out the mute group";

    // Main has groups 0 to 2, so the GUID made for index 9 matches none of them and the route is
    // refused.
    AudioMixerGroup* unknown = MakeGroup(main, 9);
    sub->SetOutputGroup(PPtr<AudioMixerGroup>(unknown->GetInstanceID()));
    m_Log.Clear();
    sub->RouteOutput();
    EXPECT_EQ(std::vector<std::string>{"Invalid AudioMixerGroup output for mixer: Sub, routing directly to device "
                                       "output."},
              Errors());
    EXPECT_EQ(Manager().GetChannelGroup_FX_UseVolume(), Parent(sub->GetRuntime()->groupChannelGroups[0]));
}

// Each mixer's output is a group inside the other. Joining both would close a loop in the channel
// groups, so routing must refuse and send the output to the device.
TEST_F(AudioMixerRuntimeTest, MixersThatFeedEachOtherAreRefusedAndUnloadOnce)
{
    AudioMixer* first = MakeMixer("First", [](kinetra::memory::Allocator& allocator) {
        return BuildConstant(allocator, {{-1}, {0}});
    });
    AudioMixer* second = MakeMixer("Second", [](kinetra::memory::Allocator& allocator) {
        return BuildConstant(allocator, {{-1}, {0}});
    });
    first->SetOutputGroup(PPtr<AudioMixerGroup>(MakeGroup(second, 1)->GetInstanceID()));
    second->SetOutputGroup(PPtr<AudioMixerGroup>(MakeGroup(first, 1)->GetInstanceID()));
    ASSERT_TRUE(first->EnsureRuntime());
    ASSERT_TRUE(second->EnsureRuntime());
    // Building may already have logged refusals; only those of the next routing pass are counted.
    m_Log.Clear();
    Manager().UpdateAllRouting();
    // The two texts are summed, so the test fixes the total and not which mixer is refused.
    EXPECT_EQ(2u, Count(Errors(), "Invalid AudioMixerGroup output for mixer: First, routing directly to device "
                                  "output.") +
                      Count(Errors(), "Invalid AudioMixerGroup output for mixer: Second, routing directly to device "
                                      "output."));
    EXPECT_FALSE(IsChannelGroupTreePlaying(first->GetRuntime()->groupChannelGroups[0]));
    // Unloading passes on to the mixers that feed this one. Here that leads back to First, so the
    // chain has to stop at a mixer already unloading.
    first->Unload();
    EXPECT_EQ(nullptr, first->GetRuntime());
    EXPECT_EQ(nullptr, second->GetRuntime()) << "the mixer that feeds the unloaded one unloads too";
    m_Log.Clear();
    // Its constant went with the unload, so nothing can be built. The two calls together must log
    // the error just once.
    EXPECT_FALSE(second->EnsureRuntime());
    second->Update(0.0f);
    EXPECT_EQ(std::vector<std::string>{kNotInitialized}, Errors());
}

TEST_F(AudioMixerRuntimeTest, ExposedValuesOverrideTheSnapshotUntilCleared)
{
    AudioMixer* mixer =
        MakeMixer("Game", [](kinetra::memory::Allocator& allocator) { return MakeWellFormed(allocator); });
    ASSERT_TRUE(mixer->EnsureRuntime());
    AudioMixerRuntime& runtime = *mixer->GetRuntime();
    // A transition of 2 seconds to "Paused", where value 2, the music volume, is -80 dB.
    mixer->TransitionToSnapshot(1, 2.0f);
    EXPECT_TRUE(mixer->SetExposedValue("MusicVolume", -40.0f));
    EXPECT_EQ(0.0f, runtime.values.currentValues[2]) << "applied at the next update";
    mixer->Update(0.5f);
    EXPECT_EQ(-40.0f, runtime.values.currentValues[2]) << "the override wins during the transition";
    // -40 dB is a gain of about 0.01, and group 1 must be heading for it.
    EXPECT_FLOAT_EQ(DecibelToLinear(-40.0f), runtime.vuStates[1].targetGain);
    m_Log.Clear();
    EXPECT_FALSE(mixer->SetExposedValue("Nothing", 1.0f));
    EXPECT_EQ(std::vector<std::string>{"Exposed name does not exist: Nothing"}, Warnings());
    EXPECT_TRUE(mixer->ClearExposedValue("MusicVolume"));
    // Two updates of 0.5 bring the transition to halfway. The value is already at its end of -80
    // because curve 4 jumps as soon as the transition has left its start.
    mixer->Update(0.5f);
    EXPECT_EQ(-80.0f, runtime.values.currentValues[2]) << "the snapshot's value, jumping at the start";
    // Exactly 0 and not about 0.0001, because -80 dB is the floor of the conversion.
    EXPECT_EQ(0.0f, runtime.vuStates[1].targetGain);
}

TEST_F(AudioMixerRuntimeTest, ASilentMixerSuspendsUntilASourcePlaysIntoIt)
{
    AudioMixer* mixer = MakeMixer("Game", [](kinetra::memory::Allocator& allocator) {
        return BuildConstant(allocator, {{-1}, {0}});
    });
    ASSERT_TRUE(mixer->EnsureRuntime());
    // Held by reference for the whole test, so the mixer must not be unloaded or released in
    // between.
    AudioMixerRuntime& runtime = *mixer->GetRuntime();
    EXPECT_TRUE(IsMixerSuspended(runtime)) << "nothing plays yet";
    EXPECT_EQ(GroupFaderState::kSuspendedCountdown, runtime.vuStates[0].countdown);
    // Group 1 is a child, so the mixer has to notice sources below its master too.
    FMOD::Channel* channel = PlayInto(runtime.groupChannelGroups[1]);
    Frame(0.01);
    EXPECT_FALSE(IsMixerSuspended(runtime)) << "resumed in the update that sees it playing";
    // Started at a second of frames by the wake, then counted down by the 480 frames mixed after the update.
    EXPECT_EQ(48000 - 480, runtime.vuStates[0].countdown);
    Frame(0.01);
    EXPECT_EQ(48000 - 480, runtime.vuStates[0].countdown) << "restarted while it plays";
    // Suspending takes both a countdown that has run out and a level below the threshold, so the
    // wait is bounded by 150 frames of 0.1 s, 15 seconds, rather than set to one second.
    channel->stop();
    // A second of frames counts down, and the level of the ones fades below the threshold.
    for (int i = 0; i < 150 && !IsMixerSuspended(runtime); ++i)
        Frame(0.1);
    EXPECT_TRUE(IsMixerSuspended(runtime));
    // Wakes the mixer at once, with no source and no frame in between.
    mixer->WakeUpOutputChain();
    EXPECT_FALSE(IsMixerSuspended(runtime));
    TearDownUnits();
}

// A source's Play wakes its mixer before any update has seen it playing;
// one that has stopped again by the next update must not keep the mixer
// awake for good.
TEST_F(AudioMixerRuntimeTest, AMixerWokenForASourceThatStopsAtOnceSuspendsAgain)
{
    AudioMixer* mixer = MakeMixer("Game", [](kinetra::memory::Allocator& allocator) {
        return BuildConstant(allocator, {{-1}, {0}});
    });
    ASSERT_TRUE(mixer->EnsureRuntime());
    AudioMixerRuntime& runtime = *mixer->GetRuntime();
    ASSERT_TRUE(IsMixerSuspended(runtime));
    FMOD::Channel* channel = PlayInto(runtime.groupChannelGroups[1]);
    // No frame has run since the source started, so only this call can have resumed the mixer.
    mixer->WakeUpOutputChain();
    EXPECT_FALSE(IsMixerSuspended(runtime));
    // Stopped before the next update, so no update ever sees the source playing; the countdown
    // must start from the wake itself.
    channel->stop();
    for (int i = 0; i < 150 && !IsMixerSuspended(runtime); ++i)
        Frame(0.1);
    EXPECT_TRUE(IsMixerSuspended(runtime)) << "suspended once nothing plays, whatever woke it";
    TearDownUnits();
}

TEST_F(AudioMixerRuntimeTest, WithSuspensionDisabledAMixerIsNeverSuspended)
{
    // Made without MakeMixer, and the runtime is created by hand with suspension off. The mixer
    // does not own that runtime, so the test updates and destroys it itself.
    AudioMixer* mixer = Make<AudioMixer>("Awake");
    mixer->AdoptConstant(BuildConstant(mixer->GetAllocator(), {{-1}}));
    AudioMixerRuntime* runtime = CreateAudioMixerRuntime(*mixer->GetUsableConstant(), Manager().GetFMODSystem(),
                                                         mixer->GetAllocator(), 0, false);
    // 20 frames of 0.1 s are 2 seconds, twice the one-second countdown that would suspend a silent
    // mixer.
    for (int i = 0; i < 20; ++i)
    {
        Frame(0.1);
        UpdateAudioMixerRuntime(*runtime, 0.1f, 0.0f);
    }
    EXPECT_FALSE(IsMixerSuspended(*runtime));
    // Done here because the constant the runtime was built from goes away with the mixer in
    // TearDown.
    DestroyAudioMixerRuntime(runtime, Manager().GetFMODSystem(), mixer->GetAllocator());
}

TEST_F(AudioMixerRuntimeTest, AWetLevelSplitsAnEffectBetweenItsWetAndDryPaths)
{
    // A low-pass on the master whose wet level is value 2.
    AudioMixer* mixer = MakeMixer("Game", [](kinetra::memory::Allocator& allocator) {
        return BuildConstant(allocator, {{-1}}, {{FMOD_DSP_TYPE_LOWPASS, 0, kNoIndex, 2}}, {-80.0f});
    });
    ASSERT_TRUE(mixer->EnsureRuntime());
    MixerEffectRecord& record = mixer->GetRuntime()->effectRecords[0];
    ASSERT_NE(nullptr, record.wetConnection);
    ASSERT_NE(nullptr, record.dryConnection);
    // Start values that the expected results cannot equal, so a getter that writes nothing fails
    // the test.
    float wet = -1.0f, dry = -1.0f;
    bool bypassed = false;
    record.wetConnection->getMix(&wet);
    record.dryConnection->getMix(&dry);
    record.unit->getBypass(&bypassed);
    // Value 2 is -80 dB, a gain of 0 on the wet path, which leaves the full 1 for the dry path.
    EXPECT_EQ(0.0f, wet);
    EXPECT_EQ(1.0f, dry);
    EXPECT_TRUE(bypassed) << "an effect at wet level 0 is bypassed";
    EXPECT_TRUE(mixer->GetRuntime()->values.exposedOverrides.empty());
}

// Two groups take values 0 to 3, so the send's wet level is value 4, -80 dB. The duck volume has
// no wet level and must stay active even though the send that feeds it is silent.
TEST_F(AudioMixerRuntimeTest, ASendAtLevelZeroIsBypassedAndADuckVolumeNever)
{
    AudioMixer* mixer = MakeMixer("Game", [](kinetra::memory::Allocator& allocator) {
        return BuildConstant(allocator, {{-1}, {0}}, {{kEffectDuckVolume, 0}, {kEffectSend, 1, 0, 4}}, {-80.0f});
    });
    ASSERT_TRUE(mixer->EnsureRuntime());
    const AudioMixerRuntime& runtime = *mixer->GetRuntime();
    // Each starts as the opposite of what is expected, so a call that fails to write is noticed.
    bool duckBypassed = true, sendBypassed = false;
    runtime.effectRecords[0].unit->getBypass(&duckBypassed);
    runtime.effectRecords[1].unit->getBypass(&sendBypassed);
    EXPECT_FALSE(duckBypassed);
    EXPECT_TRUE(sendBypassed);
    EXPECT_EQ(0.0f, runtime.effectRecords[1].wetLevel);
}

// Releasing drops just the runtime, whereas unloading also drops the constant. That is why the
// next update can build the runtime again without reading anything.
TEST_F(AudioMixerRuntimeTest, ReleasingKeepsTheConstantAndTheNextUseBuildsAgain)
{
    AudioMixer* mixer =
        MakeMixer("Game", [](kinetra::memory::Allocator& allocator) { return MakeWellFormed(allocator); });
    ASSERT_TRUE(mixer->EnsureRuntime());
    mixer->ReleaseRuntime();
    EXPECT_EQ(nullptr, mixer->GetRuntime());
    EXPECT_NE(nullptr, mixer->GetUsableConstant());
    mixer->Update(0.0f);
    EXPECT_NE(nullptr, mixer->GetRuntime());
    // Closing the kit releases every mixer's runtime.
    Manager().CloseFMOD();
    EXPECT_EQ(nullptr, mixer->GetRuntime());
}

TEST_F(AudioMixerRuntimeTest, WithAudioDisabledNothingIsBuiltAndNothingLogged)
{
    AudioMixer* mixer =
        MakeMixer("Game", [](kinetra::memory::Allocator& allocator) { return MakeWellFormed(allocator); });
    // Set after the mixer is made and registered, so the calls below meet a mixer that is sound
    // and has nothing wrong but the disabled audio.
    Manager().SetDisableAudio(true);
    m_Log.Clear();
    EXPECT_FALSE(mixer->EnsureRuntime());
    EXPECT_EQ(nullptr, mixer->GetGroupChannelGroup(GUID{{1, 2, 3, 4}}));
    EXPECT_FALSE(mixer->SetExposedValue("MusicVolume", 0.0f));
    mixer->Update(0.1f);
    EXPECT_TRUE(m_Log.Entries().empty());
    // Enabled again before TearDown closes the fixture.
    Manager().SetDisableAudio(false);
}

TEST_F(AudioMixerRuntimeTest, AManagerUpdateMovesEveryRegisteredMixerAlongItsTransition)
{
    AudioMixer* mixer =
        MakeMixer("Game", [](kinetra::memory::Allocator& allocator) { return MakeWellFormed(allocator); });
    // A frame of zero length still runs the manager's update, and that is enough to build the
    // runtime.
    Frame(0.0);
    ASSERT_NE(nullptr, mixer->GetRuntime()) << "the first audio update builds the runtime";
    // The mixer registered last is at the back of the manager's list.
    EXPECT_EQ(mixer, Manager().GetAudioMixers().back());
    mixer->ResetToStartSnapshot();
    EXPECT_EQ(0, mixer->GetRuntime()->values.targetSnapshot);
}
TEST_F(AudioMixerRuntimeTest, AParameterOutsideItsRangeIsRefusedAndTheUpdateGoesOn)
{
    // "Duck Volume" Threshold from value 2 (-20 dB), Ratio from value 3 (0, below its minimum 0.2).
    AudioMixer* mixer = MakeMixer("Game", [](kinetra::memory::Allocator& allocator) {
        // One group takes values 0 and 1, so the extras are 2 and 3, and the list {2, 3} assigns
        // them to parameters 0 and 1, Threshold and Ratio.
        return BuildConstant(allocator, {{-1}}, {{kEffectDuckVolume, 0, kNoIndex, kNoIndex, {2, 3}}}, {-20.0f, 0.0f});
    });
    ASSERT_TRUE(mixer->EnsureRuntime());
    // The text stops before the line number, so moving code in the runtime does not break the
    // test.
    EXPECT_EQ(1u, m_Log.Count("FMOD error in Runtime/Audio/mixer/audiomixerruntime line ")) << m_Log.Text();
    EXPECT_EQ(1u, m_Log.Count(std::string(": code=") + FMOD_ErrorString(FMOD_ERR_INVALID_PARAM) + " (37)\n"));
    // The state behind the unit took the threshold and kept its Ratio.
    void* userData = nullptr;
    // The unit's user data is the wrapper state, and the effect's own state hangs off its
    // effectdata.
    ASSERT_EQ(FMOD_OK, mixer->GetRuntime()->effectRecords[0].unit->getUserData(&userData));
    const auto* duck = static_cast<const DuckVolumeState*>(static_cast<AudioEffectState*>(userData)->effectdata);
    EXPECT_EQ(-20.0f, duck->threshold);
    EXPECT_EQ(0.0f, duck->ratio) << "the refused value never reaches the state";
}

TEST_F(AudioMixerRuntimeTest, SourcesFindTheirGroupAndWakeTheMixerThroughTheInstalledHooks)
{
    AudioMixer* mixer = MakeMixer("Game", [](kinetra::memory::Allocator& allocator) {
        return BuildConstant(allocator, {{-1}, {0}});
    });
    IAudioMixers* hooks = GetAudioMixerHooks();
    ASSERT_NE(nullptr, hooks);
    const PPtr<AudioMixerGroup> group(MakeGroup(mixer, 1)->GetInstanceID());
    // The mixer has no runtime yet; asking through the hook builds it.
    FMOD::ChannelGroup* channelGroup = hooks->GroupChannelGroup(group);
    ASSERT_NE(nullptr, mixer->GetRuntime());
    EXPECT_EQ(mixer->GetRuntime()->groupChannelGroups[1], channelGroup);
    EXPECT_EQ(nullptr, hooks->GroupChannelGroup(PPtr<AudioMixerGroup>()));
    // Looking up the group does not wake the mixer. That takes the separate call below.
    EXPECT_TRUE(IsMixerSuspended(*mixer->GetRuntime()));
    hooks->WakeUpOutputChainOf(group);
    EXPECT_FALSE(IsMixerSuspended(*mixer->GetRuntime()));
}
}  // namespace
