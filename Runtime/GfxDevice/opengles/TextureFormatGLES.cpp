/*
 * Translates between engine format numbers and GL enums with tables and switches, keeping no state
 * of its own. The internal format is the hub: it is found from a texture, render-texture or depth
 * format, and the pixel format, data type, compression, smallest mip and engine format are then
 * derived from it. Several answers depend on the current device's capabilities, so they hold for
 * that device only. A separate group decides which engine format is uploaded when the device does
 * not support the given one.
 */
#include "Runtime/GfxDevice/opengles/TextureFormatGLES.h"

#include <algorithm>
#include <iterator>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/opengles/GLEntryPoints.h"
#include "Runtime/Images/ImageSize.h"

namespace
{
struct FormatRow
{
    int format;
    uint32_t linear;
};
// Searched after the switch and the ASTC range in GetTextureInternalFormat. These rows have one
// form each, so a request for sRGB makes no difference to them. Two numbers may share a GL format,
// as 2 and 13 do.
const FormatRow kFixedFormats[] = {
    {2, GL_RGBA4}, {6, GL_RGBA32F}, {7, GL_RGB565}, {13, GL_RGBA4}, {14, GL_BGRA8_EXT}, {15, GL_R16F},
    {16, GL_RG16F}, {17, GL_RGBA16F}, {18, GL_R32F}, {19, GL_RG32F}, {20, GL_RGBA32F},
    {35, GL_ATC_RGB_AMD},
    {36, GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD}, {41, GL_COMPRESSED_R11_EAC}, {42, GL_COMPRESSED_SIGNED_R11_EAC},
    {43, GL_COMPRESSED_RG11_EAC}, {44, GL_COMPRESSED_SIGNED_RG11_EAC}, {45, GL_COMPRESSED_RGB8_ETC2},
    {46, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2}, {47, GL_COMPRESSED_RGBA8_ETC2_EAC}};
// The order is significant: the index is an offset from the first format number in one direction
// and from the first ASTC enum value in the other.
const uint32_t kASTCFormats[] = {GL_COMPRESSED_RGBA_ASTC_4x4_KHR, GL_COMPRESSED_RGBA_ASTC_5x5_KHR,
                                 GL_COMPRESSED_RGBA_ASTC_6x6_KHR, GL_COMPRESSED_RGBA_ASTC_8x8_KHR,
                                 GL_COMPRESSED_RGBA_ASTC_10x10_KHR, GL_COMPRESSED_RGBA_ASTC_12x12_KHR};
constexpr int kFirstASTC = 48;
// Formats 30 to 33 in order, and their sRGB forms.
const uint32_t kPVRTCFormats[] = {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG,
                                  GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG};
// Must stay in step with the linear table above, since one index selects from either.
const uint32_t kSRGBPVRTCFormats[] = {GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT, GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT,
                                      GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT, GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT};
constexpr uint32_t kGLDepthComponent16NonlinearNV = 0x8E2C;
constexpr int kCompressedBlockMinMip = 4;
constexpr int kUncompressedMinMip = 2;

// Entries 0 and 1 of both tables are the 2-bit formats, 2 and 3 the 4-bit ones. The caller picks
// which half is tested, and linear and sRGB forms match alike.
bool IsPVRTCInternal(uint32_t f, bool fourBits)
{
    for (int i = 0; i < 4; ++i)
    {
        const bool isFourBits = i >= 2;
        if (isFourBits == fourBits && (kPVRTCFormats[i] == f || kSRGBPVRTCFormats[i] == f))
            return true;
    }
    return false;
}
constexpr int kASTCFormatsPerKind = 6;

}  // namespace

