/*
 * Classifies format numbers by ranges and lists of enumerators, so the answers rest on the numeric
 * order of the enum. A format added inside an existing range changes several answers at once. The
 * functions keep no state, and a number that matches nothing gives false, 0 or a size multiple of
 * 1.
 */
#include "Runtime/Images/TextureFormat.h"

namespace
{
// In the order of the ASTC enumerators. The static_assert keeps the RGB and RGBA runs exactly one
// table length apart, which GetASTCBlockEdge relies on.
constexpr int kASTCBlockEdges[] = {4, 5, 6, 8, 10, 12};
constexpr int kASTCEdgeCount = static_cast<int>(sizeof(kASTCBlockEdges) / sizeof(kASTCBlockEdges[0]));
static_assert(kTexFormatASTC_RGBA_4x4 - kTexFormatASTC_RGB_4x4 == kASTCEdgeCount);

bool InRange(int format, int first, int last) { return format >= first && format <= last; }
}  // namespace

bool IsValidTextureFormat(int format)
{
    // The gaps 23 to 29 and 37 to 40 are invalid, as are 0 and kTexFormatABGR32Frame.
    return InRange(format, kTexFormatAlpha8, kTexFormatSizeless) ||
           InRange(format, kTexFormatPVRTC_RGB2, kTexFormatATC_RGBA8) ||
           InRange(format, kTexFormatEAC_R, kTexFormatASTC_RGBA_12x12);
}

bool IsCompressedTextureFormat(int format)
{
    return InRange(format, kTexFormatDXT1, kTexFormatDXT5) ||
           InRange(format, kTexFormatPVRTC_RGB2, kTexFormatATC_RGBA8) ||
           InRange(format, kTexFormatEAC_R, kTexFormatASTC_RGBA_12x12);
}

bool IsPVRTCFormat(int format) { return InRange(format, kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA4); }

bool IsASTCFormat(int format) { return InRange(format, kTexFormatASTC_RGB_4x4, kTexFormatASTC_RGBA_12x12); }

int GetASTCBlockEdge(int format)
{
    // The remainder folds the RGBA run onto the RGB run: 57 gives (57 - 48) % 6 = 3, so edge 8, as
    // for 51.
    return IsASTCFormat(format) ? kASTCBlockEdges[(format - kTexFormatASTC_RGB_4x4) % kASTCEdgeCount] : 0;
}

bool IsFloat32TextureFormat(int format)
{
    return format == kTexFormatRGBAFloatUnnamed || InRange(format, kTexFormatRFloat, kTexFormatRGBAFloat);
}

bool HasAlphaTextureFormat(int format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatARGB4444:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGBAFloatUnnamed:
    case kTexFormatR16:
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatRGBA4444:
    case kTexFormatBGRA32:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat:
    case kTexFormatPVRTC_RGBA2:
    case kTexFormatPVRTC_RGBA4:
    case kTexFormatATC_RGBA8:
    case kTexFormatETC2_RGBA1:
    case kTexFormatETC2_RGBA8:
        return true;
    default:
        return InRange(format, kTexFormatASTC_RGBA_4x4, kTexFormatASTC_RGBA_12x12);
    }
}

int GetTextureFormatSizeMultiple(int format)
{
    // The second range starts after PVRTC and the third ends before ASTC.
    // DecompressTextureRegionToRGBA32 uses the 4 as its block edge.
    return InRange(format, kTexFormatDXT1, kTexFormatDXT5) ||
                   InRange(format, kTexFormatETC_RGB4, kTexFormatATC_RGBA8) ||
                   InRange(format, kTexFormatEAC_R, kTexFormatETC2_RGBA8)
               ? 4
               : 1;
}

bool RenderTextureFormatForbidsAniso(int renderTextureFormat)
{
    return renderTextureFormat == kRTFormatDepth || renderTextureFormat == kRTFormatShadowMap;
}

bool RenderTextureFormatNeedsFilterSupport(int renderTextureFormat)
{
    switch (renderTextureFormat)
    {
        case kRTFormatDepth:
        case kRTFormatARGBHalf:
        case kRTFormatShadowMap:
        case kRTFormatRGHalf:
        case kRTFormatRHalf:
            return true;
        default:
            return false;
    }
}
