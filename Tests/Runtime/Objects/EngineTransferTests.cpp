// The object model's Transfer templates run by the engine's own transfers:
// the binary writer, the plain and byte-swapped readers, and type-tree
// generation.
#include <gtest/gtest.h>

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "StoredGameObject.h"
#include "TestScene.h"

using Moxel::GameObject;

namespace
{
template <class T>
std::vector<uint8_t> Write(T& object, uint32_t flags)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(writer);
    object.Transfer(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

template <class Transfer, class T>
void Read(T& object, const std::vector<uint8_t>& stored, uint32_t flags)
{
    DynamicArray<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    MemoryCacheReader reader(bytes);
    Transfer transfer(flags, kMemBaseObjectId);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    object.Transfer(transfer);
    EXPECT_FALSE(transfer.GetCachedReader().IsOutOfBounds());
    EXPECT_EQ(bytes.size(), transfer.GetCachedReader().End());
}

// Every 4-byte value reversed, single bytes and padding left alone: the
// transform's ten floats as data of the other byte order.
std::vector<uint8_t> SwapWords(std::vector<uint8_t> bytes)
{
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    {
        std::swap(bytes[i], bytes[i + 3]);
        std::swap(bytes[i + 1], bytes[i + 2]);
    }
    return bytes;
}

std::vector<std::string> Describe(const TypeTree& tree)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        lines.push_back(std::string(node.GetNode().m_Level, ' ') + node.Name() + " " + node.Type());
    }
    return lines;
}
}  // namespace

using EngineTransfers = TestScene;

TEST_F(EngineTransfers, TransformBytesMatchTheStoredForm)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    Transform& transform = *parent.QueryTransform();
    transform.SetLocalTRS(Vector3f(4.0f, 5.0f, 6.0f), Quaternionf(0.0f, 0.0f, 0.6f, 0.8f), Vector3f(7.0f, 8.0f, 9.0f));

    const std::vector<uint8_t> expected = StoredBytes()
                                              .PutReference(parent.GetInstanceID())
                                              .Put(0.0f)
                                              .Put(0.0f)
                                              .Put(0.6f)
                                              .Put(0.8f)
                                              .Put(4.0f)
                                              .Put(5.0f)
                                              .Put(6.0f)
                                              .Put(7.0f)
                                              .Put(8.0f)
                                              .Put(9.0f)
                                              .Put<int32_t>(1)
                                              .PutReference(child.QueryTransform()->GetInstanceID())
                                              .PutReference(0)
                                              .bytes;
    EXPECT_EQ(expected, Write(transform, kNoTransferInstructionFlags));

    Transform& copy = *ProduceObject<Transform>();
    Read<BinaryReadTransfer>(copy, expected, kNoTransferInstructionFlags);
    EXPECT_EQ(&parent, copy.GetGameObjectPtr());
    EXPECT_EQ(transform.GetLocalRotation(), copy.GetLocalRotation());
    EXPECT_EQ(kNonUniformScaleTransform, copy.GetLocalTransformType());
    ASSERT_EQ(1, copy.GetChildrenCount());
    EXPECT_EQ(child.QueryTransform(), copy.GetChild(0));
    DestroySingleObject(&copy);

    const std::vector<uint8_t> values(expected.begin() + 12, expected.begin() + 52);
    Transform& swapped = *ProduceObject<Transform>();
    Read<SwappedBinaryReadTransfer>(swapped, SwapWords(values), kTransferCloning);
    EXPECT_EQ(Vector3f(7.0f, 8.0f, 9.0f), swapped.GetLocalScale());
    EXPECT_EQ(Vector3f(4.0f, 5.0f, 6.0f), swapped.GetLocalPosition());
    DestroySingleObject(&swapped);
}

