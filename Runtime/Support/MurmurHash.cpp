// The two Murmur hashes over unaligned input.
#include "Runtime/Support/MurmurHash.h"

#include "Runtime/Support/ArgumentChecks.h"
#include "Runtime/Support/UnalignedLoad.h"

namespace
{
constexpr uint32_t kMultiplier32 = 0x5bd1e995u;
constexpr int kShift32 = 24;
constexpr uint64_t kMultiplier64 = 0xc6a4a7935bd1e995ull;
constexpr int kShift64 = 47;

// Scrambles k on its own before folding it into h, so the order of these steps is part of the hash
// value.
void Mix32(uint32_t& h, uint32_t k)
{
    k *= kMultiplier32;
    k ^= k >> kShift32;
    k *= kMultiplier32;
    h *= kMultiplier32;
    h ^= k;
}

// The last count % width bytes as a little-endian number.
uint64_t LoadTail(const uint8_t* tail, size_t length)
{
    // Bytes 01 02 give 0x0201; a length of 0 reads nothing and gives 0.
    uint64_t value = 0;
    for (size_t i = 0; i < length; ++i)
        value |= static_cast<uint64_t>(tail[i]) << (8 * i);
    return value;
}
} // namespace

uint32_t MurmurHash2(const void* bytes, size_t count, uint32_t seed)
{
    // With count at 0 no byte is read through the pointer, and the result depends on the seed
    // alone.
    if (IsMissingBytes(bytes, count, "MurmurHash2"))
        count = 0;
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    const size_t blockCount = count / 4;
    uint32_t h = seed;
    for (size_t i = 0; i < blockCount; ++i)
        Mix32(h, LoadUInt32(data + 4 * i));
    // Runs even when no tail bytes remain: mixing in 0 still multiplies h, so skipping it would
    // change the hash of every input whose length is a multiple of 4.
    Mix32(h, static_cast<uint32_t>(LoadTail(data + 4 * blockCount, count % 4)));
    Mix32(h, static_cast<uint32_t>(count));
    h ^= h >> 13;
    h *= kMultiplier32;
    h ^= h >> 15;
    return h;
}

uint64_t MurmurHash64A(const void* bytes, size_t count, uint64_t seed)
{
    if (IsMissingBytes(bytes, count, "MurmurHash64A"))
        count = 0;
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    const size_t blockCount = count / 8;
    uint64_t h = seed ^ (static_cast<uint64_t>(count) * kMultiplier64);
    for (size_t i = 0; i < blockCount; ++i)
    {
        uint64_t k = LoadUInt64(data + 8 * i);
        k *= kMultiplier64;
        k ^= k >> kShift64;
        k *= kMultiplier64;
        h ^= k;
        h *= kMultiplier64;
    }
    // Unlike in MurmurHash2, whole-block input skips the tail step. 13 bytes make one block and a
    // 5-byte tail; 16 bytes make two blocks and none.
    if (count % 8 != 0)
    {
        h ^= LoadTail(data + 8 * blockCount, count % 8);
        h *= kMultiplier64;
    }
    h ^= h >> kShift64;
    h *= kMultiplier64;
    h ^= h >> kShift64;
    return h;
}
