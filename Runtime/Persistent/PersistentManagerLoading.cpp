// Loading stored objects: on demand on the main thread, in batches on the
// loading thread, and handing them to the object model.
#include <algorithm>
#include <iterator>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/IntegrationQueue.h"
#include "Runtime/Persistent/ObjectReadTarget.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"

namespace
{
// Reads stored objects and passes them through m_Pending, which holds objects that exist but are
// not yet in the object map. An entry is produced empty, marked as requested, filled by
// ReadPendingObject and flagged completed; integration then takes it out, registers its ID and
// awakes it. Objects produced without a requested read stay unread until LoadPendingReferences
// works them off. The main mutex covers files and reads, the integration mutex covers m_Pending
// and the destroy lists, and code that holds both takes the main mutex first. Destroy requests
// against an object still being read wait until its entry leaves the table.
constexpr int kReadOnLoadingThread = 1;
constexpr int kAwakeFromLoadFile = 3;

using IDList = std::vector<int32_t, stl_allocator<int32_t, kMemTempAllocId>>;

// A local ID the file does not hold counts as no script; the presence test runs first so that
// GetClassID is asked only about stored objects.
bool IsScriptObject(const SerializedFile& file, int64_t localID)
{
    return file.HasObject(localID) && Object::ClassDerivesFrom(file.GetClassID(localID), MonoScript::kClassID);
}

// The creation lock covers the lookup alone. VisitForThread does its own lookup instead, because
// it has to keep the lock while the object is in use.
Object* FindInObjectMap(int32_t instanceID)
{
    LockObjectCreation();
    Object* object = Object::IDToPointer(instanceID);
    UnlockObjectCreation();
    return object;
}
}  // namespace

Object* PersistentManager::LoadObject(int32_t instanceID)
{
    // Locked by hand because TakeCompletedObject releases the mutex on both of its paths. It is
    // free again before the main mutex is taken below, which keeps the order of main first,
    // integration second.
    m_IntegrationMutex.Lock();
    if (Object* completed = TakeCompletedObject(instanceID))
        return completed;

    Mutex::AutoLock lock(m_MainMutex);
    // A second read would put a second object under the same ID and leave
    // the first unreachable.
    if (Object* loaded = FindInObjectMap(instanceID))
        return loaded;
    // Any other thread would have waited for the main mutex: the read in
    // progress is this thread's own.
    if (m_ActiveReadStream != -1)
    {
        LogError("Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors "
                 "of C# classes may not load objects either eg. EditorGUIUtility.TextContent should be moved to "
                 "OnEnable. See stacktrace.)");
        return nullptr;
    }
    // Reads made on behalf of this one, such as a behaviour's script, call LoadObjectFromDisk
    // directly and so bypass the recursion check above.
    Object* object = LoadObjectFromDisk(instanceID);
    // The object is still only an entry in m_Pending here. Integrating registers and awakes it
    // together with everything else that is pending, including objects it refers to.
    if (object != nullptr)
        IntegrateAllPendingObjects();
    return object;
}

