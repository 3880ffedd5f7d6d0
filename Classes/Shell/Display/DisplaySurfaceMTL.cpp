/*
 * Builds a display's Metal textures and engine wrappers, then carries each frame from drawable to
 * present. The layer, target and depth functions fill the record first; CreateEngineBuffersMTL
 * wraps whatever textures it finds there, so it has to run after them. Per frame, StartFrameMTL
 * takes a drawable and points a wrapper at its texture, PreparePresentMTL copies an offscreen
 * frame to it, PresentMTL queues it and EndFrameMTL lets it go. Whether targetColorTexture exists
 * decides the path: with it the engine draws offscreen and a copy follows, without it the engine's
 * own colour surface ends in the drawable.
 */
#include "Classes/Shell/Display/DisplaySurfaceMTL.h"

#include <algorithm>

#include "Classes/Shell/App/RenderPluginDelegate.h"
#include "Classes/Shell/App/ShellLaterCalls.h"
#include "Classes/Shell/App/ShellProcess.h"
#include "Classes/Shell/Display/TextureCache.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/metal/MetalDisplayAccess.h"
#include "Runtime/GfxDevice/metal/MetalObjects.h"

namespace
{
// The layer and the textures made by NewColorTexture both take their format from here, so a
// multisample texture can resolve into the drawable: Metal requires the two formats to match.
uint32_t MetalColorFormat(const MoxelDisplaySurfaceMTL& surface)
{
    return surface.sRGB ? kMetalPixelFormatBGRA8UnormSRGB : kMetalPixelFormatBGRA8Unorm;
}

// The sample count is a parameter and not read from the record, because the resolve target needs 1
// sample even when the record asks for 4. Answers null without a device.
MetalTexture* NewColorTexture(const MoxelDisplaySurfaceMTL& surface, int samples, const char* label)
{
    MetalTextureDescriptor descriptor =
        MetalTextureDescriptor::Texture2D(MetalColorFormat(surface), surface.targetWidth, surface.targetHeight, false);
    if (samples > 1)
    {
        descriptor.textureType = kMetalTextureType2DMultisample;
        descriptor.sampleCount = static_cast<uint32_t>(samples);
    }
    MetalTexture* texture = surface.device != nullptr ? surface.device->NewTexture(descriptor) : nullptr;
    if (texture != nullptr)
        texture->SetLabel(label);
    return texture;
}

// Uses the record's own sample count, since Metal wants every attachment of a pass to have the
// same number of samples: with sampleCount 4, colour, depth and stencil all get 4.
MetalTexture* NewDepthOrStencil(const MoxelDisplaySurfaceMTL& surface, uint32_t format)
{
    MetalTextureDescriptor descriptor =
        MetalTextureDescriptor::Texture2D(format, surface.targetWidth, surface.targetHeight, false);
    if (surface.sampleCount > 1)
    {
        descriptor.textureType = kMetalTextureType2DMultisample;
        descriptor.sampleCount = static_cast<uint32_t>(surface.sampleCount);
    }
    return surface.device != nullptr ? surface.device->NewTexture(descriptor) : nullptr;
}

// The engine's surface functions take textures as pointer-sized integers, with 0 standing for no
// texture.
intptr_t TextureHandle(MetalTexture* texture) { return reinterpret_cast<intptr_t>(texture); }
}  // namespace

void CreateSystemSurfaceMTL(MoxelDisplaySurfaceMTL* surface)
{
    MetalRelease(surface->drawableTexture);
    // Stored before the layer is looked at, so the record has its format even when it has no
    // layer.
    surface->colorFormat = MetalColorFormat(*surface);
    if (MetalLayer* layer = surface->layer)
    {
        // Presentation is left to the command buffer in PresentMTL and not tied to a Core
        // Animation transaction.
        layer->presentsWithTransaction = false;
        layer->drawsAsynchronously = true;
        const float opaqueBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        std::copy(std::begin(opaqueBlack), std::end(opaqueBlack), layer->backgroundColor);
        layer->device = surface->device;
        layer->pixelFormat = surface->colorFormat;
        // Lets the drawable's texture be read or copied from as well as rendered to.
        layer->framebufferOnly = false;
    }
}

