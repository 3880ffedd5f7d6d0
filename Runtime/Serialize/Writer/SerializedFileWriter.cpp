// Layout of a written serialized file: header, metadata in the form of the
// version, and the object data at 16-byte aligned offsets.
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Serialize/StoredBytes.h"
#include "Runtime/Serialize/TypeTreeStorage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
constexpr uint32_t kObjectAlignment = 16;

// Rounds up to a multiple of alignment: for 16, 20 becomes 32 and 32 stays 32. The sum is taken in
// 64 bits, but the result must fit the 32 bits that offsets have in the file.
uint32_t AlignUp(uint64_t value, uint32_t alignment)
{
    return static_cast<uint32_t>((value + alignment - 1) / alignment * alignment);
}

// Stores 16 bytes as four 32-bit words. With swapped, the bytes turn round within each word while
// the words keep their order: 00 01 02 03 becomes 03 02 01 00.
void AppendHash(DynamicArray<uint8_t>& out, const void* bytes, bool swapped)
{
    uint32_t words[4];
    std::memcpy(words, bytes, sizeof(words));
    for (uint32_t word : words)
        AppendStored(out, word, swapped);
}
}

SerializedFileWriter::SerializedFileWriter(int version, bool bigEndian)
    : m_Version(version), m_BigEndian(bigEndian), m_Objects(kMemSerializationId), m_ObjectData(kMemSerializationId),
      m_ScriptTypes(kMemSerializationId), m_Externals(kMemSerializationId)
{
}

void SerializedFileWriter::AddType(int32_t typeID, const TypeTree& tree, const Hash128& scriptHash,
                                   const Hash128& typeHash)
{
    // Finds the earlier entry or creates one, so a repeated ID overwrites all three parts. The
    // map's ascending order is also the order of the types in the file, negative script IDs first.
    TypeEntry& entry = m_Types[typeID];
    entry.tree = tree;
    entry.scriptHash = scriptHash;
    entry.typeHash = typeHash;
}

int16_t SerializedFileWriter::AddScriptType(int32_t fileIndex, int64_t pathID)
{
    m_ScriptTypes.push_back(LocalIdentifier{fileIndex, pathID});
    return static_cast<int16_t>(m_ScriptTypes.size() - 1);
}

int32_t SerializedFileWriter::AddExternal(const FileIdentifier& file)
{
    m_Externals.push_back(file);
    // The size after the insertion: the first file gets 1, and 0 is never returned.
    return static_cast<int32_t>(m_Externals.size());
}

// Reserves nothing: an ID counts as used once AddObjectBytes has stored the object, so asking
// twice in a row gives the same answer. 0 is both the request for the next ID and the failure
// result.
int64_t SerializedFileWriter::ChoosePathID(int64_t requested) const
{
    if (requested == kNextPathID)
    {
        if (m_NextPathID == 0)
            LogError("No path ID is left after the highest one");
        return m_NextPathID;
    }
    const char* problem = nullptr;
    if (requested < 0)
        problem = "is not positive";
    else if (m_Version < kVersionLongPathIDs && requested > std::numeric_limits<int32_t>::max())
        problem = "does not fit the 32-bit path IDs of this version";
    else if (m_PathIDs.count(requested) != 0)
        problem = "is taken";
    if (problem == nullptr)
        return requested;
    LogError(FormatString("Path ID %lld %s", static_cast<long long>(requested), problem).c_str());
    return 0;
}

int64_t SerializedFileWriter::AddWrittenObject(const TypeTree& tree, DynamicArray<uint8_t>& bytes, uint16_t classID,
                                               int32_t typeID, int16_t scriptTypeIndex, int64_t pathID)
{
    // Checked before anything changes, so a refused object leaves neither a type entry nor
    // reversed bytes behind. AddObjectBytes then chooses the ID again and gets the same one.
    if (ChoosePathID(pathID) == 0 || !CanDescribe(tree))
        return 0;
    // An entry made earlier, such as one given to AddType with its hashes, is kept as it is.
    if (m_Types.find(typeID) == m_Types.end())
        AddType(typeID, tree);
    if (m_BigEndian)
        ReverseStoredByteOrder(tree.Root(), bytes.data(), bytes.size());
    return AddObjectBytes(bytes.data(), bytes.size(), typeID, classID, scriptTypeIndex, 0, pathID);
}

