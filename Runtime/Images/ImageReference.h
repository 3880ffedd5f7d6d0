// ImageReference: a view of one image in memory (size, row bytes, format,
// pixels) that owns nothing; Image: an image that owns its buffer. All
// pixel conversion, scaling, flipping and clearing of both goes through the
// blitter.
//
// Invariant of every view: it keeps a data pointer only when its width and
// height are at least 1 and its format is an image format (IsImageFormat);
// otherwise the pointer is null and every operation on it does nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Images/BlitPixelFormat.h"
#include "Runtime/Images/BlitSurfaces.h"
#include "Runtime/Images/SurfaceClearAndFlip.h"
#include "Runtime/Numerics/ColorRGBA32.h"

// Texture formats 1-8 and 13-21, and 1000 (video frame views only).
bool IsImageFormat(int format);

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

    // The source converted into this view's format: BlitCopy copies the
    // top-left overlap, BlitScale and BlitBilinearScale resample the whole
    // source onto the whole view.
    void BlitImage(const ImageReference& source, int mode = BlitCopy);
    // The source with its top-left pixel at (x, y), clipped, converted.
    void BlitImageAt(int x, int y, const ImageReference& source);
    void FlipImageY();
    // mode: kClearColor and kClearAlpha bits. Half and float views are
    // refused with a logged error.
    void ClearImage(const ColorRGBA32& colour, int mode = kClearColor | kClearAlpha);
    // A view of the rectangle clipped to this one; a negative x or y moves
    // the origin to 0 without shortening the rectangle.
    ImageReference ClipImage(int x, int y, int width, int height) const;

    // The blitter's view of the pixels; without data when rows are shorter
    // than the width or the format has no layout.
    BlitSurface ToBlitSurface() const;

protected:
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    int m_Format = 0;
    uint8_t* m_Image = nullptr;
};

// Rows of width x bytes per pixel, the buffer 16 bytes longer and aligned to
// 16, under the NewDelete label. A description that fails the invariant, or
// whose bytes exceed what a texture may use (16384 x 16384 x 16), owns no
// buffer.
class Image : public ImageReference
{
public:
    Image() = default;
    // Zeroed pixels.
    Image(int width, int height, int format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;

    // Re-describes the image; keeps its buffer when it is large enough
    // (exactFit false) or exactly the size (exactFit true). Pixel contents
    // are not kept in any meaningful order.
    void SetImage(int width, int height, int format, bool exactFit);
    // The source's description and pixels; nothing when the source is this
    // image.
    void SetImage(const ImageReference& source, bool exactFit);
    // A new buffer for (width, height, format) with the source blitted into
    // it by mode; the source may be this image.
    void ReformatImage(const ImageReference& source, int width, int height, int format, int mode);
    // Nothing when the description already matches.
    void ReformatImage(int width, int height, int format, int mode);

private:
    void Release();
};
