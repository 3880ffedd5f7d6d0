// CopyBytes: memcpy that moves the few bytes of a short name or a small
// array inline, with no call: small serialized objects are mostly such.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline void CopyBytes(void* destination, const void* source, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    const uint8_t* in = static_cast<const uint8_t*>(source);
    // Two loads of the widest size that fits, overlapping in the middle; both
    // stay inside [source, source + size).
    if (size >= 8 && size <= 16)
    {
        uint64_t head;
        uint64_t tail;
        std::memcpy(&head, in, 8);
        std::memcpy(&tail, in + size - 8, 8);
        std::memcpy(out, &head, 8);
        std::memcpy(out + size - 8, &tail, 8);
    }
    else if (size >= 4 && size < 8)
    {
        uint32_t head;
        uint32_t tail;
        std::memcpy(&head, in, 4);
        std::memcpy(&tail, in + size - 4, 4);
        std::memcpy(out, &head, 4);
        std::memcpy(out + size - 4, &tail, 4);
    }
    else if (size > 0 && size < 4)
    {
        const uint8_t first = in[0];
        const uint8_t middle = in[size / 2];
        const uint8_t last = in[size - 1];
        out[0] = first;
        out[size / 2] = middle;
        out[size - 1] = last;
    }
    else if (size > 16)
        std::memcpy(out, in, size);
}
