// Checksum tables built at compile time and the update, sixteen bytes at a
// time through sliced tables.
#include "Runtime/Support/Crc32.h"

#include <array>
#include <bit>
#include <cstring>

#include "Runtime/Support/ArgumentChecks.h"

namespace
{
constexpr uint32_t kPolynomial = 0x04C11DB7u;
constexpr int kSlices = 16;

using Tables = std::array<std::array<uint32_t, 256>, kSlices>;

// Table 0, entry i: the remainder of i placed in the top byte, shifted out
// bit by bit. Table k, entry i: the state that byte i leaves after passing
// k further zero bytes, so that sixteen bytes are looked up independently.
// The update is linear, which lets those sixteen results be combined by XOR.
constexpr Tables MakeTables()
{
    Tables tables{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t remainder = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            remainder = (remainder & 0x80000000u) ? (remainder << 1) ^ kPolynomial : remainder << 1;
        tables[0][i] = remainder;
    }
    for (int k = 1; k < kSlices; ++k)
    {
        for (uint32_t i = 0; i < 256; ++i)
            tables[k][i] = tables[0][tables[k - 1][i] & 0xFFu] ^ (tables[k - 1][i] >> 8);
    }
    return tables;
}

constexpr Tables kTables = MakeTables();
static_assert(kTables[0][1] == 0x04C11DB7u && kTables[0][2] == 0x09823B6Eu && kTables[0][3] == 0x0D4326D9u);

uint32_t UpdateBytewise(uint32_t state, const uint8_t* data, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        state = kTables[0][(state ^ data[i]) & 0xFFu] ^ (state >> 8);
    return state;
}

uint32_t LoadLittleEndian(const uint8_t* data)
{
    uint32_t word;
    memcpy(&word, data, sizeof(word));
    return word;
}

// The state's bytes go in first, so they take the tables of the earliest
// bytes. Their lookups are summed apart and last: the next block waits only
// on them, and the other twelve are summed while they load.
uint32_t UpdateSliced(uint32_t state, const uint8_t* data, size_t blocks)
{
    for (size_t block = 0; block < blocks; ++block, data += kSlices)
    {
        const uint32_t a = LoadLittleEndian(data) ^ state;
        const uint32_t b = LoadLittleEndian(data + 4);
        const uint32_t c = LoadLittleEndian(data + 8);
        const uint32_t d = LoadLittleEndian(data + 12);
        const uint32_t later =
            (kTables[11][b & 0xFFu] ^ kTables[10][(b >> 8) & 0xFFu] ^ kTables[9][(b >> 16) & 0xFFu] ^
             kTables[8][b >> 24]) ^
            (kTables[7][c & 0xFFu] ^ kTables[6][(c >> 8) & 0xFFu] ^ kTables[5][(c >> 16) & 0xFFu] ^
             kTables[4][c >> 24]) ^
            (kTables[3][d & 0xFFu] ^ kTables[2][(d >> 8) & 0xFFu] ^ kTables[1][(d >> 16) & 0xFFu] ^
             kTables[0][d >> 24]);
        state = later ^ ((kTables[15][a & 0xFFu] ^ kTables[14][(a >> 8) & 0xFFu]) ^
                         (kTables[13][(a >> 16) & 0xFFu] ^ kTables[12][a >> 24]));
    }
    return state;
}
} // namespace

uint32_t Crc32Update(uint32_t state, const void* bytes, size_t count)
{
    if (IsMissingBytes(bytes, count, "Crc32Update"))
        return state;
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    if constexpr (std::endian::native == std::endian::little)
    {
        const size_t blocks = count / kSlices;
        state = UpdateSliced(state, data, blocks);
        data += blocks * kSlices;
        count -= blocks * kSlices;
    }
    return UpdateBytewise(state, data, count);
}
