// Destruction with the engine's checks: the refusals and their texts, the
// dependency check between components, and hierarchies destroyed in batches
// (children first) through the deletion thread.
#include <cstring>

#include "Runtime/Objects/BatchDelete.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Threading/CommandStreamBuffer.h"
#include "Tests/Runtime/Player/PlayerScene.h"
#include "Tests/Support/LogCapture.h"

using Moxel::Component;
using Moxel::GameObject;

using DestroyObject = PlayerScene;

namespace
{
// Exercises DestroyObjectWithChecks and the batch deletion behind it. A refused component removal
// logs one message and leaves the component in place. An accepted destroy makes the instance ID
// resolve to null at once, while the destructor may run later on the deletion thread.
// InitBatchDelete starts that thread and CleanupBatchDelete joins it, so tests that use it count
// destructors after the join. The last test writes and reads the stream by hand on a single
// thread.
const char* const kTransformRefusal =
    "Can't destroy Transform component of 'Crate'. If you want to destroy the game object, please call 'Destroy' on "
    "the game object instead. Destroying the transform component is not allowed.";

// One removal from a game object that already has its Transform: the classes added first, the
// class to remove and the log text expected.
struct RemovalCase
{
    std::vector<int> present;
    int removed;
    // Turns off the dependency check alone: a Rigidbody can then be removed from under a
    // HingeJoint, but a transform is refused either way.
    bool skipRemovalCheck;
    const char* message;  // null: the component is destroyed
};
}  // namespace

TEST_F(DestroyObject, ComponentRemovalFollowsTheRequirementRules)
{
    // Rows that list only HingeJoint still have a Rigidbody to remove, because adding the joint
    // creates it. In the RectTransform row the Transform has been replaced, so the text names the
    // actual class.
    const RemovalCase cases[] = {
        {{}, Transform::kClassID, false, kTransformRefusal},
        {{}, Transform::kClassID, true, kTransformRefusal},
        {{RectTransform::kClassID},
         RectTransform::kClassID,
         true,
         "Can't destroy RectTransform component of 'Crate'. If you want to destroy the game object, please call "
         "'Destroy' on the game object instead. Destroying the RectTransform component is not allowed."},
        {{HingeJoint::kClassID}, Rigidbody::kClassID, false, "Can't remove Rigidbody because HingeJoint depends on it"},
        {{HingeJoint::kClassID}, Rigidbody::kClassID, true, nullptr},
        {{Camera::kClassID, GUILayer::kClassID},
         Camera::kClassID,
         false,
         "Can't remove Camera because GUILayer depends on it"},
        // The filter needs the abstract AudioBehaviour; the test compares exact classes.
        {{AudioSource::kClassID, AudioLowPassFilter::kClassID}, AudioSource::kClassID, false, nullptr},
        // A second of the same class keeps the dependents satisfied.
        {{BoxCollider::kClassID, BoxCollider::kClassID}, BoxCollider::kClassID, false, nullptr},
    };
    for (const RemovalCase& removal : cases)
    {
        SCOPED_TRACE(Object::ClassIDToString(removal.removed));
        GameObject& gameObject = Make("Crate");
        for (int classID : removal.present)
            AddComponent(gameObject, classID, nullptr);
        Component* component = gameObject.QueryComponentExactClassID(removal.removed);
        // Stops here if the set-up did not produce the component, since the next line reads
        // through the pointer.
        ASSERT_NE(nullptr, component);
        // Taken before the destroy call, because afterwards the component may be gone and only its
        // ID can still be looked up.
        const int32_t componentID = component->GetInstanceID();
        const int countBefore = gameObject.GetComponentCount();

        LogCapture log;
        DestroyObjectWithChecks(component, removal.skipRemovalCheck);
        if (removal.message == nullptr)
        {
            EXPECT_TRUE(log.Entries().empty());
            EXPECT_EQ(nullptr, Object::IDToPointer(componentID));
            EXPECT_EQ(countBefore - 1, gameObject.GetComponentCount());
            continue;
        }
        // The check for exactly one entry also guards the indexing below.
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(removal.message, log.Entries()[0].message);
        EXPECT_EQ(componentID, log.Entries()[0].instanceID);
        // A refusal must change nothing: the ID still leads to the same object and the component
        // count stays the same.
        EXPECT_EQ(component, Object::IDToPointer(componentID));
        EXPECT_EQ(countBefore, gameObject.GetComponentCount());
    }
}