// Must be entered with the integration mutex locked and returns with it unlocked. It needs no main
// mutex, so an object that is already read can be had while a loading thread holds that mutex for
// a batch. Null means there was no completed entry.
Object* PersistentManager::TakeCompletedObject(int32_t instanceID)
{
    PendingObject* entry = m_Pending.Find(instanceID);
    if (entry == nullptr || !entry->completed)
    {
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    // The pointer is copied out and the waiting destroys are handed over before Erase, since the
    // entry is gone afterwards.
    Object* object = entry->object;
    HandOver(*entry);
    m_Pending.Erase(instanceID);
    // Registered before the mutex is released, so a thread that searches the object map and
    // m_Pending under that mutex finds the object in one of the two.
    if (object != nullptr)
        Object::InsertInstanceID(object);
    m_IntegrationMutex.Unlock();
    if (object != nullptr)
        object->AwakeFromLoad(kAwakeFromLoadFile);
    // Comes after the awake call, so a deferred destroy runs against an object that is registered
    // and awake.
    CarryOutDueDestroys();
    return object;
}

// Leaves the object completed in m_Pending; the caller has to see to its integration. Returns null
// when the ID has no stored location, its file is not available or the object cannot be produced.
Object* PersistentManager::LoadObjectFromDisk(int32_t instanceID)
{
    Mutex::AutoLock lock(m_MainMutex);
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        PendingObject* entry = m_Pending.Find(instanceID);
        // A requested read may still be in progress further up the call chain, so the object
        // returned here can be incomplete. Stopping at this point is what ends circular loads. An
        // entry that was only produced for a reference has the flag unset and goes on to be read.
        if (entry != nullptr && entry->readRequested)
            return entry->object;
    }
    ObjectFileRef ref;
    if (!m_Remapper.InstanceIDToObjectFileRef(instanceID, ref))
        return nullptr;
    SerializedFile* file = GetSerializedFileForObject(ref.serializedFileIndex, ref.localID);
    if (file == nullptr)
        return nullptr;
    Object* object = ProduceAndRegisterPending(*file, ref.serializedFileIndex, ref.localID, instanceID, true);
    if (object == nullptr)
        return nullptr;
    // Has to precede the read, because the component looks for its script while being read. The
    // script ID is already known, as ProduceObject sets it.
    LoadScriptOfBehaviour(*object, ref.serializedFileIndex);
    ReadPendingObject(*file, ref.serializedFileIndex, ref.localID, *object, instanceID, true, nullptr);
    return object;
}

void PersistentManager::LoadScriptOfBehaviour(Object& object, int32_t streamIndex)
{
    const MonoBehaviour* behaviour = DynamicObjectCast<MonoBehaviour>(&object);
    if (behaviour == nullptr)
        return;
    // The -1 stands for no stream, so LoadScriptsNamedBy leaves out no file as the one being
    // loaded.
    LoadScriptsOfReferencedFiles(streamIndex, -1);
    const int32_t scriptID = behaviour->GetScriptInstanceID();
    if (scriptID == 0 || FindInObjectMap(scriptID) != nullptr)
        return;
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        const PendingObject* entry = m_Pending.Find(scriptID);
        // The script is already read or on its way; an entry that is merely produced falls through
        // and is read now.
        if (entry != nullptr && entry->readRequested)
            return;
    }
    LoadObjectFromDisk(scriptID);
}

void PersistentManager::ReadPendingObject(SerializedFile& file, int32_t streamIndex, int64_t localID, Object& object,
                                          int32_t instanceID, bool persistent, LoadProgress* progress)
{
    // Saved and restored rather than reset to -1, so reads can nest: if a read in stream 4 leads
    // to one in stream 7, the value goes 4, 7, 4 and the outer read keeps resolving its file IDs
    // against stream 4. The main mutex must be held, as the field is shared.
    const int32_t previous = m_ActiveReadStream;
    m_ActiveReadStream = streamIndex;
    ObjectReadTarget target(object);
    const TypeTree* storedTree = nullptr;
    bool changed = false;
    file.ReadObject(localID, kReadOnLoadingThread, persistent, target, &storedTree, &changed);
    m_ActiveReadStream = previous;
    CompletePendingObject(instanceID, storedTree, changed, progress);
}

// Returns the one object for the ID, whether it was pending before or is made now. Lookup,
// production and insertion share one hold of the integration mutex, so two threads cannot each
// produce an object for the same ID.
Object* PersistentManager::ProduceAndRegisterPending(SerializedFile& file, int32_t streamIndex, int64_t localID,
                                                     int32_t instanceID, bool requestRead)
{
    // The object, not its entry: another thread's insert may move the
    // table's entries as soon as the lock is let go.
    Mutex::AutoLock integration(m_IntegrationMutex);
    if (PendingObject* entry = m_Pending.Find(instanceID))
    {
        // Requests only add up: a later call with false never withdraws a read that was asked for
        // earlier.
        entry->readRequested |= requestRead;
        return entry->object;
    }
    Object* object = ProduceObject(file, streamIndex, localID, instanceID);
    if (object == nullptr)
        return nullptr;
    PendingObject entry;
    entry.instanceID = instanceID;
    entry.object = object;
    entry.readRequested = requestRead;
    m_Pending.Insert(entry);
    return object;
}

