/*
 * Turns raw texture bytes into colours. Uncompressed reads work out a pixel's address from the row
 * and pixel sizes and convert it directly; compressed reads first decode the covering blocks into
 * a DecodedTextureRegion and then look pixels up there by image coordinates. Bilinear samples are
 * built on the single and rectangle reads, and both rectangle functions share one template.
 * Nothing is kept between calls, so repeated single reads of compressed data decode again each
 * time.
 */
#include "Runtime/Images/TexturePixelReads.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecompression.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Numerics/HalfConversion.h"

namespace
{
constexpr size_t kDecodedBytes = 4;
constexpr size_t kRegionAlignment = 16;
constexpr float kByteScale = 1.0f / 255.0f;
constexpr float kNibbleScale = 1.0f / 15.0f;
constexpr ColorRGBAf kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// clang-format off
constexpr char kUnsupportedFormatMessage[] = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, RGBAFloat, RGBAHalf or one of supported compressed formats.";
// clang-format on

void LogUnsupportedFormat() { LogError(kUnsupportedFormatMessage); }

ColorRGBAf FromBytes(int r, int g, int b, int a)
{
    return ColorRGBAf{r * kByteScale, g * kByteScale, b * kByteScale, a * kByteScale};
}

// Each shift is the position of a channel's lowest bit. With the ARGB4444 shifts, 0xF0A5 gives a =
// 15/15, r = 0, g = 10/15 and b = 5/15.
ColorRGBAf FromNibbles(int word, int rShift, int gShift, int bShift, int aShift)
{
    return ColorRGBAf{((word >> rShift) & 15) * kNibbleScale, ((word >> gShift) & 15) * kNibbleScale,
                      ((word >> bShift) & 15) * kNibbleScale, ((word >> aShift) & 15) * kNibbleScale};
}

// Joins the low byte first, so the result does not depend on the CPU's byte order and p needs no
// alignment.
int LoadWord(const uint8_t* p) { return p[0] | (p[1] << 8); }

ColorRGBAf FromRGB565(int word)
{
    const int r5 = (word >> 11) & 31;
    const int g6 = (word >> 5) & 63;
    const int b5 = word & 31;
    // Repeating the top bits in the low ones stretches each channel to the full byte range: 31
    // becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132. A shift alone would stop at 248.
    return FromBytes((r5 << 3) | (r5 >> 2), (g6 << 2) | (g6 >> 4), (b5 << 3) | (b5 >> 2), 255);
}

// Whether `format` is one GetImageReferencePixel reads, and, with
// rectangles, one the rectangle reads accept.
bool IsReadableFormat(int format, bool rectangle)
{
    // Keep this list in step with the cases of ReadPixel: a format accepted here but missing there
    // would log an error and give white for each pixel read.
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
    case kTexFormatBGRA32:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat:
        return true;
    case kTexFormatARGB4444:
    case kTexFormatRGB24Unnamed:
    case kTexFormatRGBA4444:
        return !rectangle;
    default:
        return false;
    }
}

// One pixel of a readable format.
ColorRGBAf ReadPixel(int format, const uint8_t* p)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        return ColorRGBAf{1.0f, 1.0f, 1.0f, p[0] * kByteScale};
    case kTexFormatARGB4444:
        return FromNibbles(LoadWord(p), 8, 4, 0, 12);
    case kTexFormatRGBA4444:
        return FromNibbles(LoadWord(p), 12, 8, 4, 0);
    case kTexFormatRGB24:
        return FromBytes(p[0], p[1], p[2], 255);
    case kTexFormatRGB24Unnamed:
        return FromBytes(p[2], p[1], p[0], 255);
    case kTexFormatRGBA32:
        return FromBytes(p[0], p[1], p[2], p[3]);
    case kTexFormatARGB32:
        return FromBytes(p[1], p[2], p[3], p[0]);
    case kTexFormatBGRA32:
        return FromBytes(p[2], p[1], p[0], p[3]);
    case kTexFormatRGB565:
        return FromRGB565(LoadWord(p));
    case kTexFormatRGBAHalf:
        return ColorRGBAf{ConvertHalfToFloat(static_cast<uint16_t>(LoadWord(p))),
                          ConvertHalfToFloat(static_cast<uint16_t>(LoadWord(p + 2))),
                          ConvertHalfToFloat(static_cast<uint16_t>(LoadWord(p + 4))),
                          ConvertHalfToFloat(static_cast<uint16_t>(LoadWord(p + 6)))};
    case kTexFormatRGBAFloat: {
        ColorRGBAf color;
        // Copied rather than read through a cast pointer, as p need not be aligned for floats.
        // Values outside 0 to 1 pass through unchanged.
        std::memcpy(&color, p, sizeof(color));
        return color;
    }
    default:
        break;
    }
    LogUnsupportedFormat();
    return kWhite;
}

