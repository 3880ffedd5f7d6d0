// Script audio filters as a game uses them: a script component with
// OnAudioFilterRead beside an audio source processes every block the source
// plays, as it is heard in the kit's output; a disabled component, a script
// that throws and an inactive game object leave the sound as it was; the
// unit's bypass survives a restart of the kit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BindingTestFixture.h"
#include "EngineClassesForScripts.h"
#include "Managed/Engine/AudioClip.h"
#include "Managed/Engine/AudioSource.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/AudioScriptingHooks.h"
#include "Tests/Runtime/Audio/AudioKitTestClock.h"
#include "Tests/Runtime/Audio/AudioTestClips.h"
#include "Tests/Runtime/Audio/HeardOutput.h"

namespace audiofilterscripts
{
// What the filter scripts saw, for the test to read.
struct Seen
{
    int calls = 0;
    int length = 0;
    int channels = 0;
    // Counts calls that get the same array object as the call before. The first call after a reset
    // cannot count, because last is still null.
    int sameArrayAsBefore = 0;
    ostrac::Array<float> last;
};
// Shared by the script instances in these tests, so two speakers that play would add to the same
// count. SetUp and the fixture's destructor both reset it, and the reset also lets go of the array
// held in last.
inline Seen g_Seen;

// Halves every sample that passes.
class Halver : public MoxelEngine::MonoBehaviour
{
public:
    void OnAudioFilterRead(ostrac::Array<float> data, int32_t channels)
    {
        ++g_Seen.calls;
        g_Seen.length = data.Length();
        g_Seen.channels = channels;
        if (g_Seen.last && g_Seen.last.GetObject() == data.GetObject())
            ++g_Seen.sameArrayAsBefore;
        // Held, so a later array cannot take this one's address.
        g_Seen.last = data;
        // The array is input and output at once: what is written back here is what the filter
        // hands on.
        for (float& sample : data)
            sample *= 0.5f;
    }
};

constexpr char kFilterFailure[] = "the filter failed";

// Silences what it gets, then throws: none of it may reach the output.
class Thrower : public MoxelEngine::MonoBehaviour
{
public:
    void OnAudioFilterRead(ostrac::Array<float> data, int32_t)
    {
        ++g_Seen.calls;
        // The zeros are written before the throw, so that a filter that copied the array out
        // despite the exception would be heard as silence.
        std::fill(data.begin(), data.end(), 0.0f);
        ostrac::Raise<ostrac::InvalidOperationException>(kFilterFailure);
    }
};
}  // namespace audiofilterscripts

OSTRAC_GAME_CLASS(audiofilterscripts::Halver, MoxelEngine::MonoBehaviour) {}
OSTRAC_GAME_CLASS(audiofilterscripts::Thrower, MoxelEngine::MonoBehaviour) {}