int32_t PersistentManager::ResolveScriptInstanceID(const LocalIdentifier& script, int32_t streamIndex)
{
    // File IDs in an identifier are relative to the file that contains it, so that file's stream
    // is made the active one for the conversion. File ID 1 may name different files in streams 4
    // and 7.
    const int32_t previous = m_ActiveReadStream;
    m_ActiveReadStream = streamIndex;
    const int32_t instanceID = LocalIdentifierToInstanceID(script.m_FileID, script.m_PathID);
    m_ActiveReadStream = previous;
    return instanceID;
}

Object* PersistentManager::ProduceObject(SerializedFile& file, int32_t streamIndex, int64_t localID,
                                         int32_t instanceID)
{
    int classID = -1;
    LocalIdentifier script;
    MemLabelIdentifier label = kMemBaseObjectId;
    if (!file.GetObjectInfo(localID, classID, script, label))
        return nullptr;
    // The object does not go into the object map here; InsertInstanceID or the awake queue's
    // RegisterInstanceIDs does that at integration.
    Object* object = Object::Produce(classID, instanceID, label, kCreateOnLoadingThread);
    if (object == nullptr)
    {
        LogError(FormatString("Could not produce class with ID %d", classID).c_str());
        return nullptr;
    }
    MonoBehaviour* behaviour = DynamicObjectCast<MonoBehaviour>(object);
    // A path ID of 0 means the file names no script for this object.
    if (script.m_PathID != 0 && behaviour != nullptr)
    {
        // The script is only found here, not loaded: its ID is kept either way.
        const int32_t scriptID = ResolveScriptInstanceID(script, streamIndex);
        behaviour->SetScriptInstanceID(scriptID);
    }
    return object;
}

void PersistentManager::CompletePendingObject(int32_t instanceID, const TypeTree* storedTree, bool changed,
                                              LoadProgress* progress)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    // Looked up again by ID because the read ran without this mutex, and other threads may have
    // inserted entries and moved the table meanwhile.
    PendingObject* entry = m_Pending.Find(instanceID);
    if (entry == nullptr)
        return;
    // The threaded awake step must be over before completed is set, since from then on other
    // threads may treat the object as finished.
    entry->object->AwakeFromLoadThreaded();
    entry->storedTypeTree = storedTree;
    entry->typeTreeChanged = changed;
    // The reader's last touch: once completed and unlocked, the main thread
    // may take the object, or destroy it.
    if (progress != nullptr)
        progress->QueueForIntegration(*entry->object);
    entry->completed = true;
}

// Moves the destroy requests that wait for this entry to the due list, keeping their order. With
// waiting member IDs 5, 8, 5 and entry 5, both requests for 5 become due and 8 stays. The caller
// holds the integration mutex, so the callbacks are not run here but later by CarryOutDueDestroys.
// Call it before the entry is erased, as it reads the entry's flag and ID.
void PersistentManager::HandOver(const PendingObject& entry)
{
    if (!entry.destroyDeferred)
        return;
    const auto waitsForEntry = [&](const DestroyRequest& request) { return request.memberID == entry.instanceID; };
    std::copy_if(m_DeferredDestroys.begin(), m_DeferredDestroys.end(), std::back_inserter(m_DueDestroys),
                 waitsForEntry);
    m_DeferredDestroys.erase(std::remove_if(m_DeferredDestroys.begin(), m_DeferredDestroys.end(), waitsForEntry),
                             m_DeferredDestroys.end());
}

void PersistentManager::CarryOutDueDestroys()
{
    DestroyRequests due;
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        // Swapping the list out lets the loop run without taking the mutex for the callbacks, and
        // requests that become due meanwhile go into the emptied member instead of the list being
        // walked.
        due.swap(m_DueDestroys);
    }
    for (const DestroyRequest& request : due)
        request.destroy(request.targetID, request.delay);
}

