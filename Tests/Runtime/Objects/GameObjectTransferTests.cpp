// The stored form of game objects and components: field order, the skipped
// hierarchy references, and component lists read in place from a resource
// image without ever taking a pointer from the stored bytes.
#include <gtest/gtest.h>

#include "Tests/Support/LogCapture.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/Transfer.h"
#include "StoredGameObject.h"
#include "TestScene.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

using Moxel::Component;
using Moxel::GameObject;

using GameObjectTransfer = TestScene;

TEST_F(GameObjectTransfer, WrittenFieldsReadBackIntoAFreshGameObject)
{
    GameObject& source = Make("Counter Clerk");
    Component& extra = Add<Component>(source);
    source.SetLayer(9);
    source.SetTag(4);
    const std::vector<uint8_t> written = WriteStored(source);
    const int32_t transformID = source.QueryTransform()->GetInstanceID();
    const std::vector<uint8_t> expected = StoredBytes()
                                              .Put<int32_t>(2)
                                              .Put<int32_t>(Transform::kClassID)
                                              .PutReference(transformID)
                                              .Put<int32_t>(Component::kClassID)
                                              .PutReference(extra.GetInstanceID())
                                              .Put<uint32_t>(9)
                                              .PutString("Counter Clerk")
                                              .Put<uint16_t>(4)
                                              .Put<uint8_t>(1)
                                              .bytes;
    EXPECT_EQ(expected, written);

    ScopedObject read(&LoadGameObject(written));
    GameObject& copy = *static_cast<GameObject*>(read.object);
    EXPECT_STREQ("Counter Clerk", copy.GetName());
    EXPECT_EQ(9u, copy.GetLayer());
    EXPECT_EQ(4, copy.GetTag());
    EXPECT_TRUE(copy.IsSelfActive());
    ASSERT_EQ(2, copy.GetComponentCount());
    EXPECT_EQ(&extra, copy.GetComponentPtrAtIndex(1));
    EXPECT_EQ(kMemBaseObjectId, copy.GetComponentList().get_memory_label());
}

TEST_F(GameObjectTransfer, TypeTreeOfAGameObjectAndAComponent)
{
    GameObject& gameObject = Make("Tree");
    const std::vector<std::string> expected = {
        "Base GameObject 0 v4",
        " m_Component vector 0x10041",
        "  Array Array 0x10041",
        "   size int 0x10041",
        "   data pair 0x10041",
        "    first int 0x10041",
        "    second PPtr<Component> 0x10041",
        "     m_FileID int 0x10041",
        "     m_PathID SInt64 0x10041",
        " m_Layer unsigned int 0",
        " m_Name string 0",
        "  Array Array 0x1 align",
        "   size int 0x1",
        "   data char 0x1",
        " m_Tag UInt16 0",
        " m_IsActive bool 0",
    };
    EXPECT_EQ(expected, DescribeTypeTreeOf(gameObject));

    const std::vector<std::string> componentTree = DescribeTypeTreeOf(*gameObject.QueryTransform());
    EXPECT_EQ("Base Transform 0", componentTree[0]);
    EXPECT_EQ(" m_GameObject PPtr<GameObject> 0x10041", componentTree[1]);
}

TEST_F(GameObjectTransfer, SkippingHierarchyReferencesLeavesTheLinksAlone)
{
    GameObject& gameObject = Make("Clone Source");
    EXPECT_EQ(StoredBytes().Put<uint32_t>(0).PutString("Clone Source").Put<uint16_t>(0).Put<uint8_t>(1).bytes,
              WriteStored(gameObject, kTransferCloning));

    Component& component = Add<Component>(gameObject);
    EXPECT_TRUE(WriteStored(component, kTransferCloning).empty());
    ReadStored(component, {}, kTransferCloning);
    EXPECT_EQ(&gameObject, component.GetGameObjectPtr());
}

namespace
{
std::vector<uint8_t> InPlaceStream(int32_t count, int32_t offset)
{
    return StoredBytes()
        .Put<int32_t>(count)
        .Put<int32_t>(offset)
        .Put<uint32_t>(0)
        .PutString("Placed")
        .Put<uint16_t>(0)
        .Put<uint8_t>(0)
        .bytes;
}
}  // namespace

