// The rendering surface record of one display: the head every record shares,
// its OpenGL ES and Metal variants, and the request that re-creates it. The
// engine draws into the multisample buffer when there is one, else into the
// offscreen target when there is one, else straight into the system buffer;
// the system colour and depth surfaces exist exactly when it does not draw
// straight into the system buffer.
#pragma once

#include <cstdint>

class RenderSurfaceBase;
class MetalDevice;
class MetalCommandQueue;
class MetalDrawable;
class MetalTexture;
class MetalLayer;
struct DisplayLayerGLES;
struct PixelBuffer;
struct TextureCache;
struct TextureCacheTexture;

constexpr uint32_t kGLColorFormatRGBA8 = 0x8058;
constexpr uint32_t kGLDepth24Stencil8 = 0x88F0;
constexpr uint32_t kGLDepthComponent24 = 0x81A6;

constexpr uint32_t kMetalPixelFormatBGRA8Unorm = 80;
constexpr uint32_t kMetalPixelFormatBGRA8UnormSRGB = 81;
constexpr uint32_t kMetalPixelFormatDepth32Float = 252;
constexpr uint32_t kMetalPixelFormatStencil8 = 253;

struct MoxelDisplaySurfaceBase
{
    RenderSurfaceBase* engineColorSurface = nullptr;
    RenderSurfaceBase* engineDepthSurface = nullptr;
    RenderSurfaceBase* systemColorBuffer = nullptr;
    RenderSurfaceBase* systemDepthBuffer = nullptr;
    TextureCache* cvTextureCache = nullptr;
    TextureCacheTexture* cvTextureCacheTexture = nullptr;
    PixelBuffer* cvPixelBuffer = nullptr;
    uint32_t targetWidth = 0;
    uint32_t targetHeight = 0;
    uint32_t systemSurfaceWidth = 0;
    uint32_t systemSurfaceHeight = 0;
    int32_t sampleCount = 0;
    int32_t useTextureCache = 0;
    int32_t sRGB = 0;
    int32_t noDepthStencil = 0;
    int32_t allowScreenshot = 0;
    int32_t api = 0;
};

struct MoxelDisplaySurfaceGLES : MoxelDisplaySurfaceBase
{
    DisplayLayerGLES* layer = nullptr;
    // The display's context; contexts here share one native context, since
    // framebuffer objects do not travel between contexts and the engine draws
    // into every display's framebuffers from the device's.
    void* context = nullptr;
    uint32_t systemFramebuffer = 0;
    uint32_t systemColorRenderbuffer = 0;
    uint32_t targetFramebuffer = 0;
    uint32_t targetColorTexture = 0;
    uint32_t msaaFramebuffer = 0;
    uint32_t msaaColorRenderbuffer = 0;
    uint32_t depthRenderbuffer = 0;
    uint32_t colorFormat = 0;
    uint32_t depthFormat = 0;
};

struct MoxelDisplaySurfaceMTL : MoxelDisplaySurfaceBase
{
    MetalLayer* layer = nullptr;
    MetalDevice* device = nullptr;
    MetalCommandQueue* commandQueue = nullptr;
    MetalDrawable* drawable = nullptr;
    MetalTexture* drawableTexture = nullptr;
    MetalTexture* targetColorTexture = nullptr;
    MetalTexture* targetMSAAColorTexture = nullptr;
    MetalTexture* depthTexture = nullptr;
    MetalTexture* stencilTexture = nullptr;
    uint32_t colorFormat = 0;
};

// What re-creates a display's surface; sizes of 0 or less mean the system size.
struct RenderingSurfaceParams
{
    int32_t sampleCount = 0;
    int32_t renderWidth = 0;
    int32_t renderHeight = 0;
    int32_t sRGB = 0;
    int32_t noDepthStencil = 0;
    int32_t useTextureCache = 0;
};

// An offscreen target is needed when the rendering size is not the system
// size, or when the target lives in a texture cache.
bool NeedsOffscreenTarget(const MoxelDisplaySurfaceBase& surface);

// The surface descriptions handed to the engine with every wrapped object.
struct RenderSurfaceDesc;
RenderSurfaceDesc TargetSurfaceDesc(const MoxelDisplaySurfaceBase& surface);
RenderSurfaceDesc SystemSurfaceDesc(const MoxelDisplaySurfaceBase& surface);

// Without an offscreen target there are no system buffers: ones left from an
// earlier shape of the record are destroyed and cleared.
void DropSystemBuffers(MoxelDisplaySurfaceBase& surface);
// Destroys the four engine surfaces of a record of either API and clears them.
void DestroyEngineBuffers(MoxelDisplaySurfaceBase* surface);