ColorRGBAf ReadPixelAt(int format, const uint8_t* data, size_t rowBytes, int x, int y)
{
    if (!IsReadableFormat(format, false))
    {
        LogUnsupportedFormat();
        return kWhite;
    }
    // Both factors are widened before multiplying, so a large image does not overflow int.
    return ReadPixel(format, data + static_cast<size_t>(y) * rowBytes +
                                 static_cast<size_t>(x) * static_cast<size_t>(GetBytesPerPixel(format)));
}

int WrapCoordinate(int c, int size, bool clamp)
{
    // A size of 0 would divide by zero below, or give std::clamp a reversed range.
    if (size <= 0)
        return 0;
    if (clamp)
        return std::clamp(c, 0, size - 1);
    // The remainder takes the sign of c, so negative results move up by one size: with size 8, -1
    // gives 7, -8 gives 0 and -9 gives 7.
    const int wrapped = c % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

size_t RowBytes(int width, int format)
{
    // A negative width is raised to 0 first; converted to size_t as it stands, it would become a
    // huge row length.
    return static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(GetBytesPerPixel(format));
}

ColorRGBAf FromDecoded(const uint8_t* p) { return FromBytes(p[0], p[1], p[2], p[3]); }

// The overloads let ReadRectangle serve both colour types. Decoded pixels reach ColorRGBA32 as
// plain bytes, while uncompressed ones pass through floats and ToRGBA32.
void Store(ColorRGBAf* out, const ColorRGBAf& color) { *out = color; }
void Store(ColorRGBA32* out, const ColorRGBAf& color) { *out = color.ToRGBA32(); }
void StoreDecoded(ColorRGBAf* out, const uint8_t* p) { *out = FromDecoded(p); }
void StoreDecoded(ColorRGBA32* out, const uint8_t* p) { *out = ColorRGBA32(p[0], p[1], p[2], p[3]); }

bool IsRectangleInside(int width, int height, int x, int y, int blockWidth, int blockHeight)
{
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        LogError("Width and height must be positive");
        return false;
    }
    // In 64 bits: the values come from scripts. Each later failing test
    // replaces the text of an earlier one.
    const int64_t right = int64_t{x} + blockWidth;
    const int64_t top = int64_t{y} + blockHeight;
    char message[255];
    bool failed = false;
    const auto below = [&](int value) {
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", value);
        failed = true;
    };
    const auto beyond = [&](int start, int length, int size) {
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", start, length,
                      size);
        failed = true;
    };
    if (x < 0)
        below(x);
    if (y < 0)
        below(y);
    if (right > width)
        beyond(x, blockWidth, width);
    if (top > height)
        beyond(y, blockHeight, height);
    // At most one message is logged. With width 8, x = -1 and blockWidth = 10, the text for -1 < 0
    // is replaced by the one for -1 + 10 > 8.
    if (failed)
        LogError(message);
    return !failed;
}

// No length is passed for colors, so the caller must provide blockWidth * blockHeight entries.
// Every refusal comes before the first store, so a false result leaves them unwritten.
template <class Color>
bool ReadRectangle(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                   int blockHeight, Color* colors)
{
    if (!IsRectangleInside(width, height, x, y, blockWidth, blockHeight))
        return false;
    if (IsCompressedTextureFormat(format))
    {
        const DecodedTextureRegion region =
            DecompressTextureRegionToRGBA32(data, width, height, format, x, y, blockWidth, blockHeight);
        if (region.GetPixels() == nullptr)
            return false;
        for (int row = 0; row < blockHeight; ++row)
        {
            // Looked up anew for each row, because rows of the region can be longer than those of
            // the rectangle.
            const uint8_t* source = region.PixelAt(x, y + row);
            for (int column = 0; column < blockWidth; ++column)
                StoreDecoded(colors++, source + static_cast<size_t>(column) * kDecodedBytes);
        }
        return true;
    }
    if (!IsReadableFormat(format, true))
    {
        LogUnsupportedFormat();
        return false;
    }
    // Rows are taken as tightly packed here, unlike in GetImageReferencePixel, which uses the
    // view's own row length.
    const size_t rowBytes = RowBytes(width, format);
    for (int row = 0; row < blockHeight; ++row)
        for (int column = 0; column < blockWidth; ++column)
            Store(colors++, ReadPixelAt(format, data, rowBytes, x + column, y + row));
    return true;
}

