// Node creation, size propagation and alignment marks of TypeTreeTransfer.
#include "Runtime/Serialize/TypeTreeTransfer.h"

#include <string_view>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
// data - base when data lies inside [base, base + size), else -1.
int64_t OffsetInside(const void* data, const void* base, size_t size)
{
    // With base 1000 and size 16, address 1008 gives 8 and 1016 gives -1.
    if (base == nullptr)
        return -1;
    const uintptr_t address = reinterpret_cast<uintptr_t>(data);
    const uintptr_t start = reinterpret_cast<uintptr_t>(base);
    // The lower bound is tested first because the unsigned subtraction would wrap for an address
    // below the start.
    if (address < start || address - start >= size)
        return -1;
    return static_cast<int64_t>(address - start);
}
}

// Both objects serve only to turn field addresses into offsets; a null one simply yields none. The
// tree is kept by reference and must outlive the transfer.
TypeTreeTransfer::TypeTreeTransfer(TypeTree& tree, uint32_t flags, const void* object, size_t objectSize,
                                   const void* managedObject, size_t managedObjectSize)
    : m_Flags(flags), m_Tree(tree), m_Object(object), m_ObjectSize(objectSize), m_ManagedObject(managedObject),
      m_ManagedObjectSize(managedObjectSize)
{
}

void TypeTreeTransfer::TransferPPtr(int32_t&)
{
    // Only the layout matters here, so the reference passed in is not looked at and the two locals
    // stand in for its stored parts.
    int32_t fileID = 0;
    int64_t pathID = 0;
    Transfer(fileID, "m_FileID", kMetaHidden);
    Transfer(pathID, "m_PathID", kMetaHidden);
}

void TypeTreeTransfer::TransferTypeless(int32_t*, const char* name, TransferMetaFlags metaFlags)
{
    int32_t size = 0;
    uint8_t element = 0;
    // Builds the block as an array whose single element node is one byte; the count and the
    // element use locals because there is no live data to point at.
    BeginArray(name, "TypelessData", &size, metaFlags);
    BeginField("data", "UInt8", &element, metaFlags);
    SetByteSize(1);
    NoteStoredValue(1);
    EndField();
    EndArray();
    // EndArray has already returned to the enclosing field, so this marks the whole block, its
    // last child, as aligned after.
    Align();
}

void TypeTreeTransfer::BeginField(const char* name, const char* type, const void* data, TransferMetaFlags metaFlags)
{
    TypeTreeIterator node;
    // No open field means a new root: it reuses node 0 and starts with a clean alignment state.
    if (m_Current.IsNull())
    {
        m_Alignment = 0;
        m_OpenArrays = 0;
        node = m_Tree.Root();
        m_Tree.GetNode(0).m_MetaFlag = MetaFlagBits(metaFlags);
    }
    else
    {
        // Copied by value before AddChild, which may move the nodes. A child takes over its
        // parent's flags, except the mark that some child aligns: that one describes a subtree and
        // travels upwards in EndField.
        const uint32_t inherited = Current().m_MetaFlag;
        node = m_Tree.AddChild(m_Current);
        m_Tree.GetNode(node.GetIndex()).m_MetaFlag = (MetaFlagBits(metaFlags) | inherited) & ~MetaFlagBits(kMetaAnyChildAligns);
    }
    m_Tree.SetType(node, type);
    m_Tree.SetName(node, name);

    TypeTreeNode& created = m_Tree.GetNode(node.GetIndex());
    // A new node has size -1, which would make every sum variable. From 0, EndField can add the
    // children, and a leaf gets its size through SetByteSize.
    created.m_ByteSize = 0;
    // A skipped field takes no number, so the next indexed field continues the sequence without a
    // gap.
    if (HasMetaFlag(created.m_MetaFlag, kMetaUnindexed) && (m_Flags & kTransferSkipUnindexedFields))
        created.m_Index = -1;
    else
        created.m_Index = m_NextIndex++;

    if (data != nullptr)
    {
        // Addresses outside both objects, such as temporaries, leave the offset unset. Bit 31
        // tells the managed object apart: byte 16 of it is stored as 0x80000010.
        const int64_t offset = OffsetInside(data, m_Object, m_ObjectSize);
        const int64_t managedOffset = offset < 0 ? OffsetInside(data, m_ManagedObject, m_ManagedObjectSize) : -1;
        if (offset >= 0)
            m_Tree.SetByteOffset(node, static_cast<int32_t>(offset));
        else if (managedOffset >= 0)
            m_Tree.SetByteOffset(node, static_cast<int32_t>(static_cast<uint32_t>(managedOffset) | 0x80000000u));
    }
    m_Current = node;
}

