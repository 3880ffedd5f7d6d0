// Tests of the engine's 32-bit checksum and string hash against their pinned values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Support/Crc32.h"
#include "Runtime/Support/Fnv1a.h"

namespace
{
// Pins the checksum and the string hash to fixed numbers, so that a changed polynomial, bit order
// or signedness shows up as a different value. Whole texts go through the Init, Update and Finish
// steps in that order. The other tests call Update on its own, since the running state is a plain
// number that the caller carries from one call to the next.
uint32_t Crc32Of(const std::string& text)
{
    return Crc32Finish(Crc32Update(Crc32Init(), text.data(), text.size()));
}

// Bytes without a short period, so that every table entry and position counts.
std::vector<uint8_t> PatternBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    // 37 is odd, so the product alone would repeat every 256 bytes. Adding i >> 8 shifts each
    // block by one: byte 0 is 11, byte 256 is 12.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + 11 + (i >> 8));
    return bytes;
}
} // namespace

TEST(Crc32, KnownTexts)
{
    // Not the common CRC-32 values (0x352441C2 and 0xCBF43926 for the last two).
    const struct
    {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"", 0x00000000u},
        {"abc", 0xD9D5C2DBu},
        {"123456789", 0x7EAD5C77u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Crc32Of(c.text)) << c.text;
}

TEST(Crc32, SingleByteFromZeroStateReadsTheMostSignificantBitFirstTable)
{
    // Entry 1 is the polynomial, entry 2 is it shifted left by one, and entry 3 is the XOR of
    // both.
    const uint32_t expected[] = {0x00000000u, 0x04C11DB7u, 0x09823B6Eu, 0x0D4326D9u};
    for (uint8_t byte = 0; byte < 4; ++byte)
        EXPECT_EQ(expected[byte], Crc32Update(0, &byte, 1)) << int(byte);
}

TEST(Crc32, LongBuffersKeepTheirValuesAtEveryStartAlignment)
{
    // The 3 extra bytes leave a tail after any 4, 8 or 16 byte steps.
    const std::vector<uint8_t> data = PatternBytes((1 << 20) + 3);
    const struct
    {
        size_t size;
        uint32_t expected;
    } cases[] = {
        {1000, 0x2369B239u},
        {data.size(), 0x7D90AA96u},
    };
    std::vector<uint8_t> shifted(data.size() + 16);
    for (const auto& c : cases)
    {
        for (size_t offset = 0; offset < 16; ++offset)
        {
            memcpy(shifted.data() + offset, data.data(), c.size);
            EXPECT_EQ(c.expected, Crc32Finish(Crc32Update(Crc32Init(), shifted.data() + offset, c.size)))
                << c.size << " bytes at offset " << offset;
        }
    }
}

TEST(Crc32, ChunkedUpdatesEqualOneUpdate)
{
    std::string data;
    for (int i = 0; i < 100; ++i)
        data += static_cast<char>(i * 37 + 11);
    // The states are compared before Finish, because that is what a further Update continues from.
    const uint32_t whole = Crc32Update(Crc32Init(), data.data(), data.size());
    for (size_t split = 0; split <= data.size(); ++split)
    {
        uint32_t state = Crc32Update(Crc32Init(), data.data(), split);
        state = Crc32Update(state, data.data() + split, data.size() - split);
        EXPECT_EQ(whole, state) << "split at " << split;
    }
    EXPECT_EQ(0x12345678u, Crc32Update(0x12345678u, data.data(), 0));
}

TEST(StringHashFNV1a, KnownTexts)
{
    EXPECT_EQ(0x5902879Eu, StringHashFNV1a(""));
    EXPECT_EQ(0x02062503u, StringHashFNV1a("abc"));
}

TEST(StringHashFNV1a, BytesAbove0x7FAreTakenAsSigned)
{
    // "é" in UTF-8; 0xEBA8A916 is what unsigned bytes would give.
    const uint32_t hash = StringHashFNV1a("\xC3\xA9");
    // As a signed char, 0xC3 is -61, which widens to 0xFFFFFFC3 and so reaches the upper hash bits
    // too.
    EXPECT_EQ(0x4ACA278Eu, hash);
    EXPECT_NE(0xEBA8A916u, hash);
}
