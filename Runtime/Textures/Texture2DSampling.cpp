// Reading a Texture2D's colours: bilinear filtering over the stored pixels,
// repeating past the edges.
#include <cmath>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecompression.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/Texture.h"

namespace
{
constexpr ColorRGBAf kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The % operator keeps the sign of its left operand, so a negative remainder is moved up by one
// size: with size 4, -1 stays -1 and becomes 3, while 5 becomes 1. The size must not be 0.
int Repeat(int coordinate, int size)
{
    const int wrapped = coordinate % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

ColorRGBAf Mix(const ColorRGBAf& a, const ColorRGBAf& b, float t)
{
    return ColorRGBAf{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Reads single pixels of one image as RGBA floats (rows bottom to top).
// Block-compressed images are decoded whole first, into RGBA32.
class PixelReader
{
public:
    // The sides are rounded up to whole blocks to size the decoded copy: with a block of 4, a 10 x
    // 6 image is decoded as 12 x 8 and takes 384 bytes.
    PixelReader(const uint8_t* image, int width, int height, int format)
        : m_Image(image), m_Width(width), m_Format(format)
    {
        if (!IsCompressedTextureFormat(format))
            return;
        const int block = GetTextureFormatBlockSize(format);
        const int paddedWidth = (width + block - 1) / block * block;
        const int paddedHeight = (height + block - 1) / block * block;
        m_Decoded.resize(static_cast<size_t>(paddedWidth) * static_cast<size_t>(paddedHeight) * 4);
        DecompressTextureImage(format, width, height, image, CalculateImageSize(width, height, format), paddedWidth,
                               paddedHeight, m_Decoded.data(), m_Decoded.size());
        // From here on the members describe the decoded copy, whose rows are as long as the padded
        // width, so At needs no case of its own for block formats.
        m_Image = m_Decoded.data();
        m_Width = paddedWidth;
        m_Format = kTexFormatRGBA32;
    }

    ColorRGBAf At(int x, int y) const
    {
        const size_t offset = (static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)) *
                              static_cast<size_t>(GetBytesPerPixel(m_Format));
        ColorRGBAf color;
        const int bytesPerPixel = GetBytesPerPixel(m_Format);
        // The blit between two 1 x 1 views does the format conversion. The stored pixel is only
        // its source, which is why casting away const does not lead to a write.
        ImageReference(1, 1, static_cast<int>(sizeof(color)), kTexFormatRGBAFloat, &color)
            .BlitImage(ImageReference(1, 1, bytesPerPixel, m_Format, const_cast<uint8_t*>(m_Image + offset)));
        return color;
    }

private:
    const uint8_t* m_Image;
    int m_Width;
    int m_Format;
    // Backs m_Image after decoding and is empty otherwise; uncompressed pixels are borrowed from
    // the caller and must outlive the reader.
    std::vector<uint8_t> m_Decoded;
};
}  // namespace

ColorRGBAf Texture2D::GetPixelBilinear(int imageIndex, float u, float v) const
{
    if (!CheckReadable())
        return kOpaqueWhite;
    const uint8_t* image = GetImageData(imageIndex);
    if (image == nullptr)
    {
        LogError(FormatString("GetPixelBilinear called on an undefined image (valid values are 0 - %d",
                              m_ImageCount - 1)
                     .c_str());
        return kOpaqueWhite;
    }
    // Pixel centres sit at half-pixel positions.
    const float x = u * static_cast<float>(m_Width) - 0.5f;
    const float y = v * static_cast<float>(m_Height) - 0.5f;
    // A coordinate with no place in the texture (NaN, or too large to scale).
    if (!std::isfinite(x) || !std::isfinite(y))
        return kOpaqueWhite;
    const PixelReader pixels(image, m_Width, m_Height, m_Format);
    // With width 4 and u = 0, x is -0.5, so left is -1 and tx is 0.5: the result mixes columns 3
    // and 0 evenly across the seam.
    const float left = std::floor(x);
    const float bottom = std::floor(y);
    const float tx = x - left;
    const float ty = y - bottom;
    // fmod brings the coordinate within one texture size before the cast, because a finite float
    // can still lie outside the range of int. The remainder keeps the sign of left, hence the
    // Repeat.
    const int x0 = Repeat(static_cast<int>(std::fmod(left, static_cast<float>(m_Width))), m_Width);
    const int y0 = Repeat(static_cast<int>(std::fmod(bottom, static_cast<float>(m_Height))), m_Height);
    const int x1 = Repeat(x0 + 1, m_Width);
    const int y1 = Repeat(y0 + 1, m_Height);
    return Mix(Mix(pixels.At(x0, y0), pixels.At(x1, y0), tx), Mix(pixels.At(x0, y1), pixels.At(x1, y1), tx), ty);
}