void PersistentManager::LoadPendingReferences()
{
    // The main mutex first, as everywhere: the reads below take it again.
    Mutex::AutoLock lock(m_MainMutex);
    // Reading an object can produce entries for what it refers to, so passes repeat until one
    // finds nothing unread. If A refers to B and B to C, the first pass reads B and adds C, the
    // second reads C and the third returns.
    for (;;)
    {
        IDList unread;
        {
            Mutex::AutoLock integration(m_IntegrationMutex);
            // IDs are gathered first because the reads below insert into m_Pending, which must not
            // happen while it is being walked.
            m_Pending.ForEach(
                [&](const PendingObject& entry)
                {
                    if (!entry.readRequested)
                        unread.push_back(entry.instanceID);
                });
        }
        if (unread.empty())
            return;
        for (int32_t instanceID : unread)
        {
            if (LoadObjectFromDisk(instanceID) == nullptr)
            {
                // Unreadable: drop it, or the passes would never end. A
                // script field may hold its wrapper already: destroying it
                // unbinds the wrapper, which then reads as null.
                Mutex::AutoLock integration(m_IntegrationMutex);
                PendingObject* entry = m_Pending.Find(instanceID);
                // The flag is still unset only if the load failed before it could mark the entry,
                // that is, when no stored location or file was found.
                if (entry != nullptr && !entry->readRequested)
                {
                    Object* object = entry->object;
                    HandOver(*entry);
                    m_Pending.Erase(instanceID);
                    LockObjectCreation();
                    Object::DestroyUnderLock(object);
                    UnlockObjectCreation();
                }
            }
        }
    }
}

void PersistentManager::IntegrateAllPendingObjects()
{
    Mutex::AutoLock lock(m_MainMutex);
    Mutex::AutoLock integration(m_IntegrationMutex);
    // Awaking objects may load others and fill m_Pending again, hence the loop.
    while (!m_Pending.empty())
    {
        LoadPendingReferences();
        AwakeQueue queue(kMemTempAllocId);
        queue.Reserve(m_Pending.size());
        m_Pending.ForEach([&](const PendingObject& entry) {
            HandOver(entry);
            if (entry.object != nullptr)
                queue.Add(*entry.object);
        });
        // The queue now holds the object pointers. The table is emptied before anything awakes, so
        // entries added by awake code belong to the next round and are not wiped.
        m_Pending.Reset();
        // The whole batch is registered before the first object awakes, so objects in it can find
        // one another by ID whatever their order.
        queue.RegisterInstanceIDs();
        queue.AwakeAll();
    }
    CarryOutDueDestroys();
}

// Overwrites with 0 the IDs that are pending or loaded; the loaders take 0 to mean skip. With 12
// and 40 pending, the input 7, 40, 12 becomes 7, 0, 0, and 7 is then checked against the object
// map.
void PersistentManager::ExcludeLoadedInstanceIDs(int32_t* instanceIDs, int count)
{
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        IDList pending;
        pending.reserve(m_Pending.size());
        m_Pending.ForEach([&](const PendingObject& entry) { pending.push_back(entry.instanceID); });
        std::sort(pending.begin(), pending.end());
        for (int i = 0; i < count; ++i)
        {
            if (std::binary_search(pending.begin(), pending.end(), instanceIDs[i]))
                instanceIDs[i] = 0;
        }
    }
    // The object map is checked second: an object that TakeCompletedObject moves out of m_Pending
    // between the two checks is still found here.
    LockObjectCreation();
    Object::ZeroLoadedInstanceIDs(instanceIDs, count);
    UnlockObjectCreation();
}

