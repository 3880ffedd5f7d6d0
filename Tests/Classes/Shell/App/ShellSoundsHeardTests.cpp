// The game's sounds on the built data. Heard: the engine starts on data built from Content/,
// with the headless output and the WAV capture the shell's -capture-wav
// sets up, and plays each clip once, alone, through AudioClip::CreateChannel
// into the master group. The capture, read back from its file, holds each
// source as decoded directly and mixed the way the kit mixes a voice (its
// frames stepped at source rate over output rate, linearly interpolated,
// mono on both sides): PCM at the output rate sample-exact, PCM at other
// rates within float rounding of the interpolation, Vorbis within the
// rounding of a second decoder. A copy of the capture is left in the
// temporary folder ("pellmora-heard-sounds.wav") to be listened to. Leaving play
// mode, through the callback list the engine's start fills, unloads a clip
// whose data a script loaded; a clip read again from its file after the kit
// was reset has the same sound, of the new kit.
#include <gtest/gtest.h>

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/Shell/App/ShellAudio.h"
#include "Platform/AudioKit/System.h"
#include "Platform/Host/FrameTimer.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Support/CommandLine.h"
#include "Tests/Support/SoundFileContents.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
constexpr uint64_t kFrameNanoseconds = 1000000000ull / 30;
constexpr float kResampledTolerance = 1e-6f;
constexpr float kVorbisTolerance = 1e-4f;
constexpr int kLoadPolls = 500;

struct HeardClip
{
    const char* name;
    int64_t localID;
    const char* source;
};

// Every clip of Content/SharedAssets/Sounds.yaml.
const HeardClip kClips[] = {
    {"TitleMusic", 100, "Sounds/TitleMusic.ogg"},
    {"StoryMusic", 101, "Sounds/StoryMusic.ogg"},
    {"GameplayMusic", 102, "Sounds/GameplayMusic.ogg"},
    {"Bell", 103, "Sounds/Bell.wav"},
    {"CashRegister", 104, "Sounds/CashRegister.wav"},
    {"PageTurn", 105, "Sounds/PageTurn.wav"},
    {"Door", 106, "Sounds/Door.wav"},
    {"Footsteps", 107, "Sounds/Footsteps.wav"},
    {"Happy", 108, "Sounds/Happy.wav"},
    {"Angry", 109, "Sounds/Angry.wav"},
    {"Star", 110, "Sounds/Star.wav"},
    {"Button", 111, "Sounds/Button.wav"},
};

// The source as the kit mixes one voice of it at unit gain and pan into
// stereo at the output rate, to its end.
std::vector<float> MixedAsTheKitMixes(const WavContents& source, int outputRate)
{
    std::vector<float> out;
    const size_t length = source.Frames();
    const size_t stride = static_cast<size_t>(source.channels);
    const size_t right = source.channels > 1 ? 1 : 0;
    const double step = static_cast<double>(source.rate) / static_cast<double>(outputRate);
    for (double position = 0.0; position < static_cast<double>(length); position += step)
    {
        const size_t index = static_cast<size_t>(position);
        const float fraction = static_cast<float>(position - static_cast<double>(index));
        const float* a = source.samples.data() + index * stride;
        const float* b = index + 1 < length ? a + stride : a;
        out.push_back(a[0] + (b[0] - a[0]) * fraction);
        out.push_back(a[right] + (b[right] - a[right]) * fraction);
    }
    return out;
}

// The player loop's audio step: the manager, then the sound manager's polls.
void AudioStep()
{
    GetAudioManager().Update();
    if (SoundManager* sounds = GetAudioManager().GetSoundManager())
        sounds->Update();
}

