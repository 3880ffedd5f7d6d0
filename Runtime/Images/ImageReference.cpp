/*
 * Implements views of pixel memory and the images that own theirs. An ImageReference only
 * describes memory; its drawing methods turn the description into a BlitSurface and leave the work
 * to the blit functions. Image adds ownership of the same pointer, allocating and freeing it under
 * one memory label. A null pointer is the common sign for no pixels: bad sizes, bad formats and
 * failed allocations all end in it, and the drawing methods return early on it.
 */
#include "Runtime/Images/ImageReference.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
constexpr size_t kImageAlignment = 16;
// The most memory a texture image may use: 16384 x 16384 pixels of 16 bytes.
constexpr uint64_t kLargestImageBytes = uint64_t{16384} * 16384 * 16;

// Asked by both the view constructor and OwnedBytes, so a view and an owning image reject the same
// descriptions.
bool SatisfiesInvariant(int width, int height, int format)
{
    return width >= 1 && height >= 1 && IsImageFormat(format);
}

// The bytes an owning image of this description holds, 0 when it holds none.
uint64_t OwnedBytes(int width, int height, int format)
{
    const int bytesPerPixel = GetBytesPerPixel(format);
    if (!SatisfiesInvariant(width, height, format) || bytesPerPixel == 0)
        return 0;
    const uint64_t bytes = static_cast<uint64_t>(height) * static_cast<uint64_t>(width) * bytesPerPixel;
    // An image above the limit of 4 GiB counts as holding nothing, which makes the allocation
    // below return null.
    return bytes <= kLargestImageBytes ? bytes : 0;
}

// The padding comes on top of the pixel bytes, and the memory is not cleared. Null for 0 bytes or
// when memory runs out.
uint8_t* AllocateImageBytes(uint64_t bytes)
{
    if (bytes == 0)
        return nullptr;
    return static_cast<uint8_t*>(LabelAlloc(bytes + GetImagePaddingSize(), kImageAlignment, kMemNewDeleteId,
                                            kAllocateOptionReturnNullIfOutOfMemory));
}

// Image rows as the owning image lays them out; 0 when they do not fit.
int OwnedRowBytes(int width, int format) { return GetRowBytesFromWidthAndFormat(width, format); }
}  // namespace

// Relies on the order of the format values: a format added inside either range is accepted without
// a change here.
bool IsImageFormat(int format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatRGB24Unnamed) ||
           (format >= kTexFormatRGBA4444 && format <= kTexFormatYUY2) || format == kTexFormatABGR32Frame;
}

// With a bad size or format only the pointer is dropped; the numbers stay as given, so the getters
// still report them.
ImageReference::ImageReference(int width, int height, int rowBytes, int format, void* image)
    : m_Width(width), m_Height(height), m_RowBytes(rowBytes), m_Format(format),
      m_Image(SatisfiesInvariant(width, height, format) ? static_cast<uint8_t*>(image) : nullptr)
{
}

// An empty area is valid even without pixels. The row check is done in 64 bits so that a large
// width cannot overflow it.
bool ImageReference::IsValidFor(int width, int height) const
{
    if (width <= 0 || height <= 0)
        return true;
    const int64_t bytesPerPixel = GetBytesPerPixel(m_Format);
    return m_Image != nullptr && bytesPerPixel != 0 && m_Width >= width && m_Height >= height &&
           static_cast<int64_t>(m_RowBytes) >= static_cast<int64_t>(width) * bytesPerPixel;
}

// Negative numbers become 0 before the casts to unsigned. Rows too short for the width yield a
// surface without pixels: 4 RGBA32 pixels need 16 bytes, so a row of 12 gives null.
BlitSurface ImageReference::ToBlitSurface() const
{
    const BlitPixelFormat format = GetBlitPixelFormat(m_Format);
    const bool rowsHoldWidth =
        m_RowBytes >= 0 &&
        static_cast<uint64_t>(m_RowBytes) >= static_cast<uint64_t>(std::max(m_Width, 0)) * format.BytesPerPixel();
    return BlitSurface(static_cast<uint64_t>(std::max(m_Width, 0)), static_cast<uint64_t>(std::max(m_Height, 0)),
                       static_cast<uint64_t>(std::max(m_RowBytes, 0)), format, rowsHoldWidth ? m_Image : nullptr);
}

void ImageReference::BlitImage(const ImageReference& source, int mode)
{
    if (m_Image == nullptr || source.m_Image == nullptr)
        return;
    BlitSurfaces(ToBlitSurface(), source.ToBlitSurface(), mode);
}

void ImageReference::BlitImageAt(int x, int y, const ImageReference& source)
{
    if (m_Image == nullptr || source.m_Image == nullptr)
        return;
    BlitSurfaceAt(ToBlitSurface(), x, y, source.ToBlitSurface());
}

void ImageReference::FlipImageY()
{
    if (m_Image != nullptr)
        FlipSurfaceVertically(ToBlitSurface());
}

