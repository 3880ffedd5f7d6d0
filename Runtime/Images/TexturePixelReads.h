// Reading pixels from raw texture data (one mip level of one face): single
// pixels with clamp or repeat, bilinear samples and rectangles of float or
// 32-bit colours. Compressed data is decoded through a temporary buffer
// covering the whole blocks around the request (the whole image for PVRTC).
// Refusals are logged; single reads then give white, rectangles false.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/ColorRGBAf.h"

class ImageReference;

// Alpha8, ARGB4444, RGB24, RGBA32, ARGB32, RGB565, format 8, RGBA4444,
// BGRA32, RGBAHalf and RGBAFloat; x and y inside the view.
ColorRGBAf GetImageReferencePixel(const ImageReference& view, int x, int y);

// Coordinates outside the image are clamped to the edge or repeated.
ColorRGBAf GetTexturePixel(const uint8_t* data, int width, int height, int format, bool clamp, int x, int y);
// Texel k is centred at u = k / width; non-finite coordinates read as 0.
ColorRGBAf GetTexturePixelBilinear(const uint8_t* data, int width, int height, int format, bool clamp, float u,
                                   float v);

// The blockWidth x blockHeight rectangle at (x, y), row by row, from
// Alpha8, RGB24, RGBA32, ARGB32, RGB565, BGRA32, RGBAHalf, RGBAFloat or a
// compressed format with a decoder. False, with a logged error, for a
// rectangle outside the image or such a format.
bool GetTexturePixels(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                      int blockHeight, ColorRGBAf* colors);
bool GetTexturePixels32(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBA32* colors);

// The RGBA32 pixels of a region of compressed data, under TempAlloc, freed
// with the region. Pixel (px, py) of the requested rectangle is at
// ((px - originX) + (py - originY) * width) * 4; without pixels when the
// format has no decoder (logged).
class DecodedTextureRegion
{
public:
    DecodedTextureRegion() = default;
    DecodedTextureRegion(uint8_t* pixels, int width, int step, int originX, int originY);
    ~DecodedTextureRegion();
    DecodedTextureRegion(const DecodedTextureRegion&) = delete;
    DecodedTextureRegion& operator=(const DecodedTextureRegion&) = delete;
    DecodedTextureRegion(DecodedTextureRegion&& other) noexcept;
    DecodedTextureRegion& operator=(DecodedTextureRegion&&) = delete;

    const uint8_t* GetPixels() const { return m_Pixels; }
    // Row length of the buffer in pixels.
    int GetWidth() const { return m_Width; }
    // The block edge the region was aligned to (1 for PVRTC).
    int GetStep() const { return m_Step; }
    // The pixel of the image at (x, y), inside the decoded region.
    const uint8_t* PixelAt(int x, int y) const;

private:
    uint8_t* m_Pixels = nullptr;
    int m_Width = 0;
    int m_Step = 1;
    int m_OriginX = 0;
    int m_OriginY = 0;
};

DecodedTextureRegion DecompressTextureRegionToRGBA32(const uint8_t* data, int width, int height, int format, int x,
                                                     int y, int regionWidth, int regionHeight);
