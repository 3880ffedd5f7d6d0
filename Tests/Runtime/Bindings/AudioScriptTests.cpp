// Sound as scripts drive it: the audio source's clamps, refusals and play
// requests, the listener volume and pause, the configuration-change
// handlers and the clip's sample hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Managed/Engine/AudioListener.h"
#include "Managed/Engine/AudioSettings.h"
#include "Managed/Engine/AudioSource.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioConfigurationNotification.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/InternalCalls/AudioCalls.h"
#include "Runtime/Modules/PlaceholderClass.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/NamedObject.h"
#include "ScriptAudioFixture.h"
#include "Tests/Runtime/Audio/AudioKitTestClock.h"
#include "Tests/Runtime/Audio/AudioTestClips.h"

using ostrac::Ref;
using ScriptSource = MoxelEngine::AudioSource;
using ScriptClip = MoxelEngine::AudioClip;
using MoxelEngine::AudioSettings;
using Handler = MoxelEngine::AudioSettings::AudioConfigurationChangeHandler;

namespace
{
// MakeClip asks the object factory for a clip by this number.
constexpr int kAudioClipClassID = 83;
constexpr char kInfinitePitch[] = "Attempt to set pitch to infinite value from script ignored!";
constexpr char kNaNPitch[] = "Attempt to set pitch to NaN value from script ignored!";
constexpr char kDelayedPlay[] =
    "Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!";
// Compared as a whole with the one report expected in NestedConfigurationChangesStopAfterTwoCalls,
// so it has to match the engine's text to the letter.
constexpr char kRecursion[] =
    "It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls have been "
    "aborted after two recursions. Use the deviceWasChanged argument to only call AudioSettings.SetConfiguration in "
    "response to device changes.";

// The manager reports a device change as the kit's callback does.
void ReportDeviceChange()
{
    // After these two calls the handlers are told true, which the handlers below note as "device".
    GetAudioManager().OnDeviceListChanged(false);
    GetAudioManager().NotifyConfigurationChanged();
}

// Tests act through m_Source, the script object, and mostly read the result from m_Native, the
// engine's source behind it, so a value that never left the script side is noticed.
class AudioScripts : public ScriptAudioTest
{
protected:
    ~AudioScripts() override
    {
        // The handler is static and outlives the test; left in place, it would be called on
        // configuration changes in later tests.
        AudioSettings::OnAudioConfigurationChanged = nullptr;
        // Destroys through raw pointers, so a test that destroys a clip itself has to take it off
        // this list first.
        for (::Object* clip : m_Clips)
            DestroySingleObject(clip);
    }

    Ref<ScriptClip> MakeClip()
    {
        ::Object* clip = Object::Produce(kAudioClipClassID, 0, kMemBaseObjectId, kCreateAndRegister);
        m_Clips.push_back(clip);
        return ostrac::CastTo<ScriptClip>(GetScriptingWrapper(clip));
    }

