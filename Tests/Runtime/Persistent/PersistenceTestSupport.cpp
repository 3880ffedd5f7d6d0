// The persistence tests' environment, fixture and watchdog.
#include "PersistenceTestSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "PersistenceTestClasses.h"
#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Registers the object classes once for the whole test program, then gives each test a temporary
// folder and files to load from it. The file helpers add in-memory objects to a writer and hand it
// to WriteFile, whose path goes back to the test. Helpers that write links swap in their own
// identifier mapping while objects are added, then put the fixture's manager back. The watchdog
// stands apart: it runs a second thread that ends the process when a guarded scope overruns its
// bound.
class PersistenceEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterMonoBehaviourClass();
        RegisterMonoScriptClass();
        RegisterPersistenceTestClasses();
        // The four registrations above must come first, as this call runs what they entered.
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
        CreateAsyncReadManager();
    }
    void TearDown() override
    {
        DestroyAsyncReadManager();
        Object::RunCleanupCallbacks();
    }
};
// This initializer runs before main, so the environment is known when the tests start. Googletest
// owns the object and deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PersistenceEnvironment);

// Stored links written as instance ID = file ID * 1000 + path ID.
class LinkWriteMapping : public LocalIdentifierMapping
{
public:
    // Undoes the packing done in WriteRecords: 1002 becomes file ID 1, path ID 2. Path IDs must
    // stay below 1000, or they would spill into the file ID.
    LocalIdentifier InstanceIDToLocalIdentifier(int32_t instanceID) override
    {
        return LocalIdentifier{instanceID / 1000, instanceID % 1000};
    }
    int32_t LocalIdentifierToInstanceID(int32_t, int64_t) override { return 0; }
};

// Links between objects written from memory: each one's path ID in its file.
class InFileWriteMapping : public LocalIdentifierMapping
{
public:
    std::map<int32_t, int64_t> pathIDs;
    LocalIdentifier InstanceIDToLocalIdentifier(int32_t instanceID) override
    {
        auto found = pathIDs.find(instanceID);
        // File ID 0 means the file being written. An object not in the map gets a default
        // identifier.
        return found == pathIDs.end() ? LocalIdentifier() : LocalIdentifier{0, found->second};
    }
    int32_t LocalIdentifierToInstanceID(int32_t, int64_t) override { return 0; }
};
}  // namespace

void PersistentManagerTest::SetUp()
{
    // mkdtemp overwrites the six X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/persistXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    m_Folder = pattern;
    // The log is shared by all tests, and some compare it whole.
    RecordWakeLog().clear();
}

void PersistentManagerTest::TearDown()
{
    // The instance-ID map outlives the test's manager, whose IDs the next
    // test's manager hands out again.
    for (int classID : {StoredRecord::kClassID, MonoBehaviour::kClassID, MonoScript::kClassID})
    {
        DynamicArray<Object*> objects(kMemTempAllocId);
        Object::FindAllDerivedObjectsArray(classID, objects, false);
        for (Object* object : objects)
            DestroySingleObject(object);
    }
    std::system(("rm -rf '" + m_Folder + "'").c_str());
}

std::string PersistentManagerTest::WriteFile(const char* name, const SerializedFileWriter& writer)
{
    // The file is built in memory and closed before its path is returned, so a load that follows
    // finds it complete.
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    const std::string path = m_Folder + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return path;
}

std::string PersistentManagerTest::WriteScripts(const char* name, std::initializer_list<int> orders)
{
    SerializedFileWriter writer(15, false);
    for (int order : orders)
    {
        MonoScript script(kMemBaseObjectId, kCreateOnLoadingThread);
        script.SetExecutionOrder(order);
        writer.AddObject(script, MonoScript::kClassID);
    }
    return WriteFile(name, writer);
}

std::string PersistentManagerTest::WriteRecords(const char* name, const std::vector<RecordSpec>& records,
                                                const std::vector<std::string>& externals)
{
    SerializedFileWriter writer(15, false);
    for (const std::string& external : externals)
    {
        FileIdentifier file;
        file.pathName = external.c_str();
        writer.AddExternal(file);
    }
    LinkWriteMapping mapping;
    // Links are converted while AddObject runs, so the mapping has to be in place before the loop.
    // It is a local, so the manager must be set again before this method returns.
    SetLocalIdentifierMapping(&mapping);
    for (const RecordSpec& spec : records)
    {
        StoredRecord record(kMemBaseObjectId, kCreateOnLoadingThread);
        record.value = spec.value;
        // Not a real instance ID, just the two link numbers packed into one: file ID 1 and path ID
        // 2 give 1002.
        record.link.SetInstanceID(spec.linkFileID * 1000 + static_cast<int32_t>(spec.linkPathID));
        writer.AddObject(record, StoredRecord::kClassID);
    }
    SetLocalIdentifierMapping(&manager);
    return WriteFile(name, writer);
}

std::string PersistentManagerTest::WriteGatedGameObject(const char* name)
{
    auto* gameObject = ProduceObject<Moxel::GameObject>();
    auto* transform = ProduceObject<Transform>();
    auto* gated = ProduceObject<GatedComponent>();
    gameObject->AttachComponentQuiet(transform);
    gameObject->AttachComponentQuiet(gated);
    const std::vector<Object*> objects = {gameObject, transform, gated};
    InFileWriteMapping mapping;
    // The size is read before the subscript inserts the new key, as C++17 orders an assignment, so
    // the three objects get 1, 2 and 3. The AddObject calls below must keep the same order.
    for (Object* object : objects)
        mapping.pathIDs[object->GetInstanceID()] = static_cast<int64_t>(mapping.pathIDs.size()) + 1;
    SerializedFileWriter writer(15, false);
    SetLocalIdentifierMapping(&mapping);
    writer.AddObject(*gameObject, Moxel::GameObject::kClassID);
    writer.AddObject(*transform, Transform::kClassID);
    writer.AddObject(*gated, GatedComponent::kClassID);
    SetLocalIdentifierMapping(&manager);
    for (Object* object : objects)
        DestroySingleObject(object);
    return WriteFile(name, writer);
}

// The text is kept as a bare pointer, so it must outlive the watchdog.
DeadlockWatchdog::DeadlockWatchdog(const char* what, int boundSeconds)
{
    m_Thread = std::thread(
        [this, what, boundSeconds]
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            // The predicate covers spurious wake-ups and a scope that ends before this thread
            // starts waiting. The result is false only if the time is up and m_Done is still
            // unset.
            if (!m_Finished.wait_for(lock, std::chrono::seconds(boundSeconds), [this] { return m_Done; }))
            {
                fprintf(stderr, "Deadlock: %s did not finish\n", what);
                fflush(stderr);
                // Skips destructors and exit handlers, which could block on the very locks that
                // are stuck.
                std::_Exit(EXIT_FAILURE);
            }
        });
}

// Sets the flag under the mutex, then joins, so the thread is gone before the members it uses are
// destroyed.
DeadlockWatchdog::~DeadlockWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Done = true;
    }
    m_Finished.notify_one();
    m_Thread.join();
}
