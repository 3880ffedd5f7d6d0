// Tests of GUID generation and its word-wise, low-digit-first text form.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Support/Guid.h"
#include "Runtime/Support/Hash128.h"

namespace
{
// Checks the text form of a GUID against hand-worked digits and the generator against the UUID bit
// layout. The helpers go through memcpy, so a GUID is seen as 16 bytes in memory as well as four
// words. The text tests use the counting bytes 0 to 15, which make a wrong digit order visible.
GUID CountingGuidWords()
{
    GUID guid;
    uint8_t bytes[16];
    for (uint8_t i = 0; i < 16; ++i)
        bytes[i] = i;
    std::memcpy(guid.data, bytes, sizeof(bytes));
    return guid;
}

uint8_t ByteAt(const GUID& guid, size_t index)
{
    uint8_t bytes[16];
    std::memcpy(bytes, guid.data, sizeof(bytes));
    return bytes[index];
}
} // namespace

TEST(GUIDText, EachWordIsPrintedLeastSignificantDigitFirst)
{
    // Bytes 0 to 3 form the word 0x03020100 on a little-endian machine; its digits from the lowest
    // up read 00102030.
    EXPECT_EQ("00102030405060708090a0b0c0d0e0f0", GUIDToString(CountingGuidWords()));

    GUID guid;
    guid.data[0] = 0x12345678u;
    guid.data[3] = 0xabcdef01u;
    EXPECT_EQ("87654321000000000000000010fedcba", GUIDToString(guid));
}

TEST(GUIDText, DiffersFromTheHashTextOfTheSameBytes)
{
    Hash128 hash;
    std::memcpy(hash.bytes, CountingGuidWords().data, 16);
    // The hash writes the high digit of each byte first, so byte 1 is "01" here and "10" in a
    // GUID.
    EXPECT_EQ("000102030405060708090a0b0c0d0e0f", Hash128ToString(hash));
    EXPECT_NE(Hash128ToString(hash), GUIDToString(CountingGuidWords()));
}

TEST(GUIDText, HexCharsWritesExactly32Characters)
{
    char out[34];
    // The filler shows that no terminator is written after the 32 characters.
    std::memset(out, '#', sizeof(out));
    GUIDToHexChars(CountingGuidWords(), out);
    EXPECT_EQ("00102030405060708090a0b0c0d0e0f0", std::string(out, 32));
    EXPECT_EQ('#', out[32]);
    EXPECT_EQ('#', out[33]);
}

TEST(GenerateGUID, GivesRandomVersion4UUIDs)
{
    GUID guid;
    GenerateGUID(guid);
    // The high digit of byte 6 is the version, and the top two bits of byte 8 are the variant.
    EXPECT_EQ(0x40, ByteAt(guid, 6) & 0xF0);
    EXPECT_EQ(0x80, ByteAt(guid, 8) & 0xC0);
    EXPECT_NE("00000000000000000000000000000000", GUIDToString(guid));
}

TEST(GenerateGUID, UniqueAcrossThreads)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::vector<std::string>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // t is captured by value because the loop changes it. Each thread fills only its own list,
        // so no lock is needed.
        threads.emplace_back([&made, t] {
            for (int i = 0; i < kPerThread; ++i)
            {
                GUID guid;
                GenerateGUID(guid);
                made[t].push_back(GUIDToString(guid));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<std::string> unique;
    for (const auto& list : made)
        unique.insert(list.begin(), list.end());
    EXPECT_EQ(size_t(kThreads * kPerThread), unique.size());
}
