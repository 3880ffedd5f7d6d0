// A value's bytes appended to a byte fixture as a stored file holds them:
// in the machine's (little-endian) order, or reversed for big-endian files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

template <class T>
void Append(std::vector<uint8_t>& bytes, T value, bool bigEndian = false)
{
    uint8_t data[sizeof(T)];
    std::memcpy(data, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes.push_back(data[bigEndian ? sizeof(T) - 1 - i : i]);
}
