// Byte-order reversal of plain values, for data written on a machine of the
// other byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ByteSwapDetail
{
template <size_t kSize>
struct UnsignedOfSize;
template <>
struct UnsignedOfSize<2>
{
    using Type = uint16_t;
};
template <>
struct UnsignedOfSize<4>
{
    using Type = uint32_t;
};
template <>
struct UnsignedOfSize<8>
{
    using Type = uint64_t;
};

inline uint16_t Reverse(uint16_t value) { return __builtin_bswap16(value); }
inline uint32_t Reverse(uint32_t value) { return __builtin_bswap32(value); }
inline uint64_t Reverse(uint64_t value) { return __builtin_bswap64(value); }

template <class T>
constexpr bool kHasWordSize = sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8;

#if defined(__SSE2__)
// Sixteen bytes of words of kSize bytes, each reversed. SSE2 (every x86-64)
// has no byte shuffle: the 16-bit lanes are put in reverse order within each
// word, then the two bytes of every lane are exchanged.
template <size_t kSize>
inline __m128i ReverseWords(__m128i v)
{
    if constexpr (kSize == 4)
    {
        v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
        v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
    }
    else if constexpr (kSize == 8)
    {
        v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
        v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    }
    return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}
#endif
}

template <class T>
inline T SwapByteOrder(T value)
{
    static_assert(std::is_trivially_copyable_v<T>, "only plain values have a byte order");
    if constexpr (sizeof(T) == 1)
        return value;
    else if constexpr (ByteSwapDetail::kHasWordSize<T>)
    {
        // Through an unsigned word, so the compiler emits one bswap (and floats
        // never pass through a register as a possibly signalling value).
        using Word = typename ByteSwapDetail::UnsignedOfSize<sizeof(T)>::Type;
        Word word;
        std::memcpy(&word, &value, sizeof(T));
        word = ByteSwapDetail::Reverse(word);
        std::memcpy(&value, &word, sizeof(T));
        return value;
    }
    else
    {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (size_t i = 0; i < sizeof(T) / 2; ++i)
        {
            uint8_t swapped = bytes[i];
            bytes[i] = bytes[sizeof(T) - 1 - i];
            bytes[sizeof(T) - 1 - i] = swapped;
        }
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
}

template <class T>
inline void SwapByteOrderInPlace(T& value)
{
    value = SwapByteOrder(value);
}

// Copies count elements from source (any alignment) to destination, each
// reversed, in one pass: reading stored data of the other byte order this
// way moves its bytes once instead of copying, then reversing in place.
// Destination may be source itself; otherwise they must not overlap.
template <class T>
inline void CopyWithSwappedByteOrder(T* destination, const void* source, size_t count)
{
    static_assert(std::is_trivially_copyable_v<T>, "only plain values have a byte order");
    uint8_t* out = reinterpret_cast<uint8_t*>(destination);
    const uint8_t* in = static_cast<const uint8_t*>(source);
    if constexpr (sizeof(T) == 1)
    {
        if (out != in && count > 0)
            std::memcpy(out, in, count);
    }
    else if constexpr (ByteSwapDetail::kHasWordSize<T>)
    {
        using Word = typename ByteSwapDetail::UnsignedOfSize<sizeof(T)>::Type;
        size_t i = 0;
#if defined(__SSE2__)
        constexpr size_t kPerVector = sizeof(__m128i) / sizeof(Word);
        // Two vectors a step keep two independent chains of shuffles in flight.
        for (; i + 2 * kPerVector <= count; i += 2 * kPerVector)
        {
            const size_t at = i * sizeof(Word);
            const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
            const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at + sizeof(__m128i)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), ByteSwapDetail::ReverseWords<sizeof(Word)>(first));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + sizeof(__m128i)),
                             ByteSwapDetail::ReverseWords<sizeof(Word)>(second));
        }
        for (; i + kPerVector <= count; i += kPerVector)
        {
            const size_t at = i * sizeof(Word);
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), ByteSwapDetail::ReverseWords<sizeof(Word)>(v));
        }
#endif
        for (; i < count; ++i)
        {
            Word word;
            std::memcpy(&word, in + i * sizeof(Word), sizeof(Word));
            word = ByteSwapDetail::Reverse(word);
            std::memcpy(out + i * sizeof(Word), &word, sizeof(Word));
        }
    }
    else
    {
        for (size_t i = 0; i < count; ++i)
        {
            T value;
            std::memcpy(&value, in + i * sizeof(T), sizeof(T));
            value = SwapByteOrder(value);
            std::memcpy(out + i * sizeof(T), &value, sizeof(T));
        }
    }
}

// Reverses every element of an array in place, in one pass over its bytes.
template <class T>
inline void SwapByteOrderArray(T* values, size_t count)
{
    CopyWithSwappedByteOrder(values, values, count);
}
