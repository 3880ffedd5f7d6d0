// Helpers shared by the memory tests: byte patterns that reveal overlapping or
// lost blocks, and a buffer with a chosen alignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// Writes and checks bytes that depend on seed and index, so bytes that were lost, or overwritten
// by a block filled with another seed, show up as a mismatch.
inline void FillPattern(void* block, size_t size, uint8_t seed)
{
    auto* bytes = static_cast<uint8_t*>(block);
    for (size_t index = 0; index < size; ++index)
        bytes[index] = static_cast<uint8_t>(seed + index * 7);
}

inline bool HasPattern(const void* block, size_t size, uint8_t seed)
{
    const auto* bytes = static_cast<const uint8_t*>(block);
    for (size_t index = 0; index < size; ++index)
    {
        if (bytes[index] != static_cast<uint8_t>(seed + index * 7))
            return false;
    }
    return true;
}

inline bool IsAligned(const void* pointer, size_t alignment)
{
    return reinterpret_cast<uintptr_t>(pointer) % alignment == 0;
}

struct FreeDeleter
{
    void operator()(void* memory) const { free(memory); }
};
using SystemBuffer = std::unique_ptr<unsigned char, FreeDeleter>;

inline SystemBuffer MakeSystemBuffer(size_t bytes, size_t alignment = 64)
{
    // aligned_alloc needs a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes at 64 become 163 / 64 * 64 = 128.
    return SystemBuffer(static_cast<unsigned char*>(aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment)));
}
