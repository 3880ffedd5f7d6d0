// Re-parenting: refusals, kept world placement, the messages around a move
// and the activation that follows a new parent.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Numerics/Matrix3x3.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Tests/Support/LogCapture.h"
#include "TestScene.h"

using Moxel::GameObject;

using TransformHierarchy = TestScene;

TEST_F(TransformHierarchy, CyclesAreRefusedAndTheCurrentParentIsANoOp)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    Add<RecordingComponent>(parent);
    Add<RecordingComponent>(child);
    // Drains what the setup has recorded, so the emptiness check below sees only what the three
    // SetParent calls cause.
    TakeEvents();
    Transform& parentTransform = *parent.QueryTransform();
    Transform& childTransform = *child.QueryTransform();

    EXPECT_FALSE(SetParent(parentTransform, &childTransform, true));
    EXPECT_FALSE(SetParent(parentTransform, &parentTransform, true));
    // Asking for the parent it already has counts as success, yet must send nothing. The two
    // refusals above return false and are equally silent.
    EXPECT_TRUE(SetParent(childTransform, &parentTransform, true));
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(nullptr, parentTransform.GetParent());
    EXPECT_TRUE(IsChildOf(childTransform, parentTransform));
    EXPECT_FALSE(IsChildOf(parentTransform, childTransform));
}

TEST_F(TransformHierarchy, KeepingTheWorldPlacementUnderAScaledParent)
{
    GameObject& scaled = Make("Scaled");
    scaled.QueryTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    scaled.QueryTransform()->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    GameObject& kept = Make("Kept");
    GameObject& moved = Make("Moved");
    for (GameObject* gameObject : {&kept, &moved})
        gameObject->QueryTransform()->SetLocalPosition(Vector3f(3.0f, 4.0f, 5.0f));

    // The world position is 1 + 2 * local on x and 2 * local on y and z, so staying at (3, 4, 5)
    // needs a local position of (1, 2, 2.5). The parent's scale of 2 is cancelled by a local scale
    // of 0.5, equal on each axis, hence the uniform scale type. The results are derived by
    // inverting the parent, so they are compared with a tolerance.
    ASSERT_TRUE(SetParent(*kept.QueryTransform(), scaled.QueryTransform(), true));
    const Vector3f world = kept.QueryTransform()->GetPosition();
    EXPECT_NEAR(3.0f, world.x, 1e-5f);
    EXPECT_NEAR(4.0f, world.y, 1e-5f);
    EXPECT_NEAR(5.0f, world.z, 1e-5f);
    EXPECT_NEAR(0.5f, kept.QueryTransform()->GetLocalScale().x, 1e-6f);
    EXPECT_NEAR(0.5f, kept.QueryTransform()->GetLocalScale().z, 1e-6f);
    EXPECT_EQ(kUniformScaleTransform, kept.QueryTransform()->GetLocalTransformType());

    // With false the local values stay and the world position follows the parent: 2 * 3 + 1 = 7, 2
    // * 4 = 8, 2 * 5 = 10.
    ASSERT_TRUE(SetParent(*moved.QueryTransform(), scaled.QueryTransform(), false));
    EXPECT_EQ(Vector3f(3.0f, 4.0f, 5.0f), moved.QueryTransform()->GetLocalPosition());
    EXPECT_EQ(Vector3f(7.0f, 8.0f, 10.0f), moved.QueryTransform()->GetPosition());
}

