// Loading stored objects: a dereference during a read, batches read on a
// loading thread and integrated on the main thread, and the lock order that
// keeps the two threads from deadlocking.
#include <atomic>
#include <string>

#include "PersistenceTestClasses.h"
#include "PersistenceTestSupport.h"
#include "Runtime/Memory/MemoryHub.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Persistent/IntegrationQueue.h"
#include "Runtime/Threading/Thread.h"
#include "Tests/Support/LogCapture.h"

namespace
{
const char* const kRecursionMessage =
    "Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of C# "
    "classes may not load objects either eg. EditorGUIUtility.TextContent should be moved to OnEnable. See "
    "stacktrace.)";

TEST_F(PersistentManagerTest, ADereferenceDuringAReadGivesTheRecursionMessageAndNull)
{
    const std::string path = WriteRecords("linked.assets", {{1, 0, 2}, {2}});
    const int32_t firstID = manager.InstanceIDForPathAndLocalID(path.c_str(), 1);
    LogCapture log;
    StoredRecord::s_DereferenceLinkWhileReading = true;
    // A marker that only the dereference can overwrite; never dereferenced itself.
    StoredRecord::s_LinkSeenWhileReading = reinterpret_cast<Object*>(&log);
    StoredRecord* first = DynamicObjectCast<StoredRecord>(InstanceIDToObject(firstID));
    StoredRecord::s_DereferenceLinkWhileReading = false;
    EXPECT_EQ(nullptr, StoredRecord::s_LinkSeenWhileReading);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(kRecursionMessage, log.Entries()[0].message);
    EXPECT_EQ(kLogModeError, log.Entries()[0].mode);

    // The refused read leaves the linked object loadable afterwards.
    ASSERT_NE(nullptr, first);
    StoredRecord* second = DynamicObjectCast<StoredRecord>(InstanceIDToObject(first->link.GetInstanceID()));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(2, second->value);
    EXPECT_EQ(-1, manager.GetActiveReadStream());
}

TEST_F(PersistentManagerTest, LoadingAnObjectAlreadyInMemoryAnswersWithIt)
{
    const std::string path = WriteRecords("loaded.assets", {{7}});
    const int32_t id = manager.InstanceIDForPathAndLocalID(path.c_str(), 1);
    Object* first = manager.LoadObject(id);
    ASSERT_NE(nullptr, first);
    ASSERT_EQ(first, Object::IDToPointer(id));
    RecordWakeLog().clear();

    EXPECT_EQ(first, manager.LoadObject(id));
    EXPECT_EQ(first, Object::IDToPointer(id));
    EXPECT_TRUE(RecordWakeLog().empty()) << "nothing read or woken again";
    DynamicArray<Object*> records(kMemTempAllocId);
    Object::FindAllDerivedObjectsArray(StoredRecord::kClassID, records, false);
    EXPECT_EQ(1u, records.size());
}

// A transfer may ask whether its object is persistent (old game objects
// become active by it): the read marks the object before reading its
// fields, for the type's first object and for the ones read after it.
TEST_F(PersistentManagerTest, AStoredObjectIsPersistentWhileItsFieldsAreRead)
{
    const std::string path = WriteRecords("persistent.assets", {{1}, {2}, {3}});
    for (int64_t localID = 1; localID <= 3; ++localID)
    {
        StoredRecord::s_PersistentWhileReading = false;
        const int32_t id = manager.InstanceIDForPathAndLocalID(path.c_str(), localID);
        StoredRecord* record = DynamicObjectCast<StoredRecord>(InstanceIDToObject(id));
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(localID, record->value);
        EXPECT_TRUE(StoredRecord::s_PersistentWhileReading) << "object " << localID;
        EXPECT_TRUE(record->IsPersistent());
    }
}

// What the loading thread does in one run: takes the main mutex for a batch
// when asked, loads the records, and waits at the given points.
struct LoadingThreadWork
{
    PersistentManager* manager = nullptr;
    std::vector<int32_t> batch;
    bool holdMainMutex = false;
    // 1: the batch is read and the thread holds the main mutex; 2: the main
    // thread may let it go on.
    std::atomic<int> phase{0};
    std::vector<int32_t> afterRelease;
};

void WaitForPhase(const std::atomic<int>& phase, int value)
{
    while (phase.load() < value)
        Thread::Sleep(0.0005);
}

void* RunLoadingThread(void* userData)
{
    LoadingThreadWork& work = *static_cast<LoadingThreadWork*>(userData);
    GetMemoryHub().ResizeThreadTempAllocator(262144);
    LoadProgress progress;
    if (work.holdMainMutex)
        work.manager->Lock();
    work.manager->LoadObjects(work.batch.data(), static_cast<int>(work.batch.size()), progress);
    GetMemoryHub().ThreadFrameMaintenance();
    work.phase.store(1);
    WaitForPhase(work.phase, 2);
    // Give the main thread time to reach the locks it is about to take.
    Thread::Sleep(0.002);
    work.manager->LoadObjects(work.afterRelease.data(), static_cast<int>(work.afterRelease.size()), progress);
    GetMemoryHub().ThreadFrameMaintenance();
    if (work.holdMainMutex)
        work.manager->Unlock();
    return nullptr;
}

class LoadingThreadTest : public PersistentManagerTest
{
protected:
    std::vector<int32_t> RecordIDs(int count)
    {
        std::vector<RecordSpec> specs;
        for (int i = 1; i <= count; ++i)
            specs.push_back(RecordSpec{i * 10});
        const std::string path = WriteRecords(("records" + std::to_string(m_FileCount++) + ".assets").c_str(), specs);
        std::vector<int32_t> ids;
        for (int i = 1; i <= count; ++i)
            ids.push_back(manager.InstanceIDForPathAndLocalID(path.c_str(), i));
        return ids;
    }

