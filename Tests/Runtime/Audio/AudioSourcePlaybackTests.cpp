// The audio source's playback: restarts, resumes, one-shots beside the main
// channel, the two kinds of Stop, the disabled source, the clip-less Play,
// the clip change, the start delay carried across a listener pause, and the
// audio manager's scheduled starts on the sample clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "Tests/Runtime/Audio/AudioSourceFixture.h"

namespace
{
// Both texts are compared whole with the captured log, so they must match the source's messages to
// the letter. The name in brackets in the second is that of the game object MakeSource creates.
constexpr char kDisabledSource[] = "Can not play a disabled audio source";
constexpr char kOnlyCustomFilters[] =
    "Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (Source).";

using SourcePlayback = AudioSourceTest;

// The kit gives the start tick as two 32-bit halves. The high half is widened before the shift,
// since shifting a 32-bit value by 32 is undefined; a high of 1 and a low of 5 make 4294967301.
// The source must have a main channel.
uint64_t StartDelay(const AudioSource& source)
{
    unsigned int high = 0, low = 0;
    source.GetMainChannel()->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low);
    return (static_cast<uint64_t>(high) << 32) | low;
}

// Asks the kit's channel and not the source, so a test can see that a pause really got as far as
// the kit.
bool KitPaused(SoundChannelInstance* channel)
{
    bool paused = false;
    channel->GetFMODChannel()->getPaused(&paused);
    return paused;
}

TEST_F(SourcePlayback, PlayTwiceRestartsOnANewMainChannelWhileOneShotsGoOn)
{
    StartWithClips();
    AudioSource& source = PlayingSource();
    source.PlayOneShot(NewClip(), 1.0f);
    Step(0.02f);
    // A SoundChannel handle is kept and not a raw pointer, because it can still be asked whether
    // it is valid after its channel has ended.
    const SoundChannel first = source.GetMainChannel();
    ASSERT_TRUE(first.IsValid());
    EXPECT_TRUE(source.IsPlaying());
    source.Play(0.0);
    EXPECT_FALSE(first.IsValid()) << "the first channel ended";
    EXPECT_TRUE(source.GetMainChannel().IsValid()) << "on a new one";
    ASSERT_EQ(1u, source.CountOneShots());
    EXPECT_TRUE(source.GetOneShots().front().GetOwner()->channel.IsValid());
}