TEST_F(TransformHierarchy, AMoveIsAnnouncedBeforeAndAfter)
{
    GameObject& from = Make("From");
    GameObject& to = Make("To");
    GameObject& moved = Make("Moved", &from);
    GameObject& below = Make("Below", &moved);
    for (GameObject* gameObject : {&from, &to, &moved, &below})
        Add<RecordingComponent>(*gameObject);
    TakeEvents();

    ASSERT_TRUE(SetParent(*moved.QueryTransform(), to.QueryTransform(), true));
    // The whole subtree hears the warning before anything changes. Afterwards each object gets its
    // two messages together, parent before child, and then the old and the new parent are told.
    // The numbers are change bits: Moved gets 32 alone because its world placement is kept, while
    // Below gets 32 + 1.
    const std::vector<std::string> expected = {
        "Moved OnBeforeTransformParentChanged", "Below OnBeforeTransformParentChanged",
        "Moved OnTransformChanged 32",          "Moved OnTransformParentChanged",
        "Below OnTransformChanged 33",          "Below OnTransformParentChanged",
        "From OnTransformChildrenChanged",      "To OnTransformChildrenChanged",
    };
    EXPECT_EQ(expected, TakeEvents());
    EXPECT_EQ(0, from.QueryTransform()->GetChildrenCount());
    EXPECT_EQ(moved.QueryTransform(), to.QueryTransform()->GetChild(0));
}

TEST_F(TransformHierarchy, AnInactiveNewParentDeactivatesTheMovedSubtree)
{
    GameObject& hidden = Make("Hidden");
    hidden.SetActive(false);
    GameObject& moved = Make("Moved");
    Add<RecordingComponent>(moved);
    TakeEvents();
    ASSERT_TRUE(SetParent(*moved.QueryTransform(), hidden.QueryTransform(), false));
    const std::vector<std::string> events = TakeEvents();
    // The move sends other messages too, so only the presence of the deactivation is checked, not
    // its place in the list.
    EXPECT_NE(events.end(), std::find(events.begin(), events.end(), "Moved Deactivate 0"));
    // Moved was never switched off itself; its state follows from the inactive parent.
    EXPECT_FALSE(moved.IsActive());
    EXPECT_FALSE(moved.IsInActiveList());
}

TEST_F(TransformHierarchy, NoMovesWhileAParentActivatesOrAGameObjectIsDestroyed)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    GameObject& loose = Make("Loose");
    RecordingComponent& component = Add<RecordingComponent>(child);
    // Starts as true so that the check below also fails if the handler never runs.
    bool moved = true;
    // Runs inside parent.SetActive(false), when the child is told of its deactivation, and tries
    // to add a child to the parent whose hierarchy is being walked at that moment.
    component.onEvent = [&](const std::string& what)
    {
        if (what == "Deactivate 0")
            moved = SetParent(*loose.QueryTransform(), parent.QueryTransform(), false);
    };
    LogCapture log;
    parent.SetActive(false);
    // The handler refers to locals of this test and must not run for a later deactivation, when
    // they are gone.
    component.onEvent = nullptr;
    EXPECT_FALSE(moved);
    EXPECT_EQ(
        (std::vector<std::string>{"Cannot change GameObject hierarchy while activating or deactivating the parent."}),
        log.Messages());
    // The message is attributed to the transform that was to be moved, not to the parent that
    // refused it.
    EXPECT_EQ(loose.QueryTransform()->GetInstanceID(), log.Entries()[0].instanceID);

    loose.WillDestroyGameObject();
    EXPECT_FALSE(SetParent(*loose.QueryTransform(), child.QueryTransform(), false));
    // The count is still the one entry from above: refusing an object that is being destroyed logs
    // nothing.
    EXPECT_EQ(1u, log.Entries().size());
    // Marked as being destroyed, it can only go object by object.
    DestroySingleObject(loose.QueryTransform());
    DestroySingleObject(&loose);
}

namespace
{
// Levels of bare transforms between a top and a game object's leaf, each at
// rest under its parent; only the leaf and the new parent belong to game
// objects, so that nothing but the transforms' own walks spans the chain.
constexpr int kDeepChainLevels = 100000;
}  // namespace

