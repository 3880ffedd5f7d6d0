// DeviceCaps: what the current device can do, filled once when the device is
// created and read-only afterwards. The GL block is read only by the OpenGL
// ES code.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Images/TextureFormat.h"

constexpr int kTexFormatCount = 60;
// Render-texture depth formats: none, 16-bit, 24-bit with stencil.
constexpr int kRTDepthFormatCount = 3;
constexpr int kRandomWriteFormatCount = 20;
constexpr int kMaxProgramTags = 10;

struct DeviceCapsGLES
{
    int apiLevel = 0;
    int maxVertexAttribs = 0;
    int maxVaryings = 0;
    int maxAASamples = 1;
    int maxVertexTextureUnits = 0;
    int maxUniformBufferBindings = 0;
    int maxTransformFeedbackBuffers = 0;
    int maxShaderStorageBufferBindings = 0;
    int maxAtomicCounterBufferBindings = 0;
    int maxUniformBlockSize = 0;
    int maxVertexUniformComponents = 0;
    int glslVersion = 0;
    int glesMajorVersion = 0;
    // The platform names (with their trailing blank) of the sub-programs this
    // device runs.
    const char* programTags[kMaxProgramTags] = {};
    int programTagCount = 0;
    uint32_t aaSampleQuery = 0;
    uint32_t halfFloatType = 0;
    uint32_t srgbAlphaFormat = 0;
    uint32_t srgbFormat = 0;
    uint32_t etc1Format = 0;
    bool isPowerVR = false;
    bool isMali = false;
    bool isAdreno = false;
    bool isTegra = false;
    bool isIntel = false;
    bool isAMD = false;
    bool isVivante = false;
    bool isPowerVROrAdreno = false;
    bool isPowerVROrMali = false;
    bool isES2PowerVROrMali = false;
    bool hasSRGB = false;
    bool hasSRGBDecode = false;
    bool hasSRGBCompressedDXT = false;
    bool hasSRGBCompressedPVRTC = false;
    bool hasProgramBinaryCache = false;
    bool hasGeometryShaders = false;
    bool hasTessellation = false;
    bool hasUniformBuffers = false;
    bool useUniformBuffers = false;
    bool hasDebugLabel = false;
    bool hasBlitFramebuffer = false;
    bool hasBlitScaledMultisample = false;
    bool hasInvalidateFramebuffer = false;
    bool hasDrawBuffers = false;
    bool hasReadBuffer = false;
    bool hasDepth24 = false;
    bool hasTextureStorage = false;
    bool hasSizedAlphaLuminance = false;
    bool hasTextureMultisample = false;
    bool hasSizedInternalFormats = false;
    bool hasSamplerObjects = false;
    bool hasMapBuffer = false;
    bool hasMapBufferRange = false;
    bool hasDrawIndirect = false;
    bool hasMultiDrawIndirect = false;
    bool hasDrawBaseVertex = false;
    bool hasStencilTexturing = false;
    bool hasFragmentHighp = false;
    bool hasHalfFloatLinearFilter = false;
    bool hasWireframe = false;
    bool hasDisjointTimerQuery = false;
    bool hasResolveBlit = false;
    bool hasBufferCopy = false;
    bool hasQCOMAlphaTest = false;
    bool hasNVDepthNonlinear = false;
    bool hasAppleMultisample = false;
    bool hasNVMultisample = false;
    bool hasMultisampledRenderToTexture = false;
    bool hasNVCoverageSample = false;
    bool hasARBES2Compat = false;
    bool hasARBES3Compat = false;
    bool hasARBES31Compat = false;
    bool hasDebugOutput = false;
    bool useVertexArrayObjects = false;
    int majorVersion = 0;
    int minorVersion = 0;
};

