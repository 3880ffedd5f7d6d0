// The persistent manager's streams, file ID tables and instance IDs.
#include "Runtime/Persistent/PersistentManager.h"

#include <algorithm>

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TypeConversions.h"

// Translates between file-local IDs, streams and instance IDs, with one record and two file ID
// tables per stream. AddStreamRecord grows the three lists together, BuildFileIDTables fills the
// tables from the file's references, and CloseStream empties them while the index stays. Loading
// resolves references against the active read stream, writing against the active write stream. The
// queries by path take the main mutex themselves, while the two local identifier translations take
// no lock.
void LoadProgress::Advance()
{
    // Capped at the total, so extra calls cannot push the progress past the scale: with scale 0.9
    // and total 4, the second object reports 0.45 and the fourth 0.9. A total of zero reports 1 at
    // once instead of dividing by it.
    done = std::min(done + 1, total);
    if (progress != nullptr)
        *progress = total == 0 ? 1.0f : done * scale / total;
}

PersistentManager::PersistentManager()
{
    SetPersistentManagerInterface(this);
    SetLocalIdentifierMapping(this);
    RegisterAllConverters();
}

PersistentManager::~PersistentManager()
{
    {
        Mutex::AutoLock lock(m_MainMutex);
        for (size_t i = 0; i < m_Streams.size(); ++i)
            CloseStream(static_cast<int32_t>(i), true);
    }
    // Takes down in reverse order what the constructor set up, once the streams are closed.
    ClearConverters();
    SetLocalIdentifierMapping(nullptr);
    SetPersistentManagerInterface(nullptr);
}