void DestroySystemSurfaceMTL(MoxelDisplaySurfaceMTL* surface) { MetalRelease(surface->drawableTexture); }

void CreateTargetSurfaceMTL(MoxelDisplaySurfaceMTL* surface)
{
    // Dropping the old textures first lets this be called again after a change of size or sample
    // count without leaking them.
    DestroyTargetSurfaceMTL(surface);
    if (NeedsOffscreenTarget(*surface))
    {
        // The cache may come back null, for example when caches are configured off; the test below
        // then falls through to an ordinary texture.
        if (surface->useTextureCache)
            surface->cvTextureCache = CreateCVTextureCache();
        if (surface->cvTextureCache != nullptr)
        {
            // The cache texture and the pixel buffer are both kept in the record, and
            // ReleaseTextureCacheObjects gives them back.
            surface->cvTextureCacheTexture = CreateTextureWithPixelBuffer(
                surface->cvTextureCache, surface->targetWidth, surface->targetHeight, &surface->cvPixelBuffer);
            surface->targetColorTexture = GetMetalTextureFromCVTextureCache(surface->cvTextureCacheTexture);
            // The field holds a reference of its own.
            if (surface->targetColorTexture != nullptr)
                surface->targetColorTexture->Retain();
        }
        else
            surface->targetColorTexture = NewColorTexture(*surface, 1, "targetColorRT");
        if (surface->targetColorTexture != nullptr)
            surface->targetColorTexture->SetLabel("targetColorRT");
    }
    // Metal always multisamples; no capability check.
    if (surface->sampleCount > 1)
        surface->targetMSAAColorTexture = NewColorTexture(*surface, surface->sampleCount, "targetAAColorRT");
}

void DestroyTargetSurfaceMTL(MoxelDisplaySurfaceMTL* surface)
{
    // For a cached target this drops only the field's own reference; the cache texture holds
    // another, which goes with ReleaseTextureCacheObjects below.
    MetalRelease(surface->targetColorTexture);
    MetalRelease(surface->targetMSAAColorTexture);
    ReleaseTextureCacheObjects(*surface);
}

void CreateDepthBufferMTL(MoxelDisplaySurfaceMTL* surface)
{
    DestroyDepthBufferMTL(surface);
    // Unlike OpenGL ES, both are made whatever noDepthStencil says.
    surface->depthTexture = NewDepthOrStencil(*surface, kMetalPixelFormatDepth32Float);
    // Stencil is a texture of its own and not packed with depth, so the engine's depth surface is
    // given two handles.
    surface->stencilTexture = NewDepthOrStencil(*surface, kMetalPixelFormatStencil8);
}

void DestroyDepthBufferMTL(MoxelDisplaySurfaceMTL* surface)
{
    MetalRelease(surface->depthTexture);
    MetalRelease(surface->stencilTexture);
}

void CreateEngineBuffersMTL(MoxelDisplaySurfaceMTL* surface)
{
    const RenderSurfaceDesc target = TargetSurfaceDesc(*surface);
    const RenderSurfaceDesc system = SystemSurfaceDesc(*surface);
    // The engine draws into the multisample texture and resolves into the second handle. Without
    // an offscreen target that handle is 0 here, and StartFrameMTL supplies the drawable's texture
    // each frame.
    if (surface->targetMSAAColorTexture != nullptr)
        surface->engineColorSurface = EngineCreateColorSurfaceMTL(
            surface->engineColorSurface, TextureHandle(surface->targetMSAAColorTexture), TextureHandle(surface->targetColorTexture),
            target);
    else if (surface->targetColorTexture != nullptr)
        surface->engineColorSurface =
            EngineCreateColorSurfaceMTL(surface->engineColorSurface, TextureHandle(surface->targetColorTexture), 0, target);
    else
        surface->engineColorSurface = EngineCreateDummySurface(surface->engineColorSurface, true, system);
    surface->engineDepthSurface = EngineCreateDepthSurfaceMTL(surface->engineDepthSurface, TextureHandle(surface->depthTexture),
                                                              TextureHandle(surface->stencilTexture), target);
    // Only an offscreen frame needs a separate screen target. The dummies hold its place until
    // StartFrameMTL wraps a real drawable for the colour; the depth one stays a dummy.
    if (surface->targetColorTexture != nullptr)
    {
        surface->systemColorBuffer = EngineCreateDummySurface(surface->systemColorBuffer, true, system);
        surface->systemDepthBuffer = EngineCreateDummySurface(surface->systemDepthBuffer, false, system);
    }
    else
        DropSystemBuffers(*surface);
}

