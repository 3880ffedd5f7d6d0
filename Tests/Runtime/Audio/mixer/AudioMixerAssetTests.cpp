// The mixer asset: its stored form around the constant, the error of
// writing without a constant, a malformed constant kept out of use, the
// start-snapshot lookups and the consistency rule, and unloading.
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerSnapshot.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Tests/Runtime/Audio/mixer/MixerConstantFixtures.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using namespace mixertests;

// Puts a mixer through storing, reading, checking and unloading, and looks at what is left of its
// constant each time. The tests get objects from Make or MakeMixer, turn them into bytes with
// WriteToBytes and read those bytes into a second, blank mixer, so what the second one holds came
// from the bytes or from its own defaults. Whether a constant may be used is asked through
// GetUsableConstant, which runs the check late, after the read. Log messages are part of the
// expected result, so a LogCapture has to be open before the call whose messages are counted.
class AudioMixerAssetTest : public testing::Test
{
protected:
    // Destroys what Make recorded. The framework runs this even when an ASSERT has ended a test
    // early, so tests never destroy their objects themselves.
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
    }
    template <class T> T* Make(const char* name)
    {
        T* object = ProduceObject<T>();
        object->SetName(name);
        m_Objects.push_back(object);
        return object;
    }
    // The constant is built in the mixer's own allocator because the mixer takes it over; the test
    // keeps no pointer to free.
    AudioMixer* MakeMixer(const char* name)
    {
        AudioMixer* mixer = Make<AudioMixer>(name);
        mixer->AdoptConstant(MakeWellFormed(mixer->GetAllocator()));
        return mixer;
    }
    std::vector<Object*> m_Objects;
};

TEST_F(AudioMixerAssetTest, RoundTripsWithItsConstantAndNamesItsFields)
{
    AudioMixer* stored = MakeMixer("Game");
    ASSERT_NE(nullptr, stored->GetUsableConstant());
    // 41 is a bare instance ID with no object behind it; the trip has to keep the reference, not
    // resolve it.
    stored->SetStartSnapshot(PPtr<AudioMixerSnapshot>(41));
    const DynamicArray<uint8_t> bytes = WriteToBytes(*stored);
    AudioMixer* read = Make<AudioMixer>("");
    const ReadResult result = ReadFromBytes<BinaryReadTransfer>(*read, bytes);
    EXPECT_FALSE(result.outOfBounds);
    // A read that stops short of the last byte, or runs past it, would mean that reading and
    // writing disagree about the layout.
    EXPECT_EQ(bytes.size(), result.consumed);
    EXPECT_STREQ("Game", read->GetName());
    EXPECT_EQ(41, read->GetStartSnapshot().GetInstanceID());
    EXPECT_EQ(-80.0f, read->GetSuspendThreshold());
    EXPECT_TRUE(read->GetEnableSuspend());
    const audiomixer::AudioMixerConstant* constant = read->GetUsableConstant();
    ASSERT_NE(nullptr, constant);
    EXPECT_EQ(3u, constant->groups.count);
    EXPECT_EQ(1u, audiomixer::FindSnapshotByName(*constant, "Paused"));

    TypeTree tree;
    GenerateTypeTree(*read, tree, kNoTransferInstructionFlags);
    std::vector<std::string> fields;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
        fields.push_back(std::string(child.Type()) + " " + child.Name());
    const std::vector<std::string> expected = {
        "string m_Name",        "PPtr<AudioMixerGroup> m_OutputGroup",      "PPtr<AudioMixerGroup> m_MasterGroup",
        "vector m_Snapshots",   "PPtr<AudioMixerSnapshot> m_StartSnapshot", "float m_SuspendThreshold",
        "bool m_EnableSuspend", "AudioMixerConstant m_MixerConstant"};
    EXPECT_EQ(expected, fields);
}

TEST_F(AudioMixerAssetTest, ReadAsAWholeObjectEveryElementKeepsTheArraysInsideIt)
{
    AudioMixer* stored = MakeMixer("Game");
    const DynamicArray<uint8_t> bytes = WriteToBytes(*stored);
    AudioMixer* read = Make<AudioMixer>("");
    // The file reader's path: the fields go through a cursor copy, array
    // elements through the home transfer.
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    transfer.TransferObject(*read);
    EXPECT_EQ(bytes.size(), transfer.GetCachedReader().End());
    const audiomixer::AudioMixerConstant* constant = read->GetUsableConstant();
    ASSERT_NE(nullptr, constant);
    ASSERT_EQ(2u, constant->snapshots.count);
    ASSERT_EQ(4u, constant->snapshots[1].values.count);
    EXPECT_EQ(-20.0f, constant->snapshots[1].values[0]);
    // Writing the copy again and comparing all bytes covers the fields that the spot checks above
    // leave out.
    const DynamicArray<uint8_t> again = WriteToBytes(*read);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), again.begin(), again.end()));
}

