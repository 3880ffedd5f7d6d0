// TypeTree: the serialized layout of one class as a flat array of 24-byte
// nodes in depth-first pre-order (each node carries its depth), a buffer of
// the tree's own names and, for trees built from a live class, the byte
// offset of each field. TypeTreeIterator walks it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Memory/DynamicArray.h"

// The same layout in memory and in stored blobs.
struct TypeTreeNode
{
    uint16_t m_Version;
    uint8_t m_Level;
    uint8_t m_IsArray;
    uint32_t m_TypeStrOffset;  // bit 31: offset into the common string table
    uint32_t m_NameStrOffset;
    int32_t m_ByteSize;  // -1 when variable
    int32_t m_Index;     // running index in transfer order, -1 when unset
    uint32_t m_MetaFlag;
};
static_assert(sizeof(TypeTreeNode) == 24, "a type tree node is 24 bytes");

class TypeTree;

// A (tree, node index) pair; a null tree is the end iterator.
class TypeTreeIterator
{
public:
    TypeTreeIterator() = default;
    TypeTreeIterator(const TypeTree* tree, size_t index) : m_Tree(tree), m_Index(index) {}

    bool IsNull() const { return m_Tree == nullptr; }
    const TypeTree* GetTree() const { return m_Tree; }
    size_t GetIndex() const { return m_Index; }
    bool operator==(const TypeTreeIterator& other) const
    {
        return m_Tree == other.m_Tree && (m_Tree == nullptr || m_Index == other.m_Index);
    }

    const TypeTreeNode& GetNode() const;
    const char* Name() const;
    const char* Type() const;
    // The first child: the next node when it lies exactly one level deeper.
    TypeTreeIterator Children() const;
    // The next sibling; end when a shallower node or the end comes first.
    TypeTreeIterator Next() const;
    TypeTreeIterator Father() const;
    // The last sibling.
    TypeTreeIterator Last() const;
    int32_t ByteOffset() const;

private:
    const TypeTree* m_Tree = nullptr;
    size_t m_Index = 0;
};

class TypeTree
{
public:
    // A new tree holds its root: version 1, level 0, byte size -1, index -1.
    TypeTree();

    TypeTreeIterator Root() const { return TypeTreeIterator(this, 0); }
    size_t GetNodeCount() const { return m_Nodes.size(); }
    TypeTreeNode& GetNode(size_t index) { return m_Nodes[index]; }
    const TypeTreeNode& GetNode(size_t index) const { return m_Nodes[index]; }

    // Appends a child of the node at the end of the array, so a child added
    // while its parent is the last opened node keeps the pre-order.
    TypeTreeIterator AddChild(const TypeTreeIterator& parent);
    void SetType(const TypeTreeIterator& node, const char* text);
    void SetName(const TypeTreeIterator& node, const char* text);
    void SetByteOffset(const TypeTreeIterator& node, int32_t offset);
    int32_t GetByteOffset(size_t index) const;

    // A common string's offset with bit 31 set, else the offset of the text
    // in the tree's buffer (appended when not there yet).
    uint32_t InternString(const char* text);
    // The text of an offset; empty for one outside the table and the buffer.
    const char* GetString(uint32_t offset) const;

    // The raw arrays, for the stored formats.
    DynamicArray<TypeTreeNode>& GetNodes() { return m_Nodes; }
    const DynamicArray<TypeTreeNode>& GetNodes() const { return m_Nodes; }
    DynamicArray<char>& GetStringBuffer() { return m_StringBuffer; }
    const DynamicArray<char>& GetStringBuffer() const { return m_StringBuffer; }

    // Back to a new tree.
    void Reset();

    static bool IsEqual(const TypeTreeIterator& a, const TypeTreeIterator& b);

private:
    // Parentheses, not braces: a braced label would become a one-element list.
    DynamicArray<TypeTreeNode> m_Nodes = DynamicArray<TypeTreeNode>(kMemTypeTreeId);
    DynamicArray<char> m_StringBuffer = DynamicArray<char>(kMemTypeTreeId);
    DynamicArray<int32_t> m_ByteOffsets = DynamicArray<int32_t>(kMemTypeTreeId);
};

// Inline: the converting read asks for them for every stored field it passes.
inline const TypeTreeNode& TypeTreeIterator::GetNode() const
{
    return m_Tree->GetNode(m_Index);
}

inline TypeTreeIterator TypeTreeIterator::Children() const
{
    const size_t next = m_Index + 1;
    if (next < m_Tree->GetNodeCount() && m_Tree->GetNode(next).m_Level == GetNode().m_Level + 1)
        return TypeTreeIterator(m_Tree, next);
    return TypeTreeIterator();
}

// Field names separated by "."; each must equal a child's name exactly.
TypeTreeIterator FindTypeTreeChildByPath(const TypeTreeIterator& node, const char* path);
