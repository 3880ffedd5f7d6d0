// Cloning: the clone hierarchy, names, references into and out of the set,
// placement and the waking of the clones.
#include <gtest/gtest.h>

#include <memory>

#include "ReferencingTestClasses.h"
#include "Runtime/Objects/ObjectCloning.h"
#include "Runtime/Objects/Transform.h"
#include "TestScene.h"

using Moxel::GameObject;

namespace
{
// Clones a small hierarchy and a standalone asset and compares each copy with its source. SetUp
// links the root to its own child B, inside the cloned set, and child A to an object outside it,
// so one clone shows both a redirected and a kept reference. A cloned root has no parent, so the
// tests hand it to DestroyLater, and TearDown destroys it. The asset test needs no scene and keeps
// source and copy in ScopedObject.
class ObjectCloning : public TestScene
{
protected:
    // Root (A, B) with an outside object the components point at.
    void SetUp() override
    {
        TestScene::SetUp();
        outside = &Make("Outside");
        parent = &Make("Parent");
        root = &Make("Root", parent);
        childA = &Make("A", root);
        childB = &Make("B", root);
        rootLink = &Add<LinkingComponent>(*root);
        childLink = &Add<LinkingComponent>(*childA);
        rootLink->target = PPtr<Object>(childB->GetInstanceID());
        rootLink->value = 7;
        childLink->target = PPtr<Object>(outside->GetInstanceID());
    }

    void TearDown() override
    {
        // The list holds instance IDs and not pointers: a clone that is already gone resolves to
        // null here and is skipped, where a stored pointer would dangle.
        for (int32_t id : m_CloneRoots)
        {
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectWithChecks(object, false);
        }
        TestScene::TearDown();
    }

    // Call it right after the null check on the clone: a failing ASSERT further down returns from
    // the test body, and TearDown can then still destroy the clone.
    void DestroyLater(GameObject* gameObject) { m_CloneRoots.push_back(gameObject->GetInstanceID()); }

    GameObject *outside = nullptr, *parent = nullptr, *root = nullptr, *childA = nullptr, *childB = nullptr;
    LinkingComponent *rootLink = nullptr, *childLink = nullptr;

private:
    std::vector<int32_t> m_CloneRoots;
};

// The index must be below the child count; the caller asserts a count of 2 before it asks for 0
// and 1.
GameObject* ChildObject(GameObject& gameObject, int index)
{
    return gameObject.QueryTransform()->GetChild(index)->GetGameObjectPtr();
}
}  // namespace

TEST_F(ObjectCloning, AHierarchyIsCopiedWithReferencesIntoTheSetRedirected)
{
    GameObject* clone = static_cast<GameObject*>(CloneObject(*root));
    ASSERT_NE(clone, nullptr);
    DestroyLater(clone);

    // Only the object that was passed in gets the suffix; the children keep their plain names.
    EXPECT_STREQ(clone->GetName(), "Root(Clone)");
    EXPECT_EQ(clone->QueryTransform()->GetParent(), nullptr);
    ASSERT_EQ(clone->QueryTransform()->GetChildrenCount(), 2);
    GameObject* cloneA = ChildObject(*clone, 0);
    GameObject* cloneB = ChildObject(*clone, 1);
    EXPECT_STREQ(cloneA->GetName(), "A");
    EXPECT_STREQ(cloneB->GetName(), "B");
    EXPECT_NE(cloneA, childA);
    EXPECT_EQ(cloneA->QueryTransform()->GetParent(), clone->QueryTransform());

    auto* cloneRootLink = clone->QueryComponent<LinkingComponent>();
    auto* cloneChildLink = cloneA->QueryComponent<LinkingComponent>();
    ASSERT_NE(cloneRootLink, nullptr);
    ASSERT_NE(cloneChildLink, nullptr);
    EXPECT_EQ(cloneRootLink->GetGameObjectPtr(), clone);
    EXPECT_EQ(cloneRootLink->value, 7);
    EXPECT_EQ(cloneRootLink->target.GetInstanceID(), cloneB->GetInstanceID());
    EXPECT_EQ(cloneChildLink->target.GetInstanceID(), outside->GetInstanceID());
    // The sources are untouched and every clone was woken.
    EXPECT_EQ(rootLink->target.GetInstanceID(), childB->GetInstanceID());
    EXPECT_EQ(cloneRootLink->awakeCalls, 1);
}

TEST_F(ObjectCloning, AComponentClonesItsGameObjectAndReturnsItsOwnClone)
{
    // The link sits on A, so the clone starts at A: Root and B stay out of it, and the suffix
    // lands on A's name.
    auto* clone = static_cast<LinkingComponent*>(CloneObject(*childLink));
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->GetGameObjectPtr(), nullptr);
    DestroyLater(clone->GetGameObjectPtr());
    EXPECT_NE(clone, childLink);
    EXPECT_STREQ(clone->GetGameObjectPtr()->GetName(), "A(Clone)");
    EXPECT_EQ(clone->target.GetInstanceID(), outside->GetInstanceID());
}

TEST_F(ObjectCloning, InstantiatePlacesTheCloneAtTheWorldPose)
{
    // Moves the source's parent off the origin, so a position applied relative to it would show: x
    // would come out as 5 + 1 = 6 and not 1.
    parent->QueryTransform()->SetLocalPosition(Vector3f(5, 0, 0));
    const Quaternionf rotation(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    auto* clone = static_cast<GameObject*>(InstantiateObject(*root, Vector3f(1, 2, 3), rotation));
    ASSERT_NE(clone, nullptr);
    DestroyLater(clone);
    const Vector3f position = clone->QueryTransform()->GetPosition();
    EXPECT_NEAR(position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(position.z, 3.0f, 1e-5f);
    EXPECT_NEAR(clone->QueryTransform()->GetRotation().y, rotation.y, 1e-5f);
}

TEST(ObjectCloningOfAssets, AStandaloneObjectIsCopiedThroughItsTransfer)
{
    LinkedAsset* asset = ProduceObject<LinkedAsset>();
    ScopedObject keepAsset(asset);
    asset->value = 42;
    // The asset points at itself, so a reference copied without redirection would lead back to the
    // source.
    asset->followed = PPtr<Object>(asset->GetInstanceID());
    CloneRemapTable table(kMemTempAllocId);
    auto* clone = static_cast<LinkedAsset*>(CloneObjectSet(*asset, table));
    ASSERT_NE(clone, nullptr);
    ScopedObject keepClone(clone);
    // One entry, because the asset brings no other object into the set.
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(clone->value, 42);
    // A self-reference follows the copy.
    EXPECT_EQ(clone->followed.GetInstanceID(), clone->GetInstanceID());
}
