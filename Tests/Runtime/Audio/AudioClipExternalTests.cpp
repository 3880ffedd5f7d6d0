// Clips fed from outside the data files: the audio types by extension, the
// download checks of InitStream with their messages, a complete or a
// streamed download's sound, the queue of bytes and its read callback, and
// the script reader's callback with its whole-float copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "Platform/AudioKit/Sound.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioClipLegacyData.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioScriptingHooks.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Tests/Platform/AudioKit/AudioKitTestSounds.h"
#include "Tests/Runtime/Audio/AudioManagerTestFixture.h"
#include "Tests/Runtime/Audio/DownloadStreamFake.h"
#include "Tests/Runtime/Audio/HeardOutput.h"

namespace
{
// Logged compares whole messages, so this text has to match the logged one character for
// character.
constexpr char kNonLegacyRead[] =
    "Trying to call static FMOD_RESULT AudioClip::pcmread(FMOD_SOUND *, void *, unsigned int) on non-legacy AudioClip!";

// The result is a complete stereo WAV file at 48000 Hz, header included, with the given number of
// frames.
std::vector<uint8_t> SineWav(int frames)
{
    const std::vector<unsigned char> wav =
        AudioKitTestSounds::Wav(2, 48000, AudioKitTestSounds::Sine(2, 48000, frames));
    return std::vector<uint8_t>(wav.begin(), wav.end());
}

// The count is compared before and after a failed creation, to show that no clip object stays
// behind.
int LiveClipCount()
{
    ObjectPointerList clips;
    return Object::FindAllDerivedObjects(AudioClip::kClassID, &clips, false);
}

// The fixture owns the clips and downloads its helpers make, so a test can stop at a failed
// assertion without leaking them.
class ExternalClips : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        Start();
    }
    void TearDown() override
    {
        // The clips go first, as they may still hold references to the downloads. The base is torn
        // down last, so the audio system is still there while the clips give up their sounds.
        for (AudioClip* clip : m_Clips)
            DestroySingleObject(clip);
        for (FakeDownload* download : m_Downloads)
            download->Release();
        AudioManagerTest::TearDown();
    }

    // The clip is destroyed in TearDown. A test that destroys it earlier must also take it out of
    // m_Clips, or it would be destroyed twice.
    AudioClip& MakeClip()
    {
        m_Clips.push_back(ProduceObject<AudioClip>());
        return *m_Clips.back();
    }
    // A new download has one reference, which belongs to the fixture; a count of 2 therefore means
    // that a clip holds it too. The progress is a fraction that the test sets by hand, independent
    // of the number of bytes.
    FakeDownload& Download(const char* url, std::vector<uint8_t> bytes, float progress)
    {
        m_Downloads.push_back(new FakeDownload(url));
        m_Downloads.back()->bytes = std::move(bytes);
        m_Downloads.back()->progress = progress;
        // The list holds pointers, so this reference stays valid when later downloads make the
        // list grow.
        return *m_Downloads.back();
    }
    bool Logged(const std::string& message) const
    {
        const std::vector<std::string> errors = Errors();
        return std::find(errors.begin(), errors.end(), message) != errors.end();
    }

    std::vector<AudioClip*> m_Clips;
    std::vector<FakeDownload*> m_Downloads;
};

TEST(AudioTypes, ExtensionsGiveTheirTypesAndOggCannotBeDownloaded)
{
    // The lookup is case-sensitive and knows lower-case names only: "WAV" gives 0, as do an empty
    // and an unknown extension.
    const std::pair<const char*, int> types[] = {{"ogg", 14}, {"mp2", 13}, {"mp3", 13}, {"wav", 20},
                                                 {"it", 10},  {"xm", 21},  {"s3m", 17}, {"mod", 12},
                                                 {"", 0},     {"WAV", 0},  {"flac", 0}};
    for (const auto& [extension, type] : types)
        EXPECT_EQ(type, GetAudioTypeFromExtension(extension)) << extension;
    const std::pair<const char*, bool> supported[] = {{"wav", true},  {"mp3", true}, {"xm", true},
                                                      {"ogg", false}, {"", false},   {"txt", false}};
    for (const auto& [extension, answer] : supported)
        EXPECT_EQ(answer, IsSupportedAudioExtension(extension)) << extension;
    EXPECT_FALSE(IsSupportedAudioExtension(nullptr));
    // The extension is put into lower case here, which the case-sensitive lookup above relies on.
    // A query or fragment is cut off first, and a dot in a folder name such as "dir.v2" does not
    // count.
    const std::pair<const char*, const char*> urls[] = {{"http://127.0.0.1/a/Tune.OGG", "ogg"},
                                                        {"http://host.net/song.mp3?v=2", "mp3"},
                                                        {"http://host.net/dir.v2/track", ""},
                                                        {"http://host.net/clip.wav#part", "wav"},
                                                        {"noextension", ""}};
    for (const auto& [url, extension] : urls)
        EXPECT_EQ(extension, GetAudioExtensionOfURL(url)) << url;
}

