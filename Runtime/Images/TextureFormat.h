// The engine's texture format numbers, shared by images, textures, the
// blitter and the graphics devices, with the per-format facts they all use.
// 6, 8, 11 and 22 have no scripting name. Every query answers for any int:
// a value that is no format has no bytes, is neither valid nor compressed,
// and has a size multiple and a block size of 1.
#pragma once

enum TextureFormat : int
{
    kTexFormatNone = 0,
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatRGBAFloatUnnamed = 6,
    kTexFormatRGB565 = 7,
    kTexFormatRGB24Unnamed = 8,
    kTexFormatR16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRHalf = 15,
    kTexFormatRGHalf = 16,
    kTexFormatRGBAHalf = 17,
    kTexFormatRFloat = 18,
    kTexFormatRGFloat = 19,
    kTexFormatRGBAFloat = 20,
    kTexFormatYUY2 = 21,
    kTexFormatSizeless = 22,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_5x5 = 49,
    kTexFormatASTC_RGB_6x6 = 50,
    kTexFormatASTC_RGB_8x8 = 51,
    kTexFormatASTC_RGB_10x10 = 52,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_5x5 = 55,
    kTexFormatASTC_RGBA_6x6 = 56,
    kTexFormatASTC_RGBA_8x8 = 57,
    kTexFormatASTC_RGBA_10x10 = 58,
    kTexFormatASTC_RGBA_12x12 = 59,
    // Not a texture format: 32-bit pixels with the bytes A, B, G, R in memory,
    // only for views over buffers that other code owns (video frames).
    kTexFormatABGR32Frame = 1000,
};

bool IsValidTextureFormat(int format);
bool IsCompressedTextureFormat(int format);
bool IsPVRTCFormat(int format);
bool IsASTCFormat(int format);
// The edge of an ASTC format's square blocks; 0 for any other format.
int GetASTCBlockEdge(int format);
bool IsFloat32TextureFormat(int format);
bool HasAlphaTextureFormat(int format);
// Textures in a format with a multiple of 4 are sized up to whole blocks
// before upload; PVRTC and ASTC have 1.
int GetTextureFormatSizeMultiple(int format);
// Slack behind the pixels of an owning image buffer.
constexpr int GetImagePaddingSize() { return 16; }

// The render-texture (colour render-surface) format numbers, which are not
// texture formats: a render texture stores one as its colour format, the
// device's capability tables are indexed by them and the devices map them to
// their surface formats. Default and DefaultHDR stand for the device's own
// choices (the base device answers ARGB32 and ARGBHalf); the OpenGL ES
// device also renders DefaultHDR as packed 11-11-10 float when asked for it
// directly. 10 and 21 are valid values no device here can render. A stored
// number outside 0-21 is refused where it is read.
enum RenderTextureFormat : int
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,
    kRTFormatARGB2101010 = 8,
    kRTFormatDefaultHDR = 9,
    kRTFormatARGBFloat = 11,
    kRTFormatRGFloat = 12,
    kRTFormatRGHalf = 13,
    kRTFormatRFloat = 14,
    kRTFormatRHalf = 15,
    kRTFormatR8 = 16,
    kRTFormatARGBInt = 17,
    kRTFormatRGInt = 18,
    kRTFormatRInt = 19,
    kRTFormatBGRA32 = 20,
    kRTFormatCount = 22,
};

inline bool IsValidRenderTextureFormat(int format) { return static_cast<unsigned>(format) < kRTFormatCount; }
// The depth and shadow-map formats take no anisotropy, and the half and float
// formats filter only where the device can filter half floats.
bool RenderTextureFormatForbidsAniso(int renderTextureFormat);
bool RenderTextureFormatNeedsFilterSupport(int renderTextureFormat);