TEST_F(DestroyObject, RefusalsOfBusyObjectsAndOddCases)
{
    GameObject& gameObject = Make("Crate");
    Add<ProbeComponent>(gameObject);
    // One capture spans all three situations; their messages are compared at the end, in the order
    // they were caused.
    LogCapture log;

    // A component whose game object is being destroyed, from its own teardown.
    GameObject& doomed = Make("Doomed");
    ProbeComponent& doomedProbe = Add<ProbeComponent>(doomed);
    // Runs while the game object is already being destroyed, so this inner call meets a component
    // that is on its way out and logs the first expected message.
    doomedProbe.onWillDestroy = [&] { DestroyObjectWithChecks(&doomedProbe, false); };
    DestroyObjectWithChecks(&doomed, false);

    // A bundle is only unloaded through its own call.
    Object* bundle = ProduceObject<AssetBundle>();
    DestroyObjectWithChecks(bundle, false);
    EXPECT_EQ(bundle, Object::IDToPointer(bundle->GetInstanceID()));
    // DestroySingleObject does not refuse bundles, so the test uses it to clean up.
    DestroySingleObject(bundle);

    // A component that points at a game object which does not list it.
    auto* stray = ProduceObject<AudioSource>();
    // Sets the component's side of the link only; the game object's own list does not gain the
    // stray.
    stray->SetGameObjectInternal(&gameObject);
    const int32_t strayID = stray->GetInstanceID();
    // The failed removal from the list is logged, yet the stray is still destroyed.
    DestroyObjectWithChecks(stray, true);
    EXPECT_EQ(nullptr, Object::IDToPointer(strayID));

    const std::vector<std::string> expected = {
        "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.",
        "Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an AssetBundle.",
        "Component Removing internal failure",
    };
    EXPECT_EQ(expected, log.Messages());
    // The Transform and the probe remain: the failed removal took nothing from the list it
    // searched.
    EXPECT_EQ(2, gameObject.GetComponentCount());
}

namespace
{
// The instance IDs in the order the objects were detached for deletion.
void RecordDetach(void* order, Object* object, int eventCode)
{
    // Other events are ignored. The cast relies on Watch, which registers this callback with a
    // vector of IDs as its user data.
    if (eventCode == kObjectEventDestroying)
        static_cast<std::vector<int32_t>*>(order)->push_back(object->GetInstanceID());
}

// Registers the address of the vector, so the vector must outlive the events of the watched
// object.
void Watch(Object& object, std::vector<int32_t>& order) { object.AddEvent(&RecordDetach, &order); }
}  // namespace

// With the deletion thread running, as after engine start-up.
class DestroyHierarchy : public PlayerScene
{
protected:
    void SetUp() override
    {
        InitBatchDelete();
        // The counter is static and keeps its value from earlier tests, so it starts again from
        // zero here.
        ProbeComponent::s_Destructed = 0;
    }
    // The scene is torn down before the thread is stopped. Both tests below have already called
    // CleanupBatchDelete, so the call has to stand being repeated.
    void TearDown() override
    {
        PlayerScene::TearDown();
        CleanupBatchDelete();
    }
};

TEST_F(DestroyHierarchy, ChildrenGoFirstAndEachGameObjectAfterItsComponents)
{
    GameObject& root = Make("Root");
    GameObject& left = Make("Left", &root);
    GameObject& right = Make("Right", &root);
    std::vector<int32_t> order;
    std::vector<int32_t> expected;
    // Children come before the root in this list because expected is filled in the order of
    // deletion: for Left its Transform, its probe, then Left itself, next the same for Right and
    // last for Root. That makes nine IDs.
    for (GameObject* gameObject : {&left, &right, &root})
    {
        // Added before the loop over the components so that the probe is watched too.
        Add<ProbeComponent>(*gameObject);
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Watch(*gameObject->GetComponentPtrAtIndex(i), order);
            expected.push_back(gameObject->GetComponentPtrAtIndex(i)->GetInstanceID());
        }
        Watch(*gameObject, order);
        expected.push_back(gameObject->GetInstanceID());
    }

    DestroyObjectWithChecks(&root, false);
    EXPECT_EQ(expected, order);
    // Checked before the join: the IDs must be dead when the destroy call returns, whether or not
    // the destructors have run.
    for (int32_t id : expected)
        EXPECT_EQ(nullptr, Object::IDToPointer(id));
    CleanupBatchDelete();  // joins the thread: every destructor has run
    EXPECT_EQ(3, ProbeComponent::s_Destructed.load());
}

TEST_F(DestroyHierarchy, MoreThanOneBatchOfObjectsIsDestroyed)
{
    // 1 + 100 game objects with a Transform, a probe and two audio sources: 405 objects.
    GameObject& root = Make("Root");
    std::vector<int32_t> ids;
    for (int i = 0; i < 100; ++i)
    {
        GameObject& child = Make("Child", &root);
        Add<ProbeComponent>(child);
        Add<AudioSource>(child);
        Add<AudioSource>(child);
        ids.push_back(child.GetInstanceID());
    }
    Add<ProbeComponent>(root);
    std::vector<int32_t> order;
    Watch(root, order);
    // Watching the first child and the root is enough to show that a child is detached before the
    // root when the objects do not fit in one batch.
    Watch(*Object::IDToPointer(ids.front()), order);

    // Read beforehand, because the reference to the root is dead after the next line.
    const int32_t rootID = root.GetInstanceID();
    DestroyObjectWithChecks(&root, false);
    EXPECT_EQ((std::vector<int32_t>{ids.front(), rootID}), order);
    for (int32_t id : ids)
        EXPECT_EQ(nullptr, Object::IDToPointer(id));
    CleanupBatchDelete();
    // One probe for each of the 100 children and one for the root.
    EXPECT_EQ(101, ProbeComponent::s_Destructed.load());
}

