// Hash128 halves, ordering and text form.
#include "Runtime/Support/Hash128.h"

#include <cstring>

#include "Runtime/Support/UnalignedLoad.h"

// Each half is copied in the host's byte order; on a little-endian host FirstHalf and SecondHalf
// give the same numbers back.
Hash128::Hash128(uint64_t firstHalf, uint64_t secondHalf)
{
    std::memcpy(bytes, &firstHalf, 8);
    std::memcpy(bytes + 8, &secondHalf, 8);
}

uint64_t Hash128::FirstHalf() const
{
    return LoadUInt64(bytes);
}

uint64_t Hash128::SecondHalf() const
{
    return LoadUInt64(bytes + 8);
}

bool operator==(const Hash128& a, const Hash128& b)
{
    return std::memcmp(a.bytes, b.bytes, sizeof(a.bytes)) == 0;
}

bool operator<(const Hash128& a, const Hash128& b)
{
    // Numeric order differs from byte or text order: bytes 01 00 ... make a first half of 1 and
    // sort before 00 01 ..., which makes 256.
    if (a.FirstHalf() != b.FirstHalf())
        return a.FirstHalf() < b.FirstHalf();
    return a.SecondHalf() < b.SecondHalf();
}

std::string Hash128ToString(const Hash128& hash)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (size_t i = 0; i < 16; ++i)
    {
        // High digit first, so byte 0x3A prints as "3a".
        text[2 * i] = kDigits[hash.bytes[i] >> 4];
        text[2 * i + 1] = kDigits[hash.bytes[i] & 0xF];
    }
    return text;
}
