// Header-carrying system blocks (see SystemBlock.h).
#include "Runtime/Memory/SystemBlock.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/MemoryAlignment.h"

namespace
{
// Places each block's data behind a header inside a larger system allocation, so that the data
// pointer alone leads back to the start of that allocation. Allocating asks for enough slack to
// align the data, and WriteHeader records size and padding. Reallocating and freeing read them
// back to find the raw start. Nothing is recorded outside the blocks.
constexpr uint64_t kPaddedBit = 1;
constexpr unsigned char kPaddingFill = 0xAA;
constexpr size_t kPaddingFieldBytes = 4;
// The size shares the header word with the padded bit.
constexpr size_t kLargestBlockSize = SIZE_MAX >> 1;

uint64_t ReadHeader(const void* pointer)
{
    uint64_t word;
    memcpy(&word, static_cast<const char*>(pointer) - kSystemBlockHeaderBytes, sizeof(word));
    return word;
}

size_t PaddingOf(const void* pointer)
{
    // The field exists only in padded blocks. Without padding the header starts the allocation,
    // and the four bytes below it lie outside.
    if ((ReadHeader(pointer) & kPaddedBit) == 0)
        return 0;
    uint32_t padding;
    memcpy(&padding, static_cast<const char*>(pointer) - kSystemBlockHeaderBytes - kPaddingFieldBytes,
           sizeof(padding));
    return padding;
}

// Padding that puts raw + padding + 8 on the alignment. With the system's
// 16-byte blocks it is 0 or at least 8, so the padding field always fits.
size_t PaddingFor(const void* raw, size_t alignment)
{
    // Needs a power of two. Raw address 0x1010 with alignment 64 gives 40: the data then starts at
    // 0x1010 + 40 + 8 = 0x1040.
    return (alignment - 1) & (0 - (AddressOf(raw) + kSystemBlockHeaderBytes));
}

void* WriteHeader(char* raw, size_t padding, size_t size)
{
    char* pointer = raw + padding + kSystemBlockHeaderBytes;
    if (padding > 0)
    {
        // Filled first, because the padding field then overwrites the last four of these bytes.
        memset(raw, kPaddingFill, padding);
        const uint32_t field = static_cast<uint32_t>(padding);
        memcpy(pointer - kSystemBlockHeaderBytes - kPaddingFieldBytes, &field, sizeof(field));
    }
    // A padded block of 100 bytes stores 201, an unpadded one 200.
    const uint64_t word = (uint64_t(size) << 1) | (padding > 0 ? kPaddedBit : 0);
    memcpy(pointer - kSystemBlockHeaderBytes, &word, sizeof(word));
    return pointer;
}

size_t SystemSizeWithSlack(size_t size, size_t slack)
{
    // The size test comes first so that the subtraction after it cannot wrap. A valid result is at
    // least 8, which leaves 0 free to mean failure.
    if (size > kLargestBlockSize || slack > SIZE_MAX - kSystemBlockHeaderBytes - size)
        return 0;
    return size + slack + kSystemBlockHeaderBytes;
}
}

size_t SystemBlockSystemSize(size_t size, size_t alignment)
{
    if (alignment == 0 || alignment > kMaximumAlignment)
        return 0;
    return SystemSizeWithSlack(size, alignment - 1);
}

void* SystemBlockAllocate(size_t size, size_t alignment)
{
    const size_t systemSize = SystemBlockSystemSize(size, alignment);
    if (systemSize == 0)
        return nullptr;
    char* raw = static_cast<char*>(LowLevelAllocator::Malloc(systemSize));
    if (raw == nullptr)
        return nullptr;
    return WriteHeader(raw, PaddingFor(raw, alignment), size);
}

void* SystemBlockReallocate(void* pointer, size_t size, size_t alignment)
{
    if (alignment == 0 || alignment > kMaximumAlignment)
        return nullptr;
    // Read before Realloc, which may release the old block.
    const size_t oldPadding = PaddingOf(pointer);
    const size_t oldSize = SystemBlockSize(pointer);
    // Room for the data at its old offset too, whatever alignment it was taken with.
    const size_t systemSize = SystemSizeWithSlack(size, std::max(alignment - 1, oldPadding));
    if (systemSize == 0)
        return nullptr;
    char* oldRaw = static_cast<char*>(pointer) - kSystemBlockHeaderBytes - oldPadding;
    char* raw = static_cast<char*>(LowLevelAllocator::Realloc(oldRaw, systemSize, 0));
    if (raw == nullptr)
        return nullptr;
    const size_t padding = PaddingFor(raw, alignment);
    // Realloc keeps the data at its old distance from the raw start, but a moved start can need
    // different padding.
    if (padding != oldPadding)
    {
        // The ranges can overlap, hence memmove. It must run before WriteHeader: if padding grows
        // from 8 to 40, the new fill and header cover the bytes where the old data began, at raw +
        // 16.
        memmove(raw + padding + kSystemBlockHeaderBytes, raw + oldPadding + kSystemBlockHeaderBytes,
                std::min(oldSize, size));
    }
    return WriteHeader(raw, padding, size);
}

void SystemBlockFree(void* pointer)
{
    if (pointer == nullptr)
        return;
    char* raw = static_cast<char*>(pointer) - kSystemBlockHeaderBytes - PaddingOf(pointer);
    LowLevelAllocator::Free(raw, 0);
}

size_t SystemBlockSize(const void* pointer) { return static_cast<size_t>(ReadHeader(pointer) >> 1); }