uint64_t MixedFrames()
{
    unsigned int hi = 0, lo = 0;
    GetAudioManager().GetFMODSystem()->getDSPClock(&hi, &lo);
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

// Updates without moving the clock, so nothing mixes, until the clip's
// sound has loaded (background loads finish on the kit's loader thread).
bool AwaitClipLoaded(AudioClip& clip)
{
    for (int poll = 0; poll < kLoadPolls && clip.GetLoadState() != SoundHandle::kLoaded; ++poll)
    {
        AudioStep();
        usleep(2000);
    }
    return clip.GetLoadState() == SoundHandle::kLoaded;
}

// Plays the clip once from the current mix position, at unit gain without
// 3D panning, and mixes frames until it has ended; where it started.
uint64_t PlayOnce(AudioClip& clip)
{
    if (!clip.m_PreloadAudioData)
    {
        EXPECT_TRUE(clip.LoadAudioData()) << clip.GetName();
    }
    EXPECT_TRUE(AwaitClipLoaded(clip)) << clip.GetName();
    SoundChannel channel = clip.CreateChannel(true);
    EXPECT_TRUE(channel.IsValid()) << clip.GetName();
    if (!channel.IsValid())
        return 0;
    channel->SetLoop(false);
    channel->set3DPanLevel(0.0f);
    // A stream played again opens an instance of its own, which may load in the background.
    for (int poll = 0; poll < kLoadPolls && channel->GetFMODChannel() == nullptr; ++poll)
    {
        AudioStep();
        usleep(2000);
    }
    EXPECT_NE(nullptr, channel->GetFMODChannel()) << clip.GetName();
    const uint64_t start = MixedFrames();
    channel->m_Paused = false;
    channel->UpdatePauseState();
    const uint64_t frames = static_cast<uint64_t>(std::ceil(clip.m_Length * 1e9)) + 200000000ull;
    for (uint64_t mixed = 0; mixed < frames; mixed += kFrameNanoseconds)
    {
        SetManualClockNanoseconds(GetManualClockNanoseconds() + kFrameNanoseconds);
        AudioStep();
    }
    return start;
}

// The first scene's music plays on awake; each clip here is to be heard alone.
void StopTheScenesSources()
{
    ObjectPointerList sources;
    Object::FindAllDerivedObjects(AudioSource::kClassID, &sources, false);
    for (Object* source : sources)
        static_cast<AudioSource*>(source)->Stop(true);
}

// The kit opens files inside the application's data folder only: the
// built files move into the "Data" folder of a bundle, as the shell has
// them, which the scenario makes the application's.
std::string MakeBundle()
{
    const std::string built = MakeDataFolder(MainDataContent::kComplete);
    const std::filesystem::path bundle = std::filesystem::path(built) / "Bundle";
    std::filesystem::create_directories(bundle / "Data");
    for (const auto& entry : std::filesystem::directory_iterator(built))
        if (entry.path() != bundle)
            std::filesystem::rename(entry.path(), bundle / "Data" / entry.path().filename());
    return bundle.string();
}

using SoundsHeard = StartupTest;

TEST_F(SoundsHeard, EveryClipOfTheBuiltDataIsHeardAsItsSourceDecodedDirectly)
{
    const std::string bundle = MakeBundle();
    const std::string folder = bundle + "/Data";
    const std::string capture = bundle + "/heard.wav";
    const std::string starts = folder + "/starts.txt";
    EXPECT_IN_CHILD_PROCESS({
        const char* argv[] = {"pellmora", "-capture-wav", capture.c_str()};
        SetupCommandLine(3, argv);
        SetAppBundlePath(bundle.c_str());
        SetManualClockNanoseconds(0);
        ConfigureShellAudio(false);
        ASSERT_TRUE(StartEngine(folder));
        ASSERT_NE(nullptr, GetAudioManager().GetFMODSystem());
        StopTheScenesSources();
        std::FILE* out = std::fopen(starts.c_str(), "w");
        ASSERT_NE(nullptr, out);
        for (const HeardClip& heard : kClips)
        {
            const int32_t id =
                GetPersistentManager()->InstanceIDForPathAndLocalID("sharedassets0.assets", heard.localID);
            auto* clip = dynamic_cast<AudioClip*>(GetPersistentManager()->LoadObject(id));
            ASSERT_NE(nullptr, clip) << heard.name;
            EXPECT_STREQ(heard.name, clip->GetName());
            std::fprintf(out, "%llu\n", static_cast<unsigned long long>(PlayOnce(*clip)));
        }
        std::fclose(out);
        StopEngine();
        ASSERT_TRUE(FinishShellAudio());
    });

    const WavContents heard = ReadWav(capture);
    ASSERT_EQ(2, heard.channels);
    // Renamed into place, so runs at the same time each leave a whole file.
    const std::filesystem::path kept = std::filesystem::path(::testing::TempDir()) / "pellmora-heard-sounds.wav";
    const std::filesystem::path keeping = kept.string() + "." + std::to_string(getpid());
    std::filesystem::copy_file(capture, keeping, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(keeping, kept);
    std::FILE* in = std::fopen(starts.c_str(), "r");
    ASSERT_NE(nullptr, in);
    for (const HeardClip& clip : kClips)
    {
        unsigned long long start = 0;
        ASSERT_EQ(1, std::fscanf(in, "%llu", &start)) << clip.name;
        const WavContents source = ReadWav(std::string(MOXEL_CONTENT_FOLDER) + "/" + clip.source);
        ASSERT_GT(source.Frames(), 0u) << clip.source;
        const std::vector<float> expected = MixedAsTheKitMixes(source, heard.rate);
        ASSERT_LE(start * 2 + expected.size(), heard.samples.size()) << clip.name;
        const bool vorbis = std::string(clip.source).ends_with(".ogg");
        const float tolerance = vorbis ? kVorbisTolerance : source.rate == heard.rate ? 0.0f : kResampledTolerance;
        float worst = 0.0f;
        for (size_t i = 0; i < expected.size(); ++i)
            worst = std::max(worst, std::fabs(heard.samples[start * 2 + i] - expected[i]));
        EXPECT_LE(worst, tolerance) << clip.name << " at " << source.rate << " Hz against " << heard.rate << " Hz";
        // Silence follows: the clip ended and nothing else played.
        const size_t after = start * 2 + expected.size();
        EXPECT_EQ(0.0f, heard.samples[std::min(after + 1, heard.samples.size() - 1)]) << clip.name;
        std::printf("%-14s %6d Hz %d ch: worst difference %g\n", clip.name, source.rate, source.channels,
                    static_cast<double>(worst));
    }
    std::fclose(in);
}

TEST_F(SoundsHeard, LeavingPlayModeUnloadsTheClipsLoadedOnDemand)
{
    const std::string bundle = MakeBundle();
    EXPECT_IN_CHILD_PROCESS({
        SetAppBundlePath(bundle.c_str());
        ASSERT_TRUE(StartEngine(bundle + "/Data"));
        SoundManager* sounds = GetAudioManager().GetSoundManager();
        ASSERT_NE(nullptr, sounds);
        const int32_t id = GetPersistentManager()->InstanceIDForPathAndLocalID("sharedassets0.assets", 110);
        auto* star = dynamic_cast<AudioClip*>(GetPersistentManager()->LoadObject(id));
        ASSERT_NE(nullptr, star);
        ASSERT_FALSE(star->m_PreloadAudioData);
        EXPECT_FALSE(star->m_Sound.IsValid());
        ASSERT_TRUE(star->LoadAudioData());
        EXPECT_TRUE(star->m_Sound.IsValid());
        EXPECT_EQ(1, sounds->ModifiedClipCount());
        // The engine's start hooked the sound manager into the list.
        GetGlobalCallbacks().exitPlayMode.Invoke();
        EXPECT_EQ(0, sounds->ModifiedClipCount());
        EXPECT_FALSE(star->m_DynamicallyLoaded);
        EXPECT_FALSE(star->m_Sound.IsValid());
        StopEngine();
    });
}
TEST_F(SoundsHeard, AKitResetReadsAClipAgainAndGivesTheSameSoundBack)
{
    const std::string bundle = MakeBundle();
    EXPECT_IN_CHILD_PROCESS({
        SetAppBundlePath(bundle.c_str());
        ASSERT_TRUE(StartEngine(bundle + "/Data"));
        const int32_t id = GetPersistentManager()->InstanceIDForPathAndLocalID("sharedassets0.assets", 103);
        auto* bell = dynamic_cast<AudioClip*>(GetPersistentManager()->LoadObject(id));
        ASSERT_NE(nullptr, bell);
        ASSERT_TRUE(bell->m_Sound.IsValid());
        const AudioKitSampleVector samples = bell->m_Sound->GetSound()->Samples();
        ASSERT_FALSE(samples.empty());

        GetAudioManager().ResetAudioSystem();
        ASSERT_NE(nullptr, GetAudioManager().GetFMODSystem());
        // The old kit's sounds went with it; the reset read the clip again.
        ASSERT_TRUE(bell->m_Sound.IsValid());
        FMOD::System* owner = nullptr;
        bell->m_Sound->GetSound()->getSystemObject(&owner);
        EXPECT_EQ(GetAudioManager().GetFMODSystem(), owner);
        EXPECT_TRUE(samples == bell->m_Sound->GetSound()->Samples());
        EXPECT_STREQ("Bell", bell->GetName());
        EXPECT_TRUE(bell->CreateChannel(true).IsValid());
        StopEngine();
    });
}
}  // namespace
