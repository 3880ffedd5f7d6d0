// Hash128: a 128-bit hash or identity value, 16 bytes stored (and serialized)
// in memory order. Its first 64-bit half is bytes 0-7 read little-endian,
// the second half bytes 8-15; SpookyHash results are held this way.
#pragma once

#include <cstdint>
#include <string>

struct Hash128
{
    Hash128() = default;
    Hash128(uint64_t firstHalf, uint64_t secondHalf);

    uint64_t FirstHalf() const;
    uint64_t SecondHalf() const;

    uint8_t bytes[16] = {};
};

bool operator==(const Hash128& a, const Hash128& b);
// Sorted maps keyed by Hash128 rely on this order: the first half, then the
// second, each compared as an unsigned number.
bool operator<(const Hash128& a, const Hash128& b);

// The 16 bytes in memory order as 32 lower-case hex digits.
std::string Hash128ToString(const Hash128& hash);