TEST(BatchDelete, ObjectsOfStaleAndRepeatedIDsAreSkipped)
{
    ProbeComponent::s_Destructed = 0;
    InitBatchDelete();
    std::vector<int32_t> ids;
    for (int i = 0; i < 600; ++i)
        ids.push_back(ProduceObject<ProbeComponent>()->GetInstanceID());
    // The repeat stands 600 places after the first use, more than the 256 slots of a batch, so its
    // object is already gone when it is reached. The 0 after it names no object.
    ids.push_back(ids.front());
    ids.push_back(0);
    BatchDeleteObjects(ids.data(), static_cast<int>(ids.size()));
    for (int32_t id : ids)
        EXPECT_EQ(nullptr, Object::IDToPointer(id));
    CleanupBatchDelete();
    // 602 IDs were passed, but just 600 objects existed.
    EXPECT_EQ(600, ProbeComponent::s_Destructed.load());

    // Without the thread the objects are deleted at once; an ID twice in one
    // batch is deleted once.
    const int32_t twice = ProduceObject<ProbeComponent>()->GetInstanceID();
    const int32_t pair[] = {twice, twice};
    BatchDeleteObjects(pair, 2);
    // No join is needed before reading: the thread has been stopped, so the object was destructed
    // during the call. The pair adds one to the earlier 600.
    EXPECT_EQ(601, ProbeComponent::s_Destructed.load());
}

TEST(BatchDelete, StreamFormatIsACountPaddingAndPointers)
{
    ProbeComponent::s_Destructed = 0;
    // With 8-byte pointers a full batch takes 8 + 256 * 8 = 2056 bytes and the stop entry 8 more,
    // so everything fits without wrapping and the offsets used below hold.
    CommandStreamBuffer stream(CommandStreamBuffer::kModeFixed, 8192);
    // Whatever the buffer held before must not show through the padding.
    memset(stream.GetBuffer(), 0xCD, stream.GetBufferSize());
    DeleteBatch batch;
    // Asking for 600 gives a batch of 256, the most one batch holds; the caller has to write
    // further batches for the rest.
    WriteDeleteBatch(stream, batch, 600);
    EXPECT_EQ(kMaxDeleteBatchCount, batch.capacity);
    EXPECT_EQ(0u, batch.filledCount);
    const uint8_t* bytes = stream.GetBuffer();
    EXPECT_EQ(256u, *reinterpret_cast<const uint32_t*>(bytes));
    EXPECT_EQ(0u, *reinterpret_cast<const uint32_t*>(bytes + 4)) << "padding";
    // The slots lie in the stream itself, right after the 8-byte header, so filling them is
    // writing the stream.
    EXPECT_EQ(static_cast<const void*>(bytes + 8), static_cast<void*>(batch.slots));
    // The header announces 256 pointers, so slots without an object must be null, which the reader
    // skips; the 0xCD bytes would be taken for pointers.
    for (uint32_t i = 0; i < batch.capacity; ++i)
        batch.slots[i] = nullptr;
    // The first and the last slot, so a reader that stops early or one short misses an object.
    for (uint32_t i : {0u, 255u})
    {
        batch.slots[i] = ProduceObject<ProbeComponent>();
        // Each object is prepared for destruction under the object creation lock before the reader
        // gets to delete it.
        LockObjectCreation();
        Object::PrepareForDestroy(batch.slots[i]);
        UnlockObjectCreation();
    }
    // A batch of zero objects is the stop entry: a header with no slots, placed directly behind
    // the 256 pointers.
    WriteDeleteBatch(stream, batch, 0);
    const uint8_t* stop = bytes + 8 + 256 * sizeof(Object*);
    EXPECT_EQ(0u, *reinterpret_cast<const uint32_t*>(stop));
    EXPECT_EQ(0u, *reinterpret_cast<const uint32_t*>(stop + 4)) << "padding of the stop entry";
    stream.SubmitWrites();
    // True means a batch was deleted; the second call meets the stop entry and returns false.
    EXPECT_TRUE(DeleteNextBatch(stream));
    EXPECT_EQ(2, ProbeComponent::s_Destructed.load());
    EXPECT_FALSE(DeleteNextBatch(stream));
}
