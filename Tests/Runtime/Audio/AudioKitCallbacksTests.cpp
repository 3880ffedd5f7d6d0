// The engine's services to the audio kit: memory labels by kit memory type,
// and file access that stays inside the game's data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/AudioKit/Sound.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Audio/AudioKitCallbacks.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Tests/Runtime/Audio/AudioManagerTestFixture.h"

namespace
{
// The kit's type has its kind in the low 16 bits and further flags above them. 0x10004 is thus
// treated as 4 and 0xFFFF0008 as 8. The low part must match as a whole: 3 has the bits of both 1
// and 2, yet it gets the general label.
TEST(AudioKitMemory, TheLabelFollowsTheLowSixteenBitsOfTheKitsType)
{
    const struct
    {
        FMOD_MEMORY_TYPE type;
        MemLabelIdentifier label;
    } cases[] = {
        {0, kMemFMODId},
        {1, kMemFMODStreamId},
        {2, kMemFMODStreamId},
        {3, kMemFMODId},
        {4, kMemFMODSampleId},
        {5, kMemFMODId},
        {6, kMemFMODId},
        {7, kMemFMODId},
        {8, kMemFMODExtraDSPId},
        {16, kMemFMODId},
        {0x10004, kMemFMODSampleId},
        {0xFFFF0008, kMemFMODExtraDSPId},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.label, AudioKitMemoryLabel(test.type)) << test.type;
    void* memory = AudioKitMemoryAlloc(100, FMOD_MEMORY_SAMPLEDATA, "test");
    ASSERT_NE(nullptr, memory);
    // Growing from 100 to 5000 bytes will usually move the block, so the alignment of 16 is
    // checked on the new address. The old pointer is overwritten because it may no longer be used.
    memory = AudioKitMemoryRealloc(memory, 5000, FMOD_MEMORY_SAMPLEDATA, "test");
    ASSERT_NE(nullptr, memory);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(memory) % 16);
    AudioKitMemoryFree(memory, FMOD_MEMORY_SAMPLEDATA, "test");
}

// Sets up a bundle on disk with one file inside the data folder and one right beside it, so the
// border between them can be tested with files that exist.
class AudioKitFiles : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_Bundle = std::filesystem::path(testing::TempDir()) / ("audio-bundle-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Bundle / "Data" / "Sounds");
        std::ofstream(m_Bundle / "Data" / "Sounds" / "bell.raw") << "0123456789";
        std::ofstream(m_Bundle / "secret.raw") << "private";
        SetAppBundlePath(m_Bundle.c_str());
        // The file system may already exist, created by someone else. The fixture destroys it only
        // when it made it itself.
        if (GetFileSystem() == nullptr)
        {
            CreateFileSystem();
            m_OwnsFileSystem = true;
        }
    }
    void TearDown() override
    {
        // The file system goes before the folder it may still refer to, and the base fixture's
        // teardown comes last.
        if (m_OwnsFileSystem)
            DestroyFileSystem();
        std::filesystem::remove_all(m_Bundle);
        AudioManagerTest::TearDown();
    }

    // Joins without normalising, so any ".." in the name reaches the callback unchanged.
    std::string InData(const char* name) const { return (m_Bundle / "Data" / name).string(); }

    std::filesystem::path m_Bundle;
    bool m_OwnsFileSystem = false;
};

