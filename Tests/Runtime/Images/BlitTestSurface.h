// A blitter surface over a buffer of exactly its rows, so that a read or a
// write past its pixels shows under AddressSanitizer.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Images/BlitPixelFormat.h"

class BlitTestSurface
{
public:
    BlitTestSurface(uint64_t width, uint64_t height, const BlitPixelFormat& format, uint8_t fill = 0)
        : m_Bytes(width * height * format.BytesPerPixel(), fill),
          m_Surface(width, height, width * format.BytesPerPixel(), format, m_Bytes.data())
    {}

    const BlitSurface& Surface() const { return m_Surface; }
    operator const BlitSurface&() const { return m_Surface; }
    std::vector<uint8_t>& Bytes() { return m_Bytes; }

    // The little-endian pixel value at (x, y), 1 to 4 bytes.
    uint32_t Pixel(uint64_t x, uint64_t y) const
    {
        uint32_t value = 0;
        std::memcpy(&value, m_Surface.PixelAt(x, y), m_Surface.format.BytesPerPixel());
        return value;
    }
    void SetPixel(uint64_t x, uint64_t y, uint32_t value)
    {
        std::memcpy(m_Surface.PixelAt(x, y), &value, m_Surface.format.BytesPerPixel());
    }
    template <class T> T Component(uint64_t x, uint64_t y, int index) const
    {
        T value;
        std::memcpy(&value, m_Surface.PixelAt(x, y) + index * sizeof(T), sizeof(T));
        return value;
    }
    template <class T> void SetComponent(uint64_t x, uint64_t y, int index, T value)
    {
        std::memcpy(m_Surface.PixelAt(x, y) + index * sizeof(T), &value, sizeof(T));
    }

private:
    std::vector<uint8_t> m_Bytes;
    BlitSurface m_Surface;
};
