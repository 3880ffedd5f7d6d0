// Fuzz target: rectangle, single-pixel and bilinear reads over arbitrary
// rectangles and coordinates of arbitrary texture data. The data holds one
// level of its format and size, as the texture classes pass it; the output
// holds as many colours as the image has pixels, all a valid rectangle can
// ask for.
#include <cstring>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TexturePixelReads.h"

namespace
{
constexpr size_t kTexturePixelReadsHeaderBytes = 16;
constexpr int kTexturePixelReadsMaxEdge = 64;
constexpr int kTexturePixelReadsFormatValues = 60;
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    if (input.size < kTexturePixelReadsHeaderBytes)
        return;
    const uint8_t* header = input.bytes;
    const int format = (input.selector >> 1) % kTexturePixelReadsFormatValues;
    const int width = 1 + header[0] % kTexturePixelReadsMaxEdge;
    const int height = 1 + header[1] % kTexturePixelReadsMaxEdge;
    std::vector<uint8_t> data(CalculateImageSize(width, height, format));
    const uint8_t* fill = input.bytes + kTexturePixelReadsHeaderBytes;
    const size_t fillSize = input.size - kTexturePixelReadsHeaderBytes;
    for (size_t i = 0; i < data.size() && fillSize != 0; ++i)
        data[i] = fill[i % fillSize];
    // Small rectangles mostly, arbitrary ones when the top bit is set.
    const auto coordinate = [](const uint8_t* bytes) {
        const int32_t value = FuzzRead<int32_t>(bytes);
        return (bytes[3] & 0x80) ? value : value % 80 - 8;
    };
    const int x = coordinate(header + 2);
    const int y = coordinate(header + 6);
    const int blockWidth = header[10] % 72 - 4;
    const int blockHeight = header[11] % 72 - 4;
    const size_t pixels = static_cast<size_t>(width) * height;
    if (input.selector & 1)
    {
        std::vector<ColorRGBA32> colors(pixels);
        GetTexturePixels32(data.data(), width, height, format, x, y, blockWidth, blockHeight, colors.data());
    }
    else
    {
        std::vector<ColorRGBAf> colors(pixels);
        GetTexturePixels(data.data(), width, height, format, x, y, blockWidth, blockHeight, colors.data());
    }
    const bool clamp = header[11] & 1;
    GetTexturePixel(data.data(), width, height, format, clamp, x, y);
    GetTexturePixelBilinear(data.data(), width, height, format, clamp, FuzzRead<float>(header + 2),
                            FuzzRead<float>(header + 12));
}
