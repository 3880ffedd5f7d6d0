// Instance IDs, production by class ID, lookups, queries over all objects and
// the destruction of one object.
#include <gtest/gtest.h>

#include <algorithm>

#include "ObjectTestClasses.h"
#include "RecordingPersistentManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ScriptingWrapper.h"

using ObjectLifetime = PersistentManagerFixture;

// Follows single objects through production, lookup and destruction, and checks after each step
// what the ID map and the persistent manager know. IDToPointer finds only what is in memory, while
// InstanceIDToObject may ask the manager to load; the manager's call list shows which lookups got
// that far. Run-time IDs are negative, IDs of stored objects positive. Objects held in
// ScopedObject are destroyed at the end of the scope, which the tests with exact counts rely on.
TEST_F(ObjectLifetime, RunTimeIDsAreEvenAndDescend)
{
    ScopedObject first(ProduceObject<TestObject>());
    ScopedObject second(ProduceObject<TestObject>());
    EXPECT_LT(first.object->GetInstanceID(), 0);
    EXPECT_EQ(0, first.object->GetInstanceID() % 2);
    // IDs step down by two: if the first object got -20, the second gets -22.
    EXPECT_EQ(first.object->GetInstanceID() - 2, second.object->GetInstanceID());
    EXPECT_EQ(first.object, Object::IDToPointer(first.object->GetInstanceID()));

    // A refused production does not use up an ID.
    EXPECT_EQ(nullptr, Object::Produce(299, 0, kMemBaseObjectId, kCreateAndRegister));
    ScopedObject third(ProduceObject<TestObject>());
    // The refused call leaves no gap: after -22 comes -24, not -26.
    EXPECT_EQ(second.object->GetInstanceID() - 2, third.object->GetInstanceID());
}

TEST_F(ObjectLifetime, CreationModesDecideWhenTheObjectIsFindable)
{
    ScopedObject registered(Object::Produce(TestObject::kClassID, 1000, kMemBaseObjectId, kCreateAndRegister));
    EXPECT_EQ(registered.object, Object::IDToPointer(1000));
    EXPECT_EQ(TestObject::kClassID, registered.object->GetCachedClassID());

    // In this mode the object knows its ID but has no map entry, so lookups miss it until
    // InsertInstanceID is called.
    ScopedObject loaded(Object::Produce(TestObject::kClassID, 1002, kMemBaseObjectId, kCreateOnLoadingThread));
    EXPECT_EQ(1002, loaded.object->GetInstanceID());
    EXPECT_EQ(nullptr, Object::IDToPointer(1002));
    Object::InsertInstanceID(loaded.object);
    EXPECT_EQ(loaded.object, Object::IDToPointer(1002));

    // This mode leaves the locking to the caller. The lock covers the production alone and is
    // released before the lookup and the destruction. The ID argument 0 asks for a new run-time
    // ID, hence the negative result.
    LockObjectCreation();
    Object* underLock = Object::Produce(TestObject::kClassID, 0, kMemBaseObjectId, kCreateCallerHoldsLock);
    UnlockObjectCreation();
    ScopedObject holder(underLock);
    EXPECT_LT(underLock->GetInstanceID(), 0);
    EXPECT_EQ(underLock, Object::IDToPointer(underLock->GetInstanceID()));
}

TEST_F(ObjectLifetime, AssigningAnIDToAProducedObjectKeepsItsOneID)
{
    Object* object = Object::Produce(TestObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister);
    const int32_t produced = object->GetInstanceID();
    // With a null list the query only counts. The object is already in this number, so an equal
    // count afterwards proves that no second entry was made.
    const int before = Object::FindAllDerivedObjects(TestObject::kClassID, nullptr, true);
    Object::AllocateAndAssignInstanceID(object);
    EXPECT_EQ(produced, object->GetInstanceID());
    EXPECT_EQ(before, Object::FindAllDerivedObjects(TestObject::kClassID, nullptr, true)) << "one entry per object";
    EXPECT_EQ(object, Object::IDToPointer(produced));
    // Read again after the assignment, so that if the ID had changed, both the old and the new key
    // would be looked up after the destruction.
    const int32_t assigned = object->GetInstanceID();
    DestroySingleObject(object);
    EXPECT_EQ(nullptr, Object::IDToPointer(produced));
    EXPECT_EQ(nullptr, Object::IDToPointer(assigned));
}

TEST_F(ObjectLifetime, RunTimeAndNullIDsNeverReachThePersistentManager)
{
    EXPECT_EQ(nullptr, ReadObjectFromPersistentManager(0));
    EXPECT_EQ(nullptr, ReadObjectFromPersistentManager(-12));
    EXPECT_EQ(nullptr, InstanceIDToObject(0));
    EXPECT_TRUE(manager.calls.empty());
    // A positive ID that is not in memory does go to the manager, exactly once; nothing is stored
    // under 5000, so the answer is still null.
    EXPECT_EQ(nullptr, InstanceIDToObject(5000));
    EXPECT_EQ((std::vector<std::string>{"LoadObject 5000"}), manager.calls);
}

