// Audio clips: the creation mode their settings choose, on-demand loading
// and unloading, unusable stored formats, disabled audio, the stored form in
// every transfer kind, and a clip heard through the kit's capture.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Serialize/StreamedResourceTraits.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Tests/Platform/AudioKit/AudioKitTestSounds.h"
#include "Tests/Runtime/Audio/AudioManagerTestFixture.h"
#include "Tests/Runtime/Objects/RecordingPersistentManager.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
using namespace AudioKitTestSounds;

// One row of settings for a clip and what ChooseCreationMode must answer for them. The name only
// labels a failure through SCOPED_TRACE.
struct ModeCase
{
    const char* name;
    int channels, loadType, compressionFormat;
    bool tracker, background;
    FMOD_MODE mode;
    // Expected to be 2 for the rows that end as a stream and for the tracker row, and 0 for the
    // rest.
    uint32_t handleFlags;
};

// Both bits belong to every expected mode, whatever the load type, so the rows spell out only what
// the settings change.
constexpr FMOD_MODE kBase = FMOD_3D | FMOD_LOOP_NORMAL;
// Load type 0 gives a sample, 1 a compressed sample and 2 a stream. The exception is six channels:
// load type 1 with compression format 2 turns into a stream with flags 2, while format 0 keeps the
// compressed sample with flags 0. The tracker row asks for background loading, yet its mode holds
// no FMOD_NONBLOCKING.
const ModeCase kModeCases[] = {
    {"sample", 2, 0, 0, false, false, kBase | FMOD_SOFTWARE | FMOD_CREATESAMPLE, 0},
    {"background sample", 1, 0, 0, false, true, kBase | FMOD_SOFTWARE | FMOD_NONBLOCKING | FMOD_CREATESAMPLE, 0},
    {"surround compressed becomes a stream", 6, 1, 2, false, false, kBase | FMOD_SOFTWARE | FMOD_CREATESTREAM, 2},
    {"surround PCM stays compressed", 6, 1, 0, false, false, kBase | FMOD_SOFTWARE | FMOD_CREATECOMPRESSEDSAMPLE, 0},
    {"stream", 2, 2, 0, false, false, kBase | FMOD_SOFTWARE | FMOD_CREATESTREAM, 2},
    {"hardware format", 2, 0, 5, false, false, kBase | FMOD_HARDWARE | FMOD_CREATESAMPLE, 0},
    {"tracker never blocks less", 2, 1, 0, true, true,
     kBase | FMOD_ACCURATETIME | FMOD_SOFTWARE | FMOD_CREATECOMPRESSEDSAMPLE, 2},
};

class AudioClipTest : public AudioManagerTest
{
protected:
    // Start() has to precede the calls below, which dereference the running system to install the
    // in-memory files and to ask for its rate.
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        Start();
        Files::Install(*Manager().GetFMODSystem());
        int rate = 0;
        // The sine is made at the mixer's own rate, so playback needs no resampling. The
        // sample-exact test depends on this.
        Manager().GetFMODSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
        m_Rate = rate;
        m_Samples = Sine(2, m_Rate, 3000);
        const std::vector<unsigned char> wav = Wav(2, m_Rate, m_Samples);
        // Eight filler bytes put the WAV at a nonzero offset, so a load that ignored the
        // resource's offset would meet zeros instead of a header.
        std::vector<unsigned char> file(8, 0);
        file.insert(file.end(), wav.begin(), wav.end());
        Files::Table()["Data/sharedassets0.resource"] = file;
        m_WavSize = wav.size();
    }
    // The clips go first, while the manager still exists. A failed ASSERT can end a test with
    // loads still held, so the hold is lifted here as well, before the base tears the manager
    // down. The file table is emptied last, once nothing of the manager is left to read from it.
    void TearDown() override
    {
        for (AudioClip* clip : m_Clips)
            DestroySingleObject(clip);
        FMOD_HoldLoads(false);
        FMOD_SetCaptureCallback(nullptr, nullptr);
        AudioManagerTest::TearDown();
        Files::Table().clear();
    }
    // The fixture keeps the pointer and destroys the clip in TearDown, so a test must not destroy
    // a clip it got here. Tests change fields on the returned clip before AwakeFromLoad, which
    // acts on the settings it finds.
    AudioClip& NewClip(bool preload = true, bool background = false)
    {
        AudioClip* clip = ProduceObject<AudioClip>();
        m_Clips.push_back(clip);
        Describe(*clip, preload, background);
        return *clip;
    }
    // The clip's settings and its resource, the test sine.
    void Describe(AudioClip& clip, bool preload, bool background)
    {
        clip.m_Frequency = m_Rate;
        clip.m_Channels = 2;
        clip.m_BitsPerSample = 16;
        // The length is in seconds: 3000 frames at a rate of 48000, for example, make 0.0625.
        clip.m_Length = 3000.0f / static_cast<float>(m_Rate);
        clip.m_PreloadAudioData = preload;
        clip.m_LoadInBackground = background;
        // Offset 8 skips the filler, and the size counts the WAV alone, not the whole file.
        clip.m_Resource = {"Data/sharedassets0.resource", 8, m_WavSize};
    }
    // Runs one short manager frame and then updates the sound manager directly. Tests that wait
    // for a background load or a disposal call this repeatedly.
    void SoundFrame()
    {
        Frame(0.001);
        Manager().GetSoundManager()->Update();
    }

    int m_Rate = 0;
    uint64_t m_WavSize = 0;
    std::vector<int16_t> m_Samples;
    std::vector<AudioClip*> m_Clips;
};