TEST_F(GameObjectTransfer, ComponentsInPlaceAreResolvedFromStoredReferences)
{
    GameObject& owner = Make("Owner");
    Component& component = Add<Component>(owner);
    // 8 bytes of padding, then two entries: a component and an ID no object has.
    const std::vector<uint8_t> image = StoredBytes()
                                           .Put<int64_t>(0)
                                           .Put<int32_t>(Component::kClassID)
                                           .PutReference(component.GetInstanceID())
                                           .Put<int32_t>(Component::kClassID)
                                           .PutReference(-999999)
                                           .bytes;
    GameObject& placed = *ProduceObject<GameObject>();
    InPlaceBinaryRead reader;
    reader.ArmArrayInPlace(image);
    const StoredReadResult result = ReadStoredWith(reader, placed, InPlaceStream(2, 8));
    EXPECT_FALSE(result.corrupted);
    EXPECT_TRUE(result.atEnd);
    ASSERT_EQ(2, placed.GetComponentCount());
    EXPECT_EQ(&component, placed.GetComponentPtrAtIndex(0));
    EXPECT_EQ(nullptr, placed.GetComponentPtrAtIndex(1));
    EXPECT_STREQ("Placed", placed.GetName());
    DestroySingleObject(&placed);
}

TEST_F(GameObjectTransfer, ComponentsInPlaceOutsideTheImageFailTheRead)
{
    struct Case
    {
        int32_t count, offset;
    };
    const Case cases[] = {{2, 8}, {1, 40}, {-1, 0}, {1, -16}, {0x7FFFFFFF, 0}, {0x10000000, 0x7FFFFFF0}};
    const std::vector<uint8_t> image(32, 0xAB);  // bytes that would be garbage pointers
    for (const Case& c : cases)
    {
        GameObject& placed = *ProduceObject<GameObject>();
        InPlaceBinaryRead reader;
        reader.ArmArrayInPlace(image);
        LogCapture log;
        EXPECT_TRUE(ReadStoredWith(reader, placed, InPlaceStream(c.count, c.offset)).corrupted)
            << c.count << " at " << c.offset;
        EXPECT_EQ(0, placed.GetComponentCount());
        // The range is refused, then the read reports the file as corrupted.
        EXPECT_EQ(2u, log.Entries().size());
        DestroySingleObject(&placed);
    }
}

namespace
{
// A game object as stored by class versions before 4, where a persistent
// game object's own active flag was not kept.
struct StoredOldGameObject
{
    static const char* GetTypeString() { return "GameObject"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        TRANSFER(m_Component);
        TRANSFER(m_Layer);
        TRANSFER(m_Name);
        TRANSFER(m_Tag);
        TRANSFER(m_IsActive);
    }
    int16_t version = 3;
    std::vector<std::pair<int32_t, PPtr<Object>>> m_Component;
    uint32_t m_Layer = 5;
    std::string m_Name = "Shelf";
    uint16_t m_Tag = 2;
    bool m_IsActive = false;
};
}  // namespace

TEST_F(GameObjectTransfer, OldVersionsMakePersistentGameObjectsActive)
{
    struct Case
    {
        int16_t storedVersion;
        bool persistent;
        bool active;
    };
    const Case cases[] = {{3, true, true}, {2, true, true}, {3, false, false}, {4, true, false}};
    for (const Case& test : cases)
    {
        StoredOldGameObject stored;
        stored.version = test.storedVersion;
        const StoredForm form = Store(stored, false);
        GameObject& read = *ProduceObject<GameObject>();
        read.SetIsPersistent(test.persistent);
        ReadConverting(form, read, false);
        EXPECT_EQ(test.active, read.IsSelfActive()) << test.storedVersion << (test.persistent ? " persistent" : "");
        EXPECT_STREQ("Shelf", read.GetName());
        EXPECT_EQ(5u, read.GetLayer());
        read.SetIsPersistent(false);
        DestroySingleObject(&read);
    }
}
