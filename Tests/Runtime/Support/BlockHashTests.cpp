// Tests of MurmurHash2A, MurmurHash64A and SpookyHash V2: published check
// values, every tail length, unaligned input and the short/long boundary.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "Runtime/Support/Hash128.h"
#include "Runtime/Support/MurmurHash.h"
#include "Runtime/Support/SpookyHash.h"

namespace
{
// One hash under test: bytes, count and a 32-bit seed in, the result's bytes
// (little-endian) out.
using HashFunction = std::function<std::vector<uint8_t>(const uint8_t*, size_t, uint32_t)>;

std::vector<uint8_t> BytesOf(const void* value, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(value);
    return std::vector<uint8_t>(bytes, bytes + size);
}

std::vector<uint8_t> Murmur2Bytes(const uint8_t* data, size_t count, uint32_t seed)
{
    const uint32_t hash = MurmurHash2(data, count, seed);
    return BytesOf(&hash, sizeof(hash));
}

std::vector<uint8_t> Murmur64Bytes(const uint8_t* data, size_t count, uint32_t seed)
{
    const uint64_t hash = MurmurHash64A(data, count, seed);
    return BytesOf(&hash, sizeof(hash));
}

std::vector<uint8_t> Spooky128Bytes(const uint8_t* data, size_t count, uint32_t seed)
{
    uint64_t halves[2] = {seed, seed};
    SpookyHash128(data, count, &halves[0], &halves[1]);
    return BytesOf(halves, sizeof(halves));
}

// The widely published verification code of a hash: hash the keys {}, {0},
// {0,1}, ... {0..254} with seeds 256 down to 1, hash the concatenated
// results with seed 0, and read the first four bytes little-endian.
uint32_t VerificationCode(const HashFunction& hash)
{
    uint8_t key[256];
    std::vector<uint8_t> results;
    for (int i = 0; i < 256; ++i)
    {
        key[i] = static_cast<uint8_t>(i);
        const std::vector<uint8_t> one = hash(key, i, 256 - i);
        results.insert(results.end(), one.begin(), one.end());
    }
    const std::vector<uint8_t> final = hash(results.data(), results.size(), 0);
    return final[0] | final[1] << 8 | final[2] << 16 | static_cast<uint32_t>(final[3]) << 24;
}

struct NamedHash
{
    const char* name;
    HashFunction hash;
    uint32_t verification;
};

const NamedHash kHashes[] = {
    {"MurmurHash2", Murmur2Bytes, 0x7FBD4396u},
    {"MurmurHash64A", Murmur64Bytes, 0x1F0D3804u},
    {"SpookyHash128", Spooky128Bytes, 0x893CFCBEu},
};
} // namespace

TEST(BlockHashes, PublishedVerificationCodes)
{
    for (const NamedHash& h : kHashes)
        EXPECT_EQ(h.verification, VerificationCode(h.hash)) << h.name;
}

TEST(BlockHashes, UnalignedInputHashesLikeAlignedInput)
{
    // Lengths around every block and tail boundary, including SpookyHash's
    // short/long switch at 192 bytes and its 96-byte blocks.
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 40; ++n)
        lengths.push_back(n);
    for (size_t n : {95u, 96u, 97u, 191u, 192u, 193u, 287u, 288u, 289u})
        lengths.push_back(n);

    alignas(16) uint8_t aligned[300];
    alignas(16) uint8_t shifted[300 + 8];
    for (size_t i = 0; i < sizeof(aligned); ++i)
        aligned[i] = static_cast<uint8_t>(i * 131 + 7);
    for (const NamedHash& h : kHashes)
    {
        for (size_t offset = 1; offset < 8; ++offset)
        {
            std::memcpy(shifted + offset, aligned, sizeof(aligned));
            for (size_t n : lengths)
                EXPECT_EQ(h.hash(aligned, n, 0x9747b28cu), h.hash(shifted + offset, n, 0x9747b28cu))
                    << h.name << " offset " << offset << " length " << n;
        }
    }
}

TEST(MurmurHash2, PropertyBlockSeedValues)
{
    EXPECT_EQ(0xE37C4F59u, MurmurHash2("", 0, 0x9747b28cu));
    EXPECT_EQ(0x4E0E2AA7u, MurmurHash2("abc", 3, 0x9747b28cu));
}

TEST(SpookyHash128, PublishedTestTable)
{
    // Bytes i + 128, seed 0 for both halves, low 32 bits of the first half;
    // 191 is the last short-form length and 192 the first long-form one.
    uint8_t buffer[512];
    for (size_t i = 0; i < sizeof(buffer); ++i)
        buffer[i] = static_cast<uint8_t>(i + 128);
    const struct
    {
        size_t length;
        uint32_t expected;
    } cases[] = {
        {0, 0x6bf50919u},   {1, 0x70de1d26u},   {2, 0xa2b37298u},   {3, 0x35bc5fbfu},
        {191, 0xe13d9e19u}, {192, 0x77e012bdu}, {193, 0x2d05114cu}, {511, 0xcc1c8250u},
    };
    for (const auto& c : cases)
    {
        uint64_t first = 0;
        uint64_t second = 0;
        SpookyHash128(buffer, c.length, &first, &second);
        EXPECT_EQ(c.expected, static_cast<uint32_t>(first)) << "length " << c.length;
    }
}

TEST(SpookyHash128, BothHalvesWithDistinctSeeds)
{
    std::vector<uint8_t> data(4096);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + 3);
    const struct
    {
        size_t length;
        const char* expected;
    } cases[] = {
        {0, "9927549f81bc50967fe0818b9426d1f0"},    {3, "629f1d8c5700d86bf3e55876002d3d4f"},
        {31, "bf8fc8257240043792fdc32530d96767"},   {191, "ccd005d4ae4e382beb69513b2ba04854"},
        {192, "7d3f551ba7f7b01a8e1fbaca3a09887a"},  {193, "7e0339873b2d62b64bf358186157d4d5"},
        {287, "670c4b867a912fb1b2b9c013ddca38f5"},  {288, "70f9e768b52a4c2508ed14fdd841c4df"},
        {300, "ed6c77eb4cc27f9cba098a977ef4ace6"},  {4095, "dc08640d187902d642f9ea8b44916f9b"},
    };
    for (const auto& c : cases)
    {
        uint64_t first = 0x0123456789abcdefull;
        uint64_t second = 0xfedcba9876543210ull;
        SpookyHash128(data.data(), c.length, &first, &second);
        EXPECT_EQ(c.expected, Hash128ToString(Hash128(first, second))) << "length " << c.length;
    }
}
