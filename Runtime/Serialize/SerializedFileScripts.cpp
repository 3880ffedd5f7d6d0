// Script references of a serialized file: extraction from the objects of
// files that do not list them, the checks of every script and external
// index, and the class-ID fix-ups of old class IDs.
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Serialize/ByteSwap.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
constexpr int64_t kBuiltinTerrainScriptPathID = 12000;
constexpr int kTerrainClassID = 218;
constexpr const char* kBuiltinResourcesPath = "library/moxel default resources";

struct ClassIDFixUp
{
    uint16_t stored;
    uint16_t current;
};
const ClassIDFixUp kClassIDFixUps[] = {{241, 240}, {243, 273}, {245, 272}, {1012, 1011}};

bool ReportExtractionFailure()
{
    LogError("Script extraction failure");
    return false;
}
}

bool SerializedFile::ExtractScriptReferences()
{
    for (SerializedObjectEntry& entry : m_Objects)
    {
        if (entry.info.classID == kMonoBehaviourClassID && !ExtractScriptReference(entry))
            return false;
    }
    return true;
}

bool SerializedFile::ExtractScriptReference(SerializedObjectEntry& entry)
{
    const auto type = m_Types.find(static_cast<int32_t>(entry.info.typeID));
    if (type == m_Types.end() || type->second.m_StoredTree == nullptr)
        return ReportExtractionFailure();

    // The reference lies at the sum of the fixed-size fields before it.
    uint64_t offset = 0;
    TypeTreeIterator child = type->second.m_StoredTree->Root().Children();
    for (; !child.IsNull() && std::strcmp(child.Name(), "m_Script") != 0; child = child.Next())
    {
        const TypeTreeNode& node = child.GetNode();
        if (node.m_ByteSize < 0)
            return ReportExtractionFailure();
        offset += uint64_t(node.m_ByteSize);
        if (HasMetaFlag(node.m_MetaFlag, kMetaAlignAfter))
            offset = (offset + 3) & ~uint64_t(3);
    }
    if (child.IsNull())
        return ReportExtractionFailure();
    // The path ID is as wide as the stored reference says (32 bits in old data).
    const TypeTreeIterator storedPathID = FindTypeTreeChildByPath(child, "m_PathID");
    const bool longPathID = !storedPathID.IsNull() && storedPathID.GetNode().m_ByteSize == 8;
    const uint64_t referenceSize = longPathID ? 12 : 8;
    if (offset + referenceSize > entry.info.byteSize)
        return ReportExtractionFailure();

    uint8_t stored[12] = {};
    if (!ReadStreamBytes(stored, entry.info.byteStart + offset, referenceSize))
        return false;
    LocalIdentifier reference;
    std::memcpy(&reference.m_FileID, stored, 4);
    int32_t shortPathID = 0;
    if (longPathID)
        std::memcpy(&reference.m_PathID, stored + 4, 8);
    else
        std::memcpy(&shortPathID, stored + 4, 4);
    if (m_ByteSwapped)
    {
        SwapByteOrderInPlace(reference.m_FileID);
        SwapByteOrderInPlace(reference.m_PathID);
        SwapByteOrderInPlace(shortPathID);
    }
    if (!longPathID)
        reference.m_PathID = shortPathID;

    size_t index = 0;
    while (index < m_ScriptTypes.size() && (m_ScriptTypes[index].m_FileID != reference.m_FileID ||
                                            m_ScriptTypes[index].m_PathID != reference.m_PathID))
        ++index;
    if (index == m_ScriptTypes.size())
    {
        // Indices are 16 bits wide in the object table.
        if (index >= 0x7FFF)
            return ReportExtractionFailure();
        m_ScriptTypes.push_back(reference);
    }
    entry.info.scriptTypeIndex = static_cast<int16_t>(index);
    return true;
}

bool SerializedFile::CheckScriptReferences()
{
    const int64_t scriptCount = static_cast<int64_t>(m_ScriptTypes.size());
    for (const SerializedObjectEntry& entry : m_Objects)
    {
        const int16_t index = entry.info.scriptTypeIndex;
        if (index < -1 || index >= scriptCount)
            return Reject(FormatString("object %lld names script type %d of %lld",
                                       static_cast<long long>(entry.pathID), int(index),
                                       static_cast<long long>(scriptCount))
                              .c_str());
    }
    const int64_t externalCount = static_cast<int64_t>(m_Externals.size());
    for (const LocalIdentifier& script : m_ScriptTypes)
    {
        if (script.m_FileID < 0 || script.m_FileID > externalCount)
            return Reject(FormatString("a script type names external file %d of %lld", int(script.m_FileID),
                                       static_cast<long long>(externalCount))
                              .c_str());
    }
    return true;
}

void SerializedFile::FixClassIDs()
{
    for (SerializedObjectEntry& entry : m_Objects)
    {
        ObjectInfo& info = entry.info;
        if (info.classID == kMonoBehaviourClassID && info.scriptTypeIndex >= 0)
        {
            // Terrains were once scripts of the built-in resources.
            const LocalIdentifier& script = m_ScriptTypes[static_cast<size_t>(info.scriptTypeIndex)];
            if (script.m_FileID >= 1 && script.m_PathID == kBuiltinTerrainScriptPathID &&
                IsBuiltinResourceFile(script.m_FileID))
            {
                info.classID = kTerrainClassID;
                info.scriptTypeIndex = -1;
            }
            continue;
        }
        for (const ClassIDFixUp& fixUp : kClassIDFixUps)
        {
            if (info.classID == fixUp.stored)
            {
                info.classID = fixUp.current;
                break;
            }
        }
    }
}

bool SerializedFile::IsBuiltinResourceFile(int32_t fileIndex) const
{
    const FileIdentifier& file = m_Externals[static_cast<size_t>(fileIndex - 1)];
    const GUID& guid = file.guid;
    return (guid.data[0] == 0 && guid.data[1] == 0 && guid.data[2] == 14 && guid.data[3] == 0) ||
           file.pathName == kBuiltinResourcesPath;
}
