// Audio clips built from WAV and Ogg Vorbis sources: the clip's format comes
// from the source, its bytes are appended as they are to the resource file
// beside the clip's data file, which the clip's range names; the read-back
// refuses a resource file that differs or a range outside it, a stale
// resource file goes, and every refused description is reported at its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Tests/Platform/AudioKit/AudioKitTestSounds.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/FilledTextures.h"
#include "Tools/DataBuilder/AudioClipSource.h"
#include "Tools/DataBuilder/BuiltFileVerifier.h"
#include "Tools/DataBuilder/BuiltFileWriter.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"

namespace
{
using AudioKitTestSounds::Sine;

// Copies by range, so zero bytes inside the sound stay in the string and a whole file can be
// written or compared as text.
std::string AsText(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string ClipPart(const std::string& file, const std::string& objects)
{
    return "file: " + file + "\nobjects:\n" + objects;
}

// `fields` follows the sound directly and so must begin with a comma. Clip(1, "{source:
// Sounds/a.wav}", ", m_LoadType: 1") gives an entry that ends in "sound: {source: Sounds/a.wav},
// m_LoadType: 1}".
std::string Clip(int id, const std::string& sound, const std::string& fields = std::string())
{
    return "  - {id: " + std::to_string(id) + ", class: AudioClip, m_Name: Clip" + std::to_string(id) +
           ", sound: " + sound + fields + "}\n";
}

// A content folder holding a mono 22050 Hz WAV and a stereo 44100 Hz Vorbis
// source, a tenth of a second each.
class AudioClipSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 2205 samples at 22050 Hz last 0.1 seconds, as do the 4410 at 44100 Hz below; both clips
        // are therefore checked against one length.
        wav = AudioKitTestSounds::Wav(1, 22050, Sine(1, 22050, 2205));
        vorbis = AudioKitTestSounds::Vorbis(2, 44100, Sine(2, 44100, 4410));
        // A failed assertion here also keeps the test body from running, so no test compares
        // against an empty source.
        ASSERT_FALSE(vorbis.empty());
        content.MakeFolder("Sounds");
        content.Write("Sounds/a.wav", AsText(wav));
        content.Write("Sounds/b.ogg", AsText(vorbis));
        // Carries the same extension as the good WAV, so only its content can get it refused.
        content.Write("Sounds/text.wav", "not a sound at all");
    }

    // Its root is handed to each build as the folder that the "Sounds/..." paths start from.
    ScratchFolder content;
    // The source bytes stay in memory beside the files, for comparison with what a build puts into
    // the resource.
    std::vector<unsigned char> wav;
    std::vector<unsigned char> vorbis;
};

struct SourceCase
{
    const char* source;
    // What the clip must report for the source; the tables fill these in this order.
    int frequency, channels, bitsPerSample, compressionFormat;
};

TEST_F(AudioClipSourceTest, ClipsTakeTheirFormatFromTheSourceAndItsBytesInOrder)
{
    // Entry id - 1 belongs to clip `id`, so the order here must match the order of the clips in
    // the text below.
    const SourceCase cases[] = {{"Sounds/a.wav", 22050, 1, 16, 0},
                                {"Sounds/b.ogg", 44100, 2, 16, kVorbisCompressionFormat}};
    // Each clip's m_LoadType equals its id, which lets the loop check that setting without another
    // column in the table.
    FilledTextures built(ClipPart("sharedassets0.assets", Clip(1, "{source: Sounds/a.wav}", ", m_LoadType: 1") +
                                                              Clip(2, "{source: Sounds/b.ogg}", ", m_LoadType: 2")),
                         content.Root());
    ASSERT_TRUE(built.filled);
    // Where the next clip's bytes must start: 0 for the WAV, then wav.size() for the Vorbis
    // source, with no padding between them.
    uint64_t offset = 0;
    for (int id = 1; id <= 2; ++id)
    {
        const SourceCase& c = cases[id - 1];
        const AudioClip* clip = built.Texture<AudioClip>(id);
        ASSERT_NE(nullptr, clip) << c.source;
        EXPECT_EQ(c.frequency, clip->m_Frequency) << c.source;
        EXPECT_EQ(c.channels, clip->m_Channels) << c.source;
        EXPECT_EQ(c.bitsPerSample, clip->m_BitsPerSample) << c.source;
        EXPECT_EQ(c.compressionFormat, clip->m_CompressionFormat) << c.source;
        EXPECT_NEAR(0.1f, clip->m_Length, 1e-4f) << c.source;
        // The text's own settings stay beside what the source gives.
        EXPECT_EQ(id, clip->m_LoadType) << c.source;
        const std::vector<unsigned char>& source = id == 1 ? wav : vorbis;
        EXPECT_EQ("sharedassets0.resource", clip->m_Resource.m_Source);
        EXPECT_EQ(offset, clip->m_Resource.m_Offset) << c.source;
        // The size and the bound below are asserted because the comparison after them reads
        // source.size() bytes from `offset` and does not check the resource's end itself.
        ASSERT_EQ(source.size(), clip->m_Resource.m_Size) << c.source;
        ASSERT_LE(offset + source.size(), built.Resource().size());
        EXPECT_TRUE(std::equal(source.begin(), source.end(), built.Resource().begin() + static_cast<long>(offset)))
            << c.source;
        offset += source.size();
    }
    // After both clips the offset is the sum of the two sizes, so an equal total means nothing
    // follows the last sound.
    EXPECT_EQ(offset, built.Resource().size());
}

