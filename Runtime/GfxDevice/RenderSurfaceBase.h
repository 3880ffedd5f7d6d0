// RenderSurfaceBase: one surface a render target is made of (a colour or a
// depth buffer, backed by a texture or a renderbuffer), and RenderTargetSetup,
// the set of surfaces a device renders into at once.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum RenderSurfaceFlags : uint32_t
{
    kSurfaceCreateMipmap = 0x02,
    kSurfacePlaceholder = 0x40,
    kSurfaceAutoGenerateMips = 0x80,
    // Both bits: mipmaps are generated once the surface is no longer rendered to.
    kSurfaceGenerateMipsAfterRendering = kSurfaceCreateMipmap | kSurfaceAutoGenerateMips,
};

enum RenderSurfaceLoadAction : uint8_t
{
    kSurfaceLoadKeep = 0,
    kSurfaceLoadUndefined = 2,
};

enum RenderSurfaceStoreAction : uint8_t
{
    kSurfaceStoreKeep = 0,
    kSurfaceStoreDiscard = 1,
};

class RenderSurfaceBase
{
public:
    TextureID textureID = 0;
    int width = 0;
    int height = 0;
    int samples = 1;
    uint32_t flags = 0;
    uint8_t loadAction = kSurfaceLoadKeep;
    uint8_t storeAction = kSurfaceStoreKeep;
    uint8_t isColor = 0;
    // For depth surfaces of the system framebuffer this also means a stencil buffer exists.
    uint8_t backBuffer = 0;
    uint32_t renderbuffer = 0;
    uint32_t glFormat = 0;
    int dimension = 2;

    bool IsPlaceholder() const { return (flags & kSurfacePlaceholder) != 0; }
};

constexpr int kMaxColorSurfaces = 8;

struct RenderTargetSetup
{
    RenderSurfaceBase* color[kMaxColorSurfaces] = {};
    RenderSurfaceBase* depth = nullptr;
    int colorCount = 0;
    int mipLevel = 0;
    int cubeFace = -1;
    uint8_t colorLoadAction[kMaxColorSurfaces] = {};
    uint8_t colorStoreAction[kMaxColorSurfaces] = {};
    uint8_t depthLoadAction = 0;
    uint8_t depthStoreAction = 0;

    // Whether the surface is one of the colour surfaces or the depth surface.
    bool Uses(const RenderSurfaceBase* surface) const;
};

// Ordered by colour count, the colour surfaces in order, depth, mip level and
// cube face; the action bytes play no part.
bool operator<(const RenderTargetSetup& a, const RenderTargetSetup& b);
bool operator==(const RenderTargetSetup& a, const RenderTargetSetup& b);
