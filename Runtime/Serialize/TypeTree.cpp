// The type tree's node array, string interning, navigation and comparison.
#include "Runtime/Serialize/TypeTree.h"

#include <cstring>

#include "Runtime/Serialize/CommonStrings.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
// Both string offsets are only placeholders until SetType and SetName run: 0 without bit 31 means
// the start of the tree's own buffer, which reads as empty only while that buffer is empty.
TypeTreeNode MakeNode(uint8_t level)
{
    TypeTreeNode node;
    node.m_Version = 1;
    node.m_Level = level;
    node.m_IsArray = 0;
    node.m_TypeStrOffset = 0;
    node.m_NameStrOffset = 0;
    node.m_ByteSize = -1;
    node.m_Index = -1;
    node.m_MetaFlag = 0;
    return node;
}
}

TypeTree::TypeTree()
{
    // Root() hands out index 0 without a check, so the array must hold one node from the start.
    m_Nodes.push_back(MakeNode(0));
}

void TypeTree::Reset()
{
    // Iterators keep an index, not a pointer, so after this only one at index 0 still names a
    // node.
    m_Nodes.clear();
    m_StringBuffer.clear();
    m_ByteOffsets.clear();
    m_Nodes.push_back(MakeNode(0));
}

TypeTreeIterator TypeTree::AddChild(const TypeTreeIterator& parent)
{
    // Growing the array may move the nodes: a TypeTreeNode reference taken before this call must
    // not be used after it, while iterators stay good.
    m_Nodes.push_back(MakeNode(static_cast<uint8_t>(parent.GetNode().m_Level + 1)));
    return TypeTreeIterator(this, m_Nodes.size() - 1);
}

void TypeTree::SetType(const TypeTreeIterator& node, const char* text)
{
    m_Nodes[node.GetIndex()].m_TypeStrOffset = InternString(text);
}

void TypeTree::SetName(const TypeTreeIterator& node, const char* text)
{
    m_Nodes[node.GetIndex()].m_NameStrOffset = InternString(text);
}

void TypeTree::SetByteOffset(const TypeTreeIterator& node, int32_t offset)
{
    // The offsets array grows only when an offset is set, and the gap is filled with -1. Setting
    // node 3 first on a new tree makes four entries, of which 0 to 2 read as unset.
    if (m_ByteOffsets.size() <= node.GetIndex())
        m_ByteOffsets.resize_initialized(node.GetIndex() + 1, -1);
    m_ByteOffsets[node.GetIndex()] = offset;
}

int32_t TypeTree::GetByteOffset(size_t index) const
{
    // Trees read from storage never set offsets, so an index past the end is normal here and means
    // unset.
    return index < m_ByteOffsets.size() ? m_ByteOffsets[index] : -1;
}

uint32_t TypeTree::InternString(const char* text)
{
    // The common table is tried first, so a common string takes no room in the tree's buffer. A
    // match 5 bytes into the table gives 0x80000005.
    if (const char* common = FindCommonString(text))
        return static_cast<uint32_t>(common - GetCommonStringTable()) | kCommonStringFlag;
    const size_t length = std::strlen(text);
    // The buffer is a run of zero-terminated strings, walked by length plus one. With "ab" and "c"
    // stored, the offsets tried are 0 and 3, and a new string lands at 5. The search is linear in
    // the buffer's size.
    for (size_t offset = 0; offset < m_StringBuffer.size(); offset += std::strlen(m_StringBuffer.data() + offset) + 1)
    {
        if (std::strcmp(m_StringBuffer.data() + offset, text) == 0)
            return static_cast<uint32_t>(offset);
    }
    const size_t offset = m_StringBuffer.size();
    m_StringBuffer.resize_uninitialized(offset + length + 1);
    std::memcpy(m_StringBuffer.data() + offset, text, length + 1);
    return static_cast<uint32_t>(offset);
}

const char* TypeTree::GetString(uint32_t offset) const
{
    if (offset & kCommonStringFlag)
    {
        const uint32_t common = offset & ~kCommonStringFlag;
        return common < kCommonStringTableSize ? GetCommonStringTable() + common : "";
    }
    // The caller gets a plain C string, so the buffer must end in a zero byte; InternString copies
    // the terminator and the blob reader checks for it.
    return offset < m_StringBuffer.size() ? m_StringBuffer.data() + offset : "";
}

