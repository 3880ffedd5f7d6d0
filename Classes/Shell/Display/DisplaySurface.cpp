/*
 * Works out from a surface record's sizes and flags whether the engine needs an offscreen target,
 * describes the target and system surfaces for the engine, and releases the engine's wrappers for
 * either API.
 */
#include "Classes/Shell/Display/DisplaySurface.h"

#include <algorithm>
#include <initializer_list>

#include "Classes/Shell/Display/ContextScopeGLES.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"

bool NeedsOffscreenTarget(const MoxelDisplaySurfaceBase& surface)
{
    // A 1280x720 target on a 1920x1080 system surface needs one; equal sizes need one only with
    // the texture cache on.
    return surface.targetWidth != surface.systemSurfaceWidth || surface.targetHeight != surface.systemSurfaceHeight ||
           surface.useTextureCache;
}

RenderSurfaceDesc TargetSurfaceDesc(const MoxelDisplaySurfaceBase& surface)
{
    return RenderSurfaceDesc{surface.targetWidth, surface.targetHeight, 1,
                             static_cast<uint32_t>(surface.sampleCount)};
}

RenderSurfaceDesc SystemSurfaceDesc(const MoxelDisplaySurfaceBase& surface)
{
    // The system buffer is described with one sample, whatever sampleCount says.
    return RenderSurfaceDesc{surface.systemSurfaceWidth, surface.systemSurfaceHeight, 1, 1};
}

void DropSystemBuffers(MoxelDisplaySurfaceBase& surface)
{
    EngineDestroySurface(surface.systemColorBuffer);
    EngineDestroySurface(surface.systemDepthBuffer);
    surface.systemColorBuffer = nullptr;
    surface.systemDepthBuffer = nullptr;
}

void DestroyEngineBuffers(MoxelDisplaySurfaceBase* surface)
{
    void* context =
        surface->api != kRenderingAPIMetal ? static_cast<MoxelDisplaySurfaceGLES*>(surface)->context : nullptr;
    // A record without its own context, which includes every Metal one, runs in the context that
    // is already current.
    EAGLContextScope scope(context != nullptr ? context : GetCurrentNativeContext());
    for (RenderSurfaceBase** engineSurface : {&surface->engineColorSurface, &surface->systemColorBuffer,
                                              &surface->engineDepthSurface, &surface->systemDepthBuffer})
    {
        if (*engineSurface != nullptr)
            EngineDestroySurface(*engineSurface);
        *engineSurface = nullptr;
    }
}
