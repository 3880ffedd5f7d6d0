// Parsing the metadata of a serialized file: engine version, build target,
// types with their stored trees, object entries, script types, externals.
// Every count is checked against the bytes left before anything is sized
// by it, and every read stays inside the metadata.
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Serialize/ConversionPlan.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Serialize/StoredBytes.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeStorage.h"

struct MetadataCursor
{
    StoredByteReader reader;
    const uint8_t* begin;

    // A string ends at its zero byte, or at the end of the metadata.
    template <class String>
    void ReadString(String& text)
    {
        const char* terminated = nullptr;
        if (reader.ReadString(terminated))
        {
            text.assign(terminated);
            return;
        }
        text.assign(reinterpret_cast<const char*>(reader.GetCursor()), reader.GetBytesLeft());
        reader.Skip(reader.GetBytesLeft());
    }

    // Up to the next multiple of 4 counted from the metadata's start.
    bool AlignToFour()
    {
        const size_t offset = static_cast<size_t>(reader.GetCursor() - begin);
        return reader.Skip(((offset + 3) & ~size_t(3)) - offset);
    }

    // A count whose entries, each at least entrySize bytes, fit in the rest.
    bool ReadCount(int32_t& count, size_t entrySize)
    {
        return reader.Read(count) && count >= 0 && uint64_t(count) * entrySize <= reader.GetBytesLeft();
    }

    template <class T>
    bool ReadWords(T& value)
    {
        uint32_t words[4];
        for (uint32_t& word : words)
        {
            if (!reader.Read(word))
                return false;
        }
        static_assert(sizeof(T) == sizeof(words), "four 32-bit words");
        std::memcpy(&value, words, sizeof(words));
        return true;
    }
};

namespace
{
// The smallest stored entries, which bound the counts.
constexpr size_t kMinimumTypeEntrySize = 4;
constexpr size_t kMinimumObjectEntrySize = 20;
constexpr size_t kMinimumScriptTypeEntrySize = 8;
constexpr size_t kMinimumExternalEntrySize = 1;
}

bool SerializedFile::ReadMetadata(const uint8_t* begin, const uint8_t* end)
{
    MetadataCursor cursor{StoredByteReader(begin, end, m_ByteSwapped), begin};
    if (m_Version >= kVersionEngineVersion)
        cursor.ReadString(m_EngineVersion);
    if (m_Version >= kVersionBuildTarget)
    {
        if (!cursor.reader.Read(m_BuildTarget))
            return Reject("its metadata ends before the build target");
        if (m_BuildTarget != kSerializedFileBuildTarget)
        {
            LogError(FormatString("The file can not be loaded because it was created for another build target that is not compatible with this platform.\nPlease make sure to build AssetBundles using the build target platform that it is used by.\nFile's Build target is: %d\n", int(m_BuildTarget)).c_str());
            return false;
        }
    }
    if (!ReadTypes(cursor))
        return false;
    if (m_Version >= kVersionEngineVersion && m_Version < kVersionTypeTreeFlag && !cursor.reader.Skip(4))
        return Reject("its metadata ends after the types");
    if (!ReadObjectEntries(cursor) || !CheckEngineVersion())
        return false;
    if (m_Version >= kVersionScriptTypes && !ReadScriptTypes(cursor))
        return false;
    if (!ReadExternals(cursor))
        return false;
    if (m_Version >= kVersionExternalGUIDs)
    {
        std::string userInformation;
        cursor.ReadString(userInformation);
    }
    return true;
}

bool SerializedFile::ReadTypes(MetadataCursor& cursor)
{
    if (m_Version >= kVersionTypeTreeFlag)
    {
        uint8_t hasTypeTrees = 0;
        if (!cursor.reader.Read(hasTypeTrees))
            return Reject("its metadata ends before the types");
        m_HasTypeTrees = hasTypeTrees != 0;
    }
    int32_t count = 0;
    if (!cursor.ReadCount(count, kMinimumTypeEntrySize))
        return Reject("its type count does not fit its metadata");
    if (m_Version < kVersionTypeTreeFlag)
        m_HasTypeTrees = count > 0;

    for (int32_t i = 0; i < count; ++i)
    {
        int32_t classID = 0;
        if (!cursor.reader.Read(classID))
            return Reject("its metadata ends inside the types");
        SerializedType& type = m_Types[classID];
        if (m_Version >= kVersionTypeTreeFlag)
        {
            if ((classID < 0 && !cursor.ReadWords(type.m_ScriptHash)) || !cursor.ReadWords(type.m_TypeHash))
                return Reject("its metadata ends inside the types");
            if (!m_HasTypeTrees)
                continue;
        }
        if (type.m_StoredTree == nullptr)
            type.m_StoredTree = LabelNewObject<TypeTree>(kMemSerializationId);
        // A plan describes the tree it was built from, not the one read now.
        LabelDeleteObject(type.m_Plan, kMemSerializationId);
        type.m_Plan = nullptr;
        const uint8_t* at = cursor.reader.GetCursor();
        const uint8_t* const start = at;
        // The tree reader reports a malformed tree itself.
        if (!ReadTypeTree(*type.m_StoredTree, at, start + cursor.reader.GetBytesLeft(), m_Version, m_ByteSwapped))
            return false;
        cursor.reader.Skip(static_cast<size_t>(at - start));
    }
    return true;
}