namespace
{
using audiofilterscripts::g_Seen;
using ostrac::Ref;
using ScriptSource = MoxelEngine::AudioSource;

// SetUp builds in order of need: classes, module, script hooks, manager, clips and last the output
// that is listened to. The destructor takes them down again, and tests the manager for null
// because SetUp can stop at its assertion before the later steps have run.
class AudioFilterScripts : public BindingTest
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForScripts({&RegisterClassInfoOf<AudioBehaviour>, &RegisterClassInfoOf<::AudioSource>,
                                         &RegisterClassInfoOf<SampleClip>, &RegisterClassInfoOf<::AudioClip>,
                                         &RegisterClassInfoOf<AudioManager>});
        // A module that already exists is used as it is. The flag makes the destructor release the
        // module only if this fixture created it.
        if (GetIAudio() == nullptr)
        {
            CreateAudioModule();
            m_MadeModule = true;
        }
        InstallAudioScriptingHooks();
        m_AudioManager = ProduceObject<AudioManager>();
        ASSERT_NE(nullptr, m_AudioManager);
        // The manager goes into its context slot before it awakes, so that a lookup through the
        // slot during AwakeFromLoad finds this one.
        SetManagerPtrInContext(AudioManager::kManagerContextSlot, m_AudioManager);
        m_AudioManager->AwakeFromLoad(0);
        m_Sounds = std::make_unique<AudioTestClips>();
        // The clips are installed in the manager's own sound system, so this has to follow
        // AwakeFromLoad.
        m_Sounds->Install(*m_AudioManager->GetFMODSystem(), kClipFrames);
        g_Seen = {};
        m_Heard = std::make_unique<HeardOutput>();
    }
    ~AudioFilterScripts() override
    {
        m_Heard.reset();
        g_Seen = {};
        // The speakers go before the clips their sources play, and the clips before the manager
        // whose system they were installed in.
        for (const Ref<MoxelEngine::GameObject>& speaker : m_Speakers)
            MoxelEngine::Object::DestroyImmediate(speaker);
        m_Sounds.reset();
        if (m_AudioManager != nullptr)
            DestroySingleObject(m_AudioManager);
        // Emptied once the manager is destroyed, or the slot would keep a dangling pointer for the
        // next test.
        SetManagerPtrInContext(AudioManager::kManagerContextSlot, nullptr);
        RemoveAudioScriptingHooks();
        if (m_MadeModule)
            ReleaseAudioModule();
    }

    // A game object with the filter script first and a source after it.
    template <class Script>::MonoBehaviour& Speaker(bool active = true)
    {
        Ref<MoxelEngine::GameObject> speaker = Create("Speaker");
        m_Speakers.push_back(speaker);
        // Set before the components are added, so that with false the script is attached to a game
        // object that is already inactive.
        speaker->SetActive(active);
        Ref<Script> script = speaker->AddComponent<Script>();
        // Holds the source of the latest speaker only: after two calls to Speaker, Play starts the
        // second one's source.
        m_Source = NativeOf<::AudioSource>(speaker->AddComponent<ScriptSource>().Get());
        return *NativeOf<::MonoBehaviour>(script.Get());
    }
    void Play()
    {
        m_Source->SetClip(&m_Sounds->Make());
        m_Source->Play(0.0);
    }
    // The loudest sample heard over the next frames.
    float PeakOver(int frames)
    {
        // Forgets what was heard earlier, so the peak belongs to these frames alone. Tests also
        // call PeakOver(1) and drop the result, just to let a change settle.
        m_Heard->Clear();
        for (int i = 0; i < frames; ++i)
        {
            // The test clock is moved on before each update, so the update sees one frame's time
            // gone by.
            m_Clock.Advance(kFrameSeconds);
            GetAudioManager().Update();
        }
        return m_Heard->Peak();
    }
    static bool BypassOf(FMOD::DSP* unit)
    {
        bool bypass = false;
        EXPECT_EQ(FMOD_OK, unit->getBypass(&bypass));
        return bypass;
    }
    // How often the text stands in the log.
    int LoggedCount(const std::string& text) const
    {
        const std::string log = m_Log.Text();
        int count = 0;
        // The search goes on behind each match, so overlapping matches count once: "aa" is found
        // once in "aaa". The text must not be empty, since the search would then stay where it is.
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++count;
        return count;
    }

    static constexpr int kClipFrames = 48000 * 4;
    static constexpr int kFrames = 10;
    AudioKitTestClock m_Clock;
    AudioManager* m_AudioManager = nullptr;
    std::unique_ptr<AudioTestClips> m_Sounds;
    std::vector<Ref<MoxelEngine::GameObject>> m_Speakers;
    ::AudioSource* m_Source = nullptr;
    bool m_MadeModule = false;
    std::unique_ptr<HeardOutput> m_Heard;
};