ColorRGBAf Lerp(const ColorRGBAf& a, const ColorRGBAf& b, float t)
{
    return ColorRGBAf{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// u times size, placed where the wrap rule puts it while still a double,
// so the conversion to int cannot overflow.
double PlaceCoordinate(float u, int size, bool clamp)
{
    const double f = std::isfinite(u) ? static_cast<double>(u) * size : 0.0;
    if (size <= 0)
        return 0.0;
    // The range reaches one pixel past each edge, and GetTexturePixel clamps the corners later.
    // With size 8, u = 5 gives 8; corners 8 and 9 both read column 7.
    if (clamp)
        return std::clamp(f, -1.0, static_cast<double>(size));
    // With size 8, u = -0.25 gives -2 and then 6. A tiny negative value can round up to size
    // itself, which GetTexturePixel wraps back to 0.
    const double wrapped = std::fmod(f, static_cast<double>(size));
    return wrapped < 0.0 ? wrapped + size : wrapped;
}
}  // namespace

// Takes ownership of pixels, which must come from LabelAlloc with kMemTempAllocId, as the
// destructor frees them under that label.
DecodedTextureRegion::DecodedTextureRegion(uint8_t* pixels, int width, int step, int originX, int originY)
    : m_Pixels(pixels), m_Width(width), m_Step(step), m_OriginX(originX), m_OriginY(originY)
{}

DecodedTextureRegion::~DecodedTextureRegion()
{
    if (m_Pixels != nullptr)
        LabelFree(m_Pixels, kMemTempAllocId);
}

DecodedTextureRegion::DecodedTextureRegion(DecodedTextureRegion&& other) noexcept
    : m_Pixels(other.m_Pixels), m_Width(other.m_Width), m_Step(other.m_Step), m_OriginX(other.m_OriginX),
      m_OriginY(other.m_OriginY)
{
    // Without this both objects would free the same buffer.
    other.m_Pixels = nullptr;
}

const uint8_t* DecodedTextureRegion::PixelAt(int x, int y) const
{
    // The region stores no height, so keeping y within the decoded rows is up to the caller.
    MOXEL_ASSERT(m_Pixels != nullptr && x >= m_OriginX && y >= m_OriginY && x - m_OriginX < m_Width);
    return m_Pixels +
           (static_cast<size_t>(x - m_OriginX) + static_cast<size_t>(y - m_OriginY) * m_Width) * kDecodedBytes;
}

DecodedTextureRegion DecompressTextureRegionToRGBA32(const uint8_t* data, int width, int height, int format, int x,
                                                     int y, int regionWidth, int regionHeight)
{
    // The rectangle must already lie inside the image: ReadRectangle checks its bounds and
    // GetTexturePixel wraps its coordinates first.
    MOXEL_ASSERT(IsCompressedTextureFormat(format) && x >= 0 && y >= 0 && regionWidth > 0 && regionHeight > 0);
    const size_t dataBytes = CalculateImageSize(width, height, format);
    if (IsPVRTCFormat(format))
    {
        // PVRTC colours blend across words: the whole image is decoded.
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * kDecodedBytes;
        auto* pixels = static_cast<uint8_t*>(LabelAlloc(bytes, kRegionAlignment, kMemTempAllocId));
        // The region owns the buffer before decoding starts, so the failure return below frees it.
        // Origin 0, 0 fits because the whole image is decoded.
        DecodedTextureRegion region(pixels, width, 1, 0, 0);
        if (!DecompressTextureImage(format, width, height, data, dataBytes, width, height, pixels, bytes))
            return DecodedTextureRegion();
        return region;
    }
    // Must come before the block arithmetic: the size multiple of ASTC is 1, which is not its
    // block edge.
    if (IsASTCFormat(format) || format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
    {
        LogUnsupportedFormat();
        return DecodedTextureRegion();
    }
    const int m = GetTextureFormatSizeMultiple(format);
    // The start is rounded down and the end up to whole blocks. With m = 4, x = 6 and regionWidth
    // = 5, x0 is 4 and decodedWidth is (6 + 5 - 4 + 3) / 4 * 4 = 8, so columns 4 to 11 cover 6 to
    // 10.
    const int x0 = x / m * m;
    const int y0 = y / m * m;
    const int decodedWidth = (x + regionWidth - x0 + m - 1) / m * m;
    const int decodedHeight = (y + regionHeight - y0 + m - 1) / m * m;
    // A strip holds one row of blocks, m pixels high. Strips follow each other without gaps, so
    // together they form one image decodedWidth pixels wide.
    const size_t stripBytes = static_cast<size_t>(decodedWidth) * static_cast<size_t>(m) * kDecodedBytes;
    const size_t bytes = stripBytes * static_cast<size_t>(decodedHeight / m);
    auto* pixels = static_cast<uint8_t*>(LabelAlloc(bytes, kRegionAlignment, kMemTempAllocId));
    DecodedTextureRegion region(pixels, decodedWidth, m, x0, y0);
    // The blocks left of x0 in one block row, and the block rows above;
    // CalculateImageSize raises small sizes to the format's minimum, so
    // zero sizes are skipped.
    const size_t left = x0 != 0 ? CalculateImageSize(x0, m, format) : 0;
    for (int row = y0; row < y0 + decodedHeight; row += m)
    {
        // For DXT1 with 8-byte blocks, width 16 and x0 = y0 = 4, the row above takes 32 bytes and
        // the block to the left 8, so reading starts at byte 40.
        const size_t offset = left + (row != 0 ? CalculateImageSize(std::max(width, m), row, format) : 0);
        // Unsigned subtraction would wrap round when the offset lies past the data; 0 makes the
        // length check refuse the strip instead.
        const size_t available = offset < dataBytes ? dataBytes - offset : 0;
        uint8_t* strip = pixels + stripBytes * static_cast<size_t>((row - y0) / m);
        // Each block row is decoded as an image of its own, since in the source the blocks of a
        // narrower region do not follow on from one row to the next. One failed strip discards the
        // whole region.
        if (!DecompressTextureImage(format, decodedWidth, m, data + offset, available, decodedWidth, m, strip,
                                    stripBytes))
            return DecodedTextureRegion();
    }
    return region;
}

ColorRGBAf GetImageReferencePixel(const ImageReference& view, int x, int y)
{
    MOXEL_ASSERT(x >= 0 && y >= 0 && x < view.GetWidth() && y < view.GetHeight());
    return ReadPixelAt(view.GetFormat(), view.GetImageData(), static_cast<size_t>(view.GetRowBytes()), x, y);
}

ColorRGBAf GetTexturePixel(const uint8_t* data, int width, int height, int format, bool clamp, int x, int y)
{
    if (x < 0 || x >= width || y < 0 || y >= height)
    {
        x = WrapCoordinate(x, width, clamp);
        y = WrapCoordinate(y, height, clamp);
    }
    // WrapCoordinate gives 0 for an empty image, which still has no pixel to read, so this test
    // must come before any access to data.
    if (width <= 0 || height <= 0)
        return kWhite;
    if (!IsCompressedTextureFormat(format))
        return ReadPixelAt(format, data, RowBytes(width, format), x, y);
    // Decodes a whole block for one pixel, or the whole image for PVRTC. Loops over many pixels
    // are cheaper through GetTexturePixels.
    const DecodedTextureRegion region = DecompressTextureRegionToRGBA32(data, width, height, format, x, y, 1, 1);
    if (region.GetPixels() == nullptr)
        return kWhite;
    return FromDecoded(region.PixelAt(x, y));
}

ColorRGBAf GetTexturePixelBilinear(const uint8_t* data, int width, int height, int format, bool clamp, float u, float v)
{
    const double fx = PlaceCoordinate(u, width, clamp);
    const double fy = PlaceCoordinate(v, height, clamp);
    // Floor rather than truncation, because clamping lets negative values through: -0.5 gives x0 =
    // -1 and tx = 0.5, where truncation would give 0 and a negative weight. With width 8, u =
    // 0.4375 gives 3.5, an equal blend of columns 3 and 4.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = static_cast<float>(fx - x0);
    const float ty = static_cast<float>(fy - y0);
    ColorRGBAf corners[4];
    // Only for a 2 x 2 square wholly inside the image, as GetTexturePixels refuses any other. At
    // the edges each corner is wrapped or clamped by itself.
    if (IsCompressedTextureFormat(format) && x0 >= 0 && y0 >= 0 && x0 + 1 < width && y0 + 1 < height)
    {
        // One decode serves all four corners.
        if (!GetTexturePixels(data, width, height, format, x0, y0, 2, 2, corners))
            return kWhite;
    }
    else
    {
        // Bit 0 of i picks the column and bit 1 the row, the same order GetTexturePixels writes,
        // so the blend below suits both branches.
        for (int i = 0; i < 4; ++i)
            corners[i] = GetTexturePixel(data, width, height, format, clamp, x0 + (i & 1), y0 + (i >> 1));
    }
    return Lerp(Lerp(corners[0], corners[1], tx), Lerp(corners[2], corners[3], tx), ty);
}

bool GetTexturePixels(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                      int blockHeight, ColorRGBAf* colors)
{
    return ReadRectangle(data, width, height, format, x, y, blockWidth, blockHeight, colors);
}

bool GetTexturePixels32(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBA32* colors)
{
    return ReadRectangle(data, width, height, format, x, y, blockWidth, blockHeight, colors);
}