TEST_F(EngineTransfers, GameObjectAndBehaviourRoundTrips)
{
    GameObject& source = Make("Delivery Man");
    source.SetLayer(3);
    source.SetTag(7);
    TestBehaviour& behaviour = *ProduceObject<TestBehaviour>();
    source.AddComponentInternal(&behaviour);
    behaviour.SetEnabled(false);

    const std::vector<uint8_t> stored = Write(source, kNoTransferInstructionFlags);
    GameObject& copy = *ProduceObject<GameObject>();
    Read<BinaryReadTransfer>(copy, stored, kNoTransferInstructionFlags);
    EXPECT_STREQ("Delivery Man", copy.GetName());
    EXPECT_EQ(3u, copy.GetLayer());
    EXPECT_EQ(7, copy.GetTag());
    ASSERT_EQ(2, copy.GetComponentCount());
    EXPECT_EQ(&behaviour, copy.GetComponentPtrAtIndex(1));
    DestroySingleObject(&copy);

    const std::vector<uint8_t> behaviourBytes = Write(behaviour, kNoTransferInstructionFlags);
    EXPECT_EQ(StoredBytes().PutReference(source.GetInstanceID()).Put<uint32_t>(0).bytes, behaviourBytes);
    TestBehaviour& read = *ProduceObject<TestBehaviour>();
    EXPECT_TRUE(read.GetEnabled());
    Read<BinaryReadTransfer>(read, behaviourBytes, kNoTransferInstructionFlags);
    EXPECT_FALSE(read.GetEnabled());
    EXPECT_EQ(&source, read.GetGameObjectPtr());
    DestroySingleObject(&read);
}

TEST_F(EngineTransfers, TheVirtualOperationsRunTheMostDerivedTransfer)
{
    GameObject& gameObject = Make("Virtual");
    Object& object = *gameObject.QueryTransform();
    const std::vector<uint8_t> direct = Write(*gameObject.QueryTransform(), kNoTransferInstructionFlags);

    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(kNoTransferInstructionFlags);
    transfer.GetCachedWriter().InitWrite(writer);
    object.VirtualTransferWrite(transfer);
    ASSERT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    EXPECT_EQ(direct, std::vector<uint8_t>(bytes.begin(), bytes.end()));

    TypeTree tree;
    TypeTreeTransfer treeTransfer(tree, kNoTransferInstructionFlags, &object, sizeof(Transform));
    object.VirtualTransferTypeTree(treeTransfer);
    EXPECT_STREQ("Transform", tree.Root().Type());
    EXPECT_EQ(26u, tree.GetNodeCount());
}

TEST_F(EngineTransfers, GeneratedTypeTreesNameEveryField)
{
    GameObject& gameObject = Make("Tree");
    TypeTree tree;
    GenerateTypeTree(*gameObject.QueryTransform(), tree, kNoTransferInstructionFlags);
    const std::vector<std::string> expected = {
        "Base Transform",
        " m_GameObject PPtr<GameObject>",
        "  m_FileID int",
        "  m_PathID SInt64",
        " m_LocalRotation Quaternionf",
        "  x float",
        "  y float",
        "  z float",
        "  w float",
        " m_LocalPosition Vector3f",
        "  x float",
        "  y float",
        "  z float",
        " m_LocalScale Vector3f",
        "  x float",
        "  y float",
        "  z float",
        " m_Children vector",
        "  Array Array",
        "   size int",
        "   data PPtr<Transform>",
        "    m_FileID int",
        "    m_PathID SInt64",
        " m_Father PPtr<Transform>",
        "  m_FileID int",
        "  m_PathID SInt64",
    };
    EXPECT_EQ(expected, Describe(tree));
    EXPECT_EQ(0x800u, tree.GetNode(4).m_MetaFlag & 0x800u);

    TypeTree gameObjectTree;
    GenerateTypeTree(gameObject, gameObjectTree, kNoTransferInstructionFlags);
    EXPECT_EQ(4, gameObjectTree.GetNode(0).m_Version);
    EXPECT_STREQ("GameObject", gameObjectTree.Root().Type());
}