TEST_F(AudioClipTest, TheSettingsChooseTheCreationMode)
{
    for (const ModeCase& test : kModeCases)
    {
        SCOPED_TRACE(test.name);
        // A fresh clip for each row keeps one row's settings from leaking into the next.
        AudioClip& clip = NewClip();
        clip.m_Channels = test.channels;
        clip.m_LoadType = test.loadType;
        clip.m_CompressionFormat = test.compressionFormat;
        clip.m_IsTrackerFormat = test.tracker;
        clip.m_LoadInBackground = test.background;
        FMOD_MODE mode = 0;
        // No row expects 99, so a call that left the flags unwritten would fail the comparison.
        // The mode's starting 0 serves the same way.
        uint32_t flags = 99;
        ASSERT_TRUE(clip.ChooseCreationMode(mode, flags));
        EXPECT_EQ(test.mode, mode);
        EXPECT_EQ(test.handleFlags, flags);
    }
    AudioClip& unknown = NewClip();
    // The rows above cover load types 0 to 2. The next value up has no mode, and the call must say
    // so by returning false.
    unknown.m_LoadType = 3;
    FMOD_MODE mode = 0;
    uint32_t flags = 0;
    EXPECT_FALSE(unknown.ChooseCreationMode(mode, flags));
}

TEST_F(AudioClipTest, APreloadedClipLoadsWhenItAwakesAndPlays)
{
    AudioClip& clip = NewClip();
    clip.AwakeFromLoad(0);
    // Without background loading the load blocks, so the clip is already loaded when AwakeFromLoad
    // returns and no frame has to run.
    EXPECT_EQ(SoundHandle::kLoaded, clip.GetLoadState());
    SoundChannel channel = clip.CreateChannel(false);
    ASSERT_TRUE(channel.IsValid());
    EXPECT_NE(nullptr, channel->GetFMODChannel());
    // Loading a clip that is already loaded is refused without an error: the single entry checked
    // below is the text of the refused unload.
    EXPECT_FALSE(clip.LoadAudioData());
    EXPECT_FALSE(clip.UnloadAudioData());
    ASSERT_EQ(1u, Errors().size());
    EXPECT_EQ("Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData().", Errors()[0]);
}

