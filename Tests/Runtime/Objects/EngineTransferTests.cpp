// The object model's transfer virtuals: each runs the most derived class's
// Transfer template with the engine's own transfer kind.
#include <gtest/gtest.h>

#include "Runtime/Objects/ObjectTypeTree.h"
#include "StoredGameObject.h"
#include "TestScene.h"

using Moxel::GameObject;

using EngineTransfers = TestScene;

TEST_F(EngineTransfers, TheVirtualOperationsRunTheMostDerivedTransfer)
{
    GameObject& gameObject = Make("Virtual");
    Object& object = *gameObject.QueryTransform();
    const std::vector<uint8_t> direct = WriteStored(*gameObject.QueryTransform());

    EXPECT_EQ(direct, WriteStoredWith([&](BinaryWriteTransfer& transfer) { object.VirtualTransferWrite(transfer); }));

    // Through the class registry: the tree of the dynamic type, with offsets
    // inside the registered size. (The local values live in the hierarchy's
    // arrays, outside the object, so they have no offset.)
    TypeTree tree;
    GenerateTypeTree(object, tree, kNoTransferInstructionFlags);
    EXPECT_STREQ("Transform", tree.Root().Type());
    EXPECT_EQ(26u, tree.GetNodeCount());
    const int32_t childrenOffset = FindTypeTreeChildByPath(tree.Root(), "m_Children").ByteOffset();
    EXPECT_GT(childrenOffset, 0);
    EXPECT_LT(childrenOffset, static_cast<int32_t>(sizeof(Transform)));
    EXPECT_EQ(-1, FindTypeTreeChildByPath(tree.Root(), "m_LocalRotation").ByteOffset());
}
