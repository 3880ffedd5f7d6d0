// The audio manager's stored form in every transfer kind and the ranges
// CheckConsistency keeps, non-finite values included.
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{

// Checks how the manager's settings are laid out, read, converted and written, and which values
// survive its consistency check. A stand-alone struct writes files under the manager's type name,
// so the read side is tested against data the manager did not write itself. Rows of stored and
// expected values run in both byte orders; a shortened layout exercises conversion, and a last
// round trip uses the manager for both directions.
TEST(AudioManagerStoredForm, TheTypeTreeHoldsTheNineFieldsInOrder)
{
    // The base size is the sum of the fields: eight of 4 bytes and one bool make 33, without the
    // padding that follows the bool.
    const std::vector<std::string> expected = {
        "0 AudioManager Base 33 0x8000 v1",  "1 float m_Volume 4 0x800 v1",         "1 float Rolloff Scale 4 0x0 v1",
        "1 float Doppler Factor 4 0x0 v1",   "1 int Default Speaker Mode 4 0x0 v1", "1 int m_SampleRate 4 0x0 v1",
        "1 int m_DSPBufferSize 4 0x0 v1",    "1 int m_VirtualVoiceCount 4 0x0 v1",  "1 int m_RealVoiceCount 4 0x0 v1",
        "1 bool m_DisableAudio 1 0x4000 v1",
    };
    EXPECT_EQ(expected, ManagerTreeLines<AudioManager>());
}

// The stored fields as another program wrote them; the converting case
// lacks the last four.
struct StoredAudioSettings
{
    // Must match the manager's type name, since the file is read back into a manager.
    static const char* GetTypeString() { return "AudioManager"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(volume, "m_Volume", kMetaScriptVisible);
        transfer.Transfer(rolloff, "Rolloff Scale");
        transfer.Transfer(doppler, "Doppler Factor");
        transfer.Transfer(speakerMode, "Default Speaker Mode");
        transfer.Transfer(sampleRate, "m_SampleRate");
        // Leaves after five fields, which gives the shorter layout that the read has to convert.
        if (partial)
            return;
        transfer.Transfer(bufferSize, "m_DSPBufferSize");
        transfer.Transfer(virtualVoices, "m_VirtualVoiceCount");
        transfer.Transfer(realVoices, "m_RealVoiceCount");
        transfer.Transfer(disable, "m_DisableAudio");
        transfer.Align();
    }
    float volume, rolloff, doppler;
    int speakerMode, sampleRate, bufferSize, virtualVoices, realVoices;
    bool disable;
    // Stays last and has a default, so the positional rows below can leave it out. It is not
    // itself written.
    bool partial = false;
};

// What the file holds, followed by what the manager must report after the check.
struct ClampCase
{
    StoredAudioSettings stored;
    float volume, rolloff, doppler;
    AudioManager::Configuration configuration;
};

// Finite values go to the nearest limit: in the second row 200000 becomes 96000, 9000 becomes 8192
// and 300 real voices become 255. Non-finite floats become 1 instead, so a rolloff of minus
// infinity gives 1 and not the lower limit.
const ClampCase kClampCases[] = {
    {{0.5f, 2.0f, 3.0f, 5, 44100, 512, 100, 16, true}, 0.5f, 2.0f, 3.0f, {5, 44100, 512, 100, 16}},
    {{1.0f, 1.0f, 1.0f, 0, 200000, 9000, 0, 300, false}, 1.0f, 1.0f, 1.0f, {1, 96000, 8192, 1, 255}},
    {{1.0f, 1.0f, 1.0f, 9, -5, -1, 5000, -3, false}, 1.0f, 1.0f, 1.0f, {7, 0, 0, 4095, 1}},
    {{2.0f, 11.0f, -1.0f, 2, 0, 0, 512, 32, false}, 1.0f, 10.0f, 0.0f, {2, 0, 0, 512, 32}},
    {{kNaN, kNaN, kNaN, 2, 0, 0, 512, 32, false}, 1.0f, 1.0f, 1.0f, {2, 0, 0, 512, 32}},
    {{kInfinity, -kInfinity, kInfinity, 2, 0, 0, 512, 32, false}, 1.0f, 1.0f, 1.0f, {2, 0, 0, 512, 32}},
};

void ExpectClamped(const ClampCase& test, AudioManager& manager)
{
    // The ranges are applied here. A NaN left in place would fail the comparisons, because it
    // equals nothing, itself included.
    manager.CheckConsistency();
    EXPECT_EQ(test.volume, manager.GetVolume());
    EXPECT_EQ(test.rolloff, manager.GetRolloffScale());
    EXPECT_EQ(test.doppler, manager.GetDopplerFactor());
    EXPECT_EQ(test.configuration, manager.GetRequestedConfiguration());
}

TEST(AudioManagerStoredForm, PlainAndByteSwappedReadsKeepTheRanges)
{
    for (bool bigEndian : {false, true})
        for (const ClampCase& test : kClampCases)
        {
            SCOPED_TRACE(testing::Message()
                         << test.stored.speakerMode << " " << test.stored.volume << (bigEndian ? " big-endian" : ""));
            // The table is const and Transfer is not a const method, so the write works on a copy.
            StoredAudioSettings stored = test.stored;
            LocalManager<AudioManager> manager;
            const ManagerReadResult result =
                ReadSingleObjectFile(WriteSingleObjectFile(stored, AudioManager::kClassID, bigEndian), *manager);
            ASSERT_TRUE(result.read);
            // The layout matches in full, so swapping bytes alone does not count as a conversion.
            EXPECT_FALSE(result.converted);
            EXPECT_EQ(test.stored.disable, manager->IsAudioDisabled());
            ExpectClamped(test, *manager);
        }
}

TEST(AudioManagerStoredForm, AnOlderLayoutIsConvertedAndKeepsTheMissingDefaults)
{
    // The final true selects the short layout, so the three zeros and the false before it never
    // reach the file.
    StoredAudioSettings stored{0.25f, 3.0f, 4.0f, 6, 22050, 0, 0, 0, false, true};
    LocalManager<AudioManager> manager;
    const ManagerReadResult result =
        ReadSingleObjectFile(WriteSingleObjectFile(stored, AudioManager::kClassID), *manager);
    ASSERT_TRUE(result.read);
    EXPECT_TRUE(result.converted);
    EXPECT_EQ(0.25f, manager->GetVolume());
    // The voice counts 512 and 32 are the manager's own defaults; the struct held zeros for them.
    EXPECT_EQ((AudioManager::Configuration{6, 22050, 0, 512, 32}), manager->GetRequestedConfiguration());
    EXPECT_FALSE(manager->IsAudioDisabled());
}

TEST(AudioManagerStoredForm, TheWriteReadsBackThroughTheManagersOwnTransfers)
{
    LocalManager<AudioManager> written;
    written->SetStoredVolume(0.75f);
    // The buffer size and voice counts differ from the defaults 0, 512 and 32, so a field lost on
    // the way would show.
    written->SetRequestedConfiguration({4, 32000, 256, 64, 8});
    written->SetDisableAudio(true);
    const DynamicArray<uint8_t> bytes = WriteSingleObjectFile(*written, AudioManager::kClassID);
    LocalManager<AudioManager> read;
    ASSERT_TRUE(ReadSingleObjectFile(bytes, *read).read);
    EXPECT_EQ(0.75f, read->GetVolume());
    EXPECT_EQ(written->GetRequestedConfiguration(), read->GetRequestedConfiguration());
    EXPECT_TRUE(read->IsAudioDisabled());
    // The manager holds no references: the remap pass leaves it as it is.
    PPtrRemapTransfer remap(kNoTransferInstructionFlags, true);
    read->VirtualTransferPPtrRemap(remap);
    EXPECT_EQ(0.75f, read->GetVolume());
}
}  // namespace
