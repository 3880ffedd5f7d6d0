// FNV-1a over a NUL-terminated text, then the final avalanche.
#include "Runtime/Support/Fnv1a.h"

#include "Runtime/Support/ArgumentChecks.h"

uint32_t StringHashFNV1a(const char* text)
{
    // A missing text hashes as the empty text.
    if (IsMissingPointer(text, "StringHashFNV1a"))
        text = "";
    uint32_t h = 0x811C9DC5u;
    // The sign extension reaches the upper bits: byte 0xE9 enters the XOR as 0xFFFFFFE9, while
    // 0x41 stays 0x41.
    for (const signed char* p = reinterpret_cast<const signed char*>(text); *p != 0; ++p)
        h = (h ^ static_cast<uint32_t>(static_cast<int32_t>(*p))) * 0x01000193u;
    h += h << 13;
    h ^= h >> 7;
    h += h << 3;
    h ^= h >> 17;
    h += h << 5;
    return h;
}
