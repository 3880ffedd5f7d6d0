// SerializedFile: one opened serialized file. Open parses the header and
// the metadata once (the classes with their stored type trees, the objects
// with their byte ranges, the script types and the external files), then
// ReadObject reads single objects on demand into objects of the right
// class, with the converting read where the stored layout differs from the
// current one. Shared through a reference count.
//
// A file may come from outside: every size, count, offset and index of the
// header and the metadata is checked, in 64-bit arithmetic, before it is
// used; a file that fails a check is rejected with a logged error and no
// read ever leaves its bytes.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Serialize/CachedBlockReader.h"
#include "Runtime/Serialize/ConvertingObjectReads.h"
#include "Runtime/Serialize/FileIdentifier.h"
#include "Runtime/Serialize/LocalIdentifierMapping.h"
#include "Runtime/Serialize/PlainObjectReads.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Support/Hash128.h"

class CacheReaderBase;
class ConversionPlan;
class SerializedObjectTarget;
class TypeTree;
struct MetadataCursor;

// One class of the file; its layout state is decided on the first read.
struct SerializedType
{
    static constexpr int32_t kLayoutUnknown = -1;
    static constexpr int32_t kLayoutSame = 0;
    static constexpr int32_t kLayoutDifferent = 1;

    Hash128 m_ScriptHash;
    Hash128 m_TypeHash;
    TypeTree* m_StoredTree = nullptr;  // owned; null in files without type trees
    // Owned; built on the first converting read of the type, for m_StoredTree.
    ConversionPlan* m_Plan = nullptr;
    int32_t m_LayoutState = kLayoutUnknown;
};

struct ObjectInfo
{
    uint32_t byteStart;  // from the serialized file's start, data offset included
    uint32_t byteSize;
    uint32_t typeID;
    uint16_t classID;
    int16_t scriptTypeIndex;  // -1: none
    uint8_t stripped;
};

struct SerializedObjectEntry
{
    int64_t pathID;
    ObjectInfo info;
};

class SerializedFile
{
public:
    using TypeMap = std::map<int32_t, SerializedType, std::less<int32_t>,
                             stl_allocator<std::pair<const int32_t, SerializedType>, kMemSerializationId>>;
    using ExternalList = std::deque<FileIdentifier, stl_allocator<FileIdentifier, kMemSerializationId>>;

    // Open results.
    static constexpr int kOpened = 0;
    static constexpr int kNewerVersion = 1;
    static constexpr int kOpenFailed = -1;

    // A new file with reference count 1.
    static SerializedFile* Create();
    // The last release destroys the file; any thread may release.
    void Release();

    // Opens the file at path through a file cacher of the given block size,
    // which reads through the process-wide read manager. The serialized file
    // starts at startOffset; length -1 takes the file's length.
    int Open(const char* path, size_t blockSize, uint32_t options, uint32_t startOffset = 0, int64_t length = -1);
    // The same over bytes in memory, which must outlive the file.
    int OpenFromMemory(const DynamicArray<uint8_t>& bytes, uint32_t options, uint32_t startOffset = 0,
                       int64_t length = -1);

    // Reads the object stored under pathID into object; false, with nothing
    // read, when the file has no such object. Mode 1 reads on the loading
    // thread. storedTree (may be null) receives the stored tree of its type,
    // converted (may be null) whether the converting read was used. Inline
    // for the common case: an object of a file numbered without gaps whose
    // type was read plainly before.
    bool ReadObject(int64_t pathID, int mode, bool persistent, SerializedObjectTarget& object,
                    const TypeTree** storedTree, bool* converted)
    {
        const uint64_t offset = PathOffset(pathID);
        if (offset < m_ContiguousCount)
        {
            const SerializedObjectEntry& entry = m_Objects[static_cast<size_t>(offset)];
            if (m_PlainReads.Serves(entry.info.typeID))
            {
                ReadServed(pathID, entry, mode, persistent, object, storedTree, converted);
                return true;
            }
            if (m_ConvertingReads.Serves(entry.info.typeID))
            {
                ReadConverted(pathID, entry, m_ConvertingReads.GetServedType(), mode, persistent, object, storedTree,
                              converted);
                return true;
            }
        }
        return ReadObjectDecidingType(pathID, mode, persistent, object, storedTree, converted);
    }

    // False when the path ID is not in the file. The script is (-1, 0) when
    // the object has none.
    bool GetObjectInfo(int64_t pathID, int& classID, LocalIdentifier& script, MemLabelIdentifier& label) const;
    bool HasObject(int64_t pathID) const { return FindObject(pathID) != nullptr; }
    // Only for path IDs known to be in the file.
    int GetClassID(int64_t pathID) const;
    // The last object's path ID, 0 when there are none.
    int64_t GetHighestPathID() const;
    // The path IDs of the objects whose class the caller can produce, in file order.
    void GetAllPathIDs(DynamicArray<int64_t>& pathIDs, bool (*isProducible)(int classID)) const;
    void AddExternalRef(const FileIdentifier& file);