TEST_F(ObjectLifetime, StoredObjectsAreLoadedOnDereference)
{
    // Only a file entry exists at this point: the ID counts as available, yet IDToPointer finds
    // nothing until InstanceIDToObject has loaded the object.
    const int32_t id = manager.AddStoredObject("level0", 7, TestObject::kClassID);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(Object::IsObjectAvailable(id));
    EXPECT_EQ(nullptr, Object::IDToPointer(id));
    ScopedObject loaded(InstanceIDToObject(id));
    ASSERT_NE(nullptr, loaded.object);
    EXPECT_TRUE(loaded.object->IsPersistent());
    Object* visited = nullptr;
    // The callback captures nothing, so it hands its result back through the user pointer.
    EXPECT_TRUE(VisitObjectForThread(
        id, true, [](Object& object, bool, void* user) { *static_cast<Object**>(user) = &object; }, &visited));
    EXPECT_EQ(loaded.object, visited);

    // An abstract stored class is not available.
    const int32_t abstract = manager.AddStoredObject("level0", 8, AbstractTestObject::kClassID);
    EXPECT_FALSE(Object::IsObjectAvailable(abstract));
    EXPECT_EQ(nullptr, InstanceIDToObject(abstract));
}

TEST_F(ObjectLifetime, TheThreadedLookupLoadsNothing)
{
    ScopedObject present(ProduceObject<TestObject>());
    EXPECT_EQ(present.object, Object::IDToPointerForThread(present.object->GetInstanceID(), 1));
    EXPECT_TRUE(manager.calls.empty());

    // Plays an object whose load has finished but which is not yet in the map under the requested
    // ID. The lookup misses 4000 in the map and asks for a completed pending object; no LoadObject
    // call may appear.
    manager.beingLoaded = present.object;
    EXPECT_EQ(present.object, Object::IDToPointerForThread(4000, 1));
    EXPECT_EQ((std::vector<std::string>{"FindCompletedPendingObject 4000"}), manager.calls);
}

TEST_F(ObjectLifetime, ZeroLoadedInstanceIDsClearsOnlyObjectsInMemory)
{
    ScopedObject present(ProduceObject<TestObject>());
    // One entry for each case: null, in memory, a positive ID that is not loaded, and a run-time
    // ID without an object. Only the second one changes, and the array is edited in place.
    int32_t ids[] = {0, present.object->GetInstanceID(), 6000, -3};
    Object::ZeroLoadedInstanceIDs(ids, 4);
    EXPECT_EQ(0, ids[0]);
    EXPECT_EQ(0, ids[1]);
    EXPECT_EQ(6000, ids[2]);
    EXPECT_EQ(-3, ids[3]);
}

TEST_F(ObjectLifetime, QueriesCountOrListDerivedObjects)
{
    ScopedObject base(ProduceObject<TestObject>());
    ScopedObject derived(ProduceObject<DerivedTestObject>());
    ScopedObject stored(Object::Produce(TestObject::kClassID, 3000, kMemBaseObjectId, kCreateAndRegister));

    // The last argument includes derived classes, so base, derived and stored make 3. An object of
    // these classes left alive by an earlier test would break the exact numbers.
    EXPECT_EQ(3, Object::FindAllDerivedObjects(TestObject::kClassID, nullptr, true));
    EXPECT_EQ(1, Object::FindAllDerivedObjects(DerivedTestObject::kClassID, nullptr, false));

    ObjectPointerList objects;
    EXPECT_EQ(3, Object::FindAllDerivedObjects(TestObject::kClassID, &objects, true));
    // Results come in ascending order of instance ID. The derived object was produced second and
    // so has the lower ID, for example -22 before -20, and 3000 comes last.
    EXPECT_EQ((ObjectPointerList{derived.object, base.object, stored.object}), objects);

    // Starts with an entry to show that results are appended to the list, while the return value
    // counts only the 3 that were added.
    InstanceIDList ids{1};
    EXPECT_EQ(3, Object::FindAllDerivedObjectIDs(TestObject::kClassID, &ids, true));
    EXPECT_EQ((InstanceIDList{1, derived.object->GetInstanceID(), base.object->GetInstanceID(), 3000}), ids);

    DynamicArray<Object*> array;
    EXPECT_EQ(3, Object::FindAllDerivedObjectsArray(TestObject::kClassID, array, true));
    EXPECT_EQ(stored.object, array[2]);
}