void TypeTreeTransfer::EndField()
{
    // Copied before moving up, since its size and flags are folded into the parent. Children of 4
    // and 8 bytes give 12, without alignment padding; a single variable child makes the parent
    // variable for good.
    const TypeTreeNode child = Current();
    m_Current = m_Current.Father();
    if (m_Current.IsNull())
        return;
    TypeTreeNode& father = Current();
    if (father.m_ByteSize == -1 || child.m_ByteSize == -1)
        father.m_ByteSize = -1;
    else
        father.m_ByteSize += child.m_ByteSize;
    // Passes the mark up one level per closed field, so it reaches the root from any depth.
    if (HasMetaFlag(child.m_MetaFlag, kMetaAnyChildAligns))
        father.m_MetaFlag |= MetaFlagBits(kMetaAnyChildAligns);
}

void TypeTreeTransfer::BeginArray(const char* name, const char* type, const void* size, TransferMetaFlags metaFlags)
{
    BeginField(name, type, nullptr, metaFlags);
    Current().m_IsArray = 1;
    BeginField("size", "int", size, kNoTransferMetaFlags);
    SetByteSize(4);
    NoteStoredValue(4);
    EndField();
    // Taken after the count, so it is the alignment at which the first element begins. Arrays
    // nested deeper than the limit are counted but not recorded.
    if (m_OpenArrays < kMaxTrackedArrays)
        m_ElementStartAlignment[m_OpenArrays] = m_Alignment;
    ++m_OpenArrays;
}

void TypeTreeTransfer::EndArray()
{
    // Overrides the sum of count and element, for example 4 + 1, because the number of elements
    // varies. It must precede EndField, which hands the -1 to the parent.
    SetByteSize(-1);
    EndField();
    // Any number of elements ends where one began only if one element keeps the alignment.
    if (m_OpenArrays > 0 && --m_OpenArrays < kMaxTrackedArrays &&
        m_ElementStartAlignment[m_OpenArrays] == m_Alignment)
        return;
    m_Alignment = kUnknownAlignment;
}

void TypeTreeTransfer::NoteStoredValue(size_t size)
{
    // The alignment is a position modulo 4, so 8-byte values need only a multiple of 4 too.
    // Smaller values are never reported.
    if (size >= 4 && m_Alignment != 0)
    {
#ifndef NDEBUG
        // A count is named by its container: the field holding the "Array"
        // node, or the typeless block itself.
        TypeTreeIterator field = m_Current;
        const TypeTreeIterator father = m_Current.Father();
        // An element directly under the array begins right after the 4-byte count, at alignment 0,
        // so a field reported here with an array as its father is the count.
        const bool count = !father.IsNull() && father.GetNode().m_IsArray;
        if (count)
            field = std::string_view(father.Name()) == "Array" && !father.Father().IsNull() ? father.Father() : father;
        const std::string message =
            FormatString("The stored form of '%s' places %s '%s' after one- or two-byte data without an alignment.",
                         m_Tree.Root().Type(), count ? "the count of" : "the field", field.Name());
        LogError(message.c_str());
#endif
        // Reported once, where it happens: the fields after it are judged from here.
        m_Alignment = 0;
    }
    // From 0, values of 1 and 2 bytes lead to 3, and one more byte wraps to 0. An unknown
    // alignment stays unknown until Align or the reset above.
    if (m_Alignment != kUnknownAlignment)
        m_Alignment = static_cast<int>((static_cast<size_t>(m_Alignment) + size) % 4);
}

void TypeTreeTransfer::SetVersion(int16_t version)
{
    Current().m_Version = static_cast<uint16_t>(version);
}

void TypeTreeTransfer::SetByteSize(int32_t size)
{
    Current().m_ByteSize = size;
}

void TypeTreeTransfer::Align()
{
    // Happens even without a node to mark, as the position is a multiple of 4 from here on.
    m_Alignment = 0;
    if (m_Current.IsNull())
        return;
    const TypeTreeIterator firstChild = m_Current.Children();
    if (firstChild.IsNull())
        return;
    // The mark goes on the last child added so far, so Align must be called after that field is
    // closed and while its parent is still current.
    m_Tree.GetNode(firstChild.Last().GetIndex()).m_MetaFlag |= MetaFlagBits(kMetaAlignAfter);
    Current().m_MetaFlag |= MetaFlagBits(kMetaAnyChildAligns);
}
