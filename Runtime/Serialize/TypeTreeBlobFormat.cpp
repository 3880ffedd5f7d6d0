// The blob form: u32 node count, u32 string buffer size, the 24-byte nodes,
// the string buffer. Everything read is validated before the tree is used.
#include <cstring>

#include "Runtime/Serialize/CommonStrings.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeFormats.h"
#include "Runtime/Serialize/TypeTreeStorage.h"

namespace
{
// The level and the array mark are single bytes and have no byte order, so they are left alone.
void SwapNode(TypeTreeNode& node)
{
    SwapByteOrderInPlace(node.m_Version);
    SwapByteOrderInPlace(node.m_TypeStrOffset);
    SwapByteOrderInPlace(node.m_NameStrOffset);
    SwapByteOrderInPlace(node.m_ByteSize);
    SwapByteOrderInPlace(node.m_Index);
    SwapByteOrderInPlace(node.m_MetaFlag);
}

bool IsValidStringOffset(uint32_t offset, size_t bufferSize)
{
    // Bit 31 selects which of the two string areas bounds the offset. With an empty buffer, only
    // common strings pass.
    if (offset & kCommonStringFlag)
        return (offset & ~kCommonStringFlag) < kCommonStringTableSize;
    return offset < bufferSize;
}

// One root at level 0, every other node one level at most below the node
// before it and at least level 1, depth and fan-out within the limits,
// strings inside the table or a terminated buffer.
bool IsValidBlob(const TypeTree& tree)
{
    const DynamicArray<TypeTreeNode>& nodes = tree.GetNodes();
    const DynamicArray<char>& strings = tree.GetStringBuffer();
    if (nodes.empty() || nodes[0].m_Level != 0)
        return false;
    // One zero at the very end is enough: a string starting at any offset inside the buffer then
    // stops within it.
    if (!strings.empty() && strings.back() != 0)
        return false;

    // childCounts[n] counts the children of the latest node at level n. For levels 0 1 2 1, entry
    // 0 reaches 2 and entry 1 is back at 0 after the last node.
    int32_t childCounts[kTypeTreeMaxDepth + 1] = {};
    int previousLevel = 0;
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const TypeTreeNode& node = nodes[i];
        if (!IsValidStringOffset(node.m_TypeStrOffset, strings.size()) ||
            !IsValidStringOffset(node.m_NameStrOffset, strings.size()))
            return false;
        if (i == 0)
            continue;
        const int level = node.m_Level;
        // This must come before childCounts is indexed, as it keeps the level between 1 and 49. A
        // second root fails at level 0, and a step from level 1 to 3 fails as a jump.
        if (level < 1 || level > previousLevel + 1 || level > kTypeTreeMaxDepth)
            return false;
        if (++childCounts[level - 1] > kTypeTreeMaxChildren)
            return false;
        // A new node at this level starts without children; its predecessor's count must not carry
        // over.
        childCounts[level] = 0;
        previousLevel = level;
    }
    return true;
}
}

bool ReadTypeTreeBlob(TypeTree& tree, StoredByteReader& reader)
{
    uint32_t nodeCount = 0;
    uint32_t stringSize = 0;
    if (!reader.Read(nodeCount) || !reader.Read(stringSize))
        return false;
    // The sum is 64-bit because the product can pass 32 bits: 0x10000000 nodes take 0x180000000
    // bytes. Comparing it with the bytes left before any resize keeps a false count from causing a
    // huge allocation.
    const uint64_t size = uint64_t(nodeCount) * sizeof(TypeTreeNode) + stringSize;
    if (size > reader.GetBytesLeft())
        return false;

    DynamicArray<TypeTreeNode>& nodes = tree.GetNodes();
    // Replaces the root that Reset left. A count of 0 leaves no root at all, which IsValidBlob
    // then refuses.
    nodes.resize_uninitialized(nodeCount);
    if (nodeCount > 0)
        std::memcpy(nodes.data(), reader.GetCursor(), nodeCount * sizeof(TypeTreeNode));
    reader.Skip(nodeCount * sizeof(TypeTreeNode));
    DynamicArray<char>& strings = tree.GetStringBuffer();
    strings.resize_uninitialized(stringSize);
    if (stringSize > 0)
        std::memcpy(strings.data(), reader.GetCursor(), stringSize);
    reader.Skip(stringSize);

    // The nodes were copied as raw bytes, so they must be swapped before validation looks at their
    // string offsets.
    if (reader.IsSwapped())
    {
        for (TypeTreeNode& node : nodes)
            SwapNode(node);
    }
    if (!IsValidBlob(tree))
    {
        ReportInvalidTypeTree();
        return false;
    }
    return true;
}

void WriteTypeTreeBlob(const TypeTree& tree, DynamicArray<uint8_t>& out, bool swapped)
{
    const DynamicArray<TypeTreeNode>& nodes = tree.GetNodes();
    const DynamicArray<char>& strings = tree.GetStringBuffer();
    AppendStored(out, static_cast<uint32_t>(nodes.size()), swapped);
    AppendStored(out, static_cast<uint32_t>(strings.size()), swapped);
    // Each node is copied, so swapping changes only the bytes written and never the tree.
    for (TypeTreeNode node : nodes)
    {
        if (swapped)
            SwapNode(node);
        AppendStoredBytes(out, &node, sizeof(node));
    }
    AppendStoredBytes(out, strings.data(), strings.size());
}