TEST_F(AudioFilterScripts, AHalvingScriptHalvesWhatTheSourceIsHeardAt)
{
    ::MonoBehaviour& halver = Speaker<audiofilterscripts::Halver>();
    // Disabled before the source starts, so that the first measurement gives the level without the
    // filter.
    halver.SetEnabled(false);
    Play();
    const float dry = PeakOver(kFrames);
    ASSERT_GT(dry, 0.05f) << "the source is heard";
    EXPECT_EQ(0, g_Seen.calls) << "a disabled component's unit is bypassed";

    halver.SetEnabled(true);
    // One frame is dropped, because sound mixed before the switch is still at full level and would
    // decide the peak.
    PeakOver(1);
    const float halved = PeakOver(kFrames);
    // Judged against the level just measured rather than a fixed one: with a dry peak of 0.4,
    // anything from 0.192 to 0.208 passes.
    EXPECT_NEAR(dry * 0.5f, halved, dry * 0.02f);
    // Eleven frames have run since the script was enabled, so more than ten calls means at least
    // one block per frame on average.
    ASSERT_GT(g_Seen.calls, kFrames);
    EXPECT_EQ(2, g_Seen.channels);

    halver.SetEnabled(false);
    const int callsBefore = g_Seen.calls;
    // No frame is dropped this time: leftover halved sound is quieter and cannot raise the peak.
    EXPECT_NEAR(dry, PeakOver(kFrames), dry * 0.02f);
    EXPECT_EQ(callsBefore, g_Seen.calls) << "no call while bypassed";
    EXPECT_TRUE(Reports().empty()) << testing::PrintToString(Reports());
}