    std::vector<::Object*> m_Clips;
};

// A volume that is no number takes the default rather than silencing the source.
TEST_F(AudioScripts, VolumeIsClampedToTheUnitRange)
{
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {1.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    for (const auto& [given, stored] : cases)
    {
        // Values out of range are moved to the nearer limit, -1 to 0 and 2 to 1, and come back
        // exactly, so no tolerance is needed.
        m_Source->set_volume(given);
        EXPECT_EQ(stored, m_Source->volume()) << given;
    }
}

// The script path refuses pitches that are no finite number before the
// source's own checks run (which would warn in their own words).
TEST_F(AudioScripts, PitchesThatAreNotFiniteAreIgnoredWithAWarning)
{
    const std::pair<float, const char*> cases[] = {
        {std::numeric_limits<float>::infinity(), kInfinitePitch},
        {-std::numeric_limits<float>::infinity(), kInfinitePitch},
        {std::numeric_limits<float>::quiet_NaN(), kNaNPitch},
    };
    // A pitch other than 1, so that a refused value which reset the pitch to normal would be seen,
    // not only one that was stored.
    m_Source->set_pitch(1.5f);
    for (const auto& [pitch, message] : cases)
    {
        // Cleared for each case, so that the single report counted below belongs to this pitch.
        m_Log.Clear();
        m_Source->set_pitch(pitch);
        EXPECT_EQ(1.5f, m_Native->GetPitch()) << pitch;
        EXPECT_TRUE(Reported(message, m_Native->GetInstanceID())) << pitch;
        EXPECT_EQ(1u, Reports().size()) << "the source's own check is not reached";
    }
}

TEST_F(AudioScripts, PlayWithoutADelayAndWithZeroAreAlike)
{
    m_Source->set_clip(PlayableClip().Get());
    for (const auto& play : {std::function<void()>([&] { m_Source->Play(); }), std::function<void()>([&] { m_Source->Play(0); })})
    {
        // Stops the run before, or the second form would pass merely because the first one is
        // still playing.
        m_Source->Stop();
        play();
        EXPECT_TRUE(m_Native->IsPlaying());
        EXPECT_EQ(0.0, m_Native->GetScheduledTime());
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AudioScripts, ADelayedPlayWarnsAndStartsAfterTheDelayInSamples)
{
    m_Source->set_clip(PlayableClip().Get());
    // The delay counts samples at 44100 a second: 22050 / 44100 gives 0.5 seconds. It is kept as
    // -0.5, the minus sign marking a time relative to now rather than a point on the clock.
    m_Source->Play(22050);
    EXPECT_TRUE(Reported(kDelayedPlay, m_Native->GetInstanceID()));
    EXPECT_TRUE(m_Native->IsPlaying());
    EXPECT_EQ(-0.5, m_Native->GetScheduledTime()) << "a delay from now, in seconds";

    // A second's delay starts one second of the output rate after the update that takes it.
    m_Log.Clear();
    m_Source->Play(44100);
    EXPECT_EQ(1u, Reports().size());
    // The relative delay becomes a start tick only in an update, so one frame has to run before
    // the schedule can be read.
    Frame(0.01);
    const uint64_t clockAtUpdate = GetAudioManager().GetDSPClock();
    ASSERT_TRUE(m_Native->IsStartedBySchedule());
    // The given delay is in samples at 44100 but the clock ticks at the output rate: if that were
    // 48000, a delay of 44100 would start 48000 ticks after the update.
    EXPECT_NEAR(static_cast<double>(clockAtUpdate + static_cast<uint64_t>(m_Sounds->Rate())),
                static_cast<double>(m_Native->GetScheduledStartTick()), 1024.0)
        << "the clock read at the update's start is at most one block behind";
    unsigned int high = 0, low = 0;
    m_Native->GetMainChannel()->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low);
    // The kit gives the 64-bit tick in two 32-bit halves: high 1 and low 5 make 4294967301. The
    // high half is widened before the shift, since a 32-bit value cannot be shifted by 32.
    EXPECT_EQ(m_Native->GetScheduledStartTick(), (static_cast<uint64_t>(high) << 32) | low);
}

TEST_F(AudioScripts, ADisabledSourceDoesNotPlay)
{
    m_Source->set_clip(PlayableClip().Get());
    m_Source->set_enabled(false);
    m_Source->Play();
    EXPECT_FALSE(m_Native->IsPlaying());
    EXPECT_TRUE(Reported("Can not play a disabled audio source", m_Native->GetInstanceID()));
}

TEST_F(AudioScripts, PauseStopAndLoop)
{
    m_Source->set_clip(PlayableClip().Get());
    m_Source->set_loop(true);
    EXPECT_TRUE(m_Native->GetLoop());
    m_Source->Play();
    m_Source->Pause();
    EXPECT_TRUE(m_Native->IsPaused());
    // A paused source does not count as playing. Play sets it going again, and Stop clears both
    // states.
    EXPECT_FALSE(m_Native->IsPlaying());
    m_Source->Play();
    EXPECT_TRUE(m_Native->IsPlaying());
    m_Source->Stop();
    EXPECT_FALSE(m_Native->IsPlaying());
    EXPECT_FALSE(m_Native->IsPaused());
}

TEST_F(AudioScripts, TheClipIsStoredAndOneShotsNeedOne)
{
    EXPECT_EQ(nullptr, m_Source->clip().Get());
    Ref<ScriptClip> clip = PlayableClip();
    ASSERT_TRUE(clip);
    m_Source->set_clip(clip.Get());
    // Compares the objects themselves: the getter has to return the same script object that was
    // set, not another wrapper of the clip.
    EXPECT_EQ(clip.Get(), m_Source->clip().Get());
    m_Source->Play();
    ASSERT_TRUE(m_Native->IsPlaying());
    m_Source->set_clip(nullptr);
    EXPECT_EQ(nullptr, m_Source->clip().Get());
    EXPECT_FALSE(m_Native->IsPlaying()) << "a new clip stops the old one";

    m_Source->PlayOneShot(clip.Get(), 0.5f);
    // Of the three requests only the first makes a one-shot. No clip and a destroyed clip are both
    // passed over without a report, as the count and the empty reports below require.
    m_Source->PlayOneShot(nullptr, 1.0f);
    Ref<ScriptClip> gone = MakeClip();
    // Destroys the native clip while its script object lives on in gone. The pointer is then taken
    // off the list, so the fixture's destructor does not destroy it a second time.
    DestroySingleObject(m_Clips.back());
    m_Clips.pop_back();
    m_Source->PlayOneShot(gone.Get(), 1.0f);
    ASSERT_EQ(1u, m_Native->CountOneShots());
    SoundChannelInstance* played = m_Native->GetOneShots().front().GetOwner()->channel.Get();
    ASSERT_NE(nullptr, played);
    // The volume scale is stored with the one-shot's own channel, so it does not touch the
    // source's volume.
    EXPECT_EQ(0.5f, played->m_OneShotVolumeScale);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AudioScripts, ADestroyedSourceRaisesTheNullReference)
{
    // A real clip is needed so that PlayOneShot gets past its test of the clip and reaches the
    // destroyed source.
    Ref<ScriptClip> clip = PlayableClip();
    MoxelEngine::Object::DestroyImmediate(m_Source);
    EXPECT_EQ(kNullReference, RaisedBy([&] { m_Source->Play(); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { m_Source->volume(); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { m_Source->PlayOneShot(clip.Get(), 1.0f); }));
    // The clip is tested first: without one nothing is raised.
    EXPECT_EQ(RaisedException{}, RaisedBy([&] { m_Source->PlayOneShot(nullptr, 1.0f); }));
    // The native source is gone, so the member is cleared to keep later code from reaching it
    // through the fixture.
    m_Source = nullptr;
}

TEST_F(AudioScripts, TheListenerSetsTheListenerVolumeAndPause)
{
    // The listener's volume and pause are static on the script side and held by the audio manager,
    // not by any source.
    MoxelEngine::AudioListener::set_volume(0.25f);
    EXPECT_EQ(0.25f, GetAudioManager().GetListenerVolume());
    MoxelEngine::AudioListener::set_pause(true);
    EXPECT_TRUE(GetAudioManager().GetPause());
    MoxelEngine::AudioListener::set_pause(false);
    EXPECT_FALSE(GetAudioManager().GetPause());
    // Puts the volume back to full, and the pause was lifted above, so neither setting is left
    // changed.
    MoxelEngine::AudioListener::set_volume(1.0f);
}

void First(bool changed) { Note(changed ? "first: device" : "first: settings"); }
void Second(bool changed) { Note(changed ? "second: device" : "second: settings"); }

TEST_F(AudioScripts, ConfigurationChangesReachTheHandlersInOrder)
{
    // With no handler set, a change must pass without a call.
    ReportDeviceChange();
    EXPECT_TRUE(Journal().empty());

    AudioSettings::OnAudioConfigurationChanged = Handler::Combine(Handler::Create(&First), Handler::Create(&Second));
    ReportDeviceChange();
    // Calls the script entry point directly, without the manager, with the flag for a change that
    // came from settings.
    AudioSettings::InvokeOnAudioConfigurationChanged(false);
    EXPECT_EQ((std::vector<std::string>{"first: device", "second: device", "first: settings", "second: settings"}),
              Journal());
    EXPECT_TRUE(Reports().empty());
}

// A handler that changes the configuration again is cut off below two
// calls; what a handler throws stops at the engine's call.
void ChangeAgain(bool)
{
    // Noted before the reset, so the journal shows each entry into the handler, even one whose
    // reset is cut off.
    Note("handler");
    GetAudioManager().ResetAudioSystem();
}
void Throw(bool) { ostrac::Raise<ostrac::InvalidOperationException>("bad handler"); }

TEST_F(AudioScripts, NestedConfigurationChangesStopAfterTwoCalls)
{
    AudioSettings::OnAudioConfigurationChanged = Handler::Create(&ChangeAgain);
    ReportDeviceChange();
    // The device change calls the handler once, its reset calls it a second time, and the reset
    // made there is refused with the one report.
    EXPECT_EQ((std::vector<std::string>{"handler", "handler"}), Journal());
    EXPECT_EQ(std::vector<std::string>{kRecursion}, Reports());

    m_Log.Clear();
    AudioSettings::OnAudioConfigurationChanged = Handler::Create(&Throw);
    // The exception leaves the handler in the middle of a notification, so this also tests that
    // the depth count is taken back when a handler throws.
    ReportDeviceChange();
    // Logged as a script exception, not passed on.
    EXPECT_NE(std::string::npos, m_Log.Text().find("InvalidOperationException: bad handler"));
    // The depth is back to none: the next change reaches the handler again.
    Journal().clear();
    AudioSettings::OnAudioConfigurationChanged = Handler::Create(&First);
    ReportDeviceChange();
    EXPECT_EQ(std::vector<std::string>{"first: device"}, Journal());
}

// Writes the first sample only, so the array needs at least one element.
void FillWithHalf(ostrac::Array<float> data) { data[0] = 0.5f; }

// The engine asks the clip for samples by the hook's name.
void RequestSamples(ScriptClip& clip, const ostrac::Array<float>& data)
{
    // The method is looked up by this string, so renaming the hook in the clip class without
    // changing it here would break the call.
    ScriptingInvocation invocation(&clip, "InvokePCMReaderCallback_Internal");
    invocation.Arguments().AddObject(data.GetObject());
    invocation.Invoke();
}

TEST_F(AudioScripts, TheClipHooksCallTheirCallbacksWhenSet)
{
    Ref<ScriptClip> clip = MakeClip();
    auto samples = ostrac::Array<float>::Create(2);
    samples[0] = 0.25f;
    RequestSamples(*clip, samples);
    // With no callback set the hook has to leave the array alone, so the 0.25 written above is
    // still there.
    EXPECT_EQ(0.25f, samples[0]);

    clip->m_PCMReaderCallback = ScriptClip::PCMReaderCallback::Create(&FillWithHalf);
    RequestSamples(*clip, samples);
    EXPECT_EQ(0.5f, samples[0]);
    EXPECT_TRUE(Reports().empty());
}
// The twelve calls under their managed lookup names: each finds its binding
// through the full name, and is registered under the name before "(".
TEST_F(AudioScripts, EveryAudioCallResolvesByItsFullNameThenItsBareName)
{
    namespace Listener = MoxelEngine::Calls::AudioListener;
    namespace Source = MoxelEngine::Calls::AudioSource;
    // Pairs each declared call with the name managed code looks it up by: type, method and the
    // parameter types in brackets. A property has two entries, one for its getter and one for its
    // setter.
    const std::pair<const ostrac::DeclaredCallBase*, const char*> calls[] = {
        {&Listener::set_volume, "MoxelEngine.AudioListener::set_volume(System.Single)"},
        {&Listener::set_pause, "MoxelEngine.AudioListener::set_pause(System.Boolean)"},
        {&Source::volume.get, "MoxelEngine.AudioSource::get_volume()"},
        {&Source::volume.set, "MoxelEngine.AudioSource::set_volume(System.Single)"},
        {&Source::set_pitch, "MoxelEngine.AudioSource::set_pitch(System.Single)"},
        {&Source::get_clip, "MoxelEngine.AudioSource::get_clip()"},
        {&Source::set_clip, "MoxelEngine.AudioSource::set_clip(MoxelEngine.AudioClip)"},
        {&Source::Play, "MoxelEngine.AudioSource::Play(System.UInt64)"},
        {&Source::Stop, "MoxelEngine.AudioSource::Stop()"},
        {&Source::INTERNAL_CALL_Pause, "MoxelEngine.AudioSource::INTERNAL_CALL_Pause(MoxelEngine.AudioSource)"},
        {&Source::PlayOneShot, "MoxelEngine.AudioSource::PlayOneShot(MoxelEngine.AudioClip,System.Single)"},
        {&Source::set_loop, "MoxelEngine.AudioSource::set_loop(System.Boolean)"},
    };
    for (const auto& [call, fullName] : calls)
    {
        EXPECT_STREQ(fullName, call->FullName());
        EXPECT_TRUE(call->FindsBinding()) << fullName;
        const std::string bare(call->BareName());
        // The bare name is the full one cut at the bracket: "MoxelEngine.AudioSource::Stop()"
        // gives "MoxelEngine.AudioSource::Stop".
        EXPECT_EQ(std::string(fullName).substr(0, std::string(fullName).find('(')), bare);
        EXPECT_TRUE(ostrac::IsInternalCallRegistered(bare.c_str())) << bare;
    }
}
}  // namespace
