// Tags, layers and sorting layers: the defaults, registration rules, the
// stored forms of both versions and the sorting values.
#include <gtest/gtest.h>

#include "Tests/Support/LogCapture.h"
#include "ObjectTestClasses.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/SerializedObjectCopy.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "TagManagerStoredForms.h"

namespace
{
template <class T>
DynamicArray<uint8_t> WriteValue(T& value)
{
    DynamicArray<uint8_t> bytes(kMemTempAllocId);
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(cacher);
    transfer.Transfer(value, "Base");
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

template <class T>
void ReadValue(T& value, const DynamicArray<uint8_t>& bytes)
{
    MemoryCacheReader cacher(bytes);
    StreamedBinaryRead<false> transfer(0, kMemTempAllocId);
    transfer.GetCachedReader().InitRead(cacher, 0, bytes.size());
    transfer.Transfer(value, "Base");
    transfer.GetCachedReader().End();
}

class TagManagerTest : public testing::Test
{
protected:
    void SetUp() override { m_Manager = ProduceObject<TagManager>(); }
    void TearDown() override { DestroySingleObject(m_Manager); }

    // Reads the stored value into the manager through the object's own read.
    void Load(StoredTags& stored)
    {
        const DynamicArray<uint8_t> bytes = WriteValue(stored);
        ReadObjectFromBuffer(*m_Manager, bytes, 0);
    }

    TagManager* m_Manager = nullptr;
};
}  // namespace

// A manager made from code has the built-ins without a reset.
TEST_F(TagManagerTest, BuiltinTagsAndLayers)
{
    EXPECT_EQ(m_Manager->StringToTag("Player"), 6);
    EXPECT_EQ(m_Manager->StringToTag("MainCamera"), 5);
    EXPECT_EQ(m_Manager->StringToTag("Enemy"), -1);
    EXPECT_STREQ(m_Manager->TagToString(4), "");
    EXPECT_STREQ(m_Manager->TagToString(7), "GameController");
    EXPECT_EQ(m_Manager->StringToLayer("Water"), 4);
    EXPECT_EQ(m_Manager->StringToLayer("Ignore Raycast"), 2);
    EXPECT_STREQ(m_Manager->LayerToString(5), "UI");
    EXPECT_STREQ(m_Manager->LayerToString(3), "");

    LogCapture log;
    EXPECT_STREQ(m_Manager->LayerToString(32), "");
    EXPECT_STREQ(m_Manager->LayerToString(-1), "");
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Layer index out of bounds", "Layer index out of bounds"}));
}

// What a manager made from code answers is what one read from stored data
// without tags, layers or sorting layers answers.
TEST_F(TagManagerTest, AManagerMadeFromCodeStartsAsOneReadFromEmptyData)
{
    TagManager* read = ProduceObject<TagManager>();
    StoredTags stored;
    ReadObjectFromBuffer(*read, WriteValue(stored), 0);
    for (const char* tag : {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "GameController", "Player"})
    {
        EXPECT_EQ(m_Manager->StringToTag(tag), read->StringToTag(tag)) << tag;
        EXPECT_NE(m_Manager->StringToTag(tag), -1) << tag;
    }
    for (int layer = 0; layer < TagManager::kLayerCount; ++layer)
        EXPECT_STREQ(m_Manager->LayerToString(layer), read->LayerToString(layer)) << layer;
    EXPECT_EQ(m_Manager->StringToLayer("Default"), 0);
    ASSERT_EQ(m_Manager->GetSortingLayers().size(), 1u);
    EXPECT_EQ(m_Manager->GetSortingLayers()[0].name, "Default");
    EXPECT_EQ(m_Manager->GetSortingLayers()[0].uniqueID, read->GetSortingLayers()[0].uniqueID);
    EXPECT_EQ(m_Manager->GetDefaultSortingLayerIndex(), read->GetDefaultSortingLayerIndex());
    DestroySingleObject(read);
}

TEST_F(TagManagerTest, DuplicateRegistrationsKeepTheFirstAndAreLogged)
{
    m_Manager->ResetToDefaults();
    LogCapture log;
    m_Manager->RegisterTag(20000, "Player");
    m_Manager->RegisterLayer(4, "Lava");
    EXPECT_EQ(m_Manager->StringToTag("Player"), 6);
    EXPECT_STREQ(m_Manager->LayerToString(4), "Water");
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Default GameObject Tag: Player already registered",
                                                         "Default GameObject BitMask for name: Lava already registered"}));
    EXPECT_EQ(log.Entries()[0].mode, kLogModeLog);
}

TEST_F(TagManagerTest, StoredTagsAndLayersRoundTrip)
{
    StoredTags stored;
    stored.tags = {"Enemy", "", "Pickup"};
    stored.layers.resize(32);
    stored.layers[3] = "NotBuiltin";
    stored.layers[9] = "Ground";
    stored.sortingLayers = {{"Back", 5}, {"Default", 0}, {"Front", 7}};
    Load(stored);

    EXPECT_EQ(m_Manager->StringToTag("Enemy"), 20000);
    EXPECT_EQ(m_Manager->StringToTag("Pickup"), 20001);
    EXPECT_STREQ(m_Manager->LayerToString(3), "");
    EXPECT_EQ(m_Manager->StringToLayer("Ground"), 9);
    EXPECT_EQ(m_Manager->GetSortingLayerValueFromUniqueID(5), -1);
    EXPECT_EQ(m_Manager->GetSortingLayerValueFromUniqueID(0), 0);
    EXPECT_EQ(m_Manager->GetSortingLayerValueFromUniqueID(7), 1);
    EXPECT_EQ(m_Manager->GetSortingLayerValueFromUniqueID(99), 0);

    DynamicArray<uint8_t> written(kMemTempAllocId);
    WriteObjectToBuffer(*m_Manager, written, 0);
    StoredTags back;
    ReadValue(back, written);
    EXPECT_EQ(back.tags, (Strings{"Enemy", "Pickup"}));
    ASSERT_EQ(back.layers.size(), 32u);
    EXPECT_EQ(back.layers[9], "Ground");
    EXPECT_EQ(back.layers[0], "Default");
}

TEST_F(TagManagerTest, SortingLayersWithoutADefaultGetOneInFront)
{
    StoredTags stored;
    stored.sortingLayers = {{"A", 5}, {"B", 7}};
    Load(stored);
    ASSERT_EQ(m_Manager->GetSortingLayers().size(), 3u);
    EXPECT_EQ(m_Manager->GetSortingLayers()[0].name, "Default");
    EXPECT_EQ(m_Manager->GetDefaultSortingLayerIndex(), 0);
    EXPECT_EQ(m_Manager->GetSortingLayerValueFromUniqueID(7), 2);
}

TEST(NamedObjectName, AnEqualNameKeepsTheStoredCopy)
{
    Object* material = Object::Produce(21, 0, kMemBaseObjectId, kCreateAndRegister);
    ScopedObject keep(material);
    material->SetName("Brick");
    const char* stored = material->GetName();
    material->SetName("Brick");
    EXPECT_EQ(material->GetName(), stored);
    material->SetName("Stone");
    EXPECT_STREQ(material->GetName(), "Stone");
}
