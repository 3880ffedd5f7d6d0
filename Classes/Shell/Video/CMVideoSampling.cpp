/*
 * Keeps one image and one texture made from it, both replaced on each sample. The sampling struct
 * holds a reference to the image and owns the cache and texture, so Initialize must come before
 * sampling and Uninitialize ends it. On OpenGL ES the new texture also gets linear, clamped
 * sampling.
 */
#include "Classes/Shell/Video/CMVideoSampling.h"

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/Display/ContextScopeGLES.h"
#include "Classes/Shell/Display/TextureCache.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace
{
void SetVideoSampling(uint32_t texture)
{
    GLDispatchGLES* dispatch = SurfaceDispatchGLES();
    if (dispatch == nullptr)
        return;
    // Through the state cache, so the engine's next bind is never skipped.
    dispatch->BindTexture(texture, kGLTextureTarget2D);
    CHECK_GLES();
    SetLinearClampSampling(*dispatch);
    dispatch->BindTexture(0, kGLTextureTarget2D);
    CHECK_GLES();
}
}  // namespace

void CMVideoSamplingInitialize(CMVideoSampling* sampling)
{
    *sampling = CMVideoSampling();
    sampling->cvTextureCache = CreateCVTextureCache();
}

void CMVideoSamplingUninitialize(CMVideoSampling* sampling)
{
    ReleasePixelBuffer(sampling->cvImageBuffer);
    ReleaseTextureCacheTexture(sampling->cvTextureCacheTexture);
    ReleaseTextureCache(sampling->cvTextureCache);
    *sampling = CMVideoSampling();
}

// The old image is released before the new one is retained, so the caller must hold its own
// reference during the call. A null buffer leaves no image and writes a size of 0 x 0.
intptr_t CMVideoSamplingSampleBuffer(CMVideoSampling* sampling, const SampleBuffer* buffer, int* width, int* height)
{
    ReleasePixelBuffer(sampling->cvImageBuffer);
    sampling->cvImageBuffer = buffer != nullptr ? buffer->imageBuffer : nullptr;
    RetainPixelBuffer(sampling->cvImageBuffer);
    const uint32_t frameWidth = sampling->cvImageBuffer != nullptr ? sampling->cvImageBuffer->width : 0;
    const uint32_t frameHeight = sampling->cvImageBuffer != nullptr ? sampling->cvImageBuffer->height : 0;
    *width = static_cast<int>(frameWidth);
    *height = static_cast<int>(frameHeight);
    if (sampling->cvTextureCacheTexture != nullptr)
    {
        // The texture is let go before the flush, because a texture cache can recycle only
        // textures that nobody still holds.
        ReleaseTextureCacheTexture(sampling->cvTextureCacheTexture);
        sampling->cvTextureCacheTexture = nullptr;
        FlushCVTextureCache(sampling->cvTextureCache);
    }
    sampling->cvTextureCacheTexture =
        CreateTextureFromCVTextureCache(sampling->cvTextureCache, sampling->cvImageBuffer, frameWidth, frameHeight);
    const intptr_t texture = GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture);
    const int api = MoxelSelectedRenderingAPI();
    // Only under OpenGL ES is the returned value a GL texture name that can be bound; for other
    // APIs it is passed on untouched.
    if (texture != 0 && (api == kRenderingAPIOpenGLES2 || api == kRenderingAPIOpenGLES3))
        SetVideoSampling(static_cast<uint32_t>(texture));
    return texture;
}

intptr_t CMVideoSamplingLastSampledTexture(const CMVideoSampling* sampling)
{
    return GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture);
}
