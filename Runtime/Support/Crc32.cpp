// Checksum table built at compile time and the byte-wise update.
#include "Runtime/Support/Crc32.h"

#include <array>

#include "Runtime/Support/ArgumentChecks.h"

namespace
{
constexpr uint32_t kPolynomial = 0x04C11DB7u;

// Entry i is the remainder of i placed in the top byte, shifted out bit by bit.
constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t remainder = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            remainder = (remainder & 0x80000000u) ? (remainder << 1) ^ kPolynomial : remainder << 1;
        table[i] = remainder;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();
static_assert(kTable[1] == 0x04C11DB7u && kTable[2] == 0x09823B6Eu && kTable[3] == 0x0D4326D9u);
} // namespace

uint32_t Crc32Update(uint32_t state, const void* bytes, size_t count)
{
    if (IsMissingBytes(bytes, count, "Crc32Update"))
        return state;
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
        state = kTable[(state ^ data[i]) & 0xFFu] ^ (state >> 8);
    return state;
}