void PersistentManager::AddStreamRecord()
{
    m_Streams.emplace_back();
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

void PersistentManager::CloseStream(int32_t streamIndex, bool freeDestroyedList)
{
    StreamRecord& record = m_Streams[static_cast<size_t>(streamIndex)];
    // When the list is kept, the objects it names stay hidden if the same stream gets a file
    // again, because IsDestroyed looks them up by stream index.
    if (freeDestroyedList && record.destroyedLocalIDs != nullptr)
    {
        LabelDeleteObject(record.destroyedLocalIDs, kMemSerializationId);
        record.destroyedLocalIDs = nullptr;
    }
    if (record.file != nullptr)
    {
        record.file->Release();
        record.file = nullptr;
    }
    // The file IDs number the closed file's own references and would mean something else for
    // another file.
    m_GlobalToLocal[static_cast<size_t>(streamIndex)].Clear();
    m_LocalToGlobal[static_cast<size_t>(streamIndex)].Clear();
}

void PersistentManager::BuildFileIDTables(int32_t streamIndex)
{
    const SerializedFile::ExternalList& externals = GetStream(streamIndex).file->GetExternals();
    // Copied: adding the references' streams may grow the stream vector.
    const std::vector<FileIdentifier, stl_allocator<FileIdentifier, kMemSerializationId>> references(externals.begin(),
                                                                                                     externals.end());
    // File IDs count from 1 because 0 stands for the file itself. If stream 2 refers to files that
    // get streams 5 and 7, its local IDs 0, 1 and 2 map to 2, 5 and 7. The tables are indexed
    // afresh in each pass, as AddFileReference may have reallocated the lists.
    for (size_t k = 1; k <= references.size(); ++k)
    {
        const int32_t global = AddFileReference(references[k - 1], true);
        m_GlobalToLocal[static_cast<size_t>(streamIndex)].Set(global, static_cast<int32_t>(k));
        m_LocalToGlobal[static_cast<size_t>(streamIndex)].Set(static_cast<int32_t>(k), global);
    }
    m_GlobalToLocal[static_cast<size_t>(streamIndex)].Set(streamIndex, 0);
    m_LocalToGlobal[static_cast<size_t>(streamIndex)].Set(0, streamIndex);
}

bool PersistentManager::IsDestroyed(int32_t streamIndex, int64_t localID)
{
    // The list is created at the first destruction, so null means that nothing of this stream was
    // destroyed.
    const DynamicArray<int64_t>* destroyed = m_Streams[static_cast<size_t>(streamIndex)].destroyedLocalIDs;
    return destroyed != nullptr && std::find(destroyed->begin(), destroyed->end(), localID) != destroyed->end();
}

SerializedFile* PersistentManager::GetSerializedFileForObject(int32_t streamIndex, int64_t localID)
{
    if (streamIndex < 0 || static_cast<size_t>(streamIndex) >= m_Streams.size())
        return nullptr;
    SerializedFile* file = GetStream(streamIndex).file;
    // A destroyed object is answered as if the file had never held it. The callers already hold
    // the main mutex.
    if (file == nullptr || !file->HasObject(localID) || IsDestroyed(streamIndex, localID))
        return nullptr;
    return file;
}

bool PersistentManager::InstanceIDToObjectFileRef(int32_t instanceID, ObjectFileRef& ref)
{
    Mutex::AutoLock lock(m_MainMutex);
    return m_Remapper.InstanceIDToObjectFileRef(instanceID, ref);
}

int32_t PersistentManager::InstanceIDForPathAndLocalID(const char* path, int64_t localID)
{
    Mutex::AutoLock lock(m_MainMutex);
    return m_Remapper.ObjectFileRefToInstanceID(ObjectFileRef{FindOrAddPath(path, true), localID});
}

int32_t PersistentManager::LocalIdentifierToInstanceID(int32_t fileID, int64_t pathID)
{
    // A path ID of 0 is the null reference, and without an active read stream a file ID has
    // nothing to be relative to. Both give instance ID 0.
    if (pathID == 0 || m_ActiveReadStream < 0)
        return 0;
    int32_t stream = m_ActiveReadStream;
    // File ID 0 stays in the stream being read and needs no lookup. Another ID is replaced by its
    // stream index, and one the table lacks makes the reference null.
    if (fileID != 0 && !m_LocalToGlobal[static_cast<size_t>(m_ActiveReadStream)].Find(fileID, stream))
        return 0;
    return m_Remapper.ObjectFileRefToInstanceID(ObjectFileRef{stream, pathID});
}

LocalIdentifier PersistentManager::InstanceIDToLocalIdentifier(int32_t instanceID)
{
    ObjectFileRef ref;
    // No write stream is set while the player runs: nothing to refer from.
    if (instanceID == 0 || m_ActiveWriteStream < 0 || !m_Remapper.InstanceIDToObjectFileRef(instanceID, ref))
        return LocalIdentifier();
    const size_t writeStream = static_cast<size_t>(m_ActiveWriteStream);
    int32_t fileID = 0;
    if (!m_GlobalToLocal[writeStream].Find(ref.serializedFileIndex, fileID))
    {
        SerializedFile* file = m_Streams[writeStream].file;
        if (file == nullptr)
            return LocalIdentifier();
        file->AddExternalRef(GetFileReference(ref.serializedFileIndex));
        // The reference was just appended and IDs count from 1, so the new size is its ID: after
        // two references, the third gets 3. Both tables record it, so the next object from that
        // stream reuses the entry.
        fileID = static_cast<int32_t>(file->GetExternals().size());
        m_GlobalToLocal[writeStream].Set(ref.serializedFileIndex, fileID);
        m_LocalToGlobal[writeStream].Set(fileID, ref.serializedFileIndex);
    }
    return LocalIdentifier{fileID, ref.localID};
}

void PersistentManager::MakeObjectUnpersistent(int32_t instanceID, int mode)
{
    // An ID with no live object goes on, as its mapping may still have to be removed; only a live
    // object that is not persistent has nothing to undo.
    Object* object = Object::IDToPointer(instanceID);
    if (object != nullptr && !object->IsPersistent())
        return;
    Mutex::AutoLock lock(m_MainMutex);
    ObjectFileRef ref;
    // The file position must be looked up before RemoveInstanceID drops the mapping. Only mode 1
    // marks the stored object as destroyed; with another mode the file can still provide it, under
    // a newly looked-up instance ID.
    if (mode == 1 && m_Remapper.InstanceIDToObjectFileRef(instanceID, ref) &&
        GetStream(ref.serializedFileIndex).file != nullptr)
    {
        StreamRecord& record = m_Streams[static_cast<size_t>(ref.serializedFileIndex)];
        if (record.destroyedLocalIDs == nullptr)
            record.destroyedLocalIDs = LabelNewObject<DynamicArray<int64_t>>(kMemSerializationId, kMemSerializationId);
        record.destroyedLocalIDs->push_back(ref.localID);
    }
    m_Remapper.RemoveInstanceID(instanceID);
    if (object != nullptr)
        object->SetIsPersistent(false);
}

bool PersistentManager::ForgetPathInstanceIDs(const char* path)
{
    Mutex::AutoLock lock(m_MainMutex);
    // Passing false keeps a mere question about an unknown path from adding a stream for it.
    const int32_t stream = FindOrAddPath(path, false);
    if (stream == -1)
        return false;
    m_Remapper.RemoveStream(stream);
    return true;
}

void PersistentManager::CollectLoadedInstanceIDsAtPath(const char* path, std::set<int32_t>& instanceIDs)
{
    Mutex::AutoLock lock(m_MainMutex);
    const int32_t stream = FindOrAddPath(path, false);
    if (stream == -1)
        return;
    // Taken after the main mutex, following the lock order, and held across the whole walk rather
    // than per ID.
    LockObjectCreation();
    m_Remapper.ForEachInStream(stream,
                               [&](int32_t instanceID)
                               {
                                   // The remapper also knows IDs that were allotted to objects not
                                   // loaded yet; these are left out.
                                   if (Object::IDToPointer(instanceID) != nullptr)
                                       instanceIDs.insert(instanceID);
                               });
    UnlockObjectCreation();
}

namespace
{
bool IsProducibleClass(int classID)
{
    // A class without a factory cannot be instantiated, so its stored objects are left out of the
    // listing.
    const ClassInfo* info = Object::ClassIDToClassInfo(classID);
    return info != nullptr && info->factory != nullptr;
}
}  // namespace

void PersistentManager::GetObjectLocalIDsAndClassIDsAtPath(const char* path, DynamicArray<int64_t>& localIDs,
                                                           DynamicArray<int32_t>& classIDs)
{
    Mutex::AutoLock lock(m_MainMutex);
    const int32_t stream = FindOrAddPath(path, true);
    SerializedFile* file = GetStream(stream).file;
    if (file == nullptr)
        return;
    DynamicArray<int64_t> all(kMemTempAllocId);
    file->GetAllPathIDs(all, &IsProducibleClass);
    // Results are appended to the caller's arrays, which are not cleared first.
    localIDs.reserve(all.size());
    classIDs.reserve(all.size());
    for (int64_t localID : all)
    {
        // Skipped before either array grows, so both stay parallel: with local IDs 1, 2 and 3 and
        // 2 destroyed, each array gains two entries, for 1 and 3.
        if (IsDestroyed(stream, localID))
            continue;
        localIDs.push_back(localID);
        classIDs.push_back(file->GetClassID(localID));
    }
}

void PersistentManager::GetObjectLocalIDsAtPath(const char* path, DynamicArray<int64_t>& localIDs)
{
    DynamicArray<int32_t> classIDs(kMemTempAllocId);
    GetObjectLocalIDsAndClassIDsAtPath(path, localIDs, classIDs);
}

int PersistentManager::GetSerializedClassID(int32_t instanceID)
{
    Mutex::AutoLock lock(m_MainMutex);
    ObjectFileRef ref;
    if (!m_Remapper.InstanceIDToObjectFileRef(instanceID, ref))
        return -1;
    SerializedFile* file = GetSerializedFileForObject(ref.serializedFileIndex, ref.localID);
    // The answer is -1 alike for an ID without a mapping, a stream without a file and an object
    // that is absent or destroyed.
    return file != nullptr ? file->GetClassID(ref.localID) : -1;
}

int PersistentManager::GetSerializedClassIDAtPath(const char* path, int64_t localID)
{
    Mutex::AutoLock lock(m_MainMutex);
    SerializedFile* file = GetSerializedFileForObject(FindOrAddPath(path, true), localID);
    return file != nullptr ? file->GetClassID(localID) : -1;
}

bool PersistentManager::IsLoadableFromDisk(int32_t instanceID)
{
    // An ID with no stored object arrives as class ID -1, and the test relies on that having no
    // class info. The main mutex is held only inside GetSerializedClassID, so the answer may be
    // outdated once returned.
    const ClassInfo* info = Object::ClassIDToClassInfo(GetSerializedClassID(instanceID));
    return info != nullptr && !info->isAbstract;
}

void PersistentManager::SkipReservedInstanceIDs()
{
    m_Remapper.SkipReservedInstanceIDs();
    Object::SkipReservedInstanceIDs();
}