TEST_F(AudioClipTest, AClipThatIsNotPreloadedWaitsForLoadAudioData)
{
    AudioClip& clip = NewClip(false, true);
    // Held loads cannot finish, which keeps the clip in its loading state long enough to be
    // checked.
    FMOD_HoldLoads(true);
    clip.AwakeFromLoad(0);
    EXPECT_EQ(SoundHandle::kUnloaded, clip.GetLoadState());
    EXPECT_TRUE(clip.LoadAudioData());
    EXPECT_EQ(SoundHandle::kLoadingBase, clip.GetLoadState());
    // A second request during the pending load starts nothing, and it must not enter the clip in
    // the modified list again.
    EXPECT_FALSE(clip.LoadAudioData());
    EXPECT_EQ(1, Manager().GetSoundManager()->ModifiedClipCount()) << "listed once";
    // Unloading in the middle of a load succeeds with a warning. The clip leaves the list and
    // reads as unloaded at once, though the kit's load is still held.
    EXPECT_TRUE(clip.UnloadAudioData());
    EXPECT_EQ(0, Manager().GetSoundManager()->ModifiedClipCount());
    ASSERT_EQ(1u, Warnings().size());
    EXPECT_NE(std::string::npos, Warnings()[0].find("Dynamically unloading a sound that hasn't finished loading yet."));
    EXPECT_EQ(SoundHandle::kUnloaded, clip.GetLoadState());
    // The interrupted sound can be disposed of only when its load is able to end. Two frames after
    // the hold is lifted, none may remain waiting.
    FMOD_HoldLoads(false);
    SoundFrame();
    SoundFrame();
    EXPECT_EQ(0, Manager().GetSoundManager()->DisposedCount());
}

TEST_F(AudioClipTest, LeavingPlayModeUnloadsTheClipsLoadedOnDemand)
{
    AudioClip& onDemand = NewClip(false);
    // With two clips listed, a walk that skipped an entry while the list shrank would leave one of
    // them loaded and fail the checks below.
    AudioClip& alsoOnDemand = NewClip(false);
    EXPECT_TRUE(onDemand.LoadAudioData());
    EXPECT_TRUE(alsoOnDemand.LoadAudioData());
    EXPECT_EQ(SoundHandle::kLoaded, onDemand.GetLoadState());
    SoundManager::OnExitPlayModeStatic();
    EXPECT_EQ(0, Manager().GetSoundManager()->ModifiedClipCount());
    EXPECT_EQ(SoundHandle::kUnloaded, onDemand.GetLoadState());
    EXPECT_EQ(SoundHandle::kUnloaded, alsoOnDemand.GetLoadState());
    EXPECT_TRUE(onDemand.LoadAudioData()) << "unloaded clips load again";
}

TEST_F(AudioClipTest, TwoClipsOfOneResourceHoldTwoInstances)
{
    AudioClip& first = NewClip();
    AudioClip& second = NewClip();
    first.AwakeFromLoad(0);
    second.AwakeFromLoad(0);
    // Path, offset and size are the same for both clips, yet the sounds must not be shared between
    // them.
    EXPECT_NE(first.m_Sound.Get(), second.m_Sound.Get());
}

TEST_F(AudioClipTest, ClipsThatCannotMakeASoundMakeNone)
{
    AudioClip& empty = NewClip();
    // A clip without a resource is not an error. The count after the loop equals the number of bad
    // rows, which leaves no room for a message from this clip.
    empty.m_Resource = {};
    empty.AwakeFromLoad(0);
    EXPECT_FALSE(empty.m_Sound.IsValid());
    EXPECT_FALSE(empty.CreateChannel(false).IsValid());

    // In order: a length that is not a number, a negative length, a zero frequency with a huge
    // length, a frequency too high and a channel count too high. The last two rows keep the other
    // values plausible, so the one bad field must be enough for the refusal.
    const struct
    {
        float length;
        int frequency, channels;
    } kBad[] = {{std::nanf(""), 44100, 2}, {-1.0f, 44100, 2}, {1e30f, 0, 2}, {1.0f, 192001, 2}, {1.0f, 44100, 9}};
    for (const auto& bad : kBad)
    {
        AudioClip& clip = NewClip();
        clip.m_Length = bad.length;
        clip.m_Frequency = bad.frequency;
        clip.m_Channels = bad.channels;
        clip.AwakeFromLoad(0);
        // A second attempt at a sound that was already refused. It must not log again, or the
        // count below would exceed five.
        clip.CreateChannel(false);
        EXPECT_FALSE(clip.m_Sound.IsValid());
    }
    EXPECT_EQ(std::size(kBad), Errors().size()) << "each clip is reported once";

    AudioClip& tracker = NewClip();
    tracker.m_IsTrackerFormat = true;
    tracker.m_LoadInBackground = true;
    tracker.AwakeFromLoad(0);
    // The errors of the five bad clips are still in the log, so the tracker's message is looked
    // for at the end.
    EXPECT_NE(std::string::npos, Errors().back().find("At present background loading of tracked music files"));
}

