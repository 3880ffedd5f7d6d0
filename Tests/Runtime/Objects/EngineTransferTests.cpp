// The object model's transfer virtuals: each runs the most derived class's
// Transfer template with the engine's own transfer kind.
#include <gtest/gtest.h>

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

    TypeTree tree;
    TypeTreeTransfer treeTransfer(tree, kNoTransferInstructionFlags, &object, sizeof(Transform));
    object.VirtualTransferTypeTree(treeTransfer);
    EXPECT_STREQ("Transform", tree.Root().Type());
    EXPECT_EQ(26u, tree.GetNodeCount());
}