namespace
{
struct DestroyProbe
{
    int calls = 0;
    int32_t instanceIDDuringEvent = 0;
    bool stillFindable = false;
};

void ObserveDestroy(void* userData, Object* object, int code)
{
    DestroyProbe* probe = static_cast<DestroyProbe*>(userData);
    // Removes its own node while the event is being sent, so the object keeps no pointer to the
    // probe on the test's stack.
    object->RemoveEvent(&ObserveDestroy, userData);
    ++probe->calls;
    probe->instanceIDDuringEvent = object->GetInstanceID();
    // The map entry must still exist during the event, so that listeners can resolve the ID one
    // last time.
    probe->stillFindable = Object::IDToPointer(object->GetInstanceID()) == object;
    EXPECT_EQ(kObjectEventDestroying, code);
}

// Static members, because the handle functions are plain function pointers without user data.
// Handles start at 1, which keeps 0 free to mean that no handle was made.
struct HandleLog
{
    static uint32_t New(ScriptingObject*) { return ++issued; }
    static void Free(uint32_t handle) { freed.push_back(handle); }
    static inline uint32_t issued = 0;
    static inline std::vector<uint32_t> freed;
};
}  // namespace

TEST_F(ObjectLifetime, DestructionSendsTheEventThenClearsTheMapAndTheWrapper)
{
    const ScriptingHandleFunctions handles{&HandleLog::New, &HandleLog::Free};
    SetScriptingHandleFunctions(&handles);
    HandleLog::freed.clear();

    Object* object = ProduceObject<TestObject>();
    const int32_t id = object->GetInstanceID();
    // Stands in for the scripting side's object. Destruction writes into it through the cached
    // pointer, so it has to outlive the call to DestroySingleObject.
    ScriptingObjectEngineFields wrapper{};
    wrapper.m_InstanceID = id;
    wrapper.m_CachedPtr = object;
    object->SetCachedScriptingObject(reinterpret_cast<ScriptingObject*>(&wrapper));
    const uint32_t handle = object->GetScriptingGCHandle();
    EXPECT_NE(0u, handle);

    DestroyProbe probe;
    object->AddEvent(&ObserveDestroy, &probe);
    // The counters are static and keep their values from earlier tests, so only the difference
    // counts.
    const int cleanupsBefore = TestObject::s_CleanupCalls;
    const int destructorsBefore = TestObject::s_DestructorCalls;
    DestroySingleObject(object);

    EXPECT_EQ(1, probe.calls);
    EXPECT_EQ(id, probe.instanceIDDuringEvent);
    EXPECT_TRUE(probe.stillFindable);
    EXPECT_EQ(nullptr, Object::IDToPointer(id));
    EXPECT_EQ(cleanupsBefore + 1, TestObject::s_CleanupCalls);
    EXPECT_EQ(destructorsBefore + 1, TestObject::s_DestructorCalls);
    EXPECT_EQ(0, wrapper.m_InstanceID);
    EXPECT_EQ(nullptr, wrapper.m_CachedPtr);
    EXPECT_EQ(std::vector<uint32_t>{handle}, HandleLog::freed);
    // The table is a local variable and must not stay installed after the test. The checks above
    // are all EXPECT, so this line is reached even if one fails.
    SetScriptingHandleFunctions(nullptr);
}

TEST_F(ObjectLifetime, DestroyingAPersistentObjectForgetsItsFileEntryFirst)
{
    const int32_t id = manager.AddStoredObject("sharedassets0.assets", 3, TestObject::kClassID);
    Object* object = InstanceIDToObject(id);
    ASSERT_NE(nullptr, object);
    // Drops the entries left by loading, so that the comparison below sees only what the
    // destruction did.
    manager.calls.clear();
    DestroySingleObject(object);
    EXPECT_EQ((std::vector<std::string>{"MakeObjectUnpersistent " + std::to_string(id) + " 1"}), manager.calls);
    EXPECT_TRUE(manager.WasRemovedFromFile("sharedassets0.assets", 3));
    EXPECT_FALSE(Object::IsObjectAvailable(id));

    DestroySingleObject(nullptr);  // ignored
}

// Differs from DestroySingleObject in what the file remembers: the ID is no longer available in
// either case, but here the entry is not marked as removed from its file.
TEST_F(ObjectLifetime, DestroyByInstanceIDDropsTheMappingWithoutRemembering)
{
    const int32_t id = manager.AddStoredObject("level1", 4, TestObject::kClassID);
    ASSERT_NE(nullptr, InstanceIDToObject(id));
    Object::DestroyByInstanceID(id);
    EXPECT_EQ(nullptr, Object::IDToPointer(id));
    EXPECT_FALSE(manager.WasRemovedFromFile("level1", 4));
    EXPECT_FALSE(Object::IsObjectAvailable(id));
}

TEST(ObjectLifetimeFlags, DisableImmediateDestructionIsAPlainFlag)
{
    EXPECT_FALSE(GetDisableImmediateDestruction());
    SetDisableImmediateDestruction(true);
    EXPECT_TRUE(GetDisableImmediateDestruction());
    // The flag is global to the test program, and the first check above relies on finding it
    // cleared.
    SetDisableImmediateDestruction(false);
}