TEST_F(ExternalClips, DownloadsOfTypesThatCannotPlayAsAskedAreRefused)
{
    struct Case
    {
        const char* url;
        bool stream;
        std::string message;
    };
    // Ogg is refused whether streamed or not. A tracker file is refused only when streaming is
    // asked for, and a URL without an extension leaves the type unknown.
    const Case cases[] = {
        {"http://127.0.0.1/Tune.OGG", false, "Streaming of 'ogg' on this platform is not supported"},
        {"http://127.0.0.1/Tune.OGG", true, "Streaming of 'ogg' on this platform is not supported"},
        {"http://127.0.0.1/song.xm", true,
         "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can "
         "play."},
        {"http://127.0.0.1/sound", false,
         "Unable to determine the audio type from the URL (http://127.0.0.1/sound) . Please specify the type."},
    };
    for (const Case& c : cases)
    {
        // Two cases expect the same message, so the log is emptied to keep an earlier case from
        // satisfying a later one.
        m_Log.Clear();
        AudioClip& clip = MakeClip();
        // The bytes are a valid WAV file and the download is complete, so the refusal can only
        // come from the URL and the stream flag.
        FakeDownload& download = Download(c.url, SineWav(100), 1.0f);
        EXPECT_FALSE(clip.InitStream(&download, nullptr, c.stream, false, 0)) << c.url;
        EXPECT_TRUE(Logged(c.message)) << c.url << testing::PrintToString(Errors());
        EXPECT_EQ(1, download.GetRefCount()) << "a refused download is not kept";
        EXPECT_EQ(nullptr, download.GetAudioClip());
    }
}

TEST_F(ExternalClips, ANonStreamedDownloadGetsItsSoundOnceComplete)
{
    AudioClip& clip = MakeClip();
    // All the bytes are already there, but the progress says 99 percent. It is the progress that
    // decides whether the sound may be made.
    FakeDownload& download = Download("http://127.0.0.1/sound.wav", SineWav(4800), 0.99f);
    // InitStream succeeds although no sound can be made yet: the clip takes its reference and
    // waits.
    ASSERT_TRUE(clip.InitStream(&download, nullptr, false, false, 0));
    EXPECT_EQ(&clip, download.GetAudioClip());
    EXPECT_EQ(2, download.GetRefCount()) << "the clip holds the download";
    EXPECT_FALSE(clip.m_Sound.IsValid()) << "at 99 percent";
    // Changing the progress does nothing by itself; the clip looks at it again when ReloadSound is
    // called.
    download.progress = 1.0f;
    EXPECT_TRUE(clip.ReloadSound());
    // Reading the download's bytes takes its lock, and each lock taken must have been given back
    // by now.
    EXPECT_GT(download.locksTaken, 0);
    EXPECT_EQ(0, download.locksHeld);

    DestroySingleObject(&clip);
    // The clip is already destroyed, so it is taken off the list before TearDown goes through it.
    m_Clips.clear();
    EXPECT_EQ(1, download.GetRefCount()) << "released with the clip";
    EXPECT_EQ(nullptr, download.GetAudioClip());
}