    const SerializedObjectEntry* FindObject(int64_t pathID) const
    {
        const uint64_t offset = PathOffset(pathID);
        if (offset < m_ContiguousCount)
            return &m_Objects[static_cast<size_t>(offset)];
        return FindObjectWithGaps(pathID, offset);
    }
    const DynamicArray<SerializedObjectEntry>& GetObjects() const { return m_Objects; }
    const TypeMap& GetTypes() const { return m_Types; }
    const DynamicArray<LocalIdentifier>& GetScriptTypes() const { return m_ScriptTypes; }
    const ExternalList& GetExternals() const { return m_Externals; }
    int GetVersion() const { return m_Version; }
    bool IsByteSwapped() const { return m_ByteSwapped; }
    bool HasTypeTrees() const { return m_HasTypeTrees; }
    int32_t GetBuildTarget() const { return m_BuildTarget; }
    uint32_t GetOptions() const { return m_Options; }
    const char* GetPathName() const;
    // Set for a file that was handed over explicitly (asset bundles, web
    // streams); such a file is never closed for being unused.
    void SetLoadedExplicitly(bool loaded) { m_LoadedExplicitly = loaded; }
    bool IsLoadedExplicitly() const { return m_LoadedExplicitly; }

private:
    template <class T, class... Args>
    friend T* LabelNewObject(MemLabelIdentifier label, Args&&... args);
    template <class T>
    friend void LabelDeleteObject(T* object, MemLabelIdentifier label) noexcept;

    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // Drops the types, objects, scripts and externals of the last open, and what reads kept of them.
    void ForgetTables();
    int OpenWithCacher(CacheReaderBase* cacher, uint32_t options, uint32_t startOffset, int64_t length);
    // Unsigned, so IDs below the first wrap to large offsets and miss.
    uint64_t PathOffset(int64_t pathID) const { return uint64_t(pathID) - uint64_t(m_FirstPathID); }
    // ReadObject for every other object: found by the path index or by
    // search, or of a type not served by m_PlainReads, whose layout it
    // decides before taking the plain or the converting read.
    bool ReadObjectDecidingType(int64_t pathID, int mode, bool persistent, SerializedObjectTarget& object,
                                const TypeTree** storedTree, bool* converted);
    // The whole read of the object of pathID, found at entry, whose type m_PlainReads serves.
    void ReadServed(int64_t pathID, const SerializedObjectEntry& entry, int mode, bool persistent,
                    SerializedObjectTarget& object, const TypeTree** storedTree, bool* converted);
    // The whole read of the object of pathID, found at entry, whose type's
    // stored layout differs from the object's.
    void ReadConverted(int64_t pathID, const SerializedObjectEntry& entry, SerializedType& type, int mode,
                       bool persistent, SerializedObjectTarget& object, const TypeTree** storedTree, bool* converted);
    uint32_t GetReadFlags(int mode) const;
    // Reads the object in the stored layout; a size other than the stored one is reported.
    void ReadPlain(int64_t pathID, const SerializedObjectEntry& entry, uint32_t flags, bool persistent,
                   SerializedObjectTarget& object);
    // What every read ends with.
    void FinishRead(SerializedObjectTarget& object, TypeTree* stored, const TypeTree** storedTree);
    int ReadHeader();
    bool ReadStreamBytes(void* destination, uint64_t position, uint64_t size);
    bool CopyAndReadMetadata();
    bool ReadMetadata(const uint8_t* begin, const uint8_t* end);
    bool ReadTypes(MetadataCursor& cursor);
    bool ReadObjectEntries(MetadataCursor& cursor);
    bool CheckEngineVersion();
    bool ReadScriptTypes(MetadataCursor& cursor);
    bool ReadExternals(MetadataCursor& cursor);
    bool ExtractScriptReferences();
    bool ExtractScriptReference(SerializedObjectEntry& entry);
    bool CheckScriptReferences();
    void FixClassIDs();
    bool IsBuiltinResourceFile(int32_t fileIndex) const;
    // Chooses how path IDs find their entries once the object table is final.
    void BuildPathIndex();
    const SerializedObjectEntry* FindObjectWithGaps(int64_t pathID, uint64_t offset) const;
    SerializedType* FindType(uint32_t typeID);
    // Finds the entry again: a reader of many objects keeps nothing for this rare report.
    void ReportLayoutMismatch(int64_t pathID, const SerializedObjectTarget& object, uint64_t bytesRead) const;
    // Logs why the file cannot be read; always false.
    bool Reject(const char* reason) const;

