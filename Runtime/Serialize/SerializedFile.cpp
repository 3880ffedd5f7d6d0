// Lifetime, object lookup and object reads of SerializedFile.
#include "Runtime/Serialize/SerializedFile.h"

#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Serialize/ConversionPlan.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Serialize/SerializedObjectTarget.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// A path-ID table may span at most this many IDs per object.
constexpr uint64_t kMaxPathIndexSpanFactor = 2;
}

// The constructor and destructor are private; LabelNewObject and LabelDeleteObject are friends, so
// a file is created here and destroyed in Release, both under the same label.
SerializedFile* SerializedFile::Create()
{
    return LabelNewObject<SerializedFile>(kMemSerializationId);
}

// The two read helpers take m_ObjectMemoryLabel, so that member must stay declared before them:
// members are initialised in declaration order, whatever this list says.
SerializedFile::SerializedFile()
    : m_ObjectMemoryLabel(kMemBaseObjectId), m_Objects(kMemSerializationId), m_PathIndex(kMemSerializationId),
      m_PlainReads(m_ObjectMemoryLabel), m_ConvertingReads(m_ObjectMemoryLabel), m_ScriptTypes(kMemSerializationId)
{
}

SerializedFile::~SerializedFile()
{
    // Goes before the cacher is deleted, because the kept transfers may still have their readers
    // on its stream.
    ForgetTables();
    LabelDeleteObject(m_Cacher, kMemFileId);
}

// The order matters: whatever points into the types goes first, then each plan before the stored
// tree it was built from, then the map nodes themselves.
void SerializedFile::ForgetTables()
{
    m_PlainReads.Drop();
    m_ConvertingReads.Drop();
    // Points into a node of m_Types, so it must not outlive the clear below.
    m_LastType = nullptr;
    for (auto& type : m_Types)
    {
        LabelDeleteObject(type.second.m_Plan, kMemSerializationId);
        LabelDeleteObject(type.second.m_StoredTree, kMemSerializationId);
    }
    m_Types.clear();
    m_Objects.clear();
    // With no objects left this resets m_ContiguousCount to 0; otherwise ReadObject and FindObject
    // would still index the emptied table.
    BuildPathIndex();
    m_ScriptTypes.clear();
    m_Externals.clear();
}

void SerializedFile::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 marks the last reference. The
    // acquire-release order makes what other threads wrote before their release visible to the
    // thread that destroys the file.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        LabelDeleteObject(this, kMemSerializationId);
}

const char* SerializedFile::GetPathName() const
{
    return m_Cacher != nullptr ? m_Cacher->GetPathName() : "";
}

void SerializedFile::BuildPathIndex()
{
    m_ContiguousCount = 0;
    // Swapping with an empty temporary gives up the old table's storage, where a clear might keep
    // it.
    DynamicArray<uint32_t>(kMemSerializationId).swap(m_PathIndex);
    if (m_Objects.empty())
        return;
    // Entries are in strictly ascending path-ID order (checked on open).
    m_FirstPathID = m_Objects.front().pathID;
    // Subtracted as unsigned, so IDs far apart on both sides of zero cannot overflow a signed
    // type.
    const uint64_t span = uint64_t(m_Objects.back().pathID) - uint64_t(m_FirstPathID);
    const uint64_t count = m_Objects.size();
    // Strictly ascending IDs span at least count - 1, and exactly that only without a gap: 5, 6, 7
    // span 2 for 3 objects. A single object spans 0 and counts as contiguous.
    if (span == count - 1)
    {
        m_ContiguousCount = count;
        return;
    }
    // Up to one gap per object still gets the table; sparser files keep the search.
    if (span >= kMaxPathIndexSpanFactor * count)
        return;
    // For IDs 1, 2, 4 the span is 3, below the limit of 6, and the table becomes 1, 2, 0, 3. IDs
    // 1, 2, 7 span 6 and are left to the search.
    m_PathIndex.resize_initialized(static_cast<size_t>(span) + 1, 0);
    for (size_t i = 0; i < m_Objects.size(); ++i)
        m_PathIndex[static_cast<size_t>(uint64_t(m_Objects[i].pathID) - uint64_t(m_FirstPathID))] =
            static_cast<uint32_t>(i + 1);
}