// Also while the total length is unknown (progress 0), when the kit is told
// a file of 4294967295 bytes: it reserves no such amount.
TEST_F(ExternalClips, AStreamedDownloadPlaysWhatHasArrived)
{
    for (const float progress : {0.25f, 0.0f})
    {
        AudioClip& clip = MakeClip();
        std::vector<uint8_t> wav = SineWav(48000);
        // Only the first quarter of the file is kept, while its header still describes the full
        // 48000 frames.
        wav.resize(wav.size() / 4);
        FakeDownload& download = Download("http://127.0.0.1/sound.wav", wav, progress);
        ASSERT_TRUE(clip.InitStream(&download, nullptr, true, false, 0));
        ASSERT_TRUE(clip.m_Sound.IsValid()) << "a stream starts before the download ends, at " << progress;
        // The buffer may grow to twice what arrived plus 1 MiB. Reserving the reported total of
        // 4294967295 bytes would go far past that.
        EXPECT_LT(clip.m_Sound.Get()->GetSound()->Bytes().capacity(), 2 * wav.size() + (1u << 20)) << progress;
        const SoundChannel channel = clip.CreateChannel(false);
        EXPECT_TRUE(channel.IsValid());
    }
}

TEST_F(ExternalClips, ADownloadThatCannotStartASoundMakesNoClip)
{
    CreateAudioModule();
    const int before = LiveClipCount();
    // The name passes the check of the extension, but 512 equal bytes are no WAV file, so this one
    // fails only when the sound is made. The ogg download below is the reverse: its bytes are good
    // and its name is refused.
    FakeDownload& garbage = Download("http://127.0.0.1/sound.wav", std::vector<uint8_t>(512, 0x5A), 1.0f);
    FakeDownload& ogg = Download("http://127.0.0.1/sound.ogg", SineWav(100), 1.0f);
    FakeDownload& wav = Download("http://127.0.0.1/sound.wav", SineWav(4800), 1.0f);
    EXPECT_EQ(nullptr, GetIAudio()->CreateAudioClipFromWWW(&garbage, false, false, 0));
    EXPECT_EQ(nullptr, GetIAudio()->CreateAudioClipFromWWW(&ogg, false, false, 0));
    EXPECT_EQ(before, LiveClipCount()) << "no clip is left behind";
    AudioClip* clip = GetIAudio()->CreateAudioClipFromWWW(&wav, false, false, 0);
    ASSERT_NE(nullptr, clip);
    // The fixture takes over the clip, so that TearDown destroys it.
    m_Clips.push_back(clip);
    EXPECT_FALSE(clip->IsPersistent());
    EXPECT_TRUE(clip->m_Sound.IsValid());
    ReleaseAudioModule();
}

TEST_F(ExternalClips, TheQueueGivesOnlyWholeRequests)
{
    AudioClip& clip = MakeClip();
    // The six bytes are taken in steps: a read of 8 is refused and takes nothing, a read of 4
    // leaves two, and a read of 2 starts with the value 5 and empties the queue.
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};
    clip.QueueAudioData(bytes.data(), bytes.size());
    FMOD::Sound* sound = Manager().CreateFMODPCMStream(&clip);
    ASSERT_NE(nullptr, sound);
    uint8_t out[8] = {};
    EXPECT_EQ(FMOD_ERR_NOTREADY, AudioClip::pcmread(sound, out, 8));
    EXPECT_EQ(6u, clip.GetLegacyData()->queue.size()) << "the queue stays as it was";
    EXPECT_EQ(FMOD_OK, AudioClip::pcmread(sound, out, 4));
    EXPECT_EQ(0, std::memcmp(out, bytes.data(), 4));
    EXPECT_EQ(FMOD_OK, AudioClip::pcmread(sound, out, 2));
    EXPECT_EQ(5, out[0]);
    EXPECT_TRUE(clip.GetLegacyData()->queue.empty()) << "exactly the queued amount empties it";
    sound->release();

    // Nothing was ever queued on this clip, so it lacks the data that pcmread works from: the read
    // fails and logs an error. The sound made below without a clip fails with the same result.
    AudioClip& plain = MakeClip();
    FMOD::Sound* plainSound = Manager().CreateFMODPCMStream(&plain);
    EXPECT_EQ(FMOD_ERR_FILE_NOTFOUND, AudioClip::pcmread(plainSound, out, 4));
    EXPECT_TRUE(Logged(kNonLegacyRead));
    plainSound->release();
    FMOD::Sound* orphan = Manager().CreateFMODPCMStream(nullptr);
    EXPECT_EQ(FMOD_ERR_FILE_NOTFOUND, AudioClip::pcmread(orphan, out, 4));
    orphan->release();
}

