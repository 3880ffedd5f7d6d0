// The mixer's group and snapshot objects: their stored forms and the GUIDs
// of objects made at run time.
#include <gtest/gtest.h>

#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/mixer/AudioMixerSnapshot.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Serialize/GuidSerializeTraits.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// Covers the group and snapshot objects that stand beside the mixer: their class IDs, the group's
// stored form and the rule for when a GUID is replaced. Each test produces its own objects and
// destroys them at its end, as there is no fixture to do it. IsZero serves the GUID test, where a
// snapshot starts without an ID.
bool IsZero(const GUID& guid)
{
    return guid.data[0] == 0 && guid.data[1] == 0 && guid.data[2] == 0 && guid.data[3] == 0;
}

TEST(AudioMixerObjects, RegisteredUnderTheirClassIDs)
{
    AudioMixerGroup* group = ProduceObject<AudioMixerGroup>();
    AudioMixerSnapshot* snapshot = ProduceObject<AudioMixerSnapshot>();
    // Asserted first, because the class ID is read through the object.
    ASSERT_NE(nullptr, group);
    ASSERT_NE(nullptr, snapshot);
    EXPECT_EQ(273, group->GetClassIDVirtual());
    EXPECT_EQ(272, snapshot->GetClassIDVirtual());
    DestroySingleObject(group);
    DestroySingleObject(snapshot);
}

TEST(AudioMixerObjects, GroupRoundTripsAndNamesItsFields)
{
    AudioMixerGroup* stored = ProduceObject<AudioMixerGroup>();
    stored->SetGroupID(GUID{{1, 2, 3, 4}});
    // 77 is a bare instance ID; no mixer has to exist for the reference to be stored and read.
    stored->SetAudioMixer(PPtr<AudioMixer>(77));
    const DynamicArray<uint8_t> bytes = WriteToBytes(*stored);
    AudioMixerGroup* read = ProduceObject<AudioMixerGroup>();
    const ReadResult result = ReadFromBytes<BinaryReadTransfer>(*read, bytes);
    EXPECT_FALSE(result.outOfBounds);
    EXPECT_EQ(bytes.size(), result.consumed);
    // The four words were stored as 1, 2, 3, 4, so the third also shows that their order was kept.
    EXPECT_EQ(3u, read->GetGroupID().data[2]);
    EXPECT_EQ(77, read->GetAudioMixer().GetInstanceID());

    TypeTree tree;
    GenerateTypeTree(*read, tree, kNoTransferInstructionFlags);
    std::vector<std::string> fields;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
        fields.push_back(std::string(child.Type()) + " " + child.Name());
    // The order is the stored order, so moving a field fails here just as renaming it does.
    const std::vector<std::string> expected = {"string m_Name", "PPtr<AudioMixer> m_AudioMixer", "GUID m_GroupID",
                                               "vector m_Children"};
    EXPECT_EQ(expected, fields);
    DestroySingleObject(stored);
    DestroySingleObject(read);
}

TEST(AudioMixerObjects, RunTimeObjectsGetGuidsAndLoadedOnesKeepTheirs)
{
    struct Case
    {
        const char* name;
        int awakeMode;
        // Whether AwakeFromLoad is expected to give the objects a new GUID in this mode.
        bool newGuid;
    } cases[] = {
        {"made at run time", kAudioMixerCreatedAtRunTimeAwakeMode, true},
        {"loaded", 0, false},
        {"loaded again", 1, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        AudioMixerGroup* group = ProduceObject<AudioMixerGroup>();
        AudioMixerSnapshot* snapshot = ProduceObject<AudioMixerSnapshot>();
        // The group starts with a GUID and the snapshot with none. The run-time mode must
        // therefore replace an existing GUID and fill an empty one, while the load modes must
        // leave both as they are, even the zero one.
        group->SetGroupID(GUID{{9, 9, 9, 9}});
        group->AwakeFromLoad(test.awakeMode);
        snapshot->AwakeFromLoad(test.awakeMode);
        EXPECT_EQ(test.newGuid, group->GetGroupID().data[0] != 9 || group->GetGroupID().data[3] != 9);
        EXPECT_EQ(test.newGuid, !IsZero(snapshot->GetSnapshotID()));
        DestroySingleObject(group);
        DestroySingleObject(snapshot);
    }
}
}  // namespace
