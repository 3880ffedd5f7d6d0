// Bounds-checked reading and appending of plain values in stored metadata,
// in either byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Serialize/ByteSwap.h"
#include "Runtime/Memory/DynamicArray.h"

// Walks a cursor through a byte range the caller owns and appends values in the same form. A
// reading call checks the bytes left before it moves the cursor, so a failed one leaves the cursor
// in place. The cursor must not start beyond the end, since their difference is cast to an
// unsigned size.
class StoredByteReader
{
public:
    StoredByteReader(const uint8_t* cursor, const uint8_t* end, bool swapped)
        : m_Cursor(cursor), m_End(end), m_Swapped(swapped)
    {
    }

    const uint8_t* GetCursor() const { return m_Cursor; }
    size_t GetBytesLeft() const { return static_cast<size_t>(m_End - m_Cursor); }
    bool IsSwapped() const { return m_Swapped; }

    // False, with nothing read, when the value does not fit.
    template <class T>
    bool Read(T& value)
    {
        if (GetBytesLeft() < sizeof(T))
            return false;
        // Copied rather than dereferenced, as a stored value may lie at an address not aligned for
        // T.
        std::memcpy(&value, m_Cursor, sizeof(T));
        m_Cursor += sizeof(T);
        if (m_Swapped)
            SwapByteOrderInPlace(value);
        return true;
    }

    // A zero-terminated string; false when no terminator comes before the end.
    bool ReadString(const char*& text)
    {
        const void* terminator = GetBytesLeft() > 0 ? std::memchr(m_Cursor, 0, GetBytesLeft()) : nullptr;
        if (terminator == nullptr)
            return false;
        // The text points into the stored bytes, so it is valid only as long as they are.
        text = reinterpret_cast<const char*>(m_Cursor);
        m_Cursor = static_cast<const uint8_t*>(terminator) + 1;
        return true;
    }

    bool Skip(size_t count)
    {
        // Comparing counts, not advanced pointers, keeps a huge count from overflowing the cursor.
        if (GetBytesLeft() < count)
            return false;
        m_Cursor += count;
        return true;
    }

private:
    const uint8_t* m_Cursor;
    const uint8_t* m_End;
    bool m_Swapped;
};

inline void AppendStoredBytes(DynamicArray<uint8_t>& out, const void* bytes, size_t size)
{
    const size_t start = out.size();
    out.resize_uninitialized(start + size);
    // An empty append may pass null bytes, which memcpy must not receive.
    if (size > 0)
        std::memcpy(out.data() + start, bytes, size);
}

template <class T>
void AppendStored(DynamicArray<uint8_t>& out, T value, bool swapped)
{
    if (swapped)
        SwapByteOrderInPlace(value);
    AppendStoredBytes(out, &value, sizeof(T));
}
