// BlobWrite: builds a relocatable block of plain structures whose internal
// pointers are stored as offsets from the pointer field itself. The caller
// walks its structures, pushing each as a block at the end of the output,
// writing its scalars in place and each internal pointer as the offset to
// where its target will be pushed next. The target layout may differ from
// the running platform: 32- or 64-bit offsets, either byte order.
//
// Every write is checked against its block and the output, offsets that do
// not fit the target's width are refused, and alignments must be powers of
// two; a refused write logs an error, changes nothing and returns false.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>

#include "Runtime/Serialize/ByteSwap.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Memory/DynamicArray.h"

class BlobWrite
{
public:
    // The running platform as build target.
    static constexpr int32_t kNativeTarget = -2;

    struct Context
    {
        int64_t blockOffset;
        int64_t cursor;
        const void* source;
        int64_t size;
    };

    // Where an offset pointer was written and where its target goes.
    struct OffsetPtrRecord
    {
        int64_t position;
        int64_t target;
        int64_t outputSize;
    };
    static constexpr int64_t kNoTargetRecordValue = 0xFFFFF;

    BlobWrite(DynamicArray<uint8_t>& output, uint32_t flags, int32_t target);

    // Starts a block at the output end rounded up to the alignment, zero-filled.
    bool Push(int64_t size, const void* source, int64_t alignment);
    void Pop();
    bool IsPushPending() const { return m_PushPending; }
    bool HasContext() const { return !m_Contexts.empty(); }
    const Context& Top() const { return m_Contexts.back(); }

    // Moves the top cursor so that the absolute position is a multiple of n.
    bool Align(int64_t n);

    // Stores a scalar at the top cursor (byte-swapped when asked) and advances.
    template <class T>
    bool Write(T value)
    {
        if (!CheckTopRange(sizeof(T)))
            return false;
        if (m_Swap)
            value = SwapByteOrder(value);
        Context& top = m_Contexts.back();
        std::memcpy(m_Output.data() + top.blockOffset + top.cursor, &value, sizeof(T));
        top.cursor += static_cast<int64_t>(sizeof(T));
        return true;
    }

    // Stores `size` bytes as they are at the top cursor and advances; for
    // plain records of the running platform, so refused when swapping.
    bool WriteBytes(const void* bytes, int64_t size);

    // Writes the offset to the output end rounded up to the alignment (0
    // without a target) and sets push pending when there is a target.
    bool WriteOffsetPtr(bool hasTarget, OffsetPtrRecord* record, int64_t alignment);
    // Stores an offset at an absolute position.
    bool WriteOffsetAt(int64_t position, int64_t value);

    uint32_t GetFlags() const { return m_Flags; }
    bool IsNativeTarget() const { return m_Target == kNativeTarget; }
    bool Uses64BitOffsets() const { return m_Offsets64; }
    // The bytes an offset pointer field takes in the target's layout.
    int64_t GetOffsetPtrFieldSize() const;

private:
    bool CheckTopRange(int64_t width) const;
    bool StoreOffset(int64_t position, int64_t value);

    uint32_t m_Flags;
    DynamicArray<uint8_t>& m_Output;
    int32_t m_Target;
    bool m_PushPending = true;
    bool m_Offsets64;
    bool m_Swap;
    std::deque<Context> m_Contexts;
};
