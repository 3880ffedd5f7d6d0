// PersistentManager: ties objects stored in serialized files to live
// objects. Every file is a stream, indexed by its path; per stream it keeps
// the tables from the file's own file IDs to stream indices; it allots the
// instance IDs of stored objects and loads them on demand or in batches,
// handing them to the object model on the main thread.
//
// Locks, always taken in this order: the main mutex, the integration mutex
// (the pending table), the object creation lock. The stream-name mutex is
// taken only after the main mutex or alone.
//
// A pending object is the loading thread's from its production until it is
// completed, under the integration mutex; the reader queues it for
// integration in that same step and never touches it again. The main thread
// never waits for a pending object nor touches one not completed: a
// destruction that meets one is deferred until it is handed over.
#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Persistent/InstanceIDRemapper.h"
#include "Runtime/Persistent/PendingObjectTable.h"
#include "Runtime/Persistent/StreamFileIDTable.h"
#include "Runtime/Serialize/FileIdentifier.h"
#include "Runtime/Serialize/LocalIdentifierMapping.h"
#include "Runtime/Memory/DynamicArray.h"

class AwakeQueue;
class IntegrationQueue;
class SerializedFile;

using PersistentString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemSerializationId>>;

struct StreamRecord
{
    SerializedFile* file = nullptr;
    DynamicArray<int64_t>* destroyedLocalIDs = nullptr;
    int32_t openResult = 0;
};

// Filled by a load operation; the manager advances it per object.
struct LoadProgress
{
    std::atomic<float>* progress = nullptr;
    float scale = 0.9f;
    float total = 0;
    float done = 0;
    IntegrationQueue* queue = nullptr;
    // Called with each object read, on the loading thread.
    void (*queueForIntegration)(Object& object, IntegrationQueue& queue) = nullptr;

    void Advance();
    void QueueForIntegration(Object& object)
    {
        if (queueForIntegration != nullptr && queue != nullptr)
            queueForIntegration(object, *queue);
    }
};

class PersistentManager : public PersistentManagerInterface, public LocalIdentifierMapping
{
public:
    PersistentManager();
    ~PersistentManager() override;

    virtual int32_t AddFileReference(const FileIdentifier& file, bool create) = 0;
    // Stream index of the path, -1 when unknown and not created.
    virtual int32_t FindOrAddPath(const char* path, bool create) = 0;
    virtual PersistentString GetPathName(int32_t streamIndex) = 0;
    virtual FileIdentifier GetFileReference(int32_t streamIndex) = 0;

    void Lock() { m_MainMutex.Lock(); }
    void Unlock() { m_MainMutex.Unlock(); }

    // Streams, paths and instance IDs.
    bool InstanceIDToObjectFileRef(int32_t instanceID, ObjectFileRef& ref);
    int32_t InstanceIDForPathAndLocalID(const char* path, int64_t localID);
    int32_t LocalIdentifierToInstanceID(int32_t fileID, int64_t pathID) override;
    LocalIdentifier InstanceIDToLocalIdentifier(int32_t instanceID) override;
    void MakeObjectUnpersistent(int32_t instanceID, int mode) override;
    bool ForgetPathInstanceIDs(const char* path);
    void CollectLoadedInstanceIDsAtPath(const char* path, std::set<int32_t>& instanceIDs);
    void GetObjectLocalIDsAtPath(const char* path, DynamicArray<int64_t>& localIDs);
    void GetObjectLocalIDsAndClassIDsAtPath(const char* path, DynamicArray<int64_t>& localIDs,
                                            DynamicArray<int32_t>& classIDs);
    int GetSerializedClassID(int32_t instanceID);
    int GetSerializedClassIDAtPath(const char* path, int64_t localID);
    bool IsLoadableFromDisk(int32_t instanceID) override;
    void SkipReservedInstanceIDs();

    // Stream files.
    StreamRecord& GetStream(int32_t streamIndex);
    // An empty physical path removes the remap; an existing remap is kept.
    void SetPathRemap(const char* path, const char* physicalPath);
    PersistentString RemapPath(const char* path) const;
    bool LoadStream(const char* name, const char* physicalPath, uint32_t options, uint32_t offset, int64_t size);
    void UnloadStream(const char* name, bool freeDestroyedList);
    void UnloadUnusedStreams();
    bool IsStreamLoaded(const char* name);
    bool IsStreamOpen(const char* path);
    SerializedFile* GetSerializedFileAtPath(const char* path);
    PersistentString GetStreamLoadError(const char* path);

