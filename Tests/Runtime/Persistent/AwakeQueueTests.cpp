// The awake queue: which list an object's class goes to, and the order in
// which a batch is woken: by kind, then by instance ID or script execution order.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "PersistenceTestClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// A class takes its most specific kind: the animator is a component, yet goes to list 6 and not to
// list 5 with the remaining components, and a collider is recognised through its base class.
TEST(AwakeQueueKinds, EachClassGoesToTheListOfItsKind)
{
    const struct
    {
        int classID;
        int kind;
    } cases[] = {
        {StoredManager::kClassID, 0},        // a global manager
        {StoredRecord::kClassID, 1},         // any other object
        {MonoScript::kClassID, 1},           // an asset
        {TestRigidbody2D::kClassID, 2},
        {TestCircleCollider2D::kClassID, 3}, // derived from Collider2D
        {Moxel::GameObject::kClassID, 5},
        {Transform::kClassID, 5},            // the remaining components
        {TestAnimator::kClassID, 6},         // although it is a component
        {MonoBehaviour::kClassID, 8},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.kind, AwakeQueue::KindOfClass(test.classID)) << test.classID;
}

// Objects with stored instance IDs that are not in the instance-ID map, so
// that waking each one asks the persistent manager for it: the record of
// those requests is the wake order.
class AwakeOrderTest : public testing::Test, public PersistentManagerInterface
{
protected:
    // The fixture itself plays the persistent manager, so each load request from the queue arrives
    // at LoadObject below.
    void SetUp() override { SetPersistentManagerInterface(this); }
    // The manager pointer and the script order function are global and outlive the test, so both
    // are put back. The manager is unhooked first, so that destroying the objects no longer calls
    // into the fixture.
    void TearDown() override
    {
        SetPersistentManagerInterface(nullptr);
        AwakeQueue::SetScriptExecutionOrderFunction(&GetScriptExecutionOrder);
        LockObjectCreation();
        for (Object* object : m_Objects)
        {
            // Destruction takes two steps, prepare and then delete, and both run while object
            // creation is locked.
            Object::PrepareForDestroy(object);
            Object::DeleteAfterPrepare(object);
        }
        UnlockObjectCreation();
    }

    // The fixture keeps the object and frees it in TearDown. The queue only gets an entry for it.
    Object& Add(int classID, int32_t instanceID)
    {
        Object* object = Object::Produce(classID, instanceID, kMemBaseObjectId, kCreateOnLoadingThread);
        m_Objects.push_back(object);
        queue.Add(*object);
        return *object;
    }

    // Returning null means that nothing is really woken; the sequence of requested IDs is the
    // whole result.
    Object* LoadObject(int32_t instanceID) override
    {
        requested.push_back(instanceID);
        return nullptr;
    }
    Object* GetOrProduceForThread(int32_t) override { return nullptr; }
    Object* FindCompletedPendingObject(int32_t) override { return nullptr; }
    bool IsLoadableFromDisk(int32_t) override { return false; }
    void MakeObjectUnpersistent(int32_t, int) override {}

    // Static because the queue takes a plain function pointer, which cannot carry the fixture. An
    // ID that is not listed gets order 0, since operator[] inserts a zero.
    static inline std::map<int32_t, int> s_Orders;
    static int OrderOf(int32_t instanceID) { return s_Orders[instanceID]; }

    AwakeQueue queue{kMemTempAllocId};
    std::vector<int32_t> requested;
    std::vector<Object*> m_Objects;
};

// IDs are mixed across the kinds, so sorting by ID alone would fail: manager 40 comes before
// record 2, and behaviour 6 comes last. Within the records, 8, 2, 4 are added and 2, 4, 8 are
// woken.
TEST_F(AwakeOrderTest, AwakeAllWakesKindByKindEachByAscendingInstanceID)
{
    Add(MonoBehaviour::kClassID, 6);
    Add(StoredRecord::kClassID, 8);
    Add(TestAnimator::kClassID, 12);
    Add(StoredRecord::kClassID, 2);
    Add(TestCircleCollider2D::kClassID, 16);
    Add(Moxel::GameObject::kClassID, 10);
    Add(StoredRecord::kClassID, 4);
    Add(TestRigidbody2D::kClassID, 14);
    Add(StoredManager::kClassID, 40);
    queue.AwakeAll();
    EXPECT_EQ(std::vector<int32_t>({40, 2, 4, 8, 14, 16, 10, 12, 6}), requested);
}

// Order -100 puts 22 first and order 50 puts 20 last. The three behaviours of order 0 go by
// falling ID: 28, 26, 24. The records stay 8, 2 as added, where AwakeAll would sort them.
TEST_F(AwakeOrderTest, ScriptOrderWakesBehavioursByExecutionOrderThenHigherIDAndKeepsOtherListsAsAdded)
{
    s_Orders = {{20, 50}, {22, -100}, {24, 0}, {26, 0}, {28, 0}};
    AwakeQueue::SetScriptExecutionOrderFunction(&OrderOf);
    Add(MonoBehaviour::kClassID, 20);
    Add(MonoBehaviour::kClassID, 24);
    Add(StoredRecord::kClassID, 8);
    Add(MonoBehaviour::kClassID, 22);
    Add(MonoBehaviour::kClassID, 28);
    Add(StoredRecord::kClassID, 2);
    Add(MonoBehaviour::kClassID, 26);
    queue.AwakeWithScriptOrder(8, false);
    EXPECT_EQ(std::vector<int32_t>({8, 2, 22, 28, 26, 24, 20}), requested);
}

// The manager has to be requested once only, by AwakeKind. ClearKind comes before AwakeAll, so
// that the full pass finds no manager left.
TEST_F(AwakeOrderTest, AClearedManagerListIsNotWokenAgain)
{
    Add(StoredManager::kClassID, 40);
    Add(StoredRecord::kClassID, 2);
    queue.AwakeKind(AwakeQueue::kManagerKind, 3);
    queue.ClearKind(AwakeQueue::kManagerKind);
    EXPECT_EQ(0u, queue.GetKindCount(AwakeQueue::kManagerKind));
    queue.AwakeAll();
    EXPECT_EQ(std::vector<int32_t>({40, 2}), requested);
}

// Here the waking is real and shows in the log that StoredRecord::AwakeFromLoad writes. That log
// is shared by all tests, hence the clearing before and after.
TEST(AwakeQueueEntries, AnObjectDestroyedBeforeWakingIsSkipped)
{
    RecordWakeLog().clear();
    StoredRecord* kept = ProduceObject<StoredRecord>();
    StoredRecord* destroyed = ProduceObject<StoredRecord>();
    {
        AwakeQueue queue(kMemTempAllocId);
        queue.Add(*kept);
        queue.Add(*destroyed);
        // The queue still has an entry for this object, so AwakeAll must find out that it is gone
        // without touching it.
        DestroySingleObject(destroyed);
        queue.AwakeAll();
    }
    EXPECT_EQ(std::vector<int32_t>({kept->GetInstanceID()}), RecordWakeLog());
    DestroySingleObject(kept);
    RecordWakeLog().clear();
}
}  // namespace
