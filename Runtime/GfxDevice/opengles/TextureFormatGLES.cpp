#include "Runtime/GfxDevice/opengles/TextureFormatGLES.h"

#include <algorithm>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLEntryPoints.h"

namespace
{
struct FormatRow
{
    int format;
    uint32_t linear;
};
const FormatRow kFixedFormats[] = {
    {2, GL_RGBA4}, {6, GL_RGBA32F}, {7, GL_RGB565}, {13, GL_RGBA4}, {14, GL_BGRA8_EXT}, {15, GL_R16F},
    {16, GL_RG16F}, {17, GL_RGBA16F}, {18, GL_R32F}, {19, GL_RG32F}, {20, GL_RGBA32F},
    {30, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG}, {31, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG},
    {32, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG}, {33, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG}, {35, GL_ATC_RGB_AMD},
    {36, GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD}, {41, GL_COMPRESSED_R11_EAC}, {42, GL_COMPRESSED_SIGNED_R11_EAC},
    {43, GL_COMPRESSED_RG11_EAC}, {44, GL_COMPRESSED_SIGNED_RG11_EAC}, {45, GL_COMPRESSED_RGB8_ETC2},
    {46, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2}, {47, GL_COMPRESSED_RGBA8_ETC2_EAC}};
const uint32_t kASTCFormats[] = {GL_COMPRESSED_RGBA_ASTC_4x4_KHR, GL_COMPRESSED_RGBA_ASTC_5x5_KHR,
                                 GL_COMPRESSED_RGBA_ASTC_6x6_KHR, GL_COMPRESSED_RGBA_ASTC_8x8_KHR,
                                 GL_COMPRESSED_RGBA_ASTC_10x10_KHR, GL_COMPRESSED_RGBA_ASTC_12x12_KHR};
const int kASTCBlockSizes[] = {4, 5, 6, 8, 10, 12};
constexpr int kFirstASTC = 48;
constexpr int kASTCFormatsPerKind = 6;

struct BlockRow
{
    uint32_t internalFormat;
    int blockBytes;
};
// Formats of 4x4 blocks.
const BlockRow kBlockFormats[] = {{GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 8},
                                  {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 16},
                                  {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 16},
                                  {GL_COMPRESSED_SRGB_S3TC_DXT1_EXT, 8},
                                  {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 16},
                                  {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 16},
                                  {GL_ETC1_RGB8_OES, 8},
                                  {GL_ATC_RGB_AMD, 8},
                                  {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 16},
                                  {GL_COMPRESSED_R11_EAC, 8},
                                  {GL_COMPRESSED_SIGNED_R11_EAC, 8},
                                  {GL_COMPRESSED_RG11_EAC, 16},
                                  {GL_COMPRESSED_SIGNED_RG11_EAC, 16},
                                  {GL_COMPRESSED_RGB8_ETC2, 8},
                                  {GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 8},
                                  {GL_COMPRESSED_RGBA8_ETC2_EAC, 16}};

size_t Blocks(int size, int block) { return static_cast<size_t>((std::max(size, 1) + block - 1) / block); }
}  // namespace

uint32_t GetTextureInternalFormat(int format, bool srgb)
{
    const DeviceCaps& caps = GetDeviceCaps();
    const DeviceCapsGLES& gles = caps.gles;
    const bool sRGB = srgb && gles.hasSRGB;
    const bool sRGBDXT = srgb && gles.hasSRGBCompressedDXT;
    switch (format)
    {
        case 1: return gles.hasSizedAlphaLuminance ? GL_ALPHA8_EXT : GL_ALPHA;
        case 3: return sRGB ? gles.srgbFormat : GL_RGB8;
        case 4: return sRGB ? gles.srgbAlphaFormat : GL_RGBA8;
        case 9: return gles.hasSizedAlphaLuminance ? GL_LUMINANCE8_ALPHA8_EXT : GL_LUMINANCE_ALPHA;
        case 10: return sRGBDXT ? GL_COMPRESSED_SRGB_S3TC_DXT1_EXT : GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
        case 11: return sRGBDXT ? GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT : GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        case 12: return sRGBDXT ? GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        case 34: return gles.etc1Format;
        default: break;
    }
    if (format >= kFirstASTC && format < kFirstASTC + 2 * kASTCFormatsPerKind)
        return kASTCFormats[(format - kFirstASTC) % kASTCFormatsPerKind];
    for (const FormatRow& row : kFixedFormats)
    {
        if (row.format == format)
            return row.linear;
    }
    return 0;
}