TEST_F(SourcePlayback, PauseThenPlayResumesTheSameChannel)
{
    StartWithClips();
    AudioSource& source = PlayingSource();
    Step(0.02f);
    // Here the raw instance is wanted: resuming must give back this very object, where a restart
    // would put another one in its place.
    SoundChannelInstance* channel = source.GetMainChannel().Get();
    source.Pause();
    EXPECT_TRUE(KitPaused(channel));
    EXPECT_FALSE(source.IsPlaying());
    source.Play(0.0);
    EXPECT_EQ(channel, source.GetMainChannel().Get());
    EXPECT_FALSE(KitPaused(channel));
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(SourcePlayback, AOneShotOnAPausedSourceResumesTheMainChannel)
{
    StartWithClips();
    AudioSource& source = PlayingSource();
    Step(0.02f);
    source.Pause();
    // The one-shot clears the pause of the whole source, so the looping clip goes on as well,
    // without a call to Play.
    source.PlayOneShot(NewClip(), 1.0f);
    EXPECT_FALSE(source.IsPaused());
    EXPECT_FALSE(KitPaused(source.GetMainChannel().Get()));
    EXPECT_TRUE(source.GetManagerNode().IsInList()) << "a one-shot joins the playing sources at once";
}

TEST_F(SourcePlayback, StopEndsOneShotsOnlyWhenAskedAndTheirRecordsGoWithTheirChannels)
{
    StartWithClips();
    AudioSource& source = PlayingSource();
    source.PlayOneShot(NewClip(), 1.0f);
    source.PlayOneShot(NewClip(), 1.0f);
    Step(0.02f);
    // Stop(false) ends the main channel alone. The two one-shots keep their records, and through
    // them the source stays in the manager's list.
    source.Stop(false);
    EXPECT_FALSE(source.GetMainChannel().IsValid());
    EXPECT_EQ(2u, source.CountOneShots());
    EXPECT_TRUE(source.GetManagerNode().IsInList()) << "one-shots keep the source playing";

    // With the one-shots ended too, nothing is left to update, so the source leaves both the
    // playing list and the schedule list.
    source.Stop(true);
    EXPECT_EQ(0u, source.CountOneShots()) << "each record left with its channel";
    EXPECT_FALSE(source.GetManagerNode().IsInList());
    EXPECT_FALSE(source.GetScheduleNode().IsInList());
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SourcePlayback, AOneShotThatEndsLeavesItsRecord)
{
    StartWithClips();
    AudioSource& source = MakeSource();
    source.PlayOneShot(NewClip(), 1.0f);
    ASSERT_EQ(1u, source.CountOneShots());
    // Two seconds in steps of 0.02 take about 100 frames. The limit of 150 leaves room for the end
    // to be noticed and keeps the loop finite if the record never goes.
    for (int frame = 0; frame < 150 && source.CountOneShots() > 0; ++frame)
        Step(0.02f);
    EXPECT_EQ(0u, source.CountOneShots()) << "the clip lasts two seconds";
}

TEST_F(SourcePlayback, ADisabledSourceWarnsAndPlaysNothing)
{
    StartWithClips();
    AudioSource& source = MakeSource();
    source.SetClip(&NewClip());
    source.SetEnabled(false);
    source.Play(0.0);
    source.PlayOneShot(NewClip(), 1.0f);
    // One warning comes from Play and one from PlayOneShot; comparing the whole list also shows
    // that nothing else was logged.
    EXPECT_EQ((std::vector<std::string>{kDisabledSource, kDisabledSource}), Warnings());
    EXPECT_FALSE(source.GetMainChannel().IsValid());
    EXPECT_EQ(0u, source.CountOneShots());
}

TEST_F(SourcePlayback, WithoutAClipOnlyACustomFilterCouldPlay)
{
    StartWithClips();
    AudioSource& source = MakeSource();
    source.Play(0.0);
    EXPECT_TRUE(Warnings().empty()) << "no filter: nothing and no message";
    // The low-pass filter gets its unit from the fixture's hook, but it is no custom filter, so
    // Play now warns where it was silent before, and still makes no channel.
    Add<Behaviour>(source.GetGameObject(), kLowPassFilterClassID);
    source.Play(0.0);
    EXPECT_EQ(std::vector<std::string>{kOnlyCustomFilters}, Warnings());
    EXPECT_FALSE(source.GetMainChannel().IsValid());
}

TEST_F(SourcePlayback, TheSameClipStopsNothingAndAnotherStopsEverything)
{
    StartWithClips();
    AudioSource& source = PlayingSource();
    source.PlayOneShot(NewClip(), 1.0f);
    // Setting the clip the source already has must leave its channels alone; a different clip,
    // below, ends the one-shots along with the main channel.
    source.SetClip(source.GetClip());
    EXPECT_TRUE(source.GetMainChannel().IsValid());
    EXPECT_EQ(1u, source.CountOneShots());
    AudioClip& other = NewClip();
    source.SetClip(&other);
    EXPECT_FALSE(source.GetMainChannel().IsValid());
    EXPECT_EQ(0u, source.CountOneShots());
    EXPECT_EQ(&other, source.GetClip());
}

TEST_F(SourcePlayback, ADelayedStartDuringAListenerPauseMovesByThePause)
{
    StartWithClips();
    // Moves the sample clock off zero before the pause begins.
    Step(0.1f);
    int rate = 0;
    Manager().GetFMODSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    Manager().SetPause(true);
    AudioSource& source = MakeSource();
    source.SetClip(&NewClip());
    // A negative time is a delay counted from now, here half a second. The schedule is applied in
    // the frame that follows, so the check comes after a Step.
    source.Play(-0.5);
    Step(0.02f);
    ASSERT_TRUE(source.IsStartedBySchedule());
    // Fifty frames make one second of pause, longer than the delay itself. A start that did not
    // move with the pause would already lie in the past when it ends.
    for (int frame = 0; frame < 50; ++frame)
        Step(0.02f);
    Manager().SetPause(false);
    const uint64_t resumed = Manager().GetDSPClock();
    // At a rate of 48000 the start should lie 24000 ticks after the resume. The tolerance is a
    // twentieth of a second, 2400 ticks at that rate, because the pause is followed frame by
    // frame.
    const double start = static_cast<double>(StartDelay(source));
    EXPECT_NEAR(static_cast<double>(resumed) + 0.5 * rate, start, 0.05 * rate)
        << "about half a second after the pause ends";
}

// The manager's conversion of start times, with the channel's delay.
TEST_F(SourcePlayback, StartTimesBecomeTicksOnTheSampleClock)
{
    // The rate is fixed so that the expected ticks can be written as exact numbers: the two paused
    // seconds below are 2 x 44100 = 88200.
    StartWithClips(44100);
    Manager().SetPause(true);
    Step(2.0f);
    Manager().SetPause(false);
    const uint64_t paused = Manager().GetTotalPausedTicks();
    ASSERT_EQ(88200u, paused);
    const struct
    {
        double startTime;
        bool scheduled;
    } cases[] = {
        {10.0, true}, {-0.5, true}, {0.0, false}, {-18446744073709551615.0 / AudioSource::kDelaySampleRate, true}};
    // The sources are all played before a single Step, so they are scheduled against the same
    // clock value.
    std::vector<AudioSource*> sources;
    for (const auto& test : cases)
    {
        AudioSource& source = MakeSource();
        source.SetClip(&NewClip());
        source.Play(test.startTime);
        sources.push_back(&source);
    }
    // Read before the Step, because the relative start counts from the clock as it stands before
    // that frame is mixed.
    const uint64_t now = Manager().GetDSPClock();
    Step(0.01f);
    // A positive time is absolute and shifted by the paused ticks: 10 x 44100 + 88200 = 529200.
    // -0.5 adds 22050 to the current clock, and 0.0 sets no delay. The last delay is so long that
    // adding the clock would overflow, and it stays at the largest value instead of wrapping to an
    // early start.
    const uint64_t expected[] = {441000u + paused, now + 22050u, 0u, UINT64_MAX};
    for (size_t i = 0; i < sources.size(); ++i)
    {
        SCOPED_TRACE(cases[i].startTime);
        EXPECT_EQ(cases[i].scheduled, sources[i]->IsStartedBySchedule());
        EXPECT_TRUE(sources[i]->GetManagerNode().IsInList());
        EXPECT_EQ(expected[i], StartDelay(*sources[i]));
    }
}
// A script filter: its unit's user data is the record of who plays it.
struct ScriptFilter
{
    bool playedBySource = false;
    bool heldByListener = false;
};

// The buffer is interleaved, so length times channels samples are written. A constant output is
// easy to recognise in the capture.
FMOD_RESULT WriteAQuarter(FMOD_DSP_STATE*, float*, float* out, unsigned int length, int, int channels)
{
    std::fill(out, out + static_cast<size_t>(length) * static_cast<size_t>(channels), 0.25f);
    return FMOD_OK;
}

// Global because the capture callback is a lambda without captures.
std::vector<float> g_Captured;

TEST_F(SourcePlayback, WithoutAClipTheScriptFilterPlaysAsTheMainChannel)
{
    StartWithClips();
    // Static because the filter's unit keeps this address until the fixture's TearDown releases
    // it, after the test body has ended. The reset below is for a repeated run in the same
    // process.
    static ScriptFilter s_Filter;
    s_Filter = {};
    // Set before any filter unit exists, since FilterUnit copies the callback and user data into a
    // unit when it creates it.
    m_FilterRead = &WriteAQuarter;
    m_FilterUserData = &s_Filter;
    // Starts from the fixture's queries so that its hooks for making and releasing units stay in
    // place beside the three added here.
    AudioFilterUnitQueries queries = GetAudioFilterUnitQueries();
    queries.scriptFilterOf = +[](FMOD::DSP* unit) {
        void* filter = nullptr;
        unit->getUserData(&filter);
        return filter;
    };
    queries.isHeldByListener = +[](void* filter) {
        return static_cast<ScriptFilter*>(filter)->heldByListener;
    };
    queries.setPlayedBySource = +[](void* filter, AudioSource* source) {
        static_cast<ScriptFilter*>(filter)->playedBySource = source != nullptr;
    };
    SetAudioFilterUnitQueries(queries);
    AudioSource& source = MakeSource();
    Add<Behaviour>(source.GetGameObject(), kLowPassFilterClassID);

    s_Filter.heldByListener = true;
    source.Play(0.0);
    EXPECT_EQ(1u, Warnings().size()) << "a filter the listener holds stays the listener's";
    EXPECT_FALSE(source.GetMainChannel().IsValid());

    s_Filter.heldByListener = false;
    source.Play(0.0);
    ASSERT_TRUE(source.GetMainChannel().IsValid());
    EXPECT_TRUE(s_Filter.playedBySource);
    // One frame passes before the capture begins, so the first captured sample already comes from
    // a sounding voice.
    Step(0.02f);
    g_Captured.clear();
    FMOD_SetCaptureCallback(
        +[](const float* samples, unsigned int frames, int channels, int, void*) {
            g_Captured.insert(g_Captured.end(), samples, samples + static_cast<size_t>(frames) * channels);
        },
        nullptr);
    Step(0.02f);
    // The callback is removed before the checks, because a failed ASSERT leaves the test at once
    // and would leave it installed.
    FMOD_SetCaptureCallback(nullptr, nullptr);
    ASSERT_FALSE(g_Captured.empty());
    EXPECT_FLOAT_EQ(0.25f, g_Captured[0]) << "the unit's output is the channel's voice";
    EXPECT_FLOAT_EQ(0.25f, g_Captured.back());

    // Stopping also hands the filter back: the source calls setPlayedBySource with null, which
    // clears the flag.
    source.Stop(true);
    EXPECT_FALSE(s_Filter.playedBySource);
    EXPECT_FALSE(source.GetMainChannel().IsValid());
    EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
}
}  // namespace
