// Alignment and power-of-two arithmetic; alignments are powers of two.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>

// Every engine allocation is aligned to at least this.
constexpr size_t kMinimumAlignment = 16;
// Largest alignment any allocator accepts (it must fit the 32-bit header fields).
constexpr size_t kMaximumAlignment = size_t(1) << 31;

// False for zero and for every negative value.
template <std::integral T>
constexpr bool IsPowerOfTwo(T value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// The smallest power of two at least `value`: 1 for values below 1, and the
// largest power of two T holds for values above that, so the doubling never
// overflows.
template <std::integral T>
constexpr T NextPowerOfTwo(T value)
{
    constexpr T kLargest = T(1) << (std::numeric_limits<T>::digits - 1);
    T power = 1;
    while (power < value && power < kLargest)
        power <<= 1;
    return power;
}

constexpr uintptr_t AlignUp(uintptr_t value, size_t alignment)
{
    return (value + alignment - 1) & ~uintptr_t(alignment - 1);
}

constexpr uintptr_t AlignDown(uintptr_t value, size_t alignment) { return value & ~uintptr_t(alignment - 1); }

inline uintptr_t AddressOf(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// The hub's alignment rule: at least 16 and a power of two (24 becomes 32).
// Returns 0 for an alignment no allocator can honour.
constexpr size_t NormalizeAlignment(size_t alignment)
{
    if (alignment > kMaximumAlignment)
        return 0;
    size_t result = kMinimumAlignment;
    while (result < alignment)
        result <<= 1;
    return result;
}