TEST_F(AudioMixerAssetTest, WritingWithoutAConstantLogsAndWritesAnEmptyOne)
{
    AudioMixer* mixer = Make<AudioMixer>("Bare");
    LogCapture log;
    const DynamicArray<uint8_t> bytes = WriteToBytes(*mixer);
    EXPECT_EQ(1u, log.Count("Unable to generate valid runtime data for serialization of AudioMixer: Bare."));
    // The 48 bytes of an empty constant close the stored form.
    ASSERT_GE(bytes.size(), 48u);
    // The constant is the last field, so its bytes end the stream: eleven counts and the
    // side-chain count, 12 words of 4 bytes. The size assertion above keeps the unsigned
    // subtraction from wrapping.
    for (size_t i = bytes.size() - 48; i < bytes.size(); ++i)
        EXPECT_EQ(0, bytes[i]) << i;
}

TEST_F(AudioMixerAssetTest, MalformedConstantIsLoggedOnceAndKeptOutOfUse)
{
    AudioMixer* stored = MakeMixer("Broken");
    const DynamicArray<uint8_t> good = WriteToBytes(*stored);
    // A group parented to itself.
    AudioMixer* source = Make<AudioMixer>("Broken");
    audiomixer::AudioMixerConstant* constant = MakeWellFormed(source->GetAllocator());
    constant->groups[1].parentConstantIndex = 1;
    source->AdoptConstant(constant);
    const DynamicArray<uint8_t> bad = WriteToBytes(*source);
    AudioMixer* read = Make<AudioMixer>("");
    // Opened after the writes, so only messages from reading and from the check are captured.
    LogCapture log;
    ReadFromBytes<BinaryReadTransfer>(*read, bad);
    EXPECT_TRUE(log.Messages().empty());
    // The first call runs the check and logs; the second must reuse the remembered verdict, or the
    // message would appear twice in the list compared below.
    EXPECT_EQ(nullptr, read->GetUsableConstant());
    EXPECT_EQ(nullptr, read->GetUsableConstant());
    const std::vector<std::string> expected = {
        "AudioMixer Broken has an invalid mixer constant: a group's parent is not an earlier group."};
    EXPECT_EQ(expected, log.Messages());
    // Reading a sound constant into the same mixer makes it usable again.
    ReadFromBytes<BinaryReadTransfer>(*read, good);
    EXPECT_NE(nullptr, read->GetUsableConstant());
}

TEST_F(AudioMixerAssetTest, StartSnapshotIsFoundByNameOrFallsBackToTheFirst)
{
    AudioMixer* mixer = MakeMixer("Game");
    AudioMixerSnapshot* paused = Make<AudioMixerSnapshot>("Paused");
    AudioMixerSnapshot* unknown = Make<AudioMixerSnapshot>("Victory");
    EXPECT_EQ(0, mixer->GetStartSnapshotIndex());
    // The object's name is what gets looked up in the constant: "Paused" is its second snapshot,
    // hence index 1.
    mixer->SetStartSnapshot(PPtr<AudioMixerSnapshot>(paused->GetInstanceID()));
    EXPECT_EQ(1, mixer->GetStartSnapshotIndex());

    mixer->SetStartSnapshot(PPtr<AudioMixerSnapshot>(unknown->GetInstanceID()));
    LogCapture log;
    // Index 0 is also a valid find, so only the message shows that this was the fallback.
    EXPECT_EQ(0, mixer->GetStartSnapshotIndex());
    EXPECT_EQ(1u, log.Count("Snapshot name does not exist: Victory"));

    // A start snapshot that resolves to nothing becomes the first listed.
    mixer->SetStartSnapshot(PPtr<AudioMixerSnapshot>(987654));
    mixer->GetSnapshots().push_back(PPtr<AudioMixerSnapshot>(paused->GetInstanceID()));
    mixer->CheckConsistency();
    EXPECT_EQ(paused->GetInstanceID(), mixer->GetStartSnapshot().GetInstanceID());
    // A resolving one stays.
    mixer->SetStartSnapshot(PPtr<AudioMixerSnapshot>(unknown->GetInstanceID()));
    // "Victory" is not in the mixer's snapshot list, yet it stays: the rule asks whether the
    // reference resolves, not whether it is listed.
    mixer->CheckConsistency();
    EXPECT_EQ(unknown->GetInstanceID(), mixer->GetStartSnapshot().GetInstanceID());
}

TEST_F(AudioMixerAssetTest, UnloadDropsTheConstant)
{
    AudioMixer* mixer = MakeMixer("Game");
    mixer->Unload();
    EXPECT_EQ(nullptr, mixer->GetUsableConstant());
    LogCapture log;
    // No constant to look in: index 0 without a message.
    AudioMixerSnapshot* paused = Make<AudioMixerSnapshot>("Paused");
    // Unlike an unknown name in a loaded mixer, which logs, a missing constant gives the fallback
    // silently.
    EXPECT_EQ(0, mixer->FindSnapshotIndex(paused));
    EXPECT_TRUE(log.Messages().empty());
}
}  // namespace