TEST_F(AudioKitFiles, AFileInsideTheDataFolderIsReadSeekedAndClosed)
{
    unsigned int size = 0;
    void* handle = nullptr;
    ASSERT_EQ(FMOD_OK, AudioKitFileOpen(InData("Sounds/bell.raw").c_str(), 0, &size, &handle, nullptr));
    EXPECT_EQ(10u, size);
    char buffer[16] = {};
    unsigned int read = 0;
    EXPECT_EQ(FMOD_OK, AudioKitFileRead(handle, buffer, 4, &read, nullptr));
    EXPECT_EQ(4u, read);
    // The position counts from the start of the file. From 8, two of the ten bytes remain.
    EXPECT_EQ(FMOD_OK, AudioKitFileSeek(handle, 8, nullptr));
    // A read that comes up short reports the end of the file but still delivers what there was: 2
    // bytes of the 4 asked for, with the count set to match.
    EXPECT_EQ(FMOD_ERR_FILE_EOF, AudioKitFileRead(handle, buffer, 4, &read, nullptr));
    EXPECT_EQ(2u, read);
    EXPECT_EQ(std::string("89"), std::string(buffer, 2));
    EXPECT_EQ(FMOD_OK, AudioKitFileClose(handle, nullptr));
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(AudioKitFiles, PathsOutsideTheDataFolderAreRefusedWithOneError)
{
    // Leaving the folder directly, leaving it by way of a subfolder, an absolute path beside it,
    // and one elsewhere on the system. The secret file does exist, so its "not found" comes from
    // the folder check.
    const std::string outside[] = {
        InData("../secret.raw"),
        InData("Sounds/../../secret.raw"),
        (m_Bundle / "secret.raw").string(),
        "/etc/hostname",
    };
    for (const std::string& path : outside)
    {
        // Cleared for each path, so that the single error counted below belongs to this path and
        // names it.
        m_Log.Clear();
        void* handle = nullptr;
        EXPECT_EQ(FMOD_ERR_FILE_NOTFOUND, AudioKitFileOpen(path.c_str(), 0, nullptr, &handle, nullptr)) << path;
        EXPECT_EQ(nullptr, handle);
        const std::vector<std::string> errors = Errors();
        ASSERT_EQ(1u, errors.size()) << path;
        EXPECT_NE(std::string::npos, errors[0].find(path)) << errors[0];
    }
    // A path inside the folder whose file does not exist gives the same result. Size and handle
    // are both null here, so the callback must not write through them on this path.
    EXPECT_EQ(FMOD_ERR_FILE_NOTFOUND,
              AudioKitFileOpen(InData("Sounds/missing.raw").c_str(), 0, nullptr, nullptr, nullptr));
}

TEST_F(AudioKitFiles, MissingHandlesAreRefused)
{
    char buffer[4];
    // A null handle gets a different code by operation: closing reports a bad file, reading and
    // seeking an internal error.
    EXPECT_EQ(FMOD_ERR_FILE_BAD, AudioKitFileClose(nullptr, nullptr));
    EXPECT_EQ(FMOD_ERR_INTERNAL, AudioKitFileRead(nullptr, buffer, 4, nullptr, nullptr));
    EXPECT_EQ(FMOD_ERR_INTERNAL, AudioKitFileSeek(nullptr, 0, nullptr));
}

TEST_F(AudioKitFiles, TheKitReadsNamedSoundsThroughTheCallbacksOnly)
{
    Start();
    FMOD::Sound* sound = nullptr;
    // The file has no header to tell its format, hence the raw mode. All ten bytes arriving shows
    // that the kit got them through the engine's file access.
    ASSERT_EQ(FMOD_OK, Manager().GetFMODSystem()->createSound(InData("Sounds/bell.raw").c_str(),
                                                              FMOD_CREATESAMPLE | FMOD_OPENRAW, nullptr, &sound));
    EXPECT_EQ(10u, sound->Bytes().size());
    sound->release();
    EXPECT_EQ(FMOD_ERR_FILE_NOTFOUND, Manager().GetFMODSystem()->createSound(InData("../secret.raw").c_str(),
                                                                             FMOD_CREATESAMPLE, nullptr, &sound));
    // The variable still held the released sound before the failed call, so null here means that
    // the kit cleared it.
    EXPECT_EQ(nullptr, sound);
}

TEST_F(AudioKitFiles, AUserStreamIsMadeWithTheClipsFormatAndLoopsNoMore)
{
    Start();
    // No clip is given, so the stream takes the defaults checked below: 16-bit samples, one
    // channel and 22050 Hz.
    FMOD::Sound* sound = Manager().CreateFMODPCMStream(nullptr);
    ASSERT_NE(nullptr, sound);
    FMOD_MODE mode = 0;
    sound->getMode(&mode);
    // Compares the whole mode, so an additional flag would fail the test just as a lost one would.
    EXPECT_EQ(FMOD_IGNORETAGS | FMOD_OPENUSER | FMOD_CREATESTREAM | FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_OFF, mode);
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
    int channels = 0;
    sound->getFormat(nullptr, &format, &channels, nullptr);
    EXPECT_EQ(FMOD_SOUND_FORMAT_PCM16, format);
    EXPECT_EQ(1, channels);
    float frequency = 0.0f;
    sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    EXPECT_EQ(22050.0f, frequency);
    sound->release();

    // With the kit's createSound failing, the manager returns null and keeps the kit's code for
    // its caller to fetch, without logging anything itself.
    FMOD_FailCall(FMOD_KITCALL::System_createSound, 1, FMOD_ERR_MEMORY);
    EXPECT_EQ(nullptr, Manager().CreateFMODSoundFromStream(nullptr, FMOD_SOUND_TYPE_OGGVORBIS, FMOD_SOUND_FORMAT_PCM16,
                                                           44100, 2, true, false));
    EXPECT_EQ(FMOD_ERR_MEMORY, Manager().GetLastFMODErrorResult());
    EXPECT_TRUE(Errors().empty()) << "the caller reports";
}
}  // namespace