void ImageReference::ClearImage(const ColorRGBA32& colour, int mode)
{
    if (m_Image == nullptr)
        return;
    // Packed with alpha on top: r 1, g 2, b 3, a 255 becomes 0xFF010203.
    const uint32_t argb = static_cast<uint32_t>(colour.a) << 24 | static_cast<uint32_t>(colour.r) << 16 |
                          static_cast<uint32_t>(colour.g) << 8 | colour.b;
    ClearSurface(ToBlitSurface(), argb, static_cast<uint32_t>(mode));
}

// The result shares this image's pixels and row size, so it must not be used after they are freed.
// A negative start moves to 0 and the requested width stays: x = -2 with width 5 gives columns 0
// to 4.
ImageReference ImageReference::ClipImage(int x, int y, int width, int height) const
{
    if (m_Image == nullptr)
        return ImageReference(0, 0, 0, m_Format, nullptr);
    const int64_t left = x < 0 ? 0 : std::min(x, m_Width);
    const int64_t bottom = y < 0 ? 0 : std::min(y, m_Height);
    // On an image 10 wide, x = 8 with width 5 leaves min(13, 10) - 8 = 2 columns. The sums are
    // 64-bit and cannot overflow. An area wholly outside comes out as 0, and the view then has no
    // pixels.
    const int64_t clippedWidth = std::max<int64_t>(std::min<int64_t>(left + width, m_Width) - left, 0);
    const int64_t clippedHeight = std::max<int64_t>(std::min<int64_t>(bottom + height, m_Height) - bottom, 0);
    const uint64_t offset = static_cast<uint64_t>(bottom) * static_cast<uint64_t>(std::max(m_RowBytes, 0)) +
                            static_cast<uint64_t>(left) * GetBlitPixelFormat(m_Format).BytesPerPixel();
    return ImageReference(static_cast<int>(clippedWidth), static_cast<int>(clippedHeight), m_RowBytes, m_Format,
                          m_Image + offset);
}

// The base starts with null and the pixels are attached here, zeroed apart from the padding. If
// they cannot be had, the size is still set, so callers test GetImageData.
Image::Image(int width, int height, int format)
    : ImageReference(width, height, OwnedRowBytes(width, format), format, nullptr)
{
    const uint64_t bytes = OwnedBytes(width, height, format);
    m_Image = AllocateImageBytes(bytes);
    if (m_Image != nullptr)
        std::memset(m_Image, 0, bytes);
}

Image::~Image() { Release(); }

// Copies the description with its pointer, then empties the other image so that only one of them
// frees the pixels.
Image::Image(Image&& other) noexcept : ImageReference(other) { static_cast<ImageReference&>(other) = ImageReference(); }

Image& Image::operator=(Image&& other) noexcept
{
    // Without this test, moving an image onto itself would free the pixels it is about to keep.
    if (this == &other)
        return *this;
    Release();
    static_cast<ImageReference&>(*this) = other;
    static_cast<ImageReference&>(other) = ImageReference();
    return *this;
}

// Size and format stay as they were; clearing the pointer makes a second call harmless.
void Image::Release()
{
    if (m_Image != nullptr)
        LabelFree(m_Image, kMemNewDeleteId);
    m_Image = nullptr;
}

// Contents are not preserved in any useful form: a kept buffer still holds the old bytes and a new
// one is not cleared.
void Image::SetImage(int width, int height, int format, bool exactFit)
{
    // Taken before the members change, and from the current description rather than the
    // allocation. A 4 x 4 RGBA32 image counts 64 + 4 = 68 and is reused for 2 x 2 (16 + 4 = 20)
    // unless exactFit is set; going back to 4 x 4 then allocates again, as 20 is less than 68.
    const uint64_t oldSize =
        static_cast<uint64_t>(std::max(m_Height, 0)) * static_cast<uint64_t>(std::max(m_RowBytes, 0)) +
        GetBytesPerPixel(m_Format);
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = OwnedRowBytes(width, format);
    const uint64_t bytes = OwnedBytes(width, height, format);
    const uint64_t newSize = bytes + GetBytesPerPixel(format);
    const bool keep = m_Image != nullptr && bytes != 0 && (exactFit ? oldSize == newSize : oldSize >= newSize);
    if (keep)
        return;
    Release();
    m_Image = AllocateImageBytes(bytes);
}

void Image::SetImage(const ImageReference& source, bool exactFit)
{
    // The call below may free the pixels that would then be copied. Only the same object is
    // caught, so the source must not be another view of this image's pixels.
    if (&source == this)
        return;
    SetImage(source.GetWidth(), source.GetHeight(), source.GetFormat(), exactFit);
    BlitImage(source, BlitCopy);
}

// The new buffer is filled before the old one is released, which lets the source be this image
// itself. If no buffer can be had, the blit does nothing and the image ends up with the new size
// and no pixels.
void Image::ReformatImage(const ImageReference& source, int width, int height, int format, int mode)
{
    const int rowBytes = OwnedRowBytes(width, format);
    uint8_t* buffer = AllocateImageBytes(OwnedBytes(width, height, format));
    ImageReference(width, height, rowBytes, format, buffer).BlitImage(source, mode);
    Release();
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = rowBytes;
    m_Image = buffer;
}

void Image::ReformatImage(int width, int height, int format, int mode)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    ReformatImage(*this, width, height, format, mode);
}