struct DeviceCaps
{
    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    std::string fullVersionString;
    std::string driverVersionString;
    int shaderCapsLevel = 0;
    float videoMemoryMB = 0.0f;
    int maxLights = 0;
    int maxAnisotropy = 1;
    int maxTextureUnits = 1;
    int maxTextureImageUnits = 1;
    int maxTextureCoords = 1;
    int maxTextureSize = 0;
    int maxCubeMapSize = 0;
    int maxRenderTextureSize = 0;
    int maxMRTs = 1;
    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasMultiSampleRT = false;
    bool hasMultiSampleAutoResolve = false;
    bool hasBlendMinMax = false;
    bool hasBlendAdvanced = false;
    bool hasBlendAdvancedCoherent = false;
    bool hasS3TC = false;
    bool hasTimerQuery = false;
    bool textureFormatSupported[kTexFormatCount] = {};
    bool renderTextureFormatSupported[kRTFormatCount] = {};
    bool randomWriteFormatSupported[kRandomWriteFormatCount] = {};
    bool isGLES = false;
    int npotLevel = 0;
    // Compressed textures need power-of-two sizes below full support.
    bool compressedNeedsPowerOfTwo = false;
    int npotRTLevel = 0;
    bool has3DTextures = false;
    bool hasComputeShaders = false;
    bool hasInstancing = false;
    bool hasRandomWrite3D = false;
    bool hasPackedDepthStencil = false;
    bool hasRenderToPackedDepthStencil = false;
    bool hasShadowSamplers = false;
    bool hasNativeShadowMaps = false;
    bool hasStencilInDepthTexture = false;
    bool hasStencilInDepthRenderTexture = false;
    bool hasDepthTextures = false;
    bool hasTransformFeedback = false;
    bool hasVertexHalfFloat = false;
    // Signed normalised byte vertex attributes (set by no device here).
    bool hasVertexSignedByte = false;
    // Vertex colours must be reordered for the device (set by no device here).
    bool needsVertexColorConversion = false;
    // Vertex channels a draw may feed from the device's default buffers.
    uint32_t defaultChannelMask = 0;
    bool isES2 = false;
    // A desktop OpenGL context (no device here creates one).
    bool isDesktopGL = false;
    // Clip-space depth runs from -1 to 1 (the OpenGL convention).
    bool usesOpenGLClipSpace = false;
    // Directional-light shadows are collected into a screen-space mask
    // before the lighting passes read them.
    bool hasScreenSpaceShadows = false;
    // Quads drawn as such rather than through the shared quad index buffer.
    bool hasNativeQuad = false;
    // Immediate-mode vertices go through the dynamic vertex buffer (the
    // Metal device's way) rather than the device's own vertex buffer.
    bool usesDynamicVBOForImmediate = false;
    // Blend factors of the other side (source colour factors 3 and 6,
    // destination 2 and 4), separate alpha factors, subtract operations (1,
    // 2), logic operations (5-20).
    bool hasBlendOtherSideColorFactors = false;
    bool hasSeparateAlphaBlend = false;
    bool hasBlendSubtract = false;
    bool hasBlendLogicOps = false;
    // Copies of the current target into a texture (grab passes).
    bool hasGrabPass = false;
    // Render textures work when positive.
    int renderTextureCount = 0;
    // Render textures of cube and volume dimension, mipmapped ones, and the
    // exceptions some devices make.
    bool hasRenderToCubemap = false;
    bool hasRenderTo3DTexture = false;
    bool hasMipMappedRenderTextures = false;
    bool noMipMappedCubeRT = false;
    bool noMipMappedVolumeRT = false;
    bool noDepthTextureForColorRT = false;
    // Half-float render textures can be sampled with filtering.
    bool canFilterHalfFloat = false;
    // Passes without programs run on the device's fixed-function emulation.
    bool hasFixedFunction = true;
    // Cameras: the deferred render loops (deferred lighting and deferred
    // shading, derived by UpdateDeferredSupport) and mixed-bit-depth render
    // targets (HDR deferred shading).
    bool hasPrePassRenderLoop = false;
    bool hasDeferredRenderLoop = false;
    bool hasMRTMixedBitDepth = false;
    // Every clear goes through GfxDevice::Clear, also of a partial viewport
    // (a device whose clears honour the viewport).
    bool alwaysDeviceClear = false;
    // A render target must be cleared whole before it is drawn into: after
    // every switch of targets, or whenever its previous contents are not
    // wanted (drivers that otherwise show stale tiles; set by no device here).
    bool needsFullClearOnTargetSwitch = false;
    bool needsFullClearOfDiscardedTarget = false;
    // Per render-texture format, bit n set when its surfaces take n samples
    // (bit 1 always for a format that renders at all): colour written
    // linearly, colour written as sRGB, and per depth format.
    uint32_t sampleMasks[kRTFormatCount] = {};
    uint32_t sampleMasksSRGB[kRTFormatCount] = {};
    uint32_t depthSampleMasks[kRTDepthFormatCount] = {};
    // Lightmaps are RGBM-encoded from capability level 3 on when the flag is set.
    int lightmapCapsLevel = 0;
    bool hasRGBMLightmaps = false;

    DeviceCapsGLES gles;

    // The text naming the OpenGL or OpenGL ES version the device lacks for
    // a device of the given renderer code; empty when it meets the build's
    // requirements (every device that is not of the OpenGL family does).
    std::string CheckRequirements(int renderer) const;
    // physicalMemoryMB is 0 when the size cannot be read.
    void UpdateDeferredSupport(int physicalMemoryMB);
};

DeviceCaps& GetDeviceCaps();