uint32_t GetTextureInternalFormat(int format, bool srgb)
{
    const DeviceCaps& caps = GetDeviceCaps();
    const DeviceCapsGLES& gles = caps.gles;
    // Support for sRGB is reported separately for uncompressed, DXT and PVRTC formats. Where it is
    // lacking, the linear form is returned without any notice, so a caller that needs sRGB cannot
    // tell from a nonzero result that it got it.
    const bool sRGB = srgb && gles.hasSRGB;
    const bool sRGBDXT = srgb && gles.hasSRGBCompressedDXT;
    switch (format)
    {
        case 1: return gles.hasSizedAlphaLuminance ? GL_ALPHA8_EXT : GL_ALPHA;
        case 3: return sRGB ? gles.srgbFormat : GL_RGB8;
        case 30: case 31: case 32: case 33:
            // The offset from 30 picks the entry: format 32 is index 2, the 4-bit RGB form.
            return srgb && gles.hasSRGBCompressedPVRTC ? kSRGBPVRTCFormats[format - 30] : kPVRTCFormats[format - 30];
        case 4: return sRGB ? gles.srgbAlphaFormat : GL_RGBA8;
        case 9: return gles.hasSizedAlphaLuminance ? GL_LUMINANCE8_ALPHA8_EXT : GL_LUMINANCE_ALPHA;
        case 10: return sRGBDXT ? GL_COMPRESSED_SRGB_S3TC_DXT1_EXT : GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
        case 11: return sRGBDXT ? GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT : GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        case 12: return sRGBDXT ? GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        case 34: return gles.etc1Format;
        default: break;
    }
    // Two runs of six numbers, 48 to 53 and 54 to 59, share the same six GL formats. Format 55 is
    // offset 7, which wraps to index 1, the 5x5 block, just as 49 does.
    if (format >= kFirstASTC && format < kFirstASTC + 2 * kASTCFormatsPerKind)
        return kASTCFormats[(format - kFirstASTC) % kASTCFormatsPerKind];
    for (const FormatRow& row : kFixedFormats)
    {
        if (row.format == format)
            return row.linear;
    }
    return 0;
}

