// The engine's table-driven 32-bit checksum, used for download integrity
// checks and data hashing. Its values are not those of the common CRC-32:
// the polynomial's most-significant-bit-first table is applied with the
// least-significant-bit-first update, and checksums made elsewhere with this
// same function are compared against it.
#pragma once

#include <cstddef>
#include <cstdint>

inline uint32_t Crc32Init()
{
    return 0xFFFFFFFFu;
}

// Feeds count bytes into the running state; chunked updates equal one update
// over the whole buffer.
uint32_t Crc32Update(uint32_t state, const void* bytes, size_t count);

inline uint32_t Crc32Finish(uint32_t state)
{
    return ~state;
}
