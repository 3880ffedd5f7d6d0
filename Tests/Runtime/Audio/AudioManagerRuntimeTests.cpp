// The audio manager at run time: the listener volume, the listener
// registry, pause ticks, scheduled starts, rebuilds with their script
// notification, and device-list changes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Runtime/Audio/AudioConfigurationNotification.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Numerics/Vector3.h"
#include "Tests/Runtime/Audio/AudioManagerTestFixture.h"

namespace
{
// Runs the audio manager through the fixture's Start and Frame and compares its answers with what
// the kit's own getters report. Expected ticks are seconds times 48000, the rate in use unless a
// test asks for another. Script handlers are plain functions without captures, so they report
// through namespace-scope globals that a test resets before its first Start. Objects come from
// Make and stay listed until TearDown, which destroys them before the fixture's own teardown and
// takes the script handler away.
float ListenerVolumeOf(FMOD::ChannelGroup* group)
{
    // Starts at a value no test expects, so a getter that writes nothing cannot pass for a real
    // volume.
    float volume = -1.0f;
    group->getListenerVolume(&volume);
    return volume;
}

class AudioRuntime : public AudioManagerTest
{
protected:
    void TearDown() override
    {
        // The objects go first, while the fixture's own teardown has not yet run.
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        m_Objects.clear();
        // The handler is set through a free function and outlives the test object; left in place,
        // it would be called by rebuilds in later tests.
        SetAudioConfigurationScriptCall(nullptr);
        AudioManagerTest::TearDown();
    }

    // The returned reference is good until TearDown, which destroys the object. A test must not
    // destroy it itself, or it would be destroyed twice.
    template <class T> T& Make()
    {
        T* object = ProduceObject<T>();
        m_Objects.push_back(object);
        return *object;
    }