const SerializedObjectEntry* SerializedFile::FindObjectWithGaps(int64_t pathID, uint64_t offset) const
{
    // Every entry of a file numbered without gaps lies in FindObject's range.
    if (m_ContiguousCount != 0)
        return nullptr;
    if (!m_PathIndex.empty())
    {
        if (offset >= m_PathIndex.size())
            return nullptr;
        // In a table for IDs 1, 2, 4, ID 4 has offset 3 and slot 3, which is entry 2; ID 3 finds
        // slot 0, a gap.
        const uint32_t slot = m_PathIndex[static_cast<size_t>(offset)];
        return slot != 0 ? &m_Objects[slot - 1] : nullptr;
    }
    // Also reached when the file has no objects: the search then returns end, and the result is
    // null.
    const SerializedObjectEntry* found =
        std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                         [](const SerializedObjectEntry& entry, int64_t id) { return entry.pathID < id; });
    return found != m_Objects.end() && found->pathID == pathID ? found : nullptr;
}

SerializedType* SerializedFile::FindType(uint32_t typeID)
{
    // The pointer is tested as well as the ID, since m_LastTypeID starts at 0, which could be a
    // type's ID. A failed lookup leaves the remembered type in place.
    if (m_LastType != nullptr && m_LastTypeID == typeID)
        return m_LastType;
    const auto type = m_Types.find(static_cast<int32_t>(typeID));
    if (type == m_Types.end())
        return nullptr;
    // Map nodes keep their addresses while the file lives.
    m_LastType = &type->second;
    m_LastTypeID = typeID;
    return m_LastType;
}

// On false the output parameters are left untouched.
bool SerializedFile::GetObjectInfo(int64_t pathID, int& classID, LocalIdentifier& script,
                                   MemLabelIdentifier& label) const
{
    const SerializedObjectEntry* entry = FindObject(pathID);
    if (entry == nullptr)
        return false;
    classID = entry->info.classID;
    script = LocalIdentifier{-1, 0};
    if (entry->info.scriptTypeIndex >= 0)
        script = m_ScriptTypes[static_cast<size_t>(entry->info.scriptTypeIndex)];
    label = m_ObjectMemoryLabel;
    return true;
}

int SerializedFile::GetClassID(int64_t pathID) const
{
    const SerializedObjectEntry* entry = FindObject(pathID);
    // Stored class IDs are unsigned 16-bit values, so -1 cannot be mistaken for one.
    return entry != nullptr ? entry->info.classID : -1;
}

int64_t SerializedFile::GetHighestPathID() const
{
    return m_Objects.empty() ? 0 : m_Objects.back().pathID;
}

// Appends to pathIDs without clearing what it already holds.
void SerializedFile::GetAllPathIDs(DynamicArray<int64_t>& pathIDs, bool (*isProducible)(int classID)) const
{
    for (const SerializedObjectEntry& entry : m_Objects)
    {
        if (isProducible(entry.info.classID))
            pathIDs.push_back(entry.pathID);
    }
}

void SerializedFile::AddExternalRef(const FileIdentifier& file)
{
    m_Externals.push_back(file);
}