void PersistentManager::LoadObjects(const int32_t* instanceIDs, int count, LoadProgress& progress)
{
    if (count <= 0)
        return;
    Mutex::AutoLock lock(m_MainMutex);
    // Works on a copy, because the exclusion writes zeros into the array and the caller's is
    // const.
    IDList ids(instanceIDs, instanceIDs + count);
    ExcludeLoadedInstanceIDs(ids.data(), count);
    for (int32_t instanceID : ids)
    {
        // Counted before the skip tests, so IDs that are already loaded or cannot be found still
        // move the progress on.
        progress.Advance();
        ObjectFileRef ref;
        if (instanceID == 0 || !m_Remapper.InstanceIDToObjectFileRef(instanceID, ref))
            continue;
        SerializedFile* file = GetSerializedFileForObject(ref.serializedFileIndex, ref.localID);
        if (file == nullptr)
            continue;
        Object* object = ProduceAndRegisterPending(*file, ref.serializedFileIndex, ref.localID, instanceID, true);
        if (object == nullptr)
            continue;
        ReadPendingObject(*file, ref.serializedFileIndex, ref.localID, *object, instanceID, true, &progress);
    }
    LoadPendingReferences();
}

// Returns true when the file was left unread and false once it was worked through. A count of -1
// means every object in the file; the two arrays passed in are then ignored and local ones are
// used.
bool PersistentManager::LoadWholeFile(const char* path, const int64_t* localIDs, int32_t* instanceIDs, int count,
                                      bool allotBlock, LoadProgress& progress)
{
    Mutex::AutoLock lock(m_MainMutex);
    const int32_t stream = FindOrAddPath(path, true);
    SerializedFile* file = GetStream(stream).file;
    if (file == nullptr)
        return true;

    DynamicArray<int64_t> allLocalIDs(kMemTempAllocId);
    IDList allInstanceIDs;
    if (count == -1)
    {
        GetObjectLocalIDsAtPath(path, allLocalIDs);
        count = static_cast<int>(allLocalIDs.size());
        // The caller could not know this count in advance, so the total grows by it to match the
        // Advance calls below.
        progress.total += static_cast<float>(count);
        allInstanceIDs.assign(allLocalIDs.size(), 0);
        localIDs = allLocalIDs.data();
        instanceIDs = allInstanceIDs.data();
    }

    if (allotBlock)
    {
        int64_t highest = 0;
        for (int i = 0; i < count; ++i)
            highest = std::max(highest, localIDs[i]);
        // Cleared before SetBlock can fail, so the caller gets zeros and no stale IDs when the
        // file is left unread.
        for (int i = 0; i < count; ++i)
            instanceIDs[i] = 0;
        // A local ID whose block ID would not fit leaves the whole file unread.
        if (!m_Remapper.SetBlock(stream, highest))
            return true;
        for (int i = 0; i < count; ++i)
            instanceIDs[i] = m_Remapper.BlockContains(localIDs[i]) ? m_Remapper.BlockInstanceID(localIDs[i]) : 0;
    }
    else
    {
        for (int i = 0; i < count; ++i)
            instanceIDs[i] = m_Remapper.ObjectFileRefToInstanceID(ObjectFileRef{stream, localIDs[i]});
        ExcludeLoadedInstanceIDs(instanceIDs, count);
    }

    // A script component binds to its script as it is read and, on this
    // thread, finds only scripts already read: the scripts of other files
    // are read first, then this file's, then everything else.
    LoadScriptsNamedBy(*file, stream, stream);
    LoadScriptsOfReferencedFiles(stream, stream);
    for (const bool scriptsPass : {true, false})
    {
        for (int i = 0; i < count; ++i)
        {
            if (IsScriptObject(*file, localIDs[i]) != scriptsPass)
                continue;
            // Each object passes the filter in exactly one of the two passes and is counted once:
            // 10 objects with 3 scripts give 3 and then 7 steps.
            progress.Advance();
            if (instanceIDs[i] == 0)
                continue;
            Object* object = ProduceAndRegisterPending(*file, stream, localIDs[i], instanceIDs[i], true);
            if (object == nullptr)
                continue;
            // Block loads produce scene objects, which are not persistent.
            ReadPendingObject(*file, stream, localIDs[i], *object, instanceIDs[i], !allotBlock, &progress);
        }
    }
    // Must run before the block is cleared, since LoadObjectFromDisk relies on the remapper to
    // turn instance IDs into file locations.
    LoadPendingReferences();
    if (allotBlock)
        m_Remapper.ClearBlock();
    return false;
}

