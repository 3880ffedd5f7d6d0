// ImageReference: a view of one image in memory (size, row bytes, format,
// pixels) that it does not own, and BlitImage, which copies one image into
// another converting between the uncompressed formats. ImageBuffer is an
// image that owns its pixels (texture memory label).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"

class ImageReference
{
public:
    ImageReference() = default;
    ImageReference(int width, int height, int rowBytes, int format, void* image);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    int GetFormat() const { return m_Format; }
    uint8_t* GetImageData() const { return m_Image; }
    uint8_t* GetRowPtr(int y) const { return m_Image + static_cast<size_t>(y) * static_cast<size_t>(m_RowBytes); }
    // Whether the view can hold width x height pixels of its format: pixels
    // present and every row long enough.
    bool IsValidFor(int width, int height) const;

protected:
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    int m_Format = 0;
    uint8_t* m_Image = nullptr;
};

class ImageBuffer : public ImageReference
{
public:
    ImageBuffer() = default;
    // Zeroed pixels with tightly packed rows; an empty image for an
    // uncompressed format without a size or a size that does not fit.
    ImageBuffer(int width, int height, int format);
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;
    ImageBuffer(ImageBuffer&& other) noexcept;
    ImageBuffer& operator=(ImageBuffer&& other) noexcept;

private:
    DynamicArray<uint8_t> m_Storage{kMemTextureId};
};

// Copies the overlapping rectangle of the two images from the top-left
// corner, converting pixels. False, with a logged error, when either format
// is compressed or unknown or either view is not valid for its size.
bool BlitImage(const ImageReference& source, ImageReference& destination);
