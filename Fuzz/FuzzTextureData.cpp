// Fuzz target: the readers of texture data. The selector picks the format;
// the first bytes give an image size for decompression (kept small) and an
// arbitrary chain (sizes, levels, face size) for the upload's size walk; the
// rest is the texture data. Decompression must stay inside the image and
// its padded destination; a chain accepted for the data must fit in it.
#include <cstring>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureDecompression.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
const int kTextureDataFormats[] = {kTexFormatDXT1,        kTexFormatDXT3,          kTexFormatDXT5,
                                   kTexFormatETC_RGB4,    kTexFormatETC2_RGB,      kTexFormatETC2_RGBA1,
                                   kTexFormatETC2_RGBA8,  kTexFormatEAC_R,         kTexFormatEAC_R_SIGNED,
                                   kTexFormatEAC_RG,      kTexFormatEAC_RG_SIGNED, kTexFormatPVRTC_RGB2,
                                   kTexFormatPVRTC_RGBA4, kTexFormatATC_RGB4,      kTexFormatASTC_RGB_4x4 + 3,
                                   kTexFormatRGBA32,      kTexFormatRGB24,         kTexFormatRGB565,
                                   kTexFormatRGBAFloat,   kTexFormatAlpha8};
constexpr size_t kTextureDataHeaderBytes = 2 + 4 * 4 + 8;
constexpr int kMaxDecodedEdge = 64;

}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    if (input.size < kTextureDataHeaderBytes)
        return;
    const int format =
        kTextureDataFormats[input.selector % (sizeof(kTextureDataFormats) / sizeof(kTextureDataFormats[0]))];
    const uint8_t* data = input.bytes + kTextureDataHeaderBytes;
    const size_t dataSize = input.size - kTextureDataHeaderBytes;

    // Decompression of one small image, when the data holds it.
    const int width = 1 + input.bytes[0] % kMaxDecodedEdge;
    const int height = 1 + input.bytes[1] % kMaxDecodedEdge;
    if (IsCompressedTextureFormat(format) && CalculateImageSize(width, height, format) <= dataSize)
    {
        const int block = GetTextureFormatBlockSize(format);
        const int paddedWidth = (width + block - 1) / block * block;
        const int paddedHeight = (height + block - 1) / block * block;
        std::vector<uint8_t> pixels(static_cast<size_t>(paddedWidth) * paddedHeight * 4);
        std::vector<uint8_t> source(data, data + CalculateImageSize(width, height, format));
        DecompressTextureImage(format, width, height, source.data(), source.size(), paddedWidth, paddedHeight,
                               pixels.data(), pixels.size());
    }

    // The size walk over an arbitrary chain.
    TextureChainDesc desc;
    desc.dimension = 2 + input.bytes[2] % 3;
    desc.format = format;
    desc.width = FuzzRead<int32_t>(input.bytes + 2);
    desc.height = FuzzRead<int32_t>(input.bytes + 6);
    desc.depth = FuzzRead<int32_t>(input.bytes + 10);
    desc.levels = FuzzRead<int32_t>(input.bytes + 14);
    uint64_t faceSize = 0;
    std::memcpy(&faceSize, input.bytes + 18, sizeof(faceSize));
    desc.faceSize = static_cast<size_t>(faceSize);
    if (!IsTextureChainInData(desc, dataSize))
        return;
    const int depth = desc.dimension == 3 ? desc.depth : 1;
    const size_t chain = CalculateTextureChainSize(format, desc.width, desc.height, depth, desc.levels);
    FuzzCheck(chain > 0 && chain <= dataSize);
    if (desc.dimension == 4)
        FuzzCheck(chain <= desc.faceSize && desc.faceSize <= dataSize / 5);
}