void PersistentManager::LoadScriptsNamedBy(SerializedFile& file, int32_t streamIndex, int32_t loadingStream)
{
    for (const LocalIdentifier& script : file.GetScriptTypes())
    {
        const int32_t instanceID = ResolveScriptInstanceID(script, streamIndex);
        ObjectFileRef ref;
        // Scripts stored in loadingStream are left out because LoadWholeFile reads them itself in
        // its scripts pass.
        if (instanceID == 0 || FindInObjectMap(instanceID) != nullptr ||
            !m_Remapper.InstanceIDToObjectFileRef(instanceID, ref) || ref.serializedFileIndex == loadingStream)
            continue;
        LoadObjectFromDisk(instanceID);
    }
}

void PersistentManager::LoadScriptsOfReferencedFiles(int32_t streamIndex, int32_t loadingStream)
{
    SerializedFile* file = GetStream(streamIndex).file;
    if (file == nullptr)
        return;
    const int32_t externalCount = static_cast<int32_t>(file->GetExternals().size());
    // External files are numbered from 1, so with two externals the IDs 1 and 2 are looked up. IDs
    // without a mapping, or mapped back to this same stream, are skipped.
    for (int32_t fileID = 1; fileID <= externalCount; ++fileID)
    {
        int32_t external = -1;
        if (!m_LocalToGlobal[static_cast<size_t>(streamIndex)].Find(fileID, external) || external == streamIndex)
            continue;
        if (SerializedFile* referenced = GetStream(external).file)
            LoadScriptsNamedBy(*referenced, external, loadingStream);
    }
}

void PersistentManager::QueuePendingInstanceIDs(IntegrationQueue& queue)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    // The entries stay in the table; MovePendingToAwakeQueue later takes them out by these IDs.
    m_Pending.ForEach([&](const PendingObject& entry) { queue.Push(entry.instanceID); });
}

void PersistentManager::MovePendingToAwakeQueue(const int32_t* instanceIDs, int count, AwakeQueue& queue)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    // A negative count is raised to 0, since converting it to size_t would ask for an enormous
    // reservation.
    queue.Reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
    {
        PendingObject* entry = m_Pending.Find(instanceIDs[i]);
        if (entry == nullptr)
            continue;
        // This only makes the waiting destroys due. They are carried out by the next
        // CarryOutDueDestroys, not here.
        HandOver(*entry);
        if (entry->object != nullptr)
            queue.Add(*entry->object);
        m_Pending.Erase(instanceIDs[i]);
    }
}

// The result may be an object without its stored values: a new entry is registered with no read
// requested, and LoadPendingReferences reads it later.
Object* PersistentManager::GetOrProduceForThread(int32_t instanceID)
{
    {
        // Lookups alone need no main mutex.
        Mutex::AutoLock integration(m_IntegrationMutex);
        if (Object* object = FindInObjectMap(instanceID))
            return object;
        if (PendingObject* entry = m_Pending.Find(instanceID))
            return entry->object;
    }
    // Producing needs the main mutex, which comes before the integration
    // mutex: taking it while holding the integration mutex would deadlock
    // against a loading thread that holds the main mutex for its batch.
    Mutex::AutoLock lock(m_MainMutex);
    ObjectFileRef ref;
    if (!m_Remapper.InstanceIDToObjectFileRef(instanceID, ref))
        return nullptr;
    SerializedFile* file = GetSerializedFileForObject(ref.serializedFileIndex, ref.localID);
    if (file == nullptr)
        return nullptr;
    // Checked again because the object may have been integrated while this thread waited for the
    // main mutex. The matching second look at m_Pending happens in ProduceAndRegisterPending.
    if (Object* object = FindInObjectMap(instanceID))
        return object;
    return ProduceAndRegisterPending(*file, ref.serializedFileIndex, ref.localID, instanceID, false);
}