// Compares two subtrees by size, version, align-after flag, type, name and children. The running
// index, the array mark, byte offsets and the other meta flags play no part. Names are compared as
// text because the same name can have different offsets in two trees.
bool TypeTree::IsEqual(const TypeTreeIterator& a, const TypeTreeIterator& b)
{
    const TypeTreeNode& nodeA = a.GetNode();
    const TypeTreeNode& nodeB = b.GetNode();
    if (nodeA.m_ByteSize != nodeB.m_ByteSize || nodeA.m_Version != nodeB.m_Version ||
        HasMetaFlag(nodeA.m_MetaFlag, kMetaAlignAfter) != HasMetaFlag(nodeB.m_MetaFlag, kMetaAlignAfter) ||
        std::strcmp(a.Type(), b.Type()) != 0 || std::strcmp(a.Name(), b.Name()) != 0)
        return false;
    TypeTreeIterator childA = a.Children();
    TypeTreeIterator childB = b.Children();
    for (; !childA.IsNull() && !childB.IsNull(); childA = childA.Next(), childB = childB.Next())
    {
        if (!IsEqual(childA, childB))
            return false;
    }
    // The loop stops at the shorter child list; both must have ended, or one node has more
    // children than the other.
    return childA.IsNull() && childB.IsNull();
}

const char* TypeTreeIterator::Name() const
{
    return m_Tree->GetString(GetNode().m_NameStrOffset);
}

const char* TypeTreeIterator::Type() const
{
    return m_Tree->GetString(GetNode().m_TypeStrOffset);
}

TypeTreeIterator TypeTreeIterator::Next() const
{
    const uint8_t level = GetNode().m_Level;
    // Deeper nodes belong to this node's subtree and are passed over. With levels 0 1 2 2 1, the
    // node at index 1 finds index 4, while index 3 stops at index 4 because that node is
    // shallower.
    for (size_t i = m_Index + 1; i < m_Tree->GetNodeCount(); ++i)
    {
        const uint8_t other = m_Tree->GetNode(i).m_Level;
        if (other == level)
            return TypeTreeIterator(m_Tree, i);
        if (other < level)
            break;
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Father() const
{
    const uint8_t level = GetNode().m_Level;
    // In pre-order the nearest earlier node one level up is the parent. The sum is an int, so
    // nothing matches level 0 and the root gets the end iterator.
    for (size_t i = m_Index; i-- > 0;)
    {
        if (m_Tree->GetNode(i).m_Level + 1 == level)
            return TypeTreeIterator(m_Tree, i);
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Last() const
{
    // Starts from this node, so a node without later siblings returns itself. Each step rescans a
    // subtree, which makes this linear in the nodes that follow.
    TypeTreeIterator last = *this;
    for (TypeTreeIterator next = Next(); !next.IsNull(); next = next.Next())
        last = next;
    return last;
}

int32_t TypeTreeIterator::ByteOffset() const
{
    return m_Tree->GetByteOffset(m_Index);
}

// Goes down one level per path part: "a.b" finds child "a" of the node, then child "b" of that. A
// missing part, or a null start node, gives the end iterator.
TypeTreeIterator FindTypeTreeChildByPath(const TypeTreeIterator& node, const char* path)
{
    TypeTreeIterator current = node;
    while (!current.IsNull())
    {
        const char* dot = std::strchr(path, '.');
        const size_t length = dot != nullptr ? static_cast<size_t>(dot - path) : std::strlen(path);
        TypeTreeIterator child = current.Children();
        for (; !child.IsNull(); child = child.Next())
        {
            const char* name = child.Name();
            // The check for the end of the name rejects longer names that share the prefix: the
            // part "size" must not match a child called "sizes".
            if (std::strncmp(name, path, length) == 0 && name[length] == 0)
                break;
        }
        if (dot == nullptr || child.IsNull())
            return child;
        current = child;
        path = dot + 1;
    }
    return current;
}