    std::atomic<int32_t> m_ReferenceCount{1};
    CacheReaderBase* m_Cacher = nullptr;
    CacheReaderShape m_CacherShape;  // taken when the cacher is set
    uint32_t m_StartOffset = 0;
    uint64_t m_StreamLength = 0;
    uint32_t m_Options = 0;
    int m_Version = 0;
    uint32_t m_MetadataSize = 0;
    uint32_t m_FileSize = 0;
    uint32_t m_DataOffset = 0;
    uint64_t m_ObjectLimit = 0;
    bool m_ByteSwapped = false;
    bool m_HasTypeTrees = false;
    bool m_LoadedExplicitly = false;
    int32_t m_BuildTarget = -2;
    MemLabelIdentifier m_ObjectMemoryLabel;
    std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemSerializationId>> m_EngineVersion;
    TypeMap m_Types;
    DynamicArray<SerializedObjectEntry> m_Objects;
    // Path-ID lookup: our writer numbers objects 1, 2, 3 ... so an entry is
    // found by subtraction; tables with a few gaps go through m_PathIndex
    // (entry index + 1 per path ID, 0 for a gap); sparse ones by binary search.
    int64_t m_FirstPathID = 0;
    // The number of objects when their path IDs have no gap, else 0: one
    // comparison tells a found entry from every other case.
    uint64_t m_ContiguousCount = 0;
    DynamicArray<uint32_t> m_PathIndex;
    // The type of the object read last: files hold long runs of one class.
    SerializedType* m_LastType = nullptr;
    uint32_t m_LastTypeID = 0;
    PlainObjectReads m_PlainReads;
    ConvertingObjectReads m_ConvertingReads;
    DynamicArray<LocalIdentifier> m_ScriptTypes;
    ExternalList m_Externals;
};

inline uint32_t SerializedFile::GetReadFlags(int mode) const
{
    uint32_t flags = m_Options | kTransferFileReferences;
    if (m_ByteSwapped)
        flags |= kTransferSwapByteOrder;
    if (mode == 1)
        flags |= kTransferThreadSafeReferences;
    return flags;
}

inline void SerializedFile::ReadServed(int64_t pathID, const SerializedObjectEntry& entry, int mode, bool persistent,
                                       SerializedObjectTarget& object, const TypeTree** storedTree, bool* converted)
{
    if (converted != nullptr)
        *converted = false;
    // Taken first: a read made from inside this one may serve another type.
    TypeTree* const stored = m_PlainReads.GetStoredTree();
    ReadPlain(pathID, entry, GetReadFlags(mode), persistent, object);
    FinishRead(object, stored, storedTree);
}

inline void SerializedFile::ReadConverted(int64_t pathID, const SerializedObjectEntry& entry, SerializedType& type,
                                          int mode, bool persistent, SerializedObjectTarget& object,
                                          const TypeTree** storedTree, bool* converted)
{
    // Taken first: a read made from inside this one may serve another type.
    TypeTree* const stored = type.m_StoredTree;
    const size_t position = size_t(m_StartOffset) + entry.info.byteStart;
    const uint32_t size = entry.info.byteSize;
    const uint64_t extent = m_ConvertingReads.Read(*type.m_Plan, *m_Cacher, m_CacherShape, position, size,
                                                   GetReadFlags(mode), persistent, object);
    if (converted != nullptr)
        *converted = true;
    // Reading less than stored is how old data is left behind.
    if (extent > size)
        ReportLayoutMismatch(pathID, object, extent);
    FinishRead(object, stored, storedTree);
}

inline void SerializedFile::ReadPlain(int64_t pathID, const SerializedObjectEntry& entry, uint32_t flags,
                                      bool persistent, SerializedObjectTarget& object)
{
    // The window lies in the stream: ReadHeader and ReadObjectEntries rejected every file where it might not.
    const size_t position = size_t(m_StartOffset) + entry.info.byteStart;
    const uint32_t size = entry.info.byteSize;
    const uint64_t bytesRead =
        m_ByteSwapped ? m_PlainReads.Read<true>(*m_Cacher, m_CacherShape, position, size, flags, persistent, object)
                      : m_PlainReads.Read<false>(*m_Cacher, m_CacherShape, position, size, flags, persistent, object);
    if (bytesRead != size)
        ReportLayoutMismatch(pathID, object, bytesRead);
}

inline void SerializedFile::FinishRead(SerializedObjectTarget& object, TypeTree* stored, const TypeTree** storedTree)
{
    if (storedTree != nullptr)
        *storedTree = stored;
    if (m_Options & kReadOptionBuiltinResources)
        object.SetHideFlags(kHideAllFlags);
}
