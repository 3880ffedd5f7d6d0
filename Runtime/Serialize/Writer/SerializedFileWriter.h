// SerializedFileWriter: builds serialized files for the tools and the tests
// (the player writes none). Any version the reader accepts, either byte
// order, with or without type trees (in the stored form of the version),
// per-script type IDs, script types and external files. Objects get the
// path IDs 1, 2, 3, ... in the order they are added, or a positive path ID
// of the caller's (built-in resources need fixed local IDs); the entries
// are stored in ascending path-ID order and the objects start at 16-byte
// aligned offsets of the file. Objects are written with the engine's own
// transfers, so the reader and the writer cannot drift.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/FileIdentifier.h"
#include "Runtime/Serialize/LocalIdentifierMapping.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Serialize/Writer/StoredByteOrder.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Support/Hash128.h"

class SerializedFileWriter
{
public:
    SerializedFileWriter(int version, bool bigEndian);

    void SetEngineVersion(const char* text) { m_EngineVersion = text; }
    void SetBuildTarget(int32_t target) { m_BuildTarget = target; }
    // Without type trees the file is stripped: before version 13 it then
    // lists no types at all.
    void SetTypeTreesEnabled(bool enabled) { m_TypeTreesEnabled = enabled; }

    // The type entry keyed by typeID (the class ID, or a negative ID per
    // script); replaces an earlier one.
    void AddType(int32_t typeID, const TypeTree& tree, const Hash128& scriptHash = Hash128(),
                 const Hash128& typeHash = Hash128());
    // Index of the new script type entry (written from version 11 on).
    int16_t AddScriptType(int32_t fileIndex, int64_t pathID);
    // The file ID under which the objects refer to the file.
    int32_t AddExternal(const FileIdentifier& file);

    // Asks the writer for the next free path ID: one past the largest so far.
    static constexpr int64_t kNextPathID = 0;

    // Writes the object with the binary transfer (references as file-relative
    // pairs) and, when its type has no entry yet, enters the object's tree.
    // Returns the path ID; 0 for a layout the version cannot describe or a
    // path ID that is not positive, not storable in the version, or taken.
    template <class T>
    int64_t AddObject(T& object, uint16_t classID, int32_t typeID, int16_t scriptTypeIndex = -1,
                      int64_t pathID = kNextPathID)
    {
        TypeTree tree;
        GenerateTypeTree(object, tree, kNoTransferInstructionFlags);
        DynamicArray<uint8_t> bytes(kMemSerializationId);
        WriteObjectData(bytes, [&object](BinaryWriteTransfer& transfer) { transfer.Transfer(object, "Base"); });
        return AddWrittenObject(tree, bytes, classID, typeID, scriptTypeIndex, pathID);
    }
    template <class T>
    int64_t AddObject(T& object, uint16_t classID)
    {
        return AddObject(object, classID, classID);
    }
    template <class T>
    int64_t AddObjectWithPathID(int64_t pathID, T& object, uint16_t classID)
    {
        return AddObject(object, classID, classID, -1, pathID);
    }

    // An object already written by WriteObjectData in the machine's byte
    // order, described by tree; the same checks and result as AddObject.
    int64_t AddWrittenObject(const TypeTree& tree, DynamicArray<uint8_t>& bytes, uint16_t classID, int32_t typeID,
                             int16_t scriptTypeIndex = -1, int64_t pathID = kNextPathID);

    // Bytes stored as given, already in the file's byte order.
    int64_t AddObjectBytes(const uint8_t* bytes, size_t size, int32_t typeID, uint16_t classID,
                           int16_t scriptTypeIndex = -1, uint8_t stripped = 0, int64_t pathID = kNextPathID);

    void Write(DynamicArray<uint8_t>& file) const;

private:
    struct TypeEntry
    {
        TypeTree tree;
        Hash128 scriptHash;
        Hash128 typeHash;
    };

    struct ObjectEntry
    {
        int64_t pathID;
        uint32_t start;  // in the object data
        uint32_t size;
        int32_t typeID;
        uint16_t classID;
        int16_t scriptTypeIndex;
        uint8_t stripped;
    };

    // The path ID an object gets; 0, with the reason logged, when the
    // requested one cannot be used.
    int64_t ChoosePathID(int64_t requested) const;
    // Version-3 trees carry no alignment marks; stripped files store no trees.
    bool CanDescribe(const TypeTree& tree) const;
    void WriteMetadata(DynamicArray<uint8_t>& out, uint32_t objectBase) const;
    void WriteTypes(DynamicArray<uint8_t>& out) const;
    void WriteObjectEntries(DynamicArray<uint8_t>& out, uint32_t objectBase) const;
    void WriteScriptTypes(DynamicArray<uint8_t>& out) const;
    void WriteExternals(DynamicArray<uint8_t>& out) const;
    template <class T>
    void Append(DynamicArray<uint8_t>& out, T value) const;
    void AppendString(DynamicArray<uint8_t>& out, const char* text) const;
    // Zero bytes up to the next multiple of 4 of the metadata.
    void AlignMetadata(DynamicArray<uint8_t>& out) const;

    int m_Version;
    bool m_BigEndian;
    bool m_TypeTreesEnabled = true;
    std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemSerializationId>> m_EngineVersion =
        kSerializedFileEngineVersion;
    int32_t m_BuildTarget = kSerializedFileBuildTarget;
    std::map<int32_t, TypeEntry, std::less<int32_t>, stl_allocator<std::pair<const int32_t, TypeEntry>, kMemSerializationId>>
        m_Types;
    DynamicArray<ObjectEntry> m_Objects;
    std::set<int64_t, std::less<int64_t>, stl_allocator<int64_t, kMemSerializationId>> m_PathIDs;
    int64_t m_NextPathID = 1;
    DynamicArray<uint8_t> m_ObjectData;
    DynamicArray<LocalIdentifier> m_ScriptTypes;
    DynamicArray<FileIdentifier> m_Externals;
};

// Runs write(transfer) with the binary transfer that files store objects
// with (references as file-relative pairs), into bytes.
template <class WriteFunction>
void WriteObjectData(DynamicArray<uint8_t>& bytes, WriteFunction write)
{
    MemoryCacheWriter cache(bytes);
    BinaryWriteTransfer transfer(kTransferFileReferences);
    transfer.GetCachedWriter().InitWrite(cache);
    write(transfer);
    transfer.GetCachedWriter().CompleteWriting();
}
