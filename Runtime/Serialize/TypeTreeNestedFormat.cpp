// The nested form: per node its type and name (zero-terminated), its byte
// size, the fields of the file version, its child count, then its children.
#include <cstring>

#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeFormats.h"
#include "Runtime/Serialize/TypeTreeStorage.h"

namespace
{
// The nested form names these two by their other spelling.
const char* CanonicalTypeName(const char* type)
{
    // IsEqual compares type names as text, so without this a nested tree would differ from one
    // that says "int". The writer does not turn the names back.
    if (std::strcmp(type, "SInt32") == 0)
        return "int";
    if (std::strcmp(type, "UInt32") == 0)
        return "unsigned int";
    return type;
}

// Fills the existing node at index, then appends and reads its children one by one. A failure
// leaves the tree half filled; ReadTypeTree resets it.
bool ReadNode(TypeTree& tree, size_t index, StoredByteReader& reader, int fileVersion, int depth)
{
    const char* type = nullptr;
    const char* name = nullptr;
    int32_t byteSize = 0;
    if (!reader.ReadString(type) || !reader.ReadString(name) || !reader.Read(byteSize))
        return false;

    // These values stand for what the file does not store: version 3 has neither index nor meta
    // flags, so its nodes keep -1 and 0.
    int32_t nodeIndex = -1;
    int32_t isArray = 0;
    int32_t version = 1;
    uint32_t metaFlags = 0;
    bool fieldsRead = false;
    // The order of the reads is the stored order. Version 2 has four extra bytes before the index,
    // which are skipped.
    if (fileVersion == 3)
        fieldsRead = reader.Read(isArray) && reader.Read(version);
    else
        fieldsRead = (fileVersion != 2 || reader.Skip(4)) && reader.Read(nodeIndex) && reader.Read(isArray) &&
                     reader.Read(version) && reader.Read(metaFlags);
    int32_t childCount = 0;
    if (!fieldsRead || !reader.Read(childCount))
        return false;
    // Checked before the node is filled or children are added, which bounds the recursion: the
    // root has depth 0, depth 49 passes and depth 50 fails.
    if (depth > kTypeTreeMaxDepth || childCount < 0 || childCount > kTypeTreeMaxChildren)
        return false;

    const TypeTreeIterator node(&tree, index);
    tree.SetType(node, CanonicalTypeName(type));
    tree.SetName(node, name);
    // This reference is good only until the first AddChild below, which may move the node array.
    TypeTreeNode& stored = tree.GetNode(index);
    stored.m_ByteSize = byteSize;
    stored.m_Index = nodeIndex;
    stored.m_IsArray = static_cast<uint8_t>(isArray);
    stored.m_Version = static_cast<uint16_t>(version);
    stored.m_MetaFlag = metaFlags;

    for (int32_t i = 0; i < childCount; ++i)
    {
        // The parent iterator is made from the index. Each child's whole subtree is read before
        // the next child is appended, and this keeps the array in pre-order.
        const TypeTreeIterator child = tree.AddChild(TypeTreeIterator(&tree, index));
        if (!ReadNode(tree, child.GetIndex(), reader, fileVersion, depth + 1))
            return false;
    }
    return true;
}

// Writes the terminating zero too, since the reader finds the end of a string by it.
void AppendString(DynamicArray<uint8_t>& out, const char* text)
{
    AppendStoredBytes(out, text, std::strlen(text) + 1);
}

// Mirrors ReadNode field by field; a change to the order or to a version test here must be made
// there as well.
void WriteNode(const TypeTreeIterator& node, DynamicArray<uint8_t>& out, int fileVersion, bool swapped)
{
    const TypeTreeNode& stored = node.GetNode();
    AppendString(out, node.Type());
    AppendString(out, node.Name());
    AppendStored(out, stored.m_ByteSize, swapped);
    if (fileVersion == 2)
        AppendStored(out, int32_t(0), swapped);
    if (fileVersion != 3)
        AppendStored(out, stored.m_Index, swapped);
    AppendStored(out, int32_t(stored.m_IsArray), swapped);
    AppendStored(out, int32_t(stored.m_Version), swapped);
    if (fileVersion != 3)
        AppendStored(out, stored.m_MetaFlag, swapped);

    // Nodes do not store their number of children and the count precedes them in the file, so the
    // siblings are walked twice.
    int32_t childCount = 0;
    for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
        ++childCount;
    AppendStored(out, childCount, swapped);
    for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
        WriteNode(child, out, fileVersion, swapped);
}
}

bool ReadTypeTreeNested(TypeTree& tree, StoredByteReader& reader, int fileVersion)
{
    // Node 0 must already exist, as ReadNode fills nodes and creates only children; ReadTypeTree's
    // Reset provides it.
    if (ReadNode(tree, 0, reader, fileVersion, 0))
        return true;
    ReportInvalidTypeTree();
    return false;
}

void WriteTypeTreeNested(const TypeTree& tree, DynamicArray<uint8_t>& out, int fileVersion, bool swapped)
{
    WriteNode(tree.Root(), out, fileVersion, swapped);
}