// Bytes that no decoder recognises are no sound: the load fails with the
// kit's format error, logged with the resource, whether it blocks or runs
// in the background, and the clip plays nothing (a background clip's
// channel waits on a new load that fails the same way).
TEST_F(AudioClipTest, BytesNoDecoderRecognisesFailTheLoadWithTheFormatError)
{
    constexpr const char* kGarbageFile = "Data/sharedassets1.resource";
    Files::Table()[kGarbageFile] = std::vector<unsigned char>(512, 0x5A);
    const std::string expected =
        std::string("for resource ") + kGarbageFile + ", (" + FMOD_ErrorString(FMOD_ERR_FORMAT) + ")";
    for (const bool background : {false, true})
    {
        SCOPED_TRACE(background ? "background" : "blocking");
        // Each pass checks the first error, so the messages of the blocking pass must be gone
        // before the background pass starts.
        m_Log.Clear();
        AudioClip& clip = NewClip(true, background);
        clip.m_Resource = {kGarbageFile, 0, 512};
        clip.AwakeFromLoad(0);
        // The blocking load has failed by now. The frames are for the background load, whose
        // failure is noticed and logged only later.
        SoundFrame();
        SoundFrame();
        EXPECT_NE(SoundHandle::kLoaded, clip.GetLoadState());
        if (!background)
        {
            EXPECT_FALSE(clip.CreateChannel(false).IsValid());
        }
        ASSERT_FALSE(Errors().empty());
        EXPECT_NE(std::string::npos, Errors()[0].find(expected)) << Errors()[0];
    }
}

TEST_F(AudioClipTest, DisabledAudioAnswersWithoutTheKit)
{
    AudioClip& clip = NewClip(false);
    // The clip has a valid resource, so the answers below come from the disabled switch and not
    // from bad settings. Loading and unloading report success although no sound is made, while a
    // reload and a new channel report none.
    Manager().SetDisableAudio(true);
    EXPECT_FALSE(clip.ReloadSound());
    EXPECT_TRUE(clip.LoadAudioData());
    EXPECT_TRUE(clip.UnloadAudioData());
    EXPECT_FALSE(clip.CreateChannel(false).IsValid());
    EXPECT_EQ(0, clip.GetLoadState());
    Manager().SetDisableAudio(false);
}

std::vector<float> g_Heard;
// Samples arrive interleaved, so a block of 256 frames in two channels appends 512 floats. The
// buffer is global and keeps growing, so a test clears it before it sets the callback.
void Hear(const float* samples, unsigned int frames, int channels, int, void*)
{
    g_Heard.insert(g_Heard.end(), samples, samples + static_cast<size_t>(frames) * channels);
}

TEST_F(AudioClipTest, APCMClipAtTheOutputRateIsHeardSampleExact)
{
    AudioClip& clip = NewClip();
    clip.m_LoadType = SampleClip::kDecompressOnLoad;
    clip.AwakeFromLoad(0);
    SoundChannel channel = clip.CreateChannel(true);
    ASSERT_TRUE(channel.IsValid());
    channel->SetLoop(false);
    // The comparison starts at the first captured sample, so nothing may be mixed between this
    // unpausing and the setting of the callback.
    channel->m_Paused = false;
    channel->UpdatePauseState();
    g_Heard.clear();
    FMOD_SetCaptureCallback(&Hear, nullptr);
    // 2000 frames in two channels give the 4000 floats compared below. The clip has 3000 frames,
    // so it does not end within the capture.
    Frame(2000.0 / m_Rate);
    FMOD_SetCaptureCallback(nullptr, nullptr);
    ASSERT_GE(g_Heard.size(), 4000u);
    // Dividing a 16-bit value by 32768 is exact in a float (-16384 becomes -0.5), which is why
    // plain equality can be asked for instead of a tolerance.
    for (size_t i = 0; i < 4000; ++i)
        ASSERT_EQ(m_Samples[i] / 32768.0f, g_Heard[i]) << i;
}

