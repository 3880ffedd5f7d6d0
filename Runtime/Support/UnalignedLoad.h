// Little-endian loads of 32- and 64-bit words from byte buffers of any
// alignment, as the block hashes read their input.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the hashes read words in little-endian order");

inline uint32_t LoadUInt32(const uint8_t* bytes)
{
    uint32_t value;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

inline uint64_t LoadUInt64(const uint8_t* bytes)
{
    uint64_t value;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}
