// The 16-byte header in front of every block of a MoxelDefaultAllocator: the
// requested size with the header's offset from the block start, and a check
// word tying the block to its allocator and address. Inline, so that taking
// and releasing a kept block needs no call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/MemoryAlignment.h"

namespace MoxelDefaultBlock
{
// Bits 0-55: requested size; bits 56-63: log2 of the header offset (16 or the
// alignment) over log2 of 16, so the word of a block of the minimum alignment
// is its size alone.
constexpr int kOffsetShift = 56;
constexpr uint64_t kSizeMask = (uint64_t(1) << kOffsetShift) - 1;
// Mixed into the check word so that stray data rarely passes for a header.
constexpr uint64_t kCheckSalt = 0x9E3779B97F4A7C15ull;

struct Header
{
    uint64_t sizeAndOffset;
    uint64_t check;
};
constexpr size_t kHeaderBytes = sizeof(Header);
static_assert(kHeaderBytes == 16);

inline Header* HeaderOf(const void* pointer)
{
    return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(pointer)) - kHeaderBytes);
}

// The owner's part of its blocks' check words, kept by the owner so that
// writing or checking a header costs one exclusive or.
inline uint64_t CheckKey(const void* owner) { return AddressOf(owner) ^ kCheckSalt; }

inline uint64_t CheckWord(uint64_t key, const void* pointer) { return key ^ AddressOf(pointer); }

inline size_t SizeOf(const Header* header) { return static_cast<size_t>(header->sizeAndOffset & kSizeMask); }
constexpr int kHeaderBytesLog2 = 4;
static_assert(size_t(1) << kHeaderBytesLog2 == kHeaderBytes);

inline size_t OffsetOf(const Header* header)
{
    return kHeaderBytes << (header->sizeAndOffset >> kOffsetShift);
}
inline char* RawOf(void* pointer) { return static_cast<char*>(pointer) - OffsetOf(HeaderOf(pointer)); }

inline void* WriteHeader(uint64_t key, char* raw, size_t offset, size_t size)
{
    char* pointer = raw + offset;
    Header* header = HeaderOf(pointer);
    header->sizeAndOffset = uint64_t(size) | (uint64_t(__builtin_ctzll(offset) - kHeaderBytesLog2) << kOffsetShift);
    header->check = CheckWord(key, pointer);
    return pointer;
}
} // namespace MoxelDefaultBlock