int64_t SerializedFileWriter::AddObjectBytes(const uint8_t* bytes, size_t size, int32_t typeID, uint16_t classID,
                                             int16_t scriptTypeIndex, uint8_t stripped, int64_t requestedPathID)
{
    const int64_t pathID = ChoosePathID(requestedPathID);
    if (pathID == 0)
        return 0;
    // The padding goes in front of an object, not behind it: after a first object of 20 bytes the
    // second starts at 32. The start counts from the beginning of the object data, not of the
    // file.
    const uint32_t start = AlignUp(m_ObjectData.size(), kObjectAlignment);
    m_ObjectData.resize_initialized(start);
    AppendStoredBytes(m_ObjectData, bytes, size);
    m_Objects.push_back(ObjectEntry{pathID, start, static_cast<uint32_t>(size), typeID, classID, scriptTypeIndex,
                                    stripped});
    // Remembered for the duplicate check. After the IDs 1 and 10 the next automatic one is 11, and
    // a later request for 5 leaves it at 11.
    m_PathIDs.insert(pathID);
    // Past the highest ID no automatic one is left (0), for good.
    if (m_NextPathID != 0)
        m_NextPathID = pathID == std::numeric_limits<int64_t>::max() ? 0 : std::max(m_NextPathID, pathID + 1);
    return pathID;
}

bool SerializedFileWriter::CanDescribe(const TypeTree& tree) const
{
    if (m_Version != 3 || !m_TypeTreesEnabled || !HasMetaFlag(tree.GetNode(0).m_MetaFlag, kMetaAnyChildAligns))
        return true;
    LogError("A version-3 serialized file cannot describe a layout with alignment");
    return false;
}

void SerializedFileWriter::Write(DynamicArray<uint8_t>& file) const
{
    // Before version 9 the objects follow the header and the metadata closes
    // the file; from 9 on the metadata follows the header.
    const bool metadataAtStart = m_Version >= kVersionMetadataAtStart;
    // Added to an object's start in its entry. Before version 9 the entries count from the start
    // of the file; from 9 on they count from dataOffset, so the base is 0 and the metadata can be
    // written before its own size is known.
    const uint32_t objectBase = metadataAtStart ? 0 : AlignUp(kSerializedFileHeaderSize, kObjectAlignment);
    DynamicArray<uint8_t> metadata(kMemSerializationId);
    // Before version 9 the byte-order flag opens the metadata and counts towards its size; later
    // versions keep it in the header.
    if (!metadataAtStart)
        metadata.push_back(m_BigEndian ? 1 : 0);
    WriteMetadata(metadata, objectBase);

    // With the 20 header bytes written below, 100 bytes of metadata end at 120 and the objects
    // start at 128.
    const uint32_t dataOffset =
        metadataAtStart ? AlignUp(kSerializedFileHeaderSize + uint64_t(metadata.size()), kObjectAlignment) : 0;
    const uint32_t objectsStart = metadataAtStart ? dataOffset : objectBase;
    const uint32_t fileSize = static_cast<uint32_t>(objectsStart + m_ObjectData.size() +
                                                    (metadataAtStart ? 0 : metadata.size()));

    file.clear();
    // The header words are swapped whatever the file's byte order, so they can be read before that
    // order is known. The four words and four flag bytes must add up to kSerializedFileHeaderSize,
    // from which the offsets above were computed.
    AppendStored(file, static_cast<uint32_t>(metadata.size()), true);
    AppendStored(file, fileSize, true);
    AppendStored(file, static_cast<uint32_t>(m_Version), true);
    AppendStored(file, dataOffset, true);
    const uint8_t endianness[4] = {uint8_t(metadataAtStart && m_BigEndian ? 1 : 0), 0, 0, 0};
    AppendStoredBytes(file, endianness, sizeof(endianness));
    if (metadataAtStart)
        AppendStoredBytes(file, metadata.data(), metadata.size());
    file.resize_initialized(objectsStart);
    AppendStoredBytes(file, m_ObjectData.data(), m_ObjectData.size());
    if (!metadataAtStart)
        AppendStoredBytes(file, metadata.data(), metadata.size());
}

// The fields carry no tags, so their order and the version tests must match what a reader of that
// version expects; one field too many or too few shifts everything after it.
void SerializedFileWriter::WriteMetadata(DynamicArray<uint8_t>& out, uint32_t objectBase) const
{
    if (m_Version >= kVersionEngineVersion)
        AppendString(out, m_EngineVersion.c_str());
    if (m_Version >= kVersionBuildTarget)
        Append(out, m_BuildTarget);
    WriteTypes(out);
    if (m_Version >= kVersionEngineVersion && m_Version < kVersionTypeTreeFlag)
        Append(out, uint32_t(0));
    WriteObjectEntries(out, objectBase);
    if (m_Version >= kVersionScriptTypes)
        WriteScriptTypes(out);
    WriteExternals(out);
    if (m_Version >= kVersionExternalGUIDs)
        AppendString(out, "");
}