    int m_FileCount = 0;
};

TEST_F(LoadingThreadTest, ABatchReadInTheBackgroundIsHandedOverOnTheMainThread)
{
    DeadlockWatchdog watchdog("a batch read on the loading thread");
    for (int round = 0; round < 20; ++round)
    {
        const std::vector<int32_t> ids = RecordIDs(3);
        LoadingThreadWork work;
        work.manager = &manager;
        work.batch = ids;
        work.holdMainMutex = true;
        Thread loader;
        loader.Run(&RunLoadingThread, &work);
        WaitForPhase(work.phase, 1);

        // The loading thread still holds the main mutex: a completed object is
        // served from the pending table, registered and woken once.
        EXPECT_EQ(nullptr, Object::IDToPointer(ids[1]));
        StoredRecord* served = DynamicObjectCast<StoredRecord>(InstanceIDToObject(ids[1]));
        ASSERT_NE(nullptr, served);
        EXPECT_EQ(20, served->value);
        EXPECT_EQ(served, Object::IDToPointer(ids[1]));
        EXPECT_NE(nullptr, manager.FindCompletedPendingObject(ids[0]));
        EXPECT_EQ(nullptr, Object::IDToPointer(ids[0]));

        work.phase.store(2);
        loader.WaitForExit();
        manager.IntegrateAllPendingObjects();
        for (size_t i = 0; i < ids.size(); ++i)
        {
            StoredRecord* record = DynamicObjectCast<StoredRecord>(Object::IDToPointer(ids[i]));
            ASSERT_NE(nullptr, record);
            EXPECT_EQ(static_cast<int32_t>(i + 1) * 10, record->value);
            EXPECT_EQ(1, record->threadedWakeUps);
        }
        // The served one woke on its own, the rest by ascending instance ID.
        EXPECT_EQ(std::vector<int32_t>({ids[1], ids[0], ids[2]}), RecordWakeLog());
        RecordWakeLog().clear();
        EXPECT_EQ(nullptr, manager.FindPendingObject(ids[0]));
    }
}

// The reader queues each completed object for integration while it still
// owns it: the main thread, which may take and destroy a completed object at
// once (a scene object: no stored identity to drop under the main mutex),
// cannot do so before the queueing is done. A queue callback that waits for
// that destruction would otherwise read freed memory.
struct HandOffProbe
{
    std::atomic<int32_t> queuedID{0};
    std::atomic<bool> destroyed{false};
    bool destroyedWhileQueued = false;
    int32_t valueSeen = 0;
};
HandOffProbe* g_HandOffProbe = nullptr;

void QueueAfterWaitingForADestruction(Object& object, IntegrationQueue& queue)
{
    HandOffProbe& probe = *g_HandOffProbe;
    probe.queuedID.store(object.GetInstanceID());
    constexpr double kLongestWaitSeconds = 0.2;
    constexpr double kPollSeconds = 0.001;
    for (double waited = 0; waited < kLongestWaitSeconds && !probe.destroyed.load(); waited += kPollSeconds)
        Thread::Sleep(kPollSeconds);
    probe.destroyedWhileQueued = probe.destroyed.load();
    if (!probe.destroyedWhileQueued)
        probe.valueSeen = static_cast<StoredRecord&>(object).value;
    queue.Push(probe.queuedID.load());
}

struct HandOffWork
{
    PersistentManager* manager = nullptr;
    std::string path;
    IntegrationQueue* queue = nullptr;
};

void* RunSceneLoadWithHandOffProbe(void* userData)
{
    HandOffWork& work = *static_cast<HandOffWork*>(userData);
    GetMemoryHub().ResizeThreadTempAllocator(262144);
    LoadProgress progress;
    progress.queue = work.queue;
    progress.queueForIntegration = &QueueAfterWaitingForADestruction;
    const int64_t localID = 1;
    int32_t instanceID = 0;
    work.manager->LoadWholeFile(work.path.c_str(), &localID, &instanceID, 1, true, progress);
    GetMemoryHub().ThreadFrameMaintenance();
    return nullptr;
}

TEST_F(LoadingThreadTest, AnObjectIsQueuedForIntegrationBeforeTheMainThreadCanDestroyIt)
{
    DeadlockWatchdog watchdog("a completed object queued for integration");
    HandOffProbe probe;
    g_HandOffProbe = &probe;
    IntegrationQueue queue(kMemSerializationId);
    HandOffWork work{&manager, WriteRecords("handoff.assets", {{10}}), &queue};
    Thread loader;
    loader.Run(&RunSceneLoadWithHandOffProbe, &work);
    while (probe.queuedID.load() == 0)
        Thread::Sleep(0.0005);
    const int32_t id = probe.queuedID.load();
    // Waits while the reader holds the object; takes it once it is done.
    Object* taken = nullptr;
    while (taken == nullptr)
        taken = manager.FindCompletedPendingObject(id) != nullptr ? InstanceIDToObject(id) : nullptr;
    EXPECT_FALSE(taken->IsPersistent());
    DestroySingleObject(taken);
    probe.destroyed.store(true);
    loader.WaitForExit();
    g_HandOffProbe = nullptr;

    EXPECT_FALSE(probe.destroyedWhileQueued);
    EXPECT_EQ(10, probe.valueSeen);
    int32_t queued = 0;
    ASSERT_TRUE(queue.Pop(queued));
    EXPECT_EQ(id, queued);
    queue.FreeAllBlocks();
    EXPECT_EQ(nullptr, Object::IDToPointer(id));
}

// The main thread destroys an object a load still holds as pending, as a
// script does through a field the loading thread filled: a completed one
// leaves the load, which hands over the rest without it and never reads it
// again; one not read yet is left alone, without an error, and destroyed
// once the load has handed it over.
struct PendingDestroyCase
{
    const char* name;
    bool readBeforeDestroy;
    std::vector<int> wokenRecords;
};

const PendingDestroyCase kPendingDestroyCases[] = {
    {"completed", true, {1}},
    {"produced unread", false, {0, 1}},
};

TEST_F(LoadingThreadTest, DestroyingAPendingObjectLeavesNoStaleEntry)
{
    for (const PendingDestroyCase& test : kPendingDestroyCases)
    {
        const std::vector<int32_t> ids = RecordIDs(2);
        LoadProgress progress;
        manager.LoadObjects(&ids[1], 1, progress);
        if (test.readBeforeDestroy)
            manager.LoadObjects(&ids[0], 1, progress);
        Object* target = manager.GetOrProduceForThread(ids[0]);
        ASSERT_NE(nullptr, target) << test.name;
        EXPECT_EQ(test.readBeforeDestroy, manager.FindCompletedPendingObject(ids[0]) == target) << test.name;
        ASSERT_EQ(nullptr, Object::IDToPointer(ids[0])) << test.name;
        RecordWakeLog().clear();
        LogCapture log;
        DestroySingleObject(target);
        EXPECT_EQ(test.readBeforeDestroy, manager.FindPendingObject(ids[0]) == nullptr) << test.name;
        manager.IntegrateAllPendingObjects();

        EXPECT_TRUE(log.Entries().empty()) << test.name;
        EXPECT_EQ(nullptr, manager.FindPendingObject(ids[0])) << test.name;
        EXPECT_EQ(nullptr, Object::IDToPointer(ids[0])) << test.name;
        auto* other = DynamicObjectCast<StoredRecord>(Object::IDToPointer(ids[1]));
        ASSERT_NE(nullptr, other) << test.name;
        EXPECT_EQ(20, other->value) << test.name;
        std::vector<int32_t> woken;
        for (int record : test.wokenRecords)
            woken.push_back(ids[record]);
        EXPECT_EQ(woken, RecordWakeLog()) << test.name;
        RecordWakeLog().clear();
        if (test.readBeforeDestroy)
        {
            EXPECT_EQ(nullptr, InstanceIDToObject(ids[0])) << test.name << ": not read again";
        }
    }
}

// A destruction that meets an object a load still reads neither waits for
// the load nor touches the object, and logs nothing: it is carried out once
// the load has handed the object over. A hierarchy goes whole, so its game
// object keeps every member attached until then.
struct ReadDestroyCase
{
    const char* name;
    // 0: the game object and its hierarchy; 2: the gated component alone.
    int target;
    std::vector<int> leftInMemory;
};

const ReadDestroyCase kReadDestroyCases[] = {
    {"the game object", 0, {}},
    {"the component being read", 2, {0, 1}},
};

TEST_F(LoadingThreadTest, ADestructionThatMeetsAnObjectStillBeingReadWaitsForItsHandOver)
{
    for (const ReadDestroyCase& test : kReadDestroyCases)
    {
        DeadlockWatchdog watchdog(test.name);
        const std::string path = WriteGatedGameObject((std::string("gated") + std::to_string(test.target)).c_str());
        std::vector<int32_t> ids;
        for (int64_t localID = 1; localID <= 3; ++localID)
            ids.push_back(manager.InstanceIDForPathAndLocalID(path.c_str(), localID));
        GatedComponent::s_GateShut.store(true);
        LoadingThreadWork work;
        work.manager = &manager;
        work.batch = {ids[0]};
        work.holdMainMutex = true;
        Thread loader;
        loader.Run(&RunLoadingThread, &work);
        while (!GatedComponent::s_HeldAtGate.load())
            Thread::Sleep(0.0005);

        LogCapture log;
        Object* target = manager.FindPendingObject(ids[test.target]);
        ASSERT_NE(nullptr, target) << test.name;
        DestroyObjectWithChecks(target, false);
        EXPECT_TRUE(GatedComponent::s_HeldAtGate.load()) << test.name << ": the destruction did not wait";
        for (int32_t id : ids)
            EXPECT_NE(nullptr, manager.FindPendingObject(id)) << test.name << ": " << id;
        GatedComponent::s_GateShut.store(false);
        WaitForPhase(work.phase, 1);
        work.phase.store(2);
        loader.WaitForExit();
        manager.IntegrateAllPendingObjects();

        EXPECT_TRUE(log.Entries().empty()) << test.name;
        std::vector<int> left;
        for (int member = 0; member < 3; ++member)
        {
            EXPECT_EQ(nullptr, manager.FindPendingObject(ids[member])) << test.name;
            if (Object::IDToPointer(ids[member]) != nullptr)
                left.push_back(member);
        }
        EXPECT_EQ(test.leftInMemory, left) << test.name;
        if (auto* gameObject = DynamicObjectCast<Moxel::GameObject>(Object::IDToPointer(ids[0])))
        {
            EXPECT_EQ(1, gameObject->GetComponentCount()) << test.name << ": the destroyed component left it";
            DestroyObjectWithChecks(gameObject, false);
        }
    }
}

// Main-thread calls that take the main mutex while the loading thread holds
// it for a batch and then needs the integration mutex.
struct LockOrderCase
{
    const char* name;
    void (*call)(PersistentManager& manager, int32_t unreadID);
};

const LockOrderCase kLockOrderCases[] = {
    {"GetOrProduceForThread", [](PersistentManager& manager, int32_t unreadID)
     { EXPECT_NE(nullptr, manager.GetOrProduceForThread(unreadID)); }},
    {"IntegrateAllPendingObjects", [](PersistentManager& manager, int32_t)
     { manager.IntegrateAllPendingObjects(); }},
};

TEST_F(LoadingThreadTest, MainThreadCallsWaitForTheLoadingThreadsBatchWithoutDeadlock)
{
    for (const LockOrderCase& test : kLockOrderCases)
    {
        DeadlockWatchdog watchdog(test.name);
        for (int round = 0; round < 25; ++round)
        {
            const std::vector<int32_t> ids = RecordIDs(3);
            LoadingThreadWork work;
            work.manager = &manager;
            work.batch = {ids[0]};
            work.afterRelease = {ids[1]};
            work.holdMainMutex = true;
            Thread loader;
            loader.Run(&RunLoadingThread, &work);
            WaitForPhase(work.phase, 1);
            work.phase.store(2);
            test.call(manager, ids[2]);
            loader.WaitForExit();
            manager.IntegrateAllPendingObjects();
            EXPECT_NE(nullptr, Object::IDToPointer(ids[0])) << test.name;
            EXPECT_NE(nullptr, Object::IDToPointer(ids[1])) << test.name;
        }
    }
}
}  // namespace
