#include "Runtime/Images/TextureDecompression.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Images/BlockDecodersDXT.h"
#include "Runtime/Images/BlockDecodersETC.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
constexpr int kDecodeBlockEdge = 4;
constexpr int kRGBABytes = 4;

using BlockDecoder = void (*)(const uint8_t* block, uint8_t pixels[16][4]);

void DecodeEACRUnsigned(const uint8_t* block, uint8_t pixels[16][4]) { DecodeEACRBlock(block, false, pixels); }
void DecodeEACRSigned(const uint8_t* block, uint8_t pixels[16][4]) { DecodeEACRBlock(block, true, pixels); }
void DecodeEACRGUnsigned(const uint8_t* block, uint8_t pixels[16][4]) { DecodeEACRGBlock(block, false, pixels); }
void DecodeEACRGSigned(const uint8_t* block, uint8_t pixels[16][4]) { DecodeEACRGBlock(block, true, pixels); }

BlockDecoder DecoderFor(int format)
{
    switch (format)
    {
        case kTexFormatDXT1: return DecodeDXT1Block;
        case kTexFormatDXT3: return DecodeDXT3Block;
        case kTexFormatDXT5: return DecodeDXT5Block;
        case kTexFormatETC_RGB4: return DecodeETC1Block;
        case kTexFormatETC2_RGB: return DecodeETC2RGBBlock;
        case kTexFormatETC2_RGBA1: return DecodeETC2RGBA1Block;
        case kTexFormatETC2_RGBA8: return DecodeETC2RGBA8Block;
        case kTexFormatEAC_R: return DecodeEACRUnsigned;
        case kTexFormatEAC_R_SIGNED: return DecodeEACRSigned;
        case kTexFormatEAC_RG: return DecodeEACRGUnsigned;
        case kTexFormatEAC_RG_SIGNED: return DecodeEACRGSigned;
        default: return nullptr;
    }
}

void FillPlaceholder(int paddedWidth, int paddedHeight, uint8_t* destination)
{
    const size_t pixels = static_cast<size_t>(std::max(paddedWidth, 0)) * static_cast<size_t>(std::max(paddedHeight, 0));
    for (size_t i = 0; i < pixels; ++i)
        std::memcpy(destination + i * kRGBABytes, kUndecodedPlaceholderRGBA, kRGBABytes);
}
}  // namespace

bool DecompressTextureImage(int format, int width, int height, const uint8_t* source, int paddedWidth,
                            int paddedHeight, uint8_t* destination)
{
    const BlockDecoder decode = DecoderFor(format);
    if (decode == nullptr)
    {
        LogError(IsCompressedTextureFormat(format)
                     ? "DecompressTextureImage: no decoder for this compressed format; the image becomes a placeholder."
                     : "DecompressTextureImage: the format is not compressed; the image becomes a placeholder.");
        FillPlaceholder(paddedWidth, paddedHeight, destination);
        return false;
    }
    if (width <= 0 || height <= 0)
        return true;
    const size_t blockBytes = CalculateImageSize(kDecodeBlockEdge, kDecodeBlockEdge, format);
    const int blocksX = (width + kDecodeBlockEdge - 1) / kDecodeBlockEdge;
    const int blocksY = (height + kDecodeBlockEdge - 1) / kDecodeBlockEdge;
    uint8_t pixels[16][4];
    for (int by = 0; by < blocksY; ++by)
    {
        for (int bx = 0; bx < blocksX; ++bx)
        {
            decode(source + (static_cast<size_t>(by) * blocksX + bx) * blockBytes, pixels);
            for (int y = 0; y < kDecodeBlockEdge; ++y)
            {
                const int row = by * kDecodeBlockEdge + y;
                const int columns = std::min(kDecodeBlockEdge, paddedWidth - bx * kDecodeBlockEdge);
                if (row >= paddedHeight || columns <= 0)
                    continue;
                std::memcpy(destination + (static_cast<size_t>(row) * paddedWidth + bx * kDecodeBlockEdge) * kRGBABytes,
                            pixels[y * kDecodeBlockEdge], static_cast<size_t>(columns) * kRGBABytes);
            }
        }
    }
    return true;
}