// Arrays over plain storage, and a reader that numbers the samples.
struct CountingReader
{
    // The state is static because the hooks are plain function pointers and cannot capture an
    // object. A map also keeps the elements of one array in place while others are added or
    // erased.
    static inline std::map<uint32_t, std::vector<float>> s_Arrays;
    static inline uint32_t s_Next = 1;
    static inline int s_Reads = 0;
    static inline int s_Position = -1;

    // The arrays and counters start afresh for each reader, but s_Next runs on, so a handle is not
    // reused by a later test.
    CountingReader()
    {
        s_Arrays.clear();
        s_Reads = 0;
        s_Position = -1;
        AudioScriptingHooks hooks;
        // The unary plus turns a lambda without captures into a plain function pointer.
        hooks.createFloatArray = +[](int32_t length) {
            std::vector<float>& elements = s_Arrays[s_Next];
            elements.assign(static_cast<size_t>(length), 0.0f);
            // The handle returned is the key the elements were stored under; the counter moves on
            // only afterwards.
            return AudioScriptArray{s_Next++, elements.data(), length};
        };
        hooks.releaseFloatArray = +[](AudioScriptArray& array) {
            s_Arrays.erase(array.handle);
            // The caller's copy is cleared too, so it keeps no pointer to the elements just freed.
            array = {};
        };
        hooks.invokeClipReader = +[](AudioClip&, const AudioScriptArray& samples) {
            ++s_Reads;
            // The samples are 1, 2, 3 and so on. None of them is zero, so a written sample can be
            // told from a zeroed byte.
            for (int32_t i = 0; i < samples.length; ++i)
                samples.elements[i] = static_cast<float>(i + 1);
            return true;
        };
        hooks.invokeClipSetPosition = +[](AudioClip&, int position) {
            s_Position = position;
            return true;
        };
        SetAudioScriptingHooks(hooks);
    }
    // Default hooks are put back, so that later tests do not call into this reader.
    ~CountingReader() { SetAudioScriptingHooks(AudioScriptingHooks()); }
};