TEST_F(AudioClipTest, TheEncoderDelayFormatLoopsPastItsDelayWithinTheSound)
{
    AudioClip& clip = NewClip();
    clip.m_CompressionFormat = 7;
    clip.AwakeFromLoad(0);
    ASSERT_TRUE(clip.m_Sound.IsValid());
    unsigned int start = 0, end = 0;
    clip.m_Sound->GetSound()->getLoopPoints(&start, FMOD_TIMEUNIT_PCM, &end, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(2112u, start);
    // The length gives 3000 frames, and 3000 + 2112 = 5112 lies beyond the sound, so the end is
    // held at the last frame, 2999.
    EXPECT_EQ(2999u, end) << "length × frequency + 2112 is past the last frame";
    // The same sound without the format loops from frame 0, which shows that the offset comes from
    // the format and not from the WAV.
    AudioClip& plain = NewClip();
    plain.AwakeFromLoad(0);
    plain.m_Sound->GetSound()->getLoopPoints(&start, FMOD_TIMEUNIT_PCM, &end, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(0u, start);

    // Loaded in the background, the sound has its frames only once the load ends.
    AudioClip& background = NewClip(true, true);
    background.m_CompressionFormat = 7;
    background.AwakeFromLoad(0);
    ASSERT_TRUE(background.m_Sound.IsValid());
    // The limit turns a load that never ends into a failed ASSERT below instead of a test that
    // hangs.
    for (int poll = 0; poll < 1000 && background.GetLoadState() != SoundHandle::kLoaded; ++poll)
        SoundFrame();
    ASSERT_EQ(SoundHandle::kLoaded, background.GetLoadState());
    background.m_Sound->GetSound()->getLoopPoints(&start, FMOD_TIMEUNIT_PCM, &end, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(2112u, start);
    EXPECT_EQ(2999u, end);
}

TEST_F(AudioClipTest, ABackgroundLoadThatEndsAfterItsClipWasDestroyedReadsNoClipBack)
{
    // A stored clip, whose instance ID a file could give an object again.
    RecordingPersistentManager stored;
    PersistentManagerInterface* previous = GetPersistentManagerInterface();
    // The recording manager is a local of this test, so the previous one is put back before the
    // test returns.
    SetPersistentManagerInterface(&stored);
    const int32_t id = stored.AddStoredObject("sharedassets0.assets", 5, AudioClip::kClassID);
    auto* clip = dynamic_cast<AudioClip*>(InstanceIDToObject(id));
    ASSERT_NE(nullptr, clip);
    Describe(*clip, true, true);
    // The format whose loop the poll sets once the load ends.
    clip->m_CompressionFormat = 7;
    FMOD_HoldLoads(true);
    clip->AwakeFromLoad(0);
    SoundManager& sounds = *Manager().GetSoundManager();
    EXPECT_EQ(1, sounds.LoadingCount());
    // This clip did not come from NewClip, so TearDown does not know it and it is destroyed only
    // here. Its load is still held and stays counted by the sound manager.
    DestroySingleObject(clip);
    // Reading the clip in and destroying it may have been recorded. From here on, any recorded
    // call comes from the polling.
    stored.calls.clear();

    FMOD_HoldLoads(false);
    for (int poll = 0; poll < 1000 && sounds.LoadingCount() > 0; ++poll)
        SoundFrame();
    EXPECT_EQ(0, sounds.LoadingCount());
    // Looking the dead clip up by its instance ID would go through the persistent manager and
    // could read it in again. No recorded call, and no object under the ID, show that this did not
    // happen.
    EXPECT_EQ(std::vector<std::string>{}, stored.calls);
    EXPECT_EQ(nullptr, Object::IDToPointer(id));
    SetPersistentManagerInterface(previous);
}

// The clip's stored fields as another program wrote them; the converting
// case lacks the resource and the compression format.
struct StoredClip
{
    static const char* GetTypeString() { return "AudioClip"; }
    // Names and order match the tree that the type tree test expects. Each Align pads after a run
    // of one-byte bools, so that the field after it starts aligned.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(loadType, "m_LoadType");
        transfer.Transfer(channels, "m_Channels");
        transfer.Transfer(frequency, "m_Frequency");
        transfer.Transfer(bits, "m_BitsPerSample");
        transfer.Transfer(length, "m_Length");
        transfer.Transfer(tracker, "m_IsTrackerFormat");
        transfer.Align();
        transfer.Transfer(subsound, "m_SubsoundIndex");
        transfer.Transfer(preload, "m_PreloadAudioData");
        transfer.Transfer(background, "m_LoadInBackground");
        transfer.Transfer(legacy3D, "m_Legacy3D");
        transfer.Align();
        // Stopping here leaves the last two fields out of the written file, so a reader has to
        // convert and keep its own defaults for them.
        if (partial)
            return;
        transfer.Transfer(resource, "m_Resource");
        transfer.Transfer(compression, "m_CompressionFormat");
        transfer.Align();
    }
    std::string name = "bell";
    int loadType = 2, channels = 1, frequency = 22050, bits = 16;
    float length = 1.5f;
    bool tracker = false;
    int subsound = 0;
    // The first flag differs from the two after it, so a read shifted by one bool would show up in
    // the checks.
    bool preload = false, background = true, legacy3D = true;
    StreamedResource resource{"sharedassets0.resource", 64, 1024};
    int compression = 1;
    bool partial = false;
};

TEST(AudioClipStoredForm, TheTypeTreeHoldsTheFieldsInOrder)
{
    const std::vector<std::string> lines = ManagerTreeLines<AudioClip>();
    std::vector<std::string> names;
    // Only lines at depth 1 are fields of the clip itself; the children of strings and of the
    // resource lie deeper. The cut at the third space drops what follows the name, so a line
    // starting "1 int m_Channels " gives "1 int m_Channels".
    for (const std::string& line : lines)
        if (line.rfind("1 ", 0) == 0)
            names.push_back(line.substr(0, line.find(' ', line.find(' ', 2) + 1)));
    const std::vector<std::string> expected = {
        "1 string m_Name",           "1 int m_LoadType",      "1 int m_Channels",
        "1 int m_Frequency",         "1 int m_BitsPerSample", "1 float m_Length",
        "1 bool m_IsTrackerFormat",  "1 int m_SubsoundIndex", "1 bool m_PreloadAudioData",
        "1 bool m_LoadInBackground", "1 bool m_Legacy3D",     "1 StreamedResource m_Resource",
        "1 int m_CompressionFormat",
    };
    EXPECT_EQ(expected, names);
}

TEST(AudioClipStoredForm, EveryReadKindGivesTheStoredValues)
{
    for (bool bigEndian : {false, true})
        for (bool partial : {false, true})
        {
            SCOPED_TRACE(testing::Message() << (bigEndian ? "big-endian" : "native") << (partial ? " partial" : ""));
            StoredClip stored;
            stored.partial = partial;
            // A new clip for each combination, so no value can survive from an earlier read and
            // pass for a stored one.
            LocalManager<AudioClip> clip;
            const ManagerReadResult result =
                ReadSingleObjectFile(WriteSingleObjectFile(stored, AudioClip::kClassID, bigEndian), *clip);
            ASSERT_TRUE(result.read);
            // Missing fields count as a conversion, but a different byte order alone does not.
            EXPECT_EQ(partial, result.converted);
            EXPECT_STREQ("bell", clip->GetName());
            EXPECT_EQ(2, clip->m_LoadType);
            EXPECT_EQ(22050, clip->m_Frequency);
            EXPECT_EQ(1.5f, clip->m_Length);
            EXPECT_FALSE(clip->m_PreloadAudioData);
            EXPECT_TRUE(clip->m_LoadInBackground);
            EXPECT_TRUE(clip->m_Legacy3D);
            // Fields absent from the file stay at their defaults: an empty resource and
            // compression format 0.
            EXPECT_EQ(partial ? StreamedResource{} : stored.resource, clip->m_Resource);
            EXPECT_EQ(partial ? 0 : 1, clip->m_CompressionFormat);
        }
}

TEST(AudioClipStoredForm, TheWriteReadsBackAndTheRemapLeavesIt)
{
    LocalManager<AudioClip> written;
    written->SetName("door");
    written->m_Channels = 2;
    written->m_Resource = {"sharedassets0.resource", 8, 99};
    LocalManager<AudioClip> read;
    ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(*written, AudioClip::kClassID), *read).read);
    EXPECT_STREQ("door", read->GetName());
    EXPECT_EQ(2, read->m_Channels);
    EXPECT_EQ(written->m_Resource, read->m_Resource);
    // The remap visits object references, and the resource is a path with an offset and a size, so
    // it must come through unchanged.
    PPtrRemapTransfer remap(kNoTransferInstructionFlags, true);
    read->VirtualTransferPPtrRemap(remap);
    EXPECT_EQ(written->m_Resource, read->m_Resource);
}
}  // namespace
