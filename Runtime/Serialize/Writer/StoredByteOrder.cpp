// Tree-guided byte reversal of stored objects, for files of the other byte order.
#include "Runtime/Serialize/Writer/StoredByteOrder.h"

#include <cstring>

#include "Runtime/Serialize/ByteSwap.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Walks the tree and the bytes together: the recursion follows the nodes, while m_Position is the
// one cursor that counts, leaves, colours and padding move forward.
class StoredByteReverser
{
public:
    StoredByteReverser(uint8_t* bytes, size_t size) : m_Bytes(bytes), m_Size(size) {}

    bool Reverse(const TypeTreeIterator& node)
    {
        const TypeTreeNode& stored = node.GetNode();
        const TypeTreeIterator firstChild = node.Children();
        if (IsByteColor(node))
        {
            // Colour channels, not a number: their bytes keep their order in
            // files of either byte order.
            m_Position += kByteColorSize;
        }
        else if (stored.m_IsArray)
        {
            // The count comes back in the machine's order, so it can bound the loop although its
            // stored bytes are already reversed. The array's first child describes the count and
            // the second the element, whose node is walked once per element; a count of 0 or below
            // walks none.
            int32_t count = 0;
            if (!ReverseValue(count))
                return false;
            const TypeTreeIterator element = firstChild.IsNull() ? TypeTreeIterator() : firstChild.Next();
            for (int32_t i = 0; i < count && !element.IsNull(); ++i)
            {
                if (!Reverse(element))
                    return false;
            }
        }
        else if (firstChild.IsNull())
        {
            if (!ReverseLeaf(stored.m_ByteSize))
                return false;
        }
        else
        {
            for (TypeTreeIterator child = firstChild; !child.IsNull(); child = child.Next())
            {
                if (!Reverse(child))
                    return false;
            }
        }
        // Rounds the position within the object, not the address: 5 becomes 8. Padding that runs
        // past the end makes the check below fail.
        if (HasMetaFlag(stored.m_MetaFlag, kMetaAlignAfter))
            m_Position = (m_Position + 3) & ~size_t(3);
        return m_Position <= m_Size;
    }

    size_t GetPosition() const { return m_Position; }

private:
    static constexpr int32_t kByteColorSize = 4;

    static bool IsByteColor(const TypeTreeIterator& node)
    {
        // The size is part of the test, so a ColorRGBA node of another size is reversed like other
        // nodes.
        return node.GetNode().m_ByteSize == kByteColorSize && strcmp(node.Type(), "ColorRGBA") == 0;
    }

    // The first test keeps the unsigned subtraction from wrapping, as a colour or padding can move
    // the position past the end.
    bool Fits(size_t size) const { return m_Position <= m_Size && m_Size - m_Position >= size; }

    // The value as it was, in the machine's order.
    template <class T>
    bool ReverseValue(T& value)
    {
        if (!Fits(sizeof(T)))
            return false;
        std::memcpy(&value, m_Bytes + m_Position, sizeof(T));
        const T reversed = SwapByteOrder(value);
        std::memcpy(m_Bytes + m_Position, &reversed, sizeof(T));
        m_Position += sizeof(T);
        return true;
    }

    bool ReverseLeaf(int32_t byteSize)
    {
        uint16_t shortValue = 0;
        uint32_t intValue = 0;
        uint64_t longValue = 0;
        switch (byteSize)
        {
        case 2:
            return ReverseValue(shortValue);
        case 4:
            return ReverseValue(intValue);
        case 8:
            return ReverseValue(longValue);
        // Single bytes and other sizes are stepped over unchanged. A negative size means a
        // variable length, which a node without children gives no way to step over.
        default:
            if (byteSize < 0 || !Fits(size_t(byteSize)))
                return false;
            m_Position += size_t(byteSize);
            return true;
        }
    }

    uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_Position = 0;
};
}

bool ReverseStoredByteOrder(const TypeTreeIterator& root, uint8_t* bytes, size_t size, size_t* end)
{
    StoredByteReverser reverser(bytes, size);
    const bool reversed = reverser.Reverse(root);
    // Set on failure too, and may then lie past size.
    if (end != nullptr)
        *end = reverser.GetPosition();
    return reversed;
}
