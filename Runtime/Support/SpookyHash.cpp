// SpookyHash V2: inputs under 192 bytes take the short form over a 4-word
// state, longer ones the long form over 96-byte blocks and a 12-word state.
#include "Runtime/Support/SpookyHash.h"

#include <bit>
#include <cstring>

#include "Runtime/Support/ArgumentChecks.h"
#include "Runtime/Support/UnalignedLoad.h"

namespace
{
constexpr uint64_t kConstant = 0xdeadbeefdeadbeefull;
constexpr size_t kStateWords = 12;
constexpr size_t kBlockSize = kStateWords * 8;
constexpr size_t kShortLimit = 2 * kBlockSize;

// Short form. Each round rotates one word, adds its successor and folds it
// into the word two places before it, cycling through the four words.
void ShortMix(uint64_t (&h)[4])
{
    static constexpr int kRotations[12] = {50, 52, 30, 41, 54, 48, 38, 37, 62, 34, 5, 36};
    for (int round = 0; round < 12; ++round)
    {
        uint64_t& word = h[(round + 2) % 4];
        word = std::rotl(word, kRotations[round]);
        word += h[(round + 3) % 4];
        h[round % 4] ^= word;
    }
}

void ShortEnd(uint64_t (&h)[4])
{
    static constexpr int kRotations[11] = {15, 52, 26, 51, 28, 9, 47, 54, 32, 25, 63};
    for (int round = 0; round < 11; ++round)
    {
        uint64_t& target = h[(round + 3) % 4];
        uint64_t& source = h[(round + 2) % 4];
        target ^= source;
        source = std::rotl(source, kRotations[round]);
        target += source;
    }
}

void ShortHash(const uint8_t* data, size_t count, uint64_t* first, uint64_t* second)
{
    uint64_t h[4] = {*first, *second, kConstant, kConstant};
    size_t remainder = count % 32;
    if (count > 15)
    {
        for (const uint8_t* end = data + (count / 32) * 32; data < end; data += 32)
        {
            h[2] += LoadUInt64(data);
            h[3] += LoadUInt64(data + 8);
            ShortMix(h);
            h[0] += LoadUInt64(data + 16);
            h[1] += LoadUInt64(data + 24);
        }
        if (remainder >= 16)
        {
            h[2] += LoadUInt64(data);
            h[3] += LoadUInt64(data + 8);
            ShortMix(h);
            data += 16;
            remainder -= 16;
        }
    }
    h[3] += static_cast<uint64_t>(count) << 56;
    if (remainder == 0)
    {
        h[2] += kConstant;
        h[3] += kConstant;
    }
    else
    {
        // The last 1-15 bytes, zero-padded: the first eight into word 2, the rest into word 3.
        uint8_t tail[16] = {};
        std::memcpy(tail, data, remainder);
        h[2] += LoadUInt64(tail);
        h[3] += LoadUInt64(tail + 8);
    }
    ShortEnd(h);
    *first = h[0];
    *second = h[1];
}

// Long form: each word takes its block word, then stirs its neighbours.
void Mix(const uint8_t* block, uint64_t (&s)[kStateWords])
{
    static constexpr int kRotations[kStateWords] = {11, 32, 43, 31, 17, 28, 39, 57, 55, 54, 22, 46};
    for (size_t i = 0; i < kStateWords; ++i)
    {
        uint64_t& previous = s[(i + 11) % kStateWords];
        s[i] += LoadUInt64(block + 8 * i);
        s[(i + 2) % kStateWords] ^= s[(i + 10) % kStateWords];
        previous ^= s[i];
        s[i] = std::rotl(s[i], kRotations[i]);
        previous += s[(i + 1) % kStateWords];
    }
}

void EndPartial(uint64_t (&h)[kStateWords])
{
    static constexpr int kRotations[kStateWords] = {44, 15, 34, 21, 38, 33, 10, 13, 38, 53, 42, 54};
    for (size_t i = 0; i < kStateWords; ++i)
    {
        uint64_t& previous = h[(i + 11) % kStateWords];
        uint64_t& next = h[(i + 1) % kStateWords];
        previous += next;
        h[(i + 2) % kStateWords] ^= previous;
        next = std::rotl(next, kRotations[i]);
    }
}

void LongHash(const uint8_t* data, size_t count, uint64_t* first, uint64_t* second)
{
    uint64_t h[kStateWords];
    for (size_t i = 0; i < kStateWords; i += 3)
    {
        h[i] = *first;
        h[i + 1] = *second;
        h[i + 2] = kConstant;
    }
    const size_t blockBytes = (count / kBlockSize) * kBlockSize;
    for (size_t offset = 0; offset < blockBytes; offset += kBlockSize)
        Mix(data + offset, h);

    // The partial last block, zero-padded, with its length in the final byte.
    const size_t remainder = count - blockBytes;
    uint8_t last[kBlockSize] = {};
    std::memcpy(last, data + blockBytes, remainder);
    last[kBlockSize - 1] = static_cast<uint8_t>(remainder);
    for (size_t i = 0; i < kStateWords; ++i)
        h[i] += LoadUInt64(last + 8 * i);
    for (int round = 0; round < 3; ++round)
        EndPartial(h);
    *first = h[0];
    *second = h[1];
}
} // namespace

void SpookyHash128(const void* bytes, size_t count, uint64_t* first, uint64_t* second)
{
    if (IsMissingPointer(first, "SpookyHash128") || IsMissingPointer(second, "SpookyHash128"))
        return;
    if (IsMissingBytes(bytes, count, "SpookyHash128"))
        count = 0;
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    if (count < kShortLimit)
        ShortHash(data, count, first, second);
    else
        LongHash(data, count, first, second);
}
