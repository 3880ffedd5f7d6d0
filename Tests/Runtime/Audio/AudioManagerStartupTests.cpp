// The kit's start with its fallbacks and failures, the group tree, the
// reverb routing, the close and a second start on the same system.
#include <gtest/gtest.h>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioResultCheck.h"
#include "Runtime/Audio/GlobalDSPClock.h"
#include "Tests/Runtime/Audio/AudioManagerTestFixture.h"

namespace
{
// Starts the manager's kit under chosen drivers and injected failures, then reads the result back
// from the kit itself: output, speaker mode, rate, group tree and DSP chain. Drivers, requests and
// failures have to be set before Start, because the start is what uses them. The table tests run
// TearDown and SetUp by hand for each row, so a row begins with a new fixture state and an empty
// log. Some refusals lead to a fallback and others end the start, and the expected messages tell
// the two apart.
std::string NameOf(FMOD::ChannelGroup* group)
{
    char name[64] = {};
    group->getName(name, sizeof(name));
    return name;
}

// The kit writes at most 32 characters for a unit's name, which sets the buffer size. The null
// arguments are results that are not wanted.
std::string NameOf(FMOD::DSP* unit)
{
    char name[32] = {};
    unit->getInfo(name, nullptr, nullptr, nullptr, nullptr);
    return name;
}

FMOD_SPEAKERMODE SpeakerModeOf(FMOD::System* system)
{
    // A starting value that no test expects, so an unanswered query shows up as a mismatch.
    FMOD_SPEAKERMODE mode = FMOD_SPEAKERMODE_RAW;
    system->getSpeakerMode(&mode);
    return mode;
}

int RateOf(FMOD::System* system)
{
    int rate = 0;
    system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    return rate;
}

using AudioStartup = AudioManagerTest;

TEST_F(AudioStartup, DisabledAudioMakesNoSystemAndUpdatesDoNothing)
{
    // Has to come before Start, which then creates no system at all.
    Manager().SetDisableAudio(true);
    Start();
    EXPECT_EQ(nullptr, Manager().GetFMODSystem());
    EXPECT_EQ(nullptr, Manager().GetChannelGroup_FMODMaster());
    Frame(1.0);
    Manager().FixedUpdate();
    EXPECT_EQ(0u, Manager().GetDSPClock());
    // Audio that is switched off is not an error, so neither the start nor the updates log
    // anything.
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(AudioStartup, TheFourGroupsHangUnderTheMasterWithTheMasterDSPOnTop)
{
    Start();
    ASSERT_NE(nullptr, Manager().GetFMODSystem());
    FMOD::ChannelGroup* master = Manager().GetChannelGroup_FMODMaster();
    ASSERT_NE(nullptr, master);
    // Pairs each group with its expected parent. The UseVolume groups sit below the IgnoreVolume
    // ones, not directly below the master.
    const std::pair<FMOD::ChannelGroup*, FMOD::ChannelGroup*> tree[] = {
        {Manager().GetChannelGroup_FX_IgnoreVolume(), master},
        {Manager().GetChannelGroup_FX_UseVolume(), Manager().GetChannelGroup_FX_IgnoreVolume()},
        {Manager().GetChannelGroup_NoFX_IgnoreVolume(), master},
        {Manager().GetChannelGroup_NoFX_UseVolume(), Manager().GetChannelGroup_NoFX_IgnoreVolume()},
    };
    for (const auto& [group, parent] : tree)
    {
        FMOD::ChannelGroup* found = nullptr;
        group->getParentGroup(&found);
        EXPECT_EQ(parent, found) << NameOf(group);
    }
    std::vector<std::string> children;
    int count = 0;
    master->getNumGroups(&count);
    for (int i = 0; i < count; ++i)
    {
        FMOD::ChannelGroup* child = nullptr;
        master->getGroup(i, &child);
        children.push_back(NameOf(child));
    }
    // Just two direct children, in the order they were attached.
    EXPECT_EQ((std::vector<std::string>{"FX_IgnoreVol", "NoFX_IgnoreVol"}), children);

    // The walk starts at the head of the master group: its output leads to the output unit, its
    // input to the fader, and the fader's input to the unit where the child groups are mixed.
    FMOD::DSP* head = nullptr;
    master->getDSPHead(&head);
    EXPECT_EQ("MasterDSP", NameOf(head));
    // The reverb left the output unit for the unit where the master group's children mix.
    FMOD::DSP* output = nullptr;
    head->getOutput(0, &output, nullptr);
    int outputInputs = 0;
    output->getNumInputs(&outputInputs);
    // The master chain is the single input left; a reverb still attached here would make it two.
    EXPECT_EQ(1, outputInputs);
    FMOD::DSP* fader = nullptr;
    head->getInput(0, &fader, nullptr);
    FMOD::DSP* mixing = nullptr;
    fader->getInput(0, &mixing, nullptr);
    std::vector<std::string> mixed;
    int mixedCount = 0;
    mixing->getNumInputs(&mixedCount);
    for (int i = 0; i < mixedCount; ++i)
    {
        FMOD::DSP* input = nullptr;
        mixing->getInput(i, &input, nullptr);
        mixed.push_back(NameOf(input));
    }
    // The reverb comes after both groups, so it was connected to the mixing unit once they were in
    // place.
    EXPECT_EQ((std::vector<std::string>{"ChannelGroup", "ChannelGroup", "SFX Reverb"}), mixed);
    EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
}

TEST_F(AudioStartup, TheTickGrowsByExactlyTheFramesMixed)
{
    Start();
    // The global tick is shared by the whole process and may start above zero, so the test
    // measures growth.
    const uint64_t start = GetGlobalDSPClock().tick.load();
    Frame(1.0 / 60.0);
    Frame(1.0 / 60.0);
    // Each frame of 1/60 second mixes 48000 / 60 = 800 samples, and two make 1600. The manager's
    // own clock counts from the kit's start and can be compared directly.
    EXPECT_EQ(1600u, GetGlobalDSPClock().tick.load() - start);
    EXPECT_EQ(1600u, Manager().GetDSPClock());
    EXPECT_EQ(48000u, GetGlobalDSPClock().sampleRate.load());
    // The mask leaves out the other state bits. Within it, the run flag must be the only one set.
    EXPECT_EQ(GlobalDSPClock::kUpdateRunsFlag,
              GetGlobalDSPClock().stateFlags.load() & GlobalDSPClock::kUpdateFlagsMask);
}

TEST_F(AudioStartup, WithoutADriverTheNosoundOutputStartsQuietly)
{
    AudioKitTestClock::SetDrivers({});
    Start();
    ASSERT_NE(nullptr, Manager().GetChannelGroup_FMODMaster());
    FMOD_OUTPUTTYPE output = FMOD_OUTPUTTYPE_AUTODETECT;
    Manager().GetFMODSystem()->getOutput(&output);
    EXPECT_EQ(FMOD_OUTPUTTYPE_NOSOUND, output);
    // A machine without a driver is an expected case, so the fallback logs neither a warning nor
    // an error.
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(AudioStartup, FiveOneOnAStereoPanelAsksForStereoButKeepsTheRequestApplied)
{
    Manager().SetRequestedConfiguration({FMOD_SPEAKERMODE_5POINT1, 0, 0, 512, 32});
    Start();
    EXPECT_EQ(FMOD_SPEAKERMODE_STEREO, SpeakerModeOf(Manager().GetFMODSystem()));
    // The applied configuration records the request, not the reduced mode. If it held stereo, it
    // would differ from the request at each wake and cause another rebuild.
    EXPECT_EQ(FMOD_SPEAKERMODE_5POINT1, Manager().GetAppliedConfiguration().speakerMode);
    // Nothing differs, so waking again does not rebuild (the clock would restart).
    Frame(0.5);
    Start();
    // The half second before the second Start is still on the clock: 0.5 * 48000 = 24000.
    EXPECT_EQ(24000u, Manager().GetDSPClock());
}

TEST_F(AudioStartup, TheOwnStereoLayoutIsNeverReduced)
{
    Manager().SetRequestedConfiguration({FMOD_SPEAKERMODE_STEREO_LAYOUT, 0, 0, 512, 32});
    // The driver offers less than the request, the situation in which 5.1 is reduced in the test
    // above.
    AudioKitTestClock::SetDrivers({{"Mono speaker", FMOD_SPEAKERMODE_MONO}});
    Start();
    EXPECT_EQ(FMOD_SPEAKERMODE_STEREO_LAYOUT, SpeakerModeOf(Manager().GetFMODSystem()));
}

TEST_F(AudioStartup, RefusalsFallBackAndStartUpContinues)
{
    // Empty message lists are expectations too: the fallback for that row must be silent.
    struct Case
    {
        const char* what;
        FMOD_KITCALL call;
        FMOD_RESULT result;
        std::vector<std::string> warnings;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"speaker mode",
         FMOD_KITCALL::System_setSpeakerMode,
         FMOD_ERR_INVALID_SPEAKER,
         {"FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo."},
         {}},
        {"sample rate", FMOD_KITCALL::System_setSoftwareFormat, FMOD_ERR_INVALID_PARAM, {}, {}},
        {"profiler", FMOD_KITCALL::System_init, FMOD_ERR_NET_SOCKET_ERROR, {}, {}},
        {"output",
         FMOD_KITCALL::System_init,
         FMOD_ERR_OUTPUT_INIT,
         {},
         {"FMOD failed to initialize the output device, attempting to initialize the null output."}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        // Ends the fixture state of the test or the previous row. The log is cleared afterwards,
        // so messages from the teardown do not count towards this row.
        TearDown();
        m_Log.Clear();
        SetUp();
        // Quad and 22050 differ from the fallback values, stereo and 48000, so a fallback is
        // visible in the kit. The 7.1 driver keeps quad from being reduced for another reason.
        Manager().SetRequestedConfiguration({FMOD_SPEAKERMODE_QUAD, 22050, 0, 512, 32});
        AudioKitTestClock::SetDrivers({{"Surround", FMOD_SPEAKERMODE_7POINT1}});
        // Fails the first call only, so the retry with the fallback value goes through.
        FMOD_FailCall(test.call, 1, test.result);
        Start();
        ASSERT_NE(nullptr, Manager().GetChannelGroup_NoFX_UseVolume());
        EXPECT_EQ(test.warnings, Warnings());
        EXPECT_EQ(test.errors, Errors());
        const bool speakerRefused = test.call == FMOD_KITCALL::System_setSpeakerMode;
        EXPECT_EQ(speakerRefused ? FMOD_SPEAKERMODE_STEREO : FMOD_SPEAKERMODE_QUAD,
                  SpeakerModeOf(Manager().GetFMODSystem()));
        const bool rateRefused = test.call == FMOD_KITCALL::System_setSoftwareFormat;
        EXPECT_EQ(rateRefused ? 48000 : 22050, RateOf(Manager().GetFMODSystem()));
        FMOD_OUTPUTTYPE output = FMOD_OUTPUTTYPE_AUTODETECT;
        Manager().GetFMODSystem()->getOutput(&output);
        // Both init rows fail the same call, but only the output error switches to the null
        // output; after the socket error the headless output is kept.
        EXPECT_EQ(test.result == FMOD_ERR_OUTPUT_INIT ? FMOD_OUTPUTTYPE_NOSOUND : FMOD_OUTPUTTYPE_HEADLESS, output);
    }
}

TEST_F(AudioStartup, EachFailingStepReportsItsMessageAndStops)
{
    // The number says which call of that kind fails, counted from 1. Steps that have a fallback
    // need 2, since their first failure alone does not stop the start.
    struct Case
    {
        FMOD_KITCALL call;
        int nth;
        const char* message;
    };
    const Case cases[] = {
        {FMOD_KITCALL::System_Create, 1, "FMOD failed to initialize ... "},
        {FMOD_KITCALL::System_getNumDrivers, 1, "FMOD failed to get number of drivers ... "},
        {FMOD_KITCALL::System_getDriverCaps, 1, "FMOD failed to get driver capabilities ... "},
        {FMOD_KITCALL::System_setSpeakerMode, 2, "FMOD failed to set speaker mode ... "},
        {FMOD_KITCALL::System_getDSPBufferSize, 1, "FMOD failed to get DSP Buffer size ... "},
        {FMOD_KITCALL::System_setDSPBufferSize, 1, "FMOD failed to set DSP Buffer size ... "},
        {FMOD_KITCALL::System_getSoftwareFormat, 1, "FMOD failed to get driver capabilities ... "},
        {FMOD_KITCALL::System_setSoftwareFormat, 1, "FMOD failed to get driver capabilities ... "},
        {FMOD_KITCALL::System_init, 2, "FMOD failed to initialize ... "},
        {FMOD_KITCALL::System_setStreamBufferSize, 1, "FMOD failed to initialize ... "},
        {FMOD_KITCALL::System_setCallback, 1, "FMOD failed to setup system callbacks ... "},
        {FMOD_KITCALL::System_set3DRolloffCallback, 1, "FMOD failed to setup channel callbacks ... "},
        {FMOD_KITCALL::System_getMasterChannelGroup, 1, "FMOD failed to setup channel groups ... "},
        {FMOD_KITCALL::System_createChannelGroup, 3, "FMOD failed to setup channel groups ... "},
        {FMOD_KITCALL::ChannelGroup_addGroup, 4, "FMOD failed to setup channel groups ... "},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.message + std::to_string(static_cast<int>(test.call)));
        TearDown();
        m_Log.Clear();
        SetUp();
        // Asks for a real buffer size, where the other tests pass 0, so the buffer steps have a
        // value to set.
        Manager().SetRequestedConfiguration({FMOD_SPEAKERMODE_STEREO, 0, 512, 512, 32});
        const FMOD_RESULT result =
            test.call == FMOD_KITCALL::System_setSoftwareFormat ? FMOD_ERR_FORMAT : FMOD_ERR_INTERNAL;
        // The first call must fail as well, or the start would not make the second one. For the
        // speaker mode, the request is refused first and then stereo.
        if (test.call == FMOD_KITCALL::System_setSpeakerMode || test.call == FMOD_KITCALL::System_init)
            FMOD_FailCall(test.call, 1, result);
        FMOD_FailCall(test.call, test.nth, result);
        Start();
        EXPECT_FALSE(Manager().IsKitRunning());
        const std::vector<std::string> errors = Errors();
        ASSERT_FALSE(errors.empty());
        // Looks at the last error because a fallback tried earlier may already have logged its
        // own.
        EXPECT_EQ(test.message + std::string(FMOD_ErrorString(result)), errors.back());
        EXPECT_EQ(result, Manager().GetLastFMODErrorResult());
        // A manager whose kit did not start skips its work.
        Frame(0.5);
        EXPECT_EQ(0u, Manager().GetDSPClock());
    }
    // Drops failures that were armed but not reached, so they cannot fire later.
    FMOD_ClearFailures();
}

TEST_F(AudioStartup, AFailedMasterDSPIsReportedAndStartUpContinues)
{
    FMOD_FailCall(FMOD_KITCALL::ChannelGroup_addDSP, 1, FMOD_ERR_DSP_CONNECTION);
    Start();
    // Unlike the steps in the table above, a missing master DSP does not keep the kit from
    // running.
    EXPECT_TRUE(Manager().IsKitRunning());
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(1u, errors.size());
    // Searches for part of the message because a path and a line number come before it. The text
    // includes the call as written in the source, so rewording that call breaks this check.
    EXPECT_NE(std::string::npos,
              errors[0].find(") : Error executing m_ChannelGroup_FMODMaster->addDSP(masterDSP, NULL) ("))
        << errors[0];
}

TEST_F(AudioStartup, TheResultCheckNamesPathLineCallAndText)
{
    // The check passes the result through unchanged, so callers can still branch on it; success
    // logs nothing.
    EXPECT_EQ(FMOD_OK, CheckFMODCall(FMOD_OK, "Runtime/Audio/sound/SoundChannel", 12, "channel->stop()"));
    EXPECT_TRUE(m_Log.Entries().empty());
    EXPECT_EQ(FMOD_ERR_FILE_EOF,
              CheckFMODCall(FMOD_ERR_FILE_EOF, "Runtime/Audio/sound/SoundChannel", 12, "channel->stop()"));
    const std::string expected =
        std::string("Runtime/Audio/sound/SoundChannel(12) : Error executing channel->stop() (") +
        FMOD_ErrorString(FMOD_ERR_FILE_EOF) + ")";
    EXPECT_EQ(std::vector<std::string>{expected}, Errors());
    m_Log.Clear();
    // A value outside the known results still produces a full message, with the kit's generic text
    // at the end.
    CheckFMODCall(static_cast<FMOD_RESULT>(96), "Runtime/Audio/AudioManager", 7, "x->y()");
    EXPECT_EQ(std::vector<std::string>{"Runtime/Audio/AudioManager(7) : Error executing x->y() (Unknown error.)"},
              Errors());
}

TEST_F(AudioStartup, ASecondStartReusesTheSystemWithNewGroupsAndANewMasterDSP)
{
    Start();
    FMOD::System* system = Manager().GetFMODSystem();
    Frame(0.5);
    // Closing drops the groups and the sound manager but keeps the system object, which the next
    // start uses again.
    Manager().CloseFMOD();
    EXPECT_EQ(nullptr, Manager().GetChannelGroup_FX_UseVolume());
    EXPECT_EQ(nullptr, Manager().GetChannelGroup_FMODMaster());
    EXPECT_EQ(nullptr, Manager().GetSoundManager());
    EXPECT_EQ(system, Manager().GetFMODSystem());

    ASSERT_TRUE(Manager().InitFMOD());
    EXPECT_EQ(system, Manager().GetFMODSystem());
    EXPECT_NE(nullptr, Manager().GetSoundManager());
    FMOD::DSP* head = nullptr;
    Manager().GetChannelGroup_FMODMaster()->getDSPHead(&head);
    EXPECT_EQ("MasterDSP", NameOf(head));
    const uint64_t start = GetGlobalDSPClock().tick.load();
    Frame(0.25);
    // A quarter second is 12000 ticks. A tick advanced twice per mix after the restart would give
    // 24000.
    EXPECT_EQ(12000u, GetGlobalDSPClock().tick.load() - start);
    EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
}
}  // namespace