// The flag passed to visit is false for a finished object, visited under lock, and true for one
// not yet completed, visited without the locks taken here. Returns false if there is nothing to
// visit.
bool PersistentManager::VisitForThread(int32_t instanceID, bool produce, ThreadedVisit visit, void* user)
{
    Object* owned = nullptr;
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        {
            LockObjectCreation();
            Object* inMap = Object::IDToPointer(instanceID);
            if (inMap != nullptr)
                visit(*inMap, false, user);
            UnlockObjectCreation();
            if (inMap != nullptr)
                return true;
        }
        if (PendingObject* entry = m_Pending.Find(instanceID))
        {
            if (entry->completed)
            {
                // Visited under the integration mutex, because a completed object may be taken by
                // the main thread as soon as it is released.
                visit(*entry->object, false, user);
                return true;
            }
            owned = entry->object;
        }
    }
    if (owned == nullptr && produce)
        owned = GetOrProduceForThread(instanceID);
    if (owned == nullptr)
        return false;
    visit(*owned, true, user);
    return true;
}

Object* PersistentManager::FindPendingObject(int32_t instanceID)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    PendingObject* entry = m_Pending.Find(instanceID);
    return entry != nullptr ? entry->object : nullptr;
}

// Unlike FindPendingObject, this hides objects that are unread or still being read.
Object* PersistentManager::FindCompletedPendingObject(int32_t instanceID)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    PendingObject* entry = m_Pending.Find(instanceID);
    return entry != nullptr && entry->completed ? entry->object : nullptr;
}

// Returns true if the destroy was queued until the member's entry is handed over. False means that
// this object is not waiting to be read, and nothing was queued.
bool PersistentManager::DeferDestroyWhileRead(Object& member, int32_t targetID, DeferredDestroy destroy, float delay)
{
    MOXEL_ASSERT(destroy != nullptr);
    Mutex::AutoLock integration(m_IntegrationMutex);
    PendingObject* entry = m_Pending.Find(member.GetInstanceID());
    if (entry == nullptr || entry->object != &member || entry->completed)
        return false;
    entry->destroyDeferred = true;
    m_DeferredDestroys.push_back(DestroyRequest{member.GetInstanceID(), targetID, destroy, delay});
    return true;
}

void PersistentManager::ReleasePendingForDestroy(Object& object)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    PendingObject* entry = m_Pending.Find(object.GetInstanceID());
    // The pointer is compared too, so that an entry holding another object under the same ID is
    // left alone.
    if (entry == nullptr || entry->object != &object)
        return;
    MOXEL_ASSERT(entry->completed);
    HandOver(*entry);
    m_Pending.Erase(object.GetInstanceID());
}

// Reads the stored values into the existing object, so no pending entry is made and no type tree
// results are asked for.
bool PersistentManager::ReloadFromDisk(Object& object)
{
    Mutex::AutoLock lock(m_MainMutex);
    ObjectFileRef ref;
    if (!m_Remapper.InstanceIDToObjectFileRef(object.GetInstanceID(), ref))
    {
        LogError("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file = GetSerializedFileForObject(ref.serializedFileIndex, ref.localID);
    if (file == nullptr)
    {
        LogError("Trying to reload asset but can't find object on disk");
        return false;
    }
    m_ActiveReadStream = ref.serializedFileIndex;
    ObjectReadTarget target(object);
    file->ReadObject(ref.localID, kReadOnLoadingThread, true, target, nullptr, nullptr);
    object.AwakeFromLoadThreaded();
    // Reset before AwakeFromLoad, because LoadObject refuses to work while a stream is active and
    // awake code may load objects.
    m_ActiveReadStream = -1;
    object.AwakeFromLoad(kAwakeFromLoadFile);
    // The read may have produced entries for newly referenced objects, which are read and awakened
    // here.
    IntegrateAllPendingObjects();
    return true;
}