bool SerializedFile::ReadObjectEntries(MetadataCursor& cursor)
{
    int32_t count = 0;
    if (!cursor.ReadCount(count, kMinimumObjectEntrySize))
        return Reject("its object count does not fit its metadata");
    m_Objects.reserve(static_cast<size_t>(count));
    StoredByteReader& reader = cursor.reader;
    for (int32_t i = 0; i < count; ++i)
    {
        SerializedObjectEntry entry{};
        bool read = true;
        if (m_Version >= kVersionLongPathIDs)
            read = cursor.AlignToFour() && reader.Read(entry.pathID);
        else
        {
            int32_t pathID = 0;
            read = reader.Read(pathID);
            entry.pathID = pathID;
        }
        ObjectInfo& info = entry.info;
        uint16_t reserved = 0;
        read = read && reader.Read(info.byteStart) && reader.Read(info.byteSize) && reader.Read(info.typeID) &&
               reader.Read(info.classID);
        info.scriptTypeIndex = -1;
        if (m_Version >= kVersionScriptTypes)
            read = read && reader.Read(info.scriptTypeIndex);
        else
            read = read && reader.Read(reserved);
        if (m_Version >= kVersionStrippedFlag)
            read = read && reader.Read(info.stripped);
        if (!read)
            return Reject("its metadata ends inside the objects");

        const uint64_t start = uint64_t(info.byteStart) + m_DataOffset;
        if (start + info.byteSize > m_ObjectLimit)
            return Reject(FormatString("object %lld lies outside the file", static_cast<long long>(entry.pathID)).c_str());
        // Objects are found by binary search.
        if (!m_Objects.empty() && m_Objects.back().pathID >= entry.pathID)
            return Reject("its objects are not in ascending path-ID order");
        info.byteStart = static_cast<uint32_t>(start);
        m_Objects.push_back(entry);
    }
    return true;
}

bool SerializedFile::CheckEngineVersion()
{
    if (m_Objects.empty() || m_HasTypeTrees || (m_Options & kReadOptionBuiltinResources))
        return true;
    const size_t lineFeed = m_EngineVersion.find('\n');
    const bool matches = lineFeed != m_EngineVersion.npos ? m_EngineVersion.compare(lineFeed + 1, m_EngineVersion.npos, "2") == 0
                                                          : m_EngineVersion == kSerializedFileEngineVersion;
    if (matches)
        return true;
    LogError(FormatString("Invalid serialized file version. File: \"%s\". Expected version: 5.1.1f1. Actual version: %s.",
                          GetPathName(), m_EngineVersion.c_str())
                 .c_str());
    return false;
}

bool SerializedFile::ReadScriptTypes(MetadataCursor& cursor)
{
    int32_t count = 0;
    if (!cursor.ReadCount(count, kMinimumScriptTypeEntrySize))
        return Reject("its script type count does not fit its metadata");
    m_ScriptTypes.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        LocalIdentifier script;
        bool read = cursor.reader.Read(script.m_FileID);
        if (m_Version >= kVersionLongPathIDs)
            read = read && cursor.AlignToFour() && cursor.reader.Read(script.m_PathID);
        else
        {
            int32_t pathID = 0;
            read = read && cursor.reader.Read(pathID);
            script.m_PathID = pathID;
        }
        if (!read)
            return Reject("its metadata ends inside the script types");
        m_ScriptTypes.push_back(script);
    }
    return true;
}

bool SerializedFile::ReadExternals(MetadataCursor& cursor)
{
    int32_t count = 0;
    if (!cursor.ReadCount(count, kMinimumExternalEntrySize))
        return Reject("its external file count does not fit its metadata");
    for (int32_t i = 0; i < count; ++i)
    {
        FileIdentifier file;
        if (m_Version >= kVersionExternalText)
        {
            std::string unused;
            cursor.ReadString(unused);
        }
        if (m_Version >= kVersionExternalGUIDs &&
            (!cursor.ReadWords(file.guid.data) || !cursor.reader.Read(file.type)))
            return Reject("its metadata ends inside the external files");
        cursor.ReadString(file.pathName);
        m_Externals.push_back(file);
    }
    return true;
}