TEST_F(ExternalClips, TheScriptReaderFillsWholeFloatsAndZeroesTheRest)
{
    CountingReader reader;
    AudioClip& clip = MakeClip();
    clip.InitGenerated(48000, 2, 48000, true);
    ASSERT_TRUE(clip.m_Sound.IsValid());
    FMOD::Sound* sound = clip.m_Sound.Get()->GetSound();
    ASSERT_NE(nullptr, sound);
    FMOD_MODE mode = 0;
    sound->getMode(&mode);
    // The mask compares only the low twelve bits of the mode; flags above them may differ.
    EXPECT_EQ(0x4D2u, mode & 0xFFFu) << "a user-made 3D stream that loops";

    // Of 16 bytes all four floats are filled. Of 10 bytes two floats are filled and the last 2
    // bytes zeroed. Of 3 bytes no float fits, so all three are zeroed.
    for (unsigned int length : {16u, 10u, 3u})
    {
        uint8_t buffer[20];
        // The pattern 0xAB differs from zero, so the loops below can tell bytes that were zeroed
        // from bytes that were not touched.
        std::memset(buffer, 0xAB, sizeof(buffer));
        EXPECT_EQ(FMOD_OK, AudioClip::ScriptPCMReadCallback(sound, buffer, length)) << length;
        // The integer division drops the remainder: 10 / 4 * 4 is 8.
        const size_t whole = length / 4 * 4;
        for (size_t i = 0; i < whole / 4; ++i)
        {
            float value = 0.0f;
            // The byte buffer need not be aligned for a float, so the value is copied out instead
            // of being read through a cast pointer.
            std::memcpy(&value, buffer + i * 4, 4);
            EXPECT_EQ(static_cast<float>(i + 1), value) << length;
        }
        for (size_t i = whole; i < length; ++i)
            EXPECT_EQ(0, buffer[i]) << "byte " << i << " of " << length << " is zeroed";
        for (size_t i = length; i < sizeof(buffer); ++i)
            ASSERT_EQ(0xAB, buffer[i]) << "nothing is written past " << length;
    }
    EXPECT_EQ(3, reader.s_Reads);
    EXPECT_EQ(FMOD_OK, AudioClip::ScriptPCMSetPositionCallback(sound, 0, 1234, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(1234, reader.s_Position);

    // This sound belongs to the same clip but was not made by InitGenerated, so the script
    // callbacks find no record for it and must fail without calling the reader.
    FMOD::Sound* foreign = Manager().CreateFMODPCMStream(&clip);
    uint8_t buffer[4];
    EXPECT_EQ(FMOD_ERR_FILE_EOF, AudioClip::ScriptPCMReadCallback(foreign, buffer, 4)) << "no instance record";
    EXPECT_EQ(FMOD_ERR_FILE_COULDNOTSEEK, AudioClip::ScriptPCMSetPositionCallback(foreign, 0, 0, FMOD_TIMEUNIT_PCM));
    foreign->release();
}
}  // namespace

namespace
{
class HeardExternalClips : public ExternalClips
{
protected:
    // Clearing first makes the result the peak of this stretch alone, not of what was heard
    // before.
    float PeakOver(double seconds)
    {
        m_Heard.Clear();
        Frame(seconds);
        return m_Heard.Peak();
    }

    HeardOutput m_Heard;
};

// Queued 16-bit samples at half scale play while they last; once the queue
// holds less than a read asks for, the stream waits in silence rather than
// ending.
TEST_F(HeardExternalClips, QueuedBytesPlayWhileTheyLast)
{
    AudioClip& clip = MakeClip();
    int memory = 0;
    // Without a download, the second argument selects the memory source. The sound is valid at
    // once, although nothing has been queued yet.
    ASSERT_TRUE(clip.InitStream(nullptr, &memory, false, false, 0));
    ASSERT_TRUE(clip.m_Sound.IsValid());
    // These are 2205 samples of 16 bits, a tenth of a second at 22050 a second in one channel. The
    // value 16384 is half of full scale.
    const std::vector<int16_t> samples(22050 / 10, 16384);
    clip.QueueAudioData(samples.data(), samples.size() * sizeof(int16_t));
    SoundChannel channel = clip.CreateChannel(false);
    ASSERT_TRUE(channel.IsValid());
    EXPECT_GT(PeakOver(0.05), 0.1f) << "the queued samples are heard";
    // The result is ignored: this call only lets time pass. With the 0.05 seconds before it, 0.25
    // seconds have gone by, more than the queue can fill.
    PeakOver(0.2);
    EXPECT_LT(clip.GetLegacyData()->queue.size(), samples.size() * sizeof(int16_t)) << "the voice took from the queue";
    EXPECT_EQ(0.0f, PeakOver(0.05)) << "a short queue is silence";
    EXPECT_TRUE(channel.IsValid()) << "and the stream still plays";
}

// A reset of the audio system (a changed configuration) closes the kit and
// starts it again; a clip made at run time has no file to read its sound
// from again, and makes it again from its memory source.
TEST_F(HeardExternalClips, AClipFedFromMemoryIsHeardAgainAfterTheAudioSystemIsReset)
{
    AudioClip& clip = MakeClip();
    int memory = 0;
    ASSERT_TRUE(clip.InitStream(nullptr, &memory, false, false, 0));
    Manager().ResetAudioSystem();
    ASSERT_TRUE(Manager().IsKitRunning());
    ASSERT_TRUE(clip.m_Sound.IsValid()) << "the reset made the clip's sound again";
    const std::vector<int16_t> samples(22050 / 10, 16384);
    // The samples are queued only after the reset, so what is heard must come through the sound
    // that was made again.
    clip.QueueAudioData(samples.data(), samples.size() * sizeof(int16_t));
    SoundChannel channel = clip.CreateChannel(false);
    ASSERT_TRUE(channel.IsValid());
    EXPECT_GT(PeakOver(0.05), 0.1f) << "the queued samples are heard";
}

TEST_F(HeardExternalClips, SamplesAScriptGeneratesAreHeard)
{
    // The hooks must be in place before InitGenerated, because the stream may ask for samples as
    // soon as it exists.
    CountingReader reader;
    AudioClip& clip = MakeClip();
    clip.InitGenerated(48000, 2, 48000, true);
    SoundChannel channel = clip.CreateChannel(false);
    ASSERT_TRUE(channel.IsValid());
    EXPECT_GT(PeakOver(0.05), 0.1f);
    EXPECT_GT(reader.s_Reads, 0) << "the reader is asked on the mixing thread";
}
}  // namespace