// Compressed formats have no case and give 0, because GL takes compressed data by internal format,
// without a pixel format and type.
uint32_t GetPixelFormatForInternalFormat(uint32_t internalFormat)
{
    switch (internalFormat)
    {
        case GL_ALPHA: case GL_ALPHA8_EXT: return GL_ALPHA;
        case GL_LUMINANCE_ALPHA: case GL_LUMINANCE8_ALPHA8_EXT: return GL_LUMINANCE_ALPHA;
        case GL_DEPTH_STENCIL: case GL_DEPTH24_STENCIL8: return GL_DEPTH_STENCIL;
        case GL_RGB8: case GL_RGB565: case GL_R11F_G11F_B10F: case GL_SRGB8: return GL_RGB;
        // The extension takes its unsized sRGB form as the pixel format too.
        case GL_SRGB_EXT: return GL_SRGB_EXT;
        // The sRGB encoding belongs to the internal format alone; the pixel data is still
        // described as plain RGBA.
        case GL_RGBA4: case GL_RGB5_A1: case GL_RGBA8: case GL_RGB10_A2: case GL_RGBA32F: case GL_RGBA16F:
        case GL_SRGB_ALPHA_EXT: case GL_SRGB8_ALPHA8: return GL_RGBA;
        case GL_DEPTH_COMPONENT16: case GL_DEPTH_COMPONENT24: case kGLDepthComponent16NonlinearNV:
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

// Must agree with the pixel format chosen above, since GL accepts only certain pairs. Packed types
// such as 5_6_5 describe a whole pixel in one value, the others a single channel.
uint32_t GetTypeForInternalFormat(uint32_t internalFormat)
{
    switch (internalFormat)
    {
        case GL_ALPHA: case GL_LUMINANCE_ALPHA: case GL_ALPHA8_EXT: case GL_LUMINANCE8_ALPHA8_EXT: case GL_RGB8:
        case GL_RGBA8: case GL_R8: case GL_SRGB_ALPHA_EXT: case GL_SRGB8_ALPHA8: case GL_BGRA8_EXT:
        case GL_DEPTH_COMPONENT24: case GL_SRGB8: case GL_SRGB_EXT: return GL_UNSIGNED_BYTE;
        case GL_DEPTH_COMPONENT16: case kGLDepthComponent16NonlinearNV: return GL_UNSIGNED_SHORT;
        case GL_RGBA4: return GL_UNSIGNED_SHORT_4_4_4_4;
        case GL_RGB5_A1: return GL_UNSIGNED_SHORT_5_5_5_1;
        case GL_RGB10_A2: return GL_UNSIGNED_INT_2_10_10_10_REV;
        case GL_RGB565: return GL_UNSIGNED_SHORT_5_6_5;
        // The enum for half floats in the ES 2 extension differs from the core ES 3 one, so the
        // value comes from the capabilities.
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
    // ES 2 requires the internal format of glTexImage2D to equal the pixel format, so the pixel
    // format serves as the unsized form: GL_RGBA8 becomes GL_RGBA.
    return GetPixelFormatForInternalFormat(internalFormat);
}

uint32_t GetRenderTextureInternalFormat(int rtFormat)
{
    // By RenderTextureFormat; 0 where the format has no colour surface here
    // (depth, shadow map, Default and 10, 21).
    static constexpr uint32_t kRenderTextureFormats[] = {
        GL_RGBA8,          0,       GL_RGBA16F,   0,        GL_RGB565, GL_RGBA4, GL_RGB5_A1, 0,     GL_RGB10_A2,
        GL_R11F_G11F_B10F, 0,       GL_RGBA32F,   GL_RG32F, GL_RG16F,  GL_R32F,  GL_R16F,    GL_R8, GL_RGBA32I,
        GL_RG32I,          GL_R32I, GL_BGRA8_EXT, 0};
    // The table is indexed directly by the format, so a format added to the enum needs an entry at
    // the same position. This stops the build when the lengths differ.
    static_assert(std::size(kRenderTextureFormats) == kRTFormatCount);
    // Keeps an out-of-range number from indexing past the table; the result is the same 0 as for a
    // format without a colour surface.
    if (!IsValidRenderTextureFormat(rtFormat))
        return 0;
    return kRenderTextureFormats[rtFormat];
}

uint32_t GetDepthInternalFormat(DepthBufferFormat depthSetting)
{
    const DeviceCaps& caps = GetDeviceCaps();
    // The non-linear variant replaces plain 16-bit depth wherever the device has it, including as
    // the last resort for a 24-bit request.
    const uint32_t depth16 = caps.gles.hasNVDepthNonlinear ? kGLDepthComponent16NonlinearNV : GL_DEPTH_COMPONENT16;
    switch (depthSetting)
    {
        case kDepthBuffer16:
            return depth16;
        case kDepthBuffer24:
            // Tried from best to least: packed depth and stencil, then 24-bit depth, then 16-bit.
            // Only the first has stencil bits, so a caller that needs stencil must not assume it
            // from the setting.
            if (caps.hasRenderToPackedDepthStencil)
                return GL_DEPTH24_STENCIL8;
            return caps.gles.hasDepth24 ? GL_DEPTH_COMPONENT24 : depth16;
        default: return 0;
    }
}

// Alpha and luminance formats have sized forms only through an extension, and immutable storage
// needs sized formats. Every other value passes, even 0, so this is no test of whether a format is
// known.
bool IsStorableInternalFormat(uint32_t internalFormat)
{
    if (GetDeviceCaps().gles.hasSizedAlphaLuminance)
        return true;
    return internalFormat != GL_ALPHA && internalFormat != GL_LUMINANCE_ALPHA && internalFormat != GL_ALPHA8_EXT &&
           internalFormat != GL_LUMINANCE8_ALPHA8_EXT;
}

// A compressed format added to the tables above has to be listed here as well. Otherwise its image
// size comes out as 0 and its smallest mip as that of an uncompressed format.
bool IsCompressedInternalFormat(uint32_t f)
{
    switch (f)
    {
        case GL_COMPRESSED_RGB_S3TC_DXT1_EXT: case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT:
        case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT: case GL_COMPRESSED_SRGB_S3TC_DXT1_EXT:
        case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT: case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT:
        case GL_ATC_RGB_AMD: case GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD: case GL_ETC1_RGB8_OES:
        case GL_COMPRESSED_R11_EAC: case GL_COMPRESSED_SIGNED_R11_EAC: case GL_COMPRESSED_RG11_EAC:
        case GL_COMPRESSED_SIGNED_RG11_EAC: case GL_COMPRESSED_RGB8_ETC2:
        case GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2: case GL_COMPRESSED_RGBA8_ETC2_EAC: return true;
        default: break;
    }
    // The sRGB PVRTC forms count too: they are compressed like the linear ones.
    if (IsPVRTCInternal(f, true) || IsPVRTCInternal(f, false))
        return true;
    return std::find(std::begin(kASTCFormats), std::end(kASTCFormats), f) != std::end(kASTCFormats);
}

int GetMinMipDimension(int dimension, uint32_t internalFormat)
{
    constexpr int kTexture2D = 2;
    // PVRTC has to be tested before the general case, because it also counts as compressed and
    // would get the limit of 4. A 4-bit format stops at 8 in 2D and at 16 in other dimensions; a
    // 2-bit one stops at 16 in all of them.
    if (IsPVRTCInternal(internalFormat, true))
        return dimension == kTexture2D ? 8 : 16;
    if (IsPVRTCInternal(internalFormat, false))
        return 16;
    return IsCompressedInternalFormat(internalFormat) ? kCompressedBlockMinMip : kUncompressedMinMip;
}

// Formats without a case, among them RGBA8, the sRGB forms and the depth formats, come back as
// ARGB32. That result therefore does not prove that the surface has this exact layout.
int GetRenderTextureFormatForInternal(uint32_t internalFormat)
{
    switch (internalFormat)
    {
        case GL_RGBA4:
            return kRTFormatARGB4444;
        case GL_RGB5_A1:
            return kRTFormatARGB1555;
        case GL_RGB10_A2:
            return kRTFormatARGB2101010;
        case GL_RGB565:
            return kRTFormatRGB565;
        case GL_RGBA32F:
            return kRTFormatARGBFloat;
        case GL_RGBA16F:
            return kRTFormatARGBHalf;
        case GL_RG32I:
            return kRTFormatRGInt;
        case GL_R8:
            return kRTFormatR8;
        case GL_R16F:
            return kRTFormatRHalf;
        case GL_R32F:
            return kRTFormatRFloat;
        case GL_RG16F:
            return kRTFormatRGHalf;
        case GL_RG32F:
            return kRTFormatRGFloat;
        case GL_R32I:
            return kRTFormatRInt;
        case GL_RGBA32I:
            return kRTFormatARGBInt;
        case GL_BGRA8_EXT:
            return kRTFormatBGRA32;
        default:
            return kRTFormatARGB32;
    }
}

// Linear and sRGB forms of DXT and PVRTC give the same engine format, so the colour space is lost
// on the way back. An unknown value yields RGBA32 rather than an error.
int GetTextureFormatForInternal(uint32_t f)
{
    switch (f)
    {
        case GL_ALPHA: case GL_ALPHA8_EXT: return kTexFormatAlpha8;
        case GL_LUMINANCE_ALPHA: case GL_LUMINANCE8_ALPHA8_EXT: return kTexFormatR16;
        case GL_RGB8: return kTexFormatRGB24;
        case GL_RGBA4: return kTexFormatARGB4444;
        case GL_R16F: return kTexFormatRHalf;
        case GL_R32F: return kTexFormatRFloat;
        case GL_RG16F: return kTexFormatRGHalf;
        case GL_RG32F: return kTexFormatRGFloat;
        case GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD: return kTexFormatATC_RGBA8;
        case GL_RGBA32F: return kTexFormatRGBAFloat;
        case GL_RGBA16F: return kTexFormatRGBAHalf;
        case GL_COMPRESSED_SRGB_S3TC_DXT1_EXT: case GL_COMPRESSED_RGB_S3TC_DXT1_EXT: return kTexFormatDXT1;
        case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT: case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT: return kTexFormatDXT3;
        case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT: case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT: return kTexFormatDXT5;
        case GL_ATC_RGB_AMD: return kTexFormatATC_RGB4;
        case GL_RGB565: return kTexFormatRGB565;
        case GL_ETC1_RGB8_OES: return kTexFormatETC_RGB4;
        case GL_COMPRESSED_R11_EAC: return kTexFormatEAC_R;
        case GL_COMPRESSED_SIGNED_R11_EAC: return kTexFormatEAC_R_SIGNED;
        case GL_COMPRESSED_RG11_EAC: return kTexFormatEAC_RG;
        case GL_COMPRESSED_SIGNED_RG11_EAC: return kTexFormatEAC_RG_SIGNED;
        case GL_COMPRESSED_RGB8_ETC2: return kTexFormatETC2_RGB;
        case GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2: return kTexFormatETC2_RGBA1;
        case GL_COMPRESSED_RGBA8_ETC2_EAC: return kTexFormatETC2_RGBA8;
        case GL_BGRA8_EXT: return kTexFormatBGRA32;
        default: break;
    }
    // Relies on the four PVRTC enum values being consecutive and in table order: index 1 is the
    // 2-bit RGBA format, one past kTexFormatPVRTC_RGB2.
    for (int i = 0; i < 4; ++i)
    {
        if (kPVRTCFormats[i] == f || kSRGBPVRTCFormats[i] == f)
            return kTexFormatPVRTC_RGB2 + i;
    }
    // The result is always in the first ASTC run, so a number from the second run does not survive
    // a round trip: 55 becomes the 5x5 entry of the first. The block size is kept.
    for (int i = 0; i < kASTCFormatsPerKind; ++i)
    {
        if (kASTCFormats[i] == f)
            return kTexFormatASTC_RGB_4x4 + i;
    }
    return kTexFormatRGBA32;
}

bool IsDecompressedOnUpload(int format)
{
    // The bound is checked before the support table is indexed, so the order of these conditions
    // matters.
    return IsCompressedTextureFormat(format) && format < kTexFormatCount &&
           !GetDeviceCaps().textureFormatSupported[format];
}

// Only the PVRTC, DXT, ETC_RGB4 and ATC formats have a message. Other unsupported compressed
// formats, ASTC for one, return true without logging.
bool NeedsDecompression(int format)
{
    if (!IsDecompressedOnUpload(format))
        return false;
    if (IsPVRTCFormat(format))
        LogWarning("WARNING: PVRTC texture format is not supported, decompressing texture\n");
    else if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        LogWarning("WARNING: DXT texture format is not supported, decompressing texture\n");
    else if (format == kTexFormatETC_RGB4)
        LogWarning("WARNING: ETC texture format is not supported, decompressing texture\n");
    else if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
        LogWarning("WARNING: ATC texture format is not supported, decompressing texture\n");
    return true;
}

int GetUploadFormat(int format)
{
    // Comes first so that unsupported compressed formats never reach the switch, whose default
    // would hand them back unchanged.
    if (IsDecompressedOnUpload(format))
        return kTexFormatRGBA32;
    const bool* supported = GetDeviceCaps().textureFormatSupported;
    switch (format)
    {
        // The two ARGB layouts are replaced whatever the device supports, whereas BGRA32 is kept
        // where the support table allows it. When the returned format differs from the given one,
        // the data has to be converted to it before upload.
        case kTexFormatARGB4444: return kTexFormatRGBA4444;
        case kTexFormatARGB32: return kTexFormatRGBA32;
        case kTexFormatRGBAFloatUnnamed: return supported[format] ? format : kTexFormatRGBA32;
        case kTexFormatRGB24Unnamed: return kTexFormatRGB24;
        case kTexFormatBGRA32: return supported[format] ? format : kTexFormatRGBA32;
        default: return format;
    }
}

size_t GetCompressedImageSize(uint32_t internalFormat, int width, int height)
{
    // This check is needed because the reverse lookup answers RGBA32 for unlisted formats, which
    // would produce a plausible but meaningless size.
    if (!IsCompressedInternalFormat(internalFormat))
        return 0;
    // Going through the engine format means an sRGB image is measured as its linear twin, for
    // example sRGB DXT1 as DXT1.
    return CalculateImageSize(width, height, GetTextureFormatForInternal(internalFormat));
}
