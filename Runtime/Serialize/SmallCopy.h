// CopyBytes: memcpy that moves the few bytes of a short name or a small
// array inline, with no call: small serialized objects are mostly such.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// For sizeof(Word) <= size <= 2 * sizeof(Word): two loads of a Word,
// overlapping in the middle; both stay inside [in, in + size).
template <class Word>
inline void CopyHeadAndTail(uint8_t* out, const uint8_t* in, size_t size)
{
    Word head;
    Word tail;
    std::memcpy(&head, in, sizeof(Word));
    std::memcpy(&tail, in + size - sizeof(Word), sizeof(Word));
    std::memcpy(out, &head, sizeof(Word));
    std::memcpy(out + size - sizeof(Word), &tail, sizeof(Word));
}

// Always inline: a call would cost more than the copies of a short name.
[[gnu::always_inline]] inline void CopyBytes(void* destination, const void* source, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    const uint8_t* in = static_cast<const uint8_t*>(source);
    if (size >= 8 && size <= 16)
        CopyHeadAndTail<uint64_t>(out, in, size);
    else if (size >= 4 && size < 8)
        CopyHeadAndTail<uint32_t>(out, in, size);
    else if (size >= 2 && size < 4)
        CopyHeadAndTail<uint16_t>(out, in, size);
    else if (size == 1)
        out[0] = in[0];
    else if (size > 16)
        std::memcpy(out, in, size);
}
