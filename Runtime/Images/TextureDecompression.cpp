/*
 * Routes one compressed image to the decoder that handles its format. PVRTC and ETC2 images go
 * whole to DecompressTextureToRGBA32; the DXT, ETC1 and EAC formats get a function for a single
 * block, which DecodeBlockGrid applies over the image. A format with neither is logged and
 * refused.
 */
#include "Runtime/Images/TextureDecompression.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Images/BlockDecodersDXT.h"
#include "Runtime/Images/BlockDecodersETC.h"
#include "Runtime/Images/BlockGrid.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/SoftwareTextureDecoder.h"
#include "Runtime/Images/TextureFormat.h"

namespace
{
// These four wrappers fix the signed flag, since a BlockPixelDecoder takes just the block and its
// 16 output pixels.
void DecodeEACRUnsigned(const uint8_t* block, uint8_t pixels[16][4]) { DecodeEACRBlock(block, false, pixels); }
void DecodeEACRSigned(const uint8_t* block, uint8_t pixels[16][4]) { DecodeEACRBlock(block, true, pixels); }
void DecodeEACRGUnsigned(const uint8_t* block, uint8_t pixels[16][4]) { DecodeEACRGBlock(block, false, pixels); }
void DecodeEACRGSigned(const uint8_t* block, uint8_t pixels[16][4]) { DecodeEACRGBlock(block, true, pixels); }

BlockPixelDecoder BlockDecoderFor(int format)
{
    switch (format)
    {
        case kTexFormatDXT1: return DecodeDXT1Block;
        case kTexFormatDXT3: return DecodeDXT3Block;
        case kTexFormatDXT5: return DecodeDXT5Block;
        case kTexFormatETC_RGB4:
            return DecodeETC1Block;
        case kTexFormatEAC_R: return DecodeEACRUnsigned;
        case kTexFormatEAC_R_SIGNED: return DecodeEACRSigned;
        case kTexFormatEAC_RG: return DecodeEACRGUnsigned;
        case kTexFormatEAC_RG_SIGNED: return DecodeEACRGSigned;
        default: return nullptr;
    }
}

bool HasSoftwareDecoder(int format)
{
    // The numbers 30 to 33 and 45 to 47. ETC1 (34) and EAC (41 to 44) fall outside and take the
    // block path.
    return (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4) ||
           (format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8);
}
}  // namespace

bool DecompressTextureImage(int format, int width, int height, const uint8_t* source, size_t sourceLength,
                            int paddedWidth, int paddedHeight, uint8_t* destination, size_t destinationLength)
{
    if (HasSoftwareDecoder(format))
        return DecompressTextureToRGBA32(format, width, height, source, sourceLength, paddedWidth, paddedHeight,
                                         destination, destinationLength);
    const BlockPixelDecoder decode = BlockDecoderFor(format);
    if (decode == nullptr)
    {
        LogError(IsCompressedTextureFormat(format) ? "DecompressTextureImage: no decoder for this compressed format."
                                                   : "DecompressTextureImage: the format is not compressed.");
        return false;
    }
    // On the block path an empty image succeeds with nothing written, but only after its format
    // was accepted: a 0 x 0 ATC image still returns false.
    if (width <= 0 || height <= 0)
        return true;
    // Must come before DecodeBlockGrid, which is not given destinationLength and so cannot check
    // it.
    if (!AreDecodeBuffersValid("DecompressTextureImage", format, width, height, sourceLength, paddedWidth, paddedHeight,
                               destinationLength))
        return false;
    return DecodeBlockGrid(decode, GetTextureFormatBlockBytes(format), source, sourceLength, width, height, paddedWidth,
                           paddedHeight, destination);
}