TEST_F(AudioClipSourceTest, TheBuiltFolderHoldsTheResourceFileAndAStaleOneGoes)
{
    ScratchFolder data;
    std::map<std::string, ContentFile> files;
    ASSERT_TRUE(AddContentPart("part.yaml", ClipPart("level5", Clip(1, "{source: Sounds/b.ogg}")), files));
    // The part was added from text under a bare name, so the folder its source path starts from is
    // set by hand before the build.
    files.begin()->second.folder = content.Root();
    ASSERT_TRUE(BuildContentFiles(files, data.Root()));
    // With a single clip in the file, the resource is exactly that clip's source.
    EXPECT_EQ(AsText(vorbis), ScratchFolder::Read(data.Path("level5.resource")));

    std::map<std::string, ContentFile> withoutSounds;
    ASSERT_TRUE(AddContentPart("part.yaml", "file: level5\nobjects:\n  - {id: 1, class: AudioClip, m_Name: Silent}\n",
                               withoutSounds));
    // Builds the same file name into the same folder, where level5.resource still lies from the
    // first build.
    ASSERT_TRUE(BuildContentFiles(withoutSounds, data.Root()));
    EXPECT_TRUE(std::filesystem::exists(data.Path("level5")));
    EXPECT_FALSE(std::filesystem::exists(data.Path("level5.resource")));
}

TEST_F(AudioClipSourceTest, TheReadBackRefusesADifferentResourceOrARangeOutsideIt)
{
    ScratchFolder data;
    const std::string path = data.Path("clips.resource");
    // Put together by hand instead of from a description, so that one field at a time can be made
    // wrong.
    BuiltFile file;
    file.name = "clips";
    file.resource.assign(wav.begin(), wav.end());
    auto* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    // The list and `clip` point to the same object, so each later change through `clip` is what
    // the verifier sees.
    file.objects.push_back(BuiltObject{1, clip});
    clip->m_Frequency = 22050;
    clip->m_Channels = 1;
    clip->m_BitsPerSample = 16;
    clip->m_Length = 0.1f;
    // The range covers the whole resource: it starts at 0 and is as long as the WAV.
    clip->m_Resource = {"clips.resource", 0, wav.size()};
    ASSERT_TRUE(WriteBuiltResourceFile(file, path));
    EXPECT_TRUE(VerifyBuiltResourceFile(file, path));
    {
        LogCapture log;
        // The size stays wav.size(), so the range now ends one byte past the resource.
        clip->m_Resource.m_Offset = 1;
        EXPECT_FALSE(VerifyBuiltResourceFile(file, path));
        EXPECT_TRUE(log.Contains("clips: object 1 (AudioClip) names"));
        // Put back first, so that the next refusal can only come from the channel count.
        clip->m_Resource.m_Offset = 0;
        clip->m_Channels = 2;
        EXPECT_FALSE(VerifyBuiltResourceFile(file, path));
        EXPECT_TRUE(log.Contains("has a sound whose format differs from the clip's"));
        clip->m_Channels = 1;
    }
    std::vector<unsigned char> damaged = wav;
    // Flips one bit in the middle: the length stays the same, so only a comparison of the bytes
    // can notice it.
    damaged[damaged.size() / 2] ^= 0x40;
    // Replaces the file on disk only; file.resource still holds the undamaged bytes.
    data.Write("clips.resource", AsText(damaged));
    LogCapture log;
    EXPECT_FALSE(VerifyBuiltResourceFile(file, path));
    EXPECT_TRUE(log.Contains("clips: the resource file"));
    // Comes last, because the checks above still use the clip that the file holds.
    DestroyBuiltObjects(file);
}

struct ClipRefusalCase
{
    const char* name;
    // One object as a flow map, without the list dash, which the test puts before it.
    const char* object;
    // A part of the expected log text, without the position, which is checked separately.
    const char* message;
};

const ClipRefusalCase kClipRefusals[] = {
    {"not a map", "{id: 1, class: AudioClip, sound: Sounds/a.wav}", "'sound' is {source: path}"},
    {"other keys", "{id: 1, class: AudioClip, sound: {source: Sounds/a.wav, rate: 8000}}", "'sound' is {source: path}"},
    {"outside the folder", "{id: 1, class: AudioClip, sound: {source: ../a.wav}}",
     "the source '../a.wav' is not a path inside the content folder"},
    {"missing", "{id: 1, class: AudioClip, sound: {source: Sounds/missing.wav}}",
     "the source 'Sounds/missing.wav' cannot be read"},
    {"not a sound", "{id: 1, class: AudioClip, sound: {source: Sounds/text.wav}}",
     "the source 'Sounds/text.wav' is no sound a clip plays"},
    {"another class", "{id: 1, class: Texture2D, sound: {source: Sounds/a.wav}}", "only an AudioClip takes 'sound'"},
    {"a field of the sound beside it", "{id: 1, class: AudioClip, sound: {source: Sounds/a.wav}, m_Frequency: 8000}",
     "'m_Frequency' comes from the clip's sound and cannot be given beside it"},
};

TEST_F(AudioClipSourceTest, RefusedDescriptionsAreReportedAtTheirPlace)
{
    for (const ClipRefusalCase& c : kClipRefusals)
    {
        // A new capture for each case, so that a message from an earlier case cannot satisfy this
        // one.
        LogCapture log;
        FilledTextures built(ClipPart("clips", std::string("  - ") + c.object + "\n"), content.Root());
        EXPECT_FALSE(built.filled) << c.name;
        EXPECT_TRUE(log.Contains("part.yaml:3:")) << c.name;
        EXPECT_TRUE(log.Contains(c.message)) << c.name << ": " << log.Text();
        // Holds even where the sound itself is good, as in the case with m_Frequency beside it: a
        // refused object leaves no bytes behind.
        EXPECT_TRUE(built.Resource().empty()) << c.name;
    }
}
}  // namespace