bool SerializedFile::ReadObjectDecidingType(int64_t pathID, int mode, bool persistent, SerializedObjectTarget& object,
                                            const TypeTree** storedTree, bool* converted)
{
    // Set before the first return, so a missing object reports false too; ReadConverted later
    // overwrites it with true.
    if (converted != nullptr)
        *converted = false;
    const SerializedObjectEntry* entry = FindObject(pathID);
    if (entry == nullptr || m_Cacher == nullptr)
        return false;
    // ReadObject makes this test only for files numbered without gaps; objects found through the
    // table or the search get it here.
    if (m_PlainReads.Serves(entry->info.typeID))
    {
        ReadServed(pathID, *entry, mode, persistent, object, storedTree, converted);
        return true;
    }

    SerializedType* serializedType = FindType(entry->info.typeID);
    TypeTree* stored = serializedType != nullptr ? serializedType->m_StoredTree : nullptr;

    // Decided once per type: objects of unchanged classes take the plain read.
    if (m_HasTypeTrees && serializedType != nullptr && serializedType->m_LayoutState == SerializedType::kLayoutUnknown &&
        object.GetClassID() == static_cast<int32_t>(entry->info.typeID))
    {
        TypeTree current;
        // The object describes its own current layout under the file's options, and that tree is
        // compared with the stored one.
        object.GenerateTypeTree(current, m_Options | kTransferLayoutComparison);
        // A type without a stored tree becomes kLayoutDifferent, yet the branch below needs a tree
        // to convert from, so its objects are still read plainly.
        serializedType->m_LayoutState = stored != nullptr && TypeTree::IsEqual(current.Root(), stored->Root())
                                            ? SerializedType::kLayoutSame
                                            : SerializedType::kLayoutDifferent;
    }

    if (stored != nullptr && serializedType->m_LayoutState != SerializedType::kLayoutSame)
    {
        // Built once and kept with the type for its later converting reads; ForgetTables deletes
        // it.
        if (serializedType->m_Plan == nullptr)
            serializedType->m_Plan = LabelNewObject<ConversionPlan>(kMemSerializationId, *stored);
        // Decided: the type's next objects skip the decision. A type left
        // undecided (read into an object of another class) may yet read plainly.
        if (serializedType->m_LayoutState == SerializedType::kLayoutDifferent)
            m_ConvertingReads.Serve(entry->info.typeID, *serializedType);
        ReadConverted(pathID, *entry, *serializedType, mode, persistent, object, storedTree, converted);
        return true;
    }

    // Serve follows the read, so if a nested read made another type the served one, this type
    // takes its place again.
    ReadPlain(pathID, *entry, GetReadFlags(mode), persistent, object);
    // The layout no longer needs deciding: the type's next objects skip it.
    if (serializedType != nullptr &&
        (serializedType->m_LayoutState == SerializedType::kLayoutSame || (stored == nullptr && !m_HasTypeTrees)))
        m_PlainReads.Serve(entry->info.typeID, stored);
    // Uses the local stored tree, as m_PlainReads may be serving another type by now.
    FinishRead(object, stored, storedTree);
    return true;
}

// Only logs: the object keeps what was read, and ReadObject still returns true. Plain reads report
// any difference in size, converting reads only an extent beyond the stored size.
void SerializedFile::ReportLayoutMismatch(int64_t pathID, const SerializedObjectTarget& object, uint64_t bytesRead) const
{
    // Dereferenced unchecked because callers pass the path ID of an entry they have already found.
    const SerializedObjectEntry& entry = *FindObject(pathID);
    // A corrupt stored count can take the read extent past what an int holds.
    const unsigned long long read = bytesRead;
    const unsigned long long expected = entry.info.byteSize;
    const std::string message = entry.info.classID == kMonoBehaviourClassID
        ? FormatString("A script behaviour has a different serialization layout when loading. (Read %llu bytes but expected %llu bytes)\nDid you #ifdef MOXEL_EDITOR a section of your serialized properties in any of your scripts?", read, expected)
        : FormatString("Mismatched serialization in the builtin class '%s'. (Read %llu bytes but expected %llu bytes)", object.GetClassName(), read, expected);
    LogError(message.c_str());
}

bool SerializedFile::Reject(const char* reason) const
{
    // The formatted string is a temporary that lives until the whole statement ends, so its c_str
    // stays valid during the call.
    LogError(FormatString("The serialized file '%s' cannot be read: %s.", GetPathName(), reason).c_str());
    return false;
}