void SerializedFileWriter::WriteTypes(DynamicArray<uint8_t>& out) const
{
    const bool flagged = m_Version >= kVersionTypeTreeFlag;
    if (flagged)
        Append(out, uint8_t(m_TypeTreesEnabled ? 1 : 0));
    // Before the flag existed, a stripped file lists no types.
    if (!flagged && !m_TypeTreesEnabled)
    {
        Append(out, int32_t(0));
        return;
    }
    Append(out, static_cast<int32_t>(m_Types.size()));
    for (const auto& [typeID, entry] : m_Types)
    {
        Append(out, typeID);
        if (flagged)
        {
            // Negative IDs are the per-script types, which store a script hash in front of the
            // type hash. Both hashes are written even when the trees are off.
            if (typeID < 0)
                AppendHash(out, entry.scriptHash.bytes, m_BigEndian);
            AppendHash(out, entry.typeHash.bytes, m_BigEndian);
        }
        if (m_TypeTreesEnabled)
            WriteTypeTree(entry.tree, out, m_Version, m_BigEndian);
    }
}

void SerializedFileWriter::WriteObjectEntries(DynamicArray<uint8_t>& out, uint32_t objectBase) const
{
    // The reader finds objects by binary search over the entries.
    DynamicArray<const ObjectEntry*> sorted(kMemSerializationId);
    // Sorting pointers leaves m_Objects in the order of adding. Path IDs are unique, so no two
    // entries compare equal.
    for (const ObjectEntry& object : m_Objects)
        sorted.push_back(&object);
    std::sort(sorted.begin(), sorted.end(),
              [](const ObjectEntry* a, const ObjectEntry* b) { return a->pathID < b->pathID; });
    Append(out, static_cast<int32_t>(sorted.size()));
    for (const ObjectEntry* entry : sorted)
    {
        const ObjectEntry& object = *entry;
        if (m_Version >= kVersionLongPathIDs)
        {
            // The padding counts from the start of the metadata. An entry with all fields takes 8
            // + 4 + 4 + 4 + 2 + 2 + 1 = 25 bytes, so three zero bytes precede the next one.
            AlignMetadata(out);
            Append(out, object.pathID);
        }
        else
            Append(out, static_cast<int32_t>(object.pathID));
        // An object at 16 in the object data is stored as 48 before version 9, where the base is
        // 32, and as 16 from then on.
        Append(out, objectBase + object.start);
        Append(out, object.size);
        Append(out, static_cast<uint32_t>(object.typeID));
        Append(out, object.classID);
        if (m_Version >= kVersionScriptTypes)
            Append(out, object.scriptTypeIndex);
        else
            Append(out, uint16_t(0));
        if (m_Version >= kVersionStrippedFlag)
            Append(out, object.stripped);
    }
}

void SerializedFileWriter::WriteScriptTypes(DynamicArray<uint8_t>& out) const
{
    Append(out, static_cast<int32_t>(m_ScriptTypes.size()));
    for (const LocalIdentifier& script : m_ScriptTypes)
    {
        Append(out, script.m_FileID);
        if (m_Version >= kVersionLongPathIDs)
        {
            AlignMetadata(out);
            Append(out, script.m_PathID);
        }
        else
            Append(out, static_cast<int32_t>(script.m_PathID));
    }
}

void SerializedFileWriter::WriteExternals(DynamicArray<uint8_t>& out) const
{
    Append(out, static_cast<int32_t>(m_Externals.size()));
    for (const FileIdentifier& file : m_Externals)
    {
        if (m_Version >= kVersionExternalText)
            AppendString(out, "");
        if (m_Version >= kVersionExternalGUIDs)
        {
            AppendHash(out, file.guid.data, m_BigEndian);
            Append(out, file.type);
        }
        AppendString(out, file.pathName.c_str());
    }
}

// T fixes the width in the file, so callers cast sizes first: an uncast size_t would take eight
// bytes on a 64-bit machine.
template <class T>
void SerializedFileWriter::Append(DynamicArray<uint8_t>& out, T value) const
{
    AppendStored(out, value, m_BigEndian);
}

void SerializedFileWriter::AppendString(DynamicArray<uint8_t>& out, const char* text) const
{
    // The terminating zero is stored too and marks the end, as no length is written. The text must
    // not be null.
    AppendStoredBytes(out, text, std::strlen(text) + 1);
}

void SerializedFileWriter::AlignMetadata(DynamicArray<uint8_t>& out) const
{
    // Only versions that keep the metadata at the start pad it.
    out.resize_initialized((out.size() + 3) & ~size_t(3));
}
