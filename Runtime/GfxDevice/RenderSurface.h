// RenderSurfaceBase: the device's handle of one colour or depth buffer. A
// surface made for a buffer that is not really there is a dummy: it carries
// its size, sample count and kind, but no memory (kSurfaceNoMemory).
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum RenderSurfaceFlags : uint32_t
{
    kSurfaceNoMemory = 64,
};

// What the shell passes for a display buffer: four 32-bit words.
struct RenderSurfaceDesc
{
    uint32_t width = 0;
    uint32_t height = 0;
    // Always 1 from the shell; a dummy keeps it as a flag.
    uint32_t flag = 1;
    uint32_t samples = 1;
};

class RenderSurfaceBase
{
public:
    int width = 0;
    int height = 0;
    int samples = 1;
    uint32_t descFlag = 0;
    uint32_t flags = 0;
    bool colorSurface = true;
    int format = 0;
    TextureID textureID = 0;
    // The API's objects behind the surface: texture and buffer names (OpenGL
    // ES) or texture objects (Metal); 0 for none.
    intptr_t nativeTexture = 0;
    intptr_t nativeBuffer = 0;
    // Metal: the resolve target of a colour surface or the stencil texture of a depth surface.
    intptr_t secondaryTexture = 0;
    uint32_t framebuffer = 0;

    bool IsDummy() const { return (flags & kSurfaceNoMemory) != 0; }
};

// Resets the surface in place to a dummy of the description.
void ResetToDummySurface(RenderSurfaceBase& surface, bool color, const RenderSurfaceDesc& desc);
RenderSurfaceBase* NewRenderSurface();
void DeleteRenderSurface(RenderSurfaceBase* surface);