uint32_t GetPixelFormatForInternalFormat(uint32_t internalFormat)
{
    switch (internalFormat)
    {
        case GL_ALPHA: case GL_ALPHA8_EXT: return GL_ALPHA;
        case GL_LUMINANCE_ALPHA: case GL_LUMINANCE8_ALPHA8_EXT: return GL_LUMINANCE_ALPHA;
        case GL_DEPTH_STENCIL: case GL_DEPTH24_STENCIL8: return GL_DEPTH_STENCIL;
        case GL_RGB8: case GL_RGB565: case GL_R11F_G11F_B10F: return GL_RGB;
        case GL_RGBA4: case GL_RGB5_A1: case GL_RGBA8: case GL_RGB10_A2: case GL_RGBA32F: case GL_RGBA16F:
        case GL_SRGB_ALPHA_EXT: case GL_SRGB8_ALPHA8: return GL_RGBA;
        case GL_DEPTH_COMPONENT16: case GL_DEPTH_COMPONENT24: case 0x8E2C /*DEPTH_COMPONENT16_NONLINEAR_NV*/:
            return GL_DEPTH_COMPONENT;
        case GL_R8: case GL_R16F: case GL_R32F: return GL_RED;
        case GL_RG16F: case GL_RG32F: return GL_RG;
        case GL_R32I: return GL_RED_INTEGER;
        case GL_RG32I: return GL_RG_INTEGER;
        case GL_RGBA32I: return GL_RGBA_INTEGER;
        case GL_BGRA8_EXT: return GL_BGRA_EXT;
        default: return 0;
    }
}

uint32_t GetTypeForInternalFormat(uint32_t internalFormat)
{
    switch (internalFormat)
    {
        case GL_ALPHA: case GL_LUMINANCE_ALPHA: case GL_ALPHA8_EXT: case GL_LUMINANCE8_ALPHA8_EXT: case GL_RGB8:
        case GL_RGBA8: case GL_R8: case GL_SRGB_ALPHA_EXT: case GL_SRGB8_ALPHA8: case GL_BGRA8_EXT:
        case GL_DEPTH_COMPONENT24: return GL_UNSIGNED_BYTE;
        case GL_DEPTH_COMPONENT16: case 0x8E2C: return GL_UNSIGNED_SHORT;
        case GL_RGBA4: return GL_UNSIGNED_SHORT_4_4_4_4;
        case GL_RGB5_A1: return GL_UNSIGNED_SHORT_5_5_5_1;
        case GL_RGB10_A2: return GL_UNSIGNED_INT_2_10_10_10_REV;
        case GL_RGB565: return GL_UNSIGNED_SHORT_5_6_5;
        case GL_R16F: case GL_RG16F: case GL_RGBA16F: return GetDeviceCaps().gles.halfFloatType;
        case GL_R32F: case GL_RG32F: case GL_RGBA32F: return GL_FLOAT;
        case GL_R32I: case GL_RG32I: case GL_RGBA32I: return GL_INT;
        case GL_DEPTH_STENCIL: case GL_DEPTH24_STENCIL8: return GL_UNSIGNED_INT_24_8;
        case GL_R11F_G11F_B10F: return GL_UNSIGNED_INT_10F_11F_11F_REV;
        default: return 0;
    }
}

uint32_t GetTexImageInternalFormat(uint32_t internalFormat)
{
    const DeviceCapsGLES& gles = GetDeviceCaps().gles;
    if (gles.hasSizedInternalFormats)
        return internalFormat;
    if (!gles.hasTextureStorage && internalFormat == GL_BGRA8_EXT)
        internalFormat = GL_RGBA;
    return GetPixelFormatForInternalFormat(internalFormat);
}

bool IsCompressedTextureFormat(int format)
{
    return (format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 41 && format <= 59);
}

size_t GetCompressedImageSize(uint32_t internalFormat, int width, int height)
{
    for (const BlockRow& row : kBlockFormats)
    {
        if (row.internalFormat == internalFormat)
            return Blocks(width, 4) * Blocks(height, 4) * static_cast<size_t>(row.blockBytes);
    }
    for (int i = 0; i < kASTCFormatsPerKind; ++i)
    {
        if (kASTCFormats[i] == internalFormat)
            return Blocks(width, kASTCBlockSizes[i]) * Blocks(height, kASTCBlockSizes[i]) * 16;
    }
    const bool twoBits = internalFormat == GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG ||
                         internalFormat == GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG;
    const bool fourBits = internalFormat == GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG ||
                          internalFormat == GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG;
    if (twoBits)
        return static_cast<size_t>(std::max(width, 16)) * static_cast<size_t>(std::max(height, 8)) * 2 / 8;
    if (fourBits)
        return static_cast<size_t>(std::max(width, 8)) * static_cast<size_t>(std::max(height, 8)) * 4 / 8;
    return 0;
}