void StartFrameMTL(MoxelDisplaySurfaceMTL* surface)
{
    if (surface->layer == nullptr)
        return;
    // Covers a frame that started but never reached EndFrameMTL, whose references would otherwise
    // be overwritten and lost.
    MetalRelease(surface->drawable);
    MetalRelease(surface->drawableTexture);
    surface->drawable = surface->layer->NextDrawable();
    // No drawable: the frame renders without a screen target.
    if (surface->drawable == nullptr)
        return;
    surface->drawableTexture = surface->drawable->GetTexture();
    if (surface->drawableTexture == nullptr)
    {
        EngineReleaseDisplaySurfaces(surface->engineColorSurface, surface->engineDepthSurface);
        return;
    }
    // The texture belongs to the drawable, so the record takes its own reference to balance the
    // MetalRelease in EndFrameMTL.
    surface->drawableTexture->Retain();
    // Each drawable can bring a different texture, so the wrapper is made again every frame. The
    // drawable becomes the copy's destination with an offscreen target, the resolve target with
    // multisampling alone, and the direct render target with neither.
    if (surface->targetColorTexture != nullptr)
        surface->systemColorBuffer = EngineCreateColorSurfaceMTL(surface->systemColorBuffer,
                                                                 TextureHandle(surface->drawableTexture), 0,
                                                                 SystemSurfaceDesc(*surface));
    else if (surface->targetMSAAColorTexture != nullptr)
        surface->engineColorSurface =
            EngineCreateColorSurfaceMTL(surface->engineColorSurface, TextureHandle(surface->targetMSAAColorTexture),
                                        TextureHandle(surface->drawableTexture), TargetSurfaceDesc(*surface));
    else
        surface->engineColorSurface = EngineCreateColorSurfaceMTL(
            surface->engineColorSurface, TextureHandle(surface->drawableTexture), 0, TargetSurfaceDesc(*surface));
}

void PreparePresentMTL(MoxelDisplaySurfaceMTL* surface)
{
    if (surface->allowScreenshot && EngineScreenshotPending())
    {
        // The capture must see the engine's surfaces, so they are bound first, and it runs before
        // the copy to the screen; with an offscreen target the shot therefore has the rendering
        // size.
        EngineBindRenderTarget(surface->engineColorSurface, surface->engineDepthSurface);
        EngineCaptureScreenshot();
    }
    // Without an offscreen target the frame is already in the drawable, so there is nothing to
    // copy.
    if (surface->targetColorTexture != nullptr)
    {
        if (surface->systemColorBuffer == nullptr || surface->systemDepthBuffer == nullptr)
        {
            ShellAssertionFailure("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
            return;
        }
        EngineBlitToSystemBuffers(surface->engineColorSurface, surface->systemColorBuffer,
                                  surface->systemDepthBuffer);
    }
    // On Metal the delegate hears of the frame after the copy to the screen.
    RenderDelegateFrameResolved();
}

void PresentMTL(MoxelDisplaySurfaceMTL* surface)
{
    // StartFrameMTL may have found no drawable; the frame is then simply not shown.
    if (surface->drawable == nullptr)
        return;
    // Metal accepts a present only on a command buffer that is not yet committed, so this has to
    // come before the frame's buffer is committed.
    if (MetalCommandBuffer* buffer = GetCurrentMetalCommandBuffer())
        buffer->PresentDrawable(surface->drawable);
}

// A layer has a small pool of drawables, and holding one past its frame can make the next
// NextDrawable wait.
void EndFrameMTL(MoxelDisplaySurfaceMTL* surface)
{
    MetalRelease(surface->drawableTexture);
    MetalRelease(surface->drawable);
}