// The kit's call for one 1024-frame stereo block, as its mixer makes it.
TEST_F(AudioFilterScripts, AStereoBlockReachesTheScriptAsOneInterleavedArray)
{
    ::MonoBehaviour& halver = Speaker<audiofilterscripts::Halver>();
    // Creates the filter and its unit without playing anything; the next line relies on both being
    // there.
    ASSERT_NE(nullptr, halver.GetOrCreateAudioCustomFilter());
    FMOD_DSP_STATE state{halver.GetAudioCustomFilter()->GetDSP(), nullptr, 0};
    constexpr unsigned int kBlockFrames = 1024;
    std::vector<float> in(kBlockFrames * 2);
    // Even samples (left) are positive and odd ones (right) negative, with a size that grows by
    // 1/2048 each: sample 3 is -3/2048. No two samples are equal, so a swapped or shifted one
    // shows. These fractions and their halves are exact in float, which allows the comparison
    // without a tolerance.
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = (i % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>(i) / static_cast<float>(in.size());
    for (int block = 0; block < 2; ++block)
    {
        // The value 7 lies outside the input's range, so an output sample that was never written
        // cannot pass for a right one.
        std::vector<float> out(in.size(), 7.0f);
        EXPECT_EQ(FMOD_OK, AudioCustomFilter::ReadCallback(&state, in.data(), out.data(), kBlockFrames, 2, 2));
        // The length counts samples, not frames: 1024 frames of 2 channels make 2048.
        EXPECT_EQ(2048, g_Seen.length);
        EXPECT_EQ(2, g_Seen.channels);
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_EQ(in[i] * 0.5f, out[i]) << "sample " << i << ", channels stay interleaved";
    }
    EXPECT_EQ(2, g_Seen.calls);
    EXPECT_EQ(0, g_Seen.sameArrayAsBefore)
        << "the standing array holds a block of eight input channels, so each stereo block gets its own";

    // A disabled component's block passes unchanged rather than leaving the
    // kit's stale output buffer.
    halver.SetEnabled(false);
    std::vector<float> out(in.size(), 7.0f);
    EXPECT_EQ(FMOD_OK, AudioCustomFilter::ReadCallback(&state, in.data(), out.data(), kBlockFrames, 2, 2));
    EXPECT_EQ(in, out);
    EXPECT_EQ(2, g_Seen.calls);
}

TEST_F(AudioFilterScripts, AScriptThatThrowsIsLoggedOncePerBlockAndItsInputPassesOn)
{
    Speaker<audiofilterscripts::Thrower>();
    Play();
    PeakOver(1);
    // The log is cleared and the call count taken at the same point, after a settling frame, so
    // that both counts below cover the same blocks.
    m_Log.Clear();
    const int callsBefore = g_Seen.calls;
    const float heard = PeakOver(kFrames);
    EXPECT_GT(heard, 0.05f) << "the zeroed array is not taken as output";
    const int calls = g_Seen.calls - callsBefore;
    // Without a call the comparison below would hold as zero equals zero and prove nothing.
    ASSERT_GT(calls, 0);
    EXPECT_EQ(calls, LoggedCount(std::string("InvalidOperationException: ") + audiofilterscripts::kFilterFailure))
        << "one exception per block";
}

TEST_F(AudioFilterScripts, AScriptOnAnInactiveGameObjectGetsNoFilterUntilItIsActive)
{
    ::MonoBehaviour& halver = Speaker<audiofilterscripts::Halver>(false);
    // Asking for a filter here is refused, and the second check shows that the refusal left none
    // behind.
    EXPECT_EQ(nullptr, halver.GetOrCreateAudioCustomFilter());
    EXPECT_EQ(nullptr, halver.GetAudioCustomFilter());

    halver.GetGameObject().Activate();
    AudioCustomFilter* filter = halver.GetOrCreateAudioCustomFilter();
    ASSERT_NE(nullptr, filter);
    ASSERT_NE(nullptr, filter->GetDSP()) << "the unit is made with the filter";
    // The way back from the unit to its filter must lead to the same object.
    EXPECT_EQ(filter, AudioCustomFilter::FromDSP(filter->GetDSP()));
}

TEST_F(AudioFilterScripts, TheBypassFlagIsKeptAcrossARestartOfTheKit)
{
    ::MonoBehaviour& playing = Speaker<audiofilterscripts::Halver>();
    ::MonoBehaviour& bypassed = Speaker<audiofilterscripts::Halver>();
    for (::MonoBehaviour* behaviour : {&playing, &bypassed})
        ASSERT_NE(nullptr, behaviour->GetOrCreateAudioCustomFilter());
    // The two units get opposite flags, so a restart that gave every new unit the same state would
    // fail one of the checks below.
    playing.GetAudioCustomFilter()->GetDSP()->setBypass(false);
    bypassed.GetAudioCustomFilter()->GetDSP()->setBypass(true);
    FMOD::DSP* before = playing.GetAudioCustomFilter()->GetDSP();

    m_AudioManager->ResetAudioSystem();
    ASSERT_TRUE(m_AudioManager->IsKitRunning());
    // Fetched again, because the restart replaces the unit. The old pointer is only compared from
    // here on, never used.
    FMOD::DSP* after = playing.GetAudioCustomFilter()->GetDSP();
    ASSERT_NE(nullptr, after) << "the unit is made again";
    EXPECT_NE(before, after);
    EXPECT_FALSE(BypassOf(after));
    ASSERT_NE(nullptr, bypassed.GetAudioCustomFilter()->GetDSP());
    EXPECT_TRUE(BypassOf(bypassed.GetAudioCustomFilter()->GetDSP()));
    EXPECT_TRUE(bypassed.GetAudioCustomFilter()->GetSavedBypassState());
}

TEST_F(AudioFilterScripts, DestroyingTheScriptTakesItsUnitOutOfTheSourcesChain)
{
    ::MonoBehaviour& halver = Speaker<audiofilterscripts::Halver>();
    Play();
    const float halved = PeakOver(kFrames);
    // Shows that the filter was really in the chain; otherwise the unchanged count after the
    // destruction would mean nothing.
    ASSERT_GT(g_Seen.calls, 0);
    // Destroys the script component alone, so the source stays and plays on. The halver reference
    // must not be used after this.
    DestroyObjectWithChecks(&halver, false);
    const int callsBefore = g_Seen.calls;
    PeakOver(1);
    const float dry = PeakOver(kFrames);
    EXPECT_EQ(callsBefore, g_Seen.calls);
    EXPECT_NEAR(halved * 2.0f, dry, dry * 0.02f) << "the source plays on without the filter";
}
}  // namespace
