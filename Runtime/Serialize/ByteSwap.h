// Byte-order reversal of plain values, for data written on a machine of the
// other byte order.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

template <class T>
inline T SwapByteOrder(T value)
{
    static_assert(std::is_trivially_copyable_v<T>, "only plain values have a byte order");
    if constexpr (sizeof(T) == 1)
        return value;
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