// Each operation below has to cross the whole chain, up or down. One that recursed per level would
// need 100,000 nested calls, so a walk added to any of them has to be a loop.
TEST_F(TransformHierarchy, AChainAHundredThousandLevelsDeepIsWalkedWithoutRunningOutOfStack)
{
    std::vector<Transform*> levels;
    levels.reserve(kDeepChainLevels);
    for (int i = 0; i < kDeepChainLevels; ++i)
    {
        Transform& level = *ProduceObject<Transform>();
        level.Reset();
        if (!levels.empty())
            SetParentInternal(level, levels.back());
        // Pushed only after linking, since levels.back() must still be the previous level;
        // otherwise a level would become its own parent.
        levels.push_back(&level);
    }
    Transform& top = *levels.front();
    GameObject& leafObject = Make("Leaf");
    Transform& leaf = *leafObject.QueryTransform();
    SetParentInternal(leaf, levels.back());
    Add<RecordingComponent>(leafObject);
    GameObject& newParent = Make("NewParent");
    const Vector3f topPlace(1.0f, 2.0f, 3.0f);
    // The only offset in the chain. With the rest at rest, the leaf's world position is exactly
    // this value, which allows exact comparisons further down.
    top.SetLocalPosition(topPlace);
    TakeEvents();

    // Counts exact matches; expecting 1 catches a message sent twice as well as one that got lost.
    const auto heard = [](const std::vector<std::string>& events, const char* event) {
        return std::count(events.begin(), events.end(), event);
    };
    ASSERT_TRUE(SetParent(top, newParent.QueryTransform(), true));
    std::vector<std::string> events = TakeEvents();
    EXPECT_EQ(1, heard(events, "Leaf OnBeforeTransformParentChanged"));
    EXPECT_EQ(1, heard(events, "Leaf OnTransformChanged 33"));
    EXPECT_EQ(1, heard(events, "Leaf OnTransformParentChanged"));

    MessageData empty;
    top.SendMessageToHierarchy(kOnLayersChanged, empty);
    EXPECT_EQ(1, heard(TakeEvents(), "Leaf OnLayersChanged"));

    EXPECT_EQ(topPlace, leaf.GetPosition());
    const Vector3f target(4.0f, 5.0f, 6.0f);
    leaf.SetPosition(target);
    // (4, 5, 6) - (1, 2, 3) = (3, 3, 3), as the levels in between add nothing.
    EXPECT_EQ(target - topPlace, leaf.GetLocalPosition());
    EXPECT_EQ(1, heard(TakeEvents(), "Leaf OnTransformChanged 1"));
    const Vector3f origin = leaf.GetWorldToLocalMatrix().MultiplyPoint3(target);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), origin);
    Matrix3x3f identity;
    identity.SetIdentity();
    const Matrix3x3f rotationAndScale = leaf.GetWorldRotationAndScale();
    EXPECT_TRUE(std::equal(std::begin(identity.m_Data), std::end(identity.m_Data), rotationAndScale.m_Data));

    // Pending changes below a transform that is not a root are flushed over
    // the child lists; the root's flush and pass go through its arrays.
    leaf.SetLocalPositionWithoutNotification(Vector3f(0.0f, 0.0f, 0.0f));
    top.FlushPendingChanges();
    EXPECT_EQ(1, heard(TakeEvents(), "Leaf OnTransformChanged 1"));
    // The first flush used up the pending change, so the leaf needs a new one for the root's flush
    // to tell. This also puts it back at the target, which the matrix check at the end relies on.
    leaf.SetLocalPositionWithoutNotification(target - topPlace);
    newParent.QueryTransform()->FlushPendingChanges();
    EXPECT_EQ(1, heard(TakeEvents(), "Leaf OnTransformChanged 1"));
    // Invalidated first, so that a valid leaf matrix afterwards can only come from the pass over
    // the subtree.
    top.InvalidateCachedMatrices();
    newParent.QueryTransform()->UpdateSubtreeWorldMatrices();
    ASSERT_TRUE(leaf.HasValidMatrix());
    Matrix4x4f world;
    leaf.CalculateLocalToWorldMatrixCached(world);
    EXPECT_EQ(target, world.MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f)));

    // Taken apart from the bottom up, as nothing here walks a destroyed subtree.
    DestroyObjectWithChecks(&leafObject, false);
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
    {
        // Unlinked before it is destroyed, so that the parent keeps no entry for it. Going
        // backwards, each level has already lost its own child by then; the last step takes the
        // top off NewParent.
        SetParentInternal(**level, nullptr);
        DestroySingleObject(*level);
    }
}
