// Blocks, offsets and the checks that keep every write inside its block.
#include "Runtime/Serialize/BlobWrite.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/MemoryAlignment.h"

namespace
{
constexpr int64_t kNativePaddingBytes = 8;

bool Uses64BitOffsetsForTarget(int32_t target)
{
    return target == BlobWrite::kNativeTarget || target == 19 || target == 24 || target == 25;
}

// AlignUp and Align build their masks from alignment - 1, which works only for powers of two.
bool CheckAlignment(int64_t alignment)
{
    if (IsPowerOfTwo(alignment))
        return true;
    LogError(FormatString("Blob alignment %lld is not a power of two.", static_cast<long long>(alignment)).c_str());
    return false;
}

// 13 aligned to 8 gives (13 + 7) & ~7 = 16; 16 stays 16.
int64_t AlignUp(int64_t value, int64_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}
}  // namespace

BlobWrite::BlobWrite(DynamicArray<uint8_t>& output, uint32_t flags, int32_t target)
    : m_Flags(flags), m_Output(output), m_Target(target), m_Offsets64(Uses64BitOffsetsForTarget(target)),
      m_Swap((flags & kTransferSwapByteOrder) != 0)
{
}

int64_t BlobWrite::GetOffsetPtrFieldSize() const
{
    // A native field takes 8 + 8 = 16 bytes, a 64-bit field for another target 8, and a 32-bit one
    // 4.
    return (m_Offsets64 ? 8 : 4) + (IsNativeTarget() ? kNativePaddingBytes : 0);
}

// Appends a block at the end of the output and makes it the top. With 13 bytes present, alignment
// 8 and size 10, the block starts at 16 and the output grows to 26, bytes 13 to 25 zeroed.
// Contexts hold offsets, not pointers, because the output may move as it grows.
bool BlobWrite::Push(int64_t size, const void* source, int64_t alignment)
{
    if (!CheckAlignment(alignment))
        return false;
    if (size < 0)
    {
        LogError("Blob block size is negative.");
        return false;
    }
    const size_t end = m_Output.size();
    const int64_t blockOffset = AlignUp(static_cast<int64_t>(end), alignment);
    // One fill of the padding and the block, not a value at a time.
    m_Output.resize_uninitialized(static_cast<size_t>(blockOffset + size));
    std::memset(m_Output.data() + end, 0, m_Output.size() - end);
    m_Contexts.push_back(Context{blockOffset, 0, source, size});
    m_PushPending = false;
    return true;
}

// Returns writing to the enclosing block at its old cursor; the popped block's bytes stay in the
// output.
void BlobWrite::Pop()
{
    if (!m_Contexts.empty())
        m_Contexts.pop_back();
}

bool BlobWrite::Align(int64_t n)
{
    if (m_Contexts.empty() || !CheckAlignment(n))
        return false;
    Context& top = m_Contexts.back();
    // Aligns the position in the whole blob, not within the block. For a block at 16 with cursor 5
    // and n = 8, -(21) & 7 = 3 moves the cursor to 8, position 24. No size check happens here; the
    // next write makes it.
    top.cursor += (-(top.blockOffset + top.cursor)) & (n - 1);
    return true;
}

bool BlobWrite::CheckTopRange(int64_t width) const
{
    if (m_Contexts.empty())
    {
        LogError("Blob write without a block.");
        return false;
    }
    const Context& top = m_Contexts.back();
    if (top.cursor < 0 || top.cursor + width > top.size)
    {
        LogError(FormatString("Blob write of %lld bytes at %lld passes the end of its block of %lld bytes.",
                              static_cast<long long>(width), static_cast<long long>(top.cursor),
                              static_cast<long long>(top.size))
                     .c_str());
        return false;
    }
    return true;
}

bool BlobWrite::StoreOffset(int64_t position, int64_t value)
{
    const int64_t width = m_Offsets64 ? 8 : 4;
    // Checked against the whole output, not the top block, so WriteOffsetAt can reach fields in
    // blocks already popped.
    if (position < 0 || position + width > static_cast<int64_t>(m_Output.size()))
    {
        LogError(FormatString("Blob offset at %lld lies outside the blob.", static_cast<long long>(position)).c_str());
        return false;
    }
    uint8_t* at = m_Output.data() + position;
    if (m_Offsets64)
    {
        const int64_t stored = m_Swap ? SwapByteOrder(value) : value;
        std::memcpy(at, &stored, sizeof(stored));
        return true;
    }
    // An offset too large for the target is refused rather than cut short, and the field keeps its
    // old bytes.
    if (value < INT32_MIN || value > INT32_MAX)
    {
        LogError(FormatString("Blob offset %lld does not fit the target's 32-bit offsets.",
                              static_cast<long long>(value))
                     .c_str());
        return false;
    }
    int32_t stored = static_cast<int32_t>(value);
    if (m_Swap)
        stored = SwapByteOrder(stored);
    std::memcpy(at, &stored, sizeof(stored));
    return true;
}

bool BlobWrite::WriteBytes(const void* bytes, int64_t size)
{
    // Raw bytes do not say how wide their values are, so there is nothing to swap by.
    if (m_Swap)
    {
        LogError("Blob bytes cannot be written in swapped byte order.");
        return false;
    }
    if (!CheckTopRange(size))
        return false;
    Context& top = m_Contexts.back();
    std::memcpy(m_Output.data() + top.blockOffset + top.cursor, bytes, static_cast<size_t>(size));
    top.cursor += size;
    return true;
}

bool BlobWrite::WriteOffsetPtr(bool hasTarget, OffsetPtrRecord* record, int64_t alignment)
{
    if (!CheckAlignment(alignment) || !CheckTopRange(GetOffsetPtrFieldSize()))
        return false;
    Context& top = m_Contexts.back();
    // The target is where the next Push will land, provided it uses the same alignment and nothing
    // is appended in between. The stored offset is relative to the field itself: with 40 bytes of
    // output, alignment 16 and the field at 16, the target is 48 and 32 is stored. Without a
    // target, 0 is stored.
    const int64_t target = AlignUp(static_cast<int64_t>(m_Output.size()), alignment);
    const int64_t position = top.blockOffset + top.cursor;
    if (!StoreOffset(position, hasTarget ? target - position : 0))
        return false;
    m_PushPending = hasTarget;
    if (record != nullptr)
    {
        *record = hasTarget ? OffsetPtrRecord{position, target, static_cast<int64_t>(m_Output.size())}
                            : OffsetPtrRecord{kNoTargetRecordValue, kNoTargetRecordValue, kNoTargetRecordValue};
    }
    // Steps over the native padding too, which keeps the zeros from Push.
    top.cursor += GetOffsetPtrFieldSize();
    return true;
}

// The position counts from the start of the blob; the cursor and the block stack are left alone.
bool BlobWrite::WriteOffsetAt(int64_t position, int64_t value)
{
    return StoreOffset(position, value);
}