    std::vector<Object*> m_Objects;
};

TEST_F(AudioRuntime, SetVolumeChangesTheListenerVolumeUntilTheNextWakeRestoresTheStoredOne)
{
    Manager().SetStoredVolume(0.8f);
    Manager().SetVolume(0.1f);
    EXPECT_EQ(1.0f, Manager().GetListenerVolume()) << "nothing applies before the kit runs";
    Start();
    // The first start applies the stored 0.8, not the 0.1 passed to SetVolume before the kit ran.
    EXPECT_EQ(0.8f, ListenerVolumeOf(Manager().GetChannelGroup_FX_UseVolume()));
    Manager().SetVolume(0.25f);
    EXPECT_EQ(0.25f, Manager().GetListenerVolume());
    EXPECT_EQ(0.25f, ListenerVolumeOf(Manager().GetChannelGroup_FX_UseVolume()));
    EXPECT_EQ(0.25f, ListenerVolumeOf(Manager().GetChannelGroup_NoFX_UseVolume()));
    // The volume is set on the two UseVolume groups alone. Their IgnoreVolume parents stay at 1,
    // so sounds playing there directly keep their level.
    EXPECT_EQ(1.0f, ListenerVolumeOf(Manager().GetChannelGroup_FX_IgnoreVolume()));
    EXPECT_EQ(1.0f, ListenerVolumeOf(Manager().GetChannelGroup_NoFX_IgnoreVolume()));
    // SetVolume leaves the stored value alone, which is why the second Start below goes back from
    // 0.25 to 0.8.
    EXPECT_EQ(0.8f, Manager().GetVolume());
    Start();
    EXPECT_EQ(0.8f, Manager().GetListenerVolume());
    EXPECT_EQ(0.8f, ListenerVolumeOf(Manager().GetChannelGroup_NoFX_UseVolume()));
}

TEST_F(AudioRuntime, TheStoredThreeDSettingsAndTheListenerReachTheKit)
{
    Manager().SetListenerAttributes({1, 2, 3}, {4, 5, 6}, {0, 1, 0}, {0, 0, 1});
    Start();
    float doppler = 0.0f;
    float distance = 0.0f;
    float rolloff = 0.0f;
    Manager().GetFMODSystem()->get3DSettings(&doppler, &distance, &rolloff);
    EXPECT_EQ(Manager().GetDopplerFactor(), doppler);
    EXPECT_EQ(1.0f, distance);
    EXPECT_EQ(Manager().GetRolloffScale(), rolloff);

    // The manager takes up before forward, while the kit's getter returns forward before up. The
    // two vectors differ in which component is 1, so a swapped pair would read back as forward.z 0
    // and up.y 0.
    Manager().SetListenerAttributes({1, 2, 3}, {4, 5, 6}, {0, 1, 0}, {0, 0, 1});
    FMOD_VECTOR position{}, velocity{}, forward{}, up{};
    Manager().GetFMODSystem()->get3DListenerAttributes(0, &position, &velocity, &forward, &up);
    EXPECT_EQ(3.0f, position.z);
    EXPECT_EQ(4.0f, velocity.x);
    EXPECT_EQ(1.0f, forward.z) << "the kit takes forward before up";
    EXPECT_EQ(1.0f, up.y);
}

TEST_F(AudioRuntime, TheListenerIsTheOneAddedLastThenTheOther)
{
    EXPECT_EQ(nullptr, Manager().GetAudioListener());
    AudioListener& first = Make<AudioListener>();
    AudioListener& second = Make<AudioListener>();
    Manager().AddAudioListener(&first);
    Manager().AddAudioListener(&second);
    EXPECT_EQ(&second, Manager().GetAudioListener());
    // Adding a listed one again moves it to the end.
    Manager().AddAudioListener(&first);
    EXPECT_EQ(&first, Manager().GetAudioListener());
    // After the move the order is second, first, so removing the first leaves the second as the
    // current listener.
    Manager().RemoveAudioListener(&first);
    EXPECT_EQ(&second, Manager().GetAudioListener());
    Manager().RemoveAudioListener(&second);
    // An empty result also shows that adding the first listener again left no duplicate entry
    // behind.
    EXPECT_EQ(nullptr, Manager().GetAudioListener());
}

TEST_F(AudioRuntime, TwoSecondsOfPauseAddTheirTicksAndEachPauseCountsOnce)
{
    Start();
    // A pause from the kit's first tick counts as well.
    Manager().SetPause(true);
    Frame(0.5);
    Manager().SetPause(false);
    // Half a second at 48000 is 24000 ticks.
    EXPECT_EQ(24000u, Manager().GetTotalPausedTicks());
    Frame(1.0);
    Manager().SetApplicationPause(true);
    Frame(1.0);
    Manager().SetPause(true);
    Frame(1.0);
    Manager().SetApplicationPause(false);
    EXPECT_EQ(24000u, Manager().GetTotalPausedTicks()) << "the listener pause still holds";
    Manager().SetPause(false);
    // The application pause covers two seconds and the listener pause the last of them. The
    // overlap counts once: 2 * 48000 = 96000, where separate sums would give 144000. The running
    // second before them adds nothing.
    EXPECT_EQ(24000u + 96000u, Manager().GetTotalPausedTicks());
    EXPECT_TRUE(Manager().ShouldPause(false) == false);

    Manager().SetPause(true);
    EXPECT_TRUE(Manager().ShouldPause(false));
    // Passing true exempts the caller from the listener pause but not from the application pause,
    // as the last check shows.
    EXPECT_FALSE(Manager().ShouldPause(true));
    Manager().SetApplicationPause(true);
    EXPECT_TRUE(Manager().ShouldPause(true));
}

TEST_F(AudioRuntime, ScheduledSourcesStartAtTheirTickAndBecomeActive)
{
    Start();
    // A two-second pause comes first so that the paused total is not zero and its part in an
    // absolute start time can be seen.
    Manager().SetPause(true);
    Frame(2.0);
    Manager().SetPause(false);
    const uint64_t paused = Manager().GetTotalPausedTicks();
    ASSERT_EQ(96000u, paused);

    AudioSource& absolute = Make<AudioSource>();
    AudioSource& delayed = Make<AudioSource>();
    AudioSource& immediate = Make<AudioSource>();
    // A positive time is a point on the clock without pauses, so the paused ticks are added:
    // 480000 + 96000 = 576000. A negative time is a delay from now, here 24000 ticks, and zero
    // means start at once without a schedule.
    Manager().ScheduleAudioSource(&absolute, 10.0);
    Manager().ScheduleAudioSource(&delayed, -0.5);
    Manager().ScheduleAudioSource(&immediate, 0.0);
    // No frame is mixed between this read and the processing, so both see the same tick.
    const uint64_t now = Manager().GetDSPClock();
    Manager().ProcessScheduledSources();
    EXPECT_EQ(480000u + paused, absolute.GetScheduledStartTick());
    EXPECT_EQ(now + 24000u, delayed.GetScheduledStartTick());
    EXPECT_TRUE(absolute.IsStartedBySchedule());
    EXPECT_FALSE(immediate.IsStartedBySchedule());
    // Processing moves a source from the schedule list to the manager's list of active ones.
    EXPECT_TRUE(immediate.GetManagerNode().IsInList());
    EXPECT_FALSE(immediate.GetScheduleNode().IsInList());
    Manager().RemoveAudioSource(&absolute);
    EXPECT_FALSE(absolute.GetManagerNode().IsInList());
}

// Times no clock can hold stay within it.
TEST_F(AudioRuntime, OutOfRangeScheduledTimesAreClampedToTheClock)
{
    Start();
    // Moves the clock off zero, so a delay cut to the largest tick and then added to the current
    // one would wrap round and fail the test.
    Frame(1.0);
    const double kHuge = 1e30;
    const struct
    {
        double time;
        uint64_t expected;
    } cases[] = {
        {kHuge, UINT64_MAX},
        {-kHuge, UINT64_MAX},
        {std::numeric_limits<double>::infinity(), UINT64_MAX},
    };
    for (const auto& test : cases)
    {
        AudioSource& source = Make<AudioSource>();
        Manager().ScheduleAudioSource(&source, test.time);
        Manager().ProcessScheduledSources();
        EXPECT_EQ(test.expected, source.GetScheduledStartTick()) << test.time;
    }
    // A time that is no number is no delay.
    AudioSource& source = Make<AudioSource>();
    Manager().ScheduleAudioSource(&source, std::numeric_limits<double>::quiet_NaN());
    Manager().ProcessScheduledSources();
    EXPECT_FALSE(source.IsStartedBySchedule());
    EXPECT_TRUE(source.GetManagerNode().IsInList());
}

// Holds the deviceWasChanged argument of each call in order, so both the number of notifications
// and their kind can be checked.
std::vector<bool> g_Notifications;

TEST_F(AudioRuntime, ANewSampleRateRebuildsOnWakeAndNotifiesScriptsOnceWithFalse)
{
    g_Notifications.clear();
    SetAudioConfigurationScriptCall(+[](bool deviceWasChanged) { g_Notifications.push_back(deviceWasChanged); });
    Start();
    AudioSource& source = Make<AudioSource>();
    Manager().AddAudioSource(&source);
    // Takes the clock to 24000, so that the zero read after the second Start proves a restart.
    Frame(0.5);
    FMOD::ChannelGroup* oldGroup = Manager().GetChannelGroup_FX_UseVolume();
    AudioManager::Configuration changed = Manager().GetRequestedConfiguration();
    changed.sampleRate = 44100;
    Manager().SetRequestedConfiguration(changed);
    Start();
    // One entry after two Starts: the kit's first start notifies nobody, and the rebuild does so
    // once.
    EXPECT_EQ(std::vector<bool>{false}, g_Notifications);
    EXPECT_EQ(changed, Manager().GetAppliedConfiguration());
    EXPECT_EQ(0u, Manager().GetDSPClock()) << "a fresh kit start";
    EXPECT_NE(nullptr, Manager().GetChannelGroup_FX_UseVolume());
    (void)oldGroup;
    Frame(1.0);
    // One second now gives 44100 ticks, so the new rate reached the kit and not just the applied
    // configuration.
    EXPECT_EQ(44100u, Manager().GetDSPClock());
    EXPECT_EQ(std::vector<bool>{false}, g_Notifications);
}

int g_HandlerRuns = 0;

// A handler that changes the configuration on every call runs twice; the
// third call is refused and the depth is back at 0 afterwards.
TEST_F(AudioRuntime, AHandlerThatChangesTheConfigurationEveryTimeRunsTwice)
{
    Start();
    g_HandlerRuns = 0;
    SetAudioConfigurationScriptCall(+[](bool) {
        ++g_HandlerRuns;
        // Reaches the manager through the global accessor because the handler captures nothing.
        // The reset calls the handler again before it returns, so the runs nest.
        GetAudioManager().ResetAudioSystem();
    });
    Manager().ResetAudioSystem();
    EXPECT_EQ(2, g_HandlerRuns);
    const std::string recursion =
        "It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls have been "
        "aborted after two recursions. Use the deviceWasChanged argument to only call AudioSettings.SetConfiguration "
        "in response to device changes.";
    EXPECT_EQ(std::vector<std::string>{recursion}, Errors());
    EXPECT_EQ(0, Manager().GetNotificationDepth());
    EXPECT_TRUE(Manager().IsKitRunning());
}

TEST_F(AudioRuntime, ADeviceListChangeNotifiesScriptsWithTrue)
{
    g_Notifications.clear();
    SetAudioConfigurationScriptCall(+[](bool deviceWasChanged) { g_Notifications.push_back(deviceWasChanged); });
    Start();
    // The list changes after Start, and the next frame picks it up.
    AudioKitTestClock::SetDrivers({{"Headphones", FMOD_SPEAKERMODE_STEREO}});
    Frame(0.1);
    EXPECT_EQ(std::vector<bool>{true}, g_Notifications);
    // The update that sent the notification also cleared both flags, so the next one does not send
    // it again.
    EXPECT_FALSE(Manager().IsConfigurationChangedPending());
    EXPECT_FALSE(Manager().IsDeviceChanged());
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(AudioRuntime, AFailedDefaultDeviceWarnsAndResetsInTheNextUpdate)
{
    g_Notifications.clear();
    SetAudioConfigurationScriptCall(+[](bool deviceWasChanged) { g_Notifications.push_back(deviceWasChanged); });
    Start();
    Frame(0.5);
    AudioKitTestClock::SetDrivers({{"Headphones", FMOD_SPEAKERMODE_STEREO}});
    // Armed after Start, so the failure hits the setDriver call made for the device change.
    FMOD_FailCall(FMOD_KITCALL::System_setDriver, 1, FMOD_ERR_OUTPUT_INIT);
    Frame(0.1);
    const std::string warning = std::string("Default audio device was changed, but the audio system failed to "
                                            "initialize it (") +
                                FMOD_ErrorString(FMOD_ERR_OUTPUT_INIT) + "). Attempting to reset sound system.";
    EXPECT_EQ(std::vector<std::string>{warning}, Warnings());
    // The reset ran inside that update: the kit restarted, and scripts heard of it once, as a device change.
    EXPECT_FALSE(Manager().IsResetRequested());
    EXPECT_EQ(0u, Manager().GetDSPClock());
    EXPECT_EQ(std::vector<bool>{true}, g_Notifications);
}

TEST_F(AudioRuntime, ADeviceChangeSetsBothFlagsAndAFailureAsksForAReset)
{
    // No kit runs here, so the flags stay set for inspection. The argument tells whether setting
    // up the new device failed.
    Manager().OnDeviceListChanged(false);
    EXPECT_TRUE(Manager().IsConfigurationChangedPending());
    EXPECT_TRUE(Manager().IsDeviceChanged());
    EXPECT_FALSE(Manager().IsResetRequested());
    Manager().OnDeviceListChanged(true);
    EXPECT_TRUE(Manager().IsResetRequested());
}

TEST_F(AudioRuntime, SourcesAndListenersUpdateInTheirOrderOnlyWhileTheKitRuns)
{
    AudioListener& listener = Make<AudioListener>();
    Manager().AddAudioListener(&listener);
    // Set before the kit exists, yet it must still apply to the source that starts later.
    Manager().SetApplicationPause(true);
    AudioSource& source = Make<AudioSource>();
    Manager().ScheduleAudioSource(&source, 0.0);
    Frame(0.1);
    EXPECT_TRUE(source.GetScheduleNode().IsInList()) << "no kit, no update";
    Start();
    Frame(0.1);
    EXPECT_FALSE(source.GetScheduleNode().IsInList());
    EXPECT_TRUE(source.IsChannelPaused()) << "the player's pause holds the new source";
}
}  // namespace