    // Loading objects. An object already in the instance-ID map is the answer.
    Object* LoadObject(int32_t instanceID) override;
    Object* LoadObjectFromDisk(int32_t instanceID);
    // Entered with the integration mutex held; returns with it released.
    Object* TakeCompletedObject(int32_t instanceID);
    void IntegrateAllPendingObjects();
    void LoadPendingReferences();
    void LoadObjects(const int32_t* instanceIDs, int count, LoadProgress& progress);
    // Count -1 loads every object of the file. True when the file could not be opened.
    bool LoadWholeFile(const char* path, const int64_t* localIDs, int32_t* instanceIDs, int count, bool allotBlock,
                       LoadProgress& progress);
    void ExcludeLoadedInstanceIDs(int32_t* instanceIDs, int count);
    // Hands every pending object to the main thread through the queue.
    void QueuePendingInstanceIDs(IntegrationQueue& queue);
    // Entered without the integration mutex; true with it held.
    bool TryLockIntegration() { return m_IntegrationMutex.TryLock(); }
    void UnlockIntegration() { m_IntegrationMutex.Unlock(); }
    void MovePendingToAwakeQueue(const int32_t* instanceIDs, int count, AwakeQueue& queue);
    Object* GetOrProduceForThread(int32_t instanceID) override;
    bool VisitForThread(int32_t instanceID, bool produce, ThreadedVisit visit, void* user) override;
    Object* FindPendingObject(int32_t instanceID) override;
    Object* FindCompletedPendingObject(int32_t instanceID) override;
    bool DeferDestroyWhileRead(Object& member, int32_t targetID, DeferredDestroy destroy, float delay) override;
    void ReleasePendingForDestroy(Object& object) override;
    // Main thread, after objects are handed over and woken: the destructions
    // deferred while they were read.
    void CarryOutDueDestroys();
    bool ReloadFromDisk(Object& object) override;

    int32_t GetActiveReadStream() const { return m_ActiveReadStream; }

protected:
    // A new stream's record and tables; called by FindOrAddPath.
    void AddStreamRecord();
    void CloseStream(int32_t streamIndex, bool freeDestroyedList);

private:
    SerializedFile* GetSerializedFileForObject(int32_t streamIndex, int64_t localID);
    void BuildFileIDTables(int32_t streamIndex);
    bool IsDestroyed(int32_t streamIndex, int64_t localID);
    Object* ProduceObject(SerializedFile& file, int32_t streamIndex, int64_t localID, int32_t instanceID);
    // Registers the object as pending (produced unless it is already) and
    // answers it; null when it cannot be produced.
    Object* ProduceAndRegisterPending(SerializedFile& file, int32_t streamIndex, int64_t localID, int32_t instanceID,
                                      bool requestRead);
    // Reads the object of a registered pending entry and completes it.
    // The progress, when given, queues the object for integration.
    void ReadPendingObject(SerializedFile& file, int32_t streamIndex, int64_t localID, Object& object,
                           int32_t instanceID, bool persistent, LoadProgress* progress);
    void CompletePendingObject(int32_t instanceID, const TypeTree* storedTree, bool changed, LoadProgress* progress);
    // Under the integration mutex, as the entry leaves the table: its
    // deferred destructions become due.
    void HandOver(const PendingObject& entry);
    int32_t ResolveScriptInstanceID(const LocalIdentifier& script, int32_t streamIndex);
    // Reads the scripts that the script components of the file (of stream
    // streamIndex) name and that are not in memory yet, except those of the
    // stream being loaded, which its own pass reads.
    void LoadScriptsNamedBy(SerializedFile& file, int32_t streamIndex, int32_t loadingStream);
    // The same for each file the stream's file refers to: a script field may
    // name a script component there, which is bound, and gives the field its
    // instance, only when its script is in memory as the field is read.
    void LoadScriptsOfReferencedFiles(int32_t streamIndex, int32_t loadingStream);
    // A script component binds to its script while it is read, when no
    // object may be loaded: an object read on its own (a resource asked for
    // by path, whose script may come after it in its file) has its script
    // read first, with those of the files it refers to.
    void LoadScriptOfBehaviour(Object& object, int32_t streamIndex);

    std::vector<StreamRecord, stl_allocator<StreamRecord, kMemSerializationId>> m_Streams;
    std::vector<StreamFileIDTable, stl_allocator<StreamFileIDTable, kMemSerializationId>> m_GlobalToLocal;
    std::vector<StreamFileIDTable, stl_allocator<StreamFileIDTable, kMemSerializationId>> m_LocalToGlobal;
    InstanceIDRemapper m_Remapper;
    std::vector<std::pair<PersistentString, PersistentString>,
                stl_allocator<std::pair<PersistentString, PersistentString>, kMemSerializationId>>
        m_PathRemaps;
    int32_t m_ActiveReadStream = -1;
    int32_t m_ActiveWriteStream = -1;
    std::set<PersistentString, std::less<PersistentString>, stl_allocator<PersistentString, kMemSerializationId>>
        m_LoadedStreamNames;
    Mutex m_MainMutex;
    Mutex m_IntegrationMutex;
    Mutex m_StreamNameMutex;
    PendingObjectTable m_Pending;

    struct DestroyRequest
    {
        int32_t memberID;
        int32_t targetID;
        DeferredDestroy destroy;
        float delay;
    };
    using DestroyRequests = std::vector<DestroyRequest, stl_allocator<DestroyRequest, kMemSerializationId>>;
    // Both under the integration mutex: waiting for their member, and due.
    DestroyRequests m_DeferredDestroys;
    DestroyRequests m_DueDestroys;
};

// The one manager of the run: null before creation and after clean-up.
PersistentManager* GetPersistentManager();
void CreatePersistentManager();
// Also shuts the read manager down.
void CleanupPersistentManager();
