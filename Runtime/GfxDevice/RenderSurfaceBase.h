// RenderSurfaceBase: one surface a render target is made of (a colour or a
// depth buffer, backed by a texture or a renderbuffer), and RenderTargetSetup,
// the set of surfaces a device renders into at once. A placeholder surface
// stands for a buffer that is not really there: it carries its size, sample
// count and kind, but no storage (kSurfacePlaceholder).
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum RenderSurfaceFlags : uint32_t
{
    kSurfaceCreateMipmap = 0x02,
    kSurfaceSRGB = 0x04,
    kSurfaceShadowMap = 0x08,
    kSurfacePlaceholder = 0x40,
    kSurfaceAutoGenerateMips = 0x80,
    // The VR device provides the storage.
    kSurfaceVRStorage = 0x400,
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

// What the shell passes for a display buffer: four 32-bit words.
struct RenderSurfaceDesc
{
    uint32_t width = 0;
    uint32_t height = 0;
    // Always 1 from the shell; a placeholder keeps it as a flag.
    uint32_t flag = 1;
    uint32_t samples = 1;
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
    // The shell's description word (RenderSurfaceDesc::flag).
    uint32_t descFlag = 0;
    // Metal: the texture's pixel format and objects (OpenGL ES keeps its
    // objects in renderbuffer and the texture map, its format in glFormat).
    int format = 0;
    intptr_t nativeTexture = 0;
    // Metal: the resolve target of a colour surface or the stencil texture of a depth surface.
    intptr_t secondaryTexture = 0;
    // OpenGL ES: the shell's framebuffer the surface belongs to; 0 for none.
    uint32_t framebuffer = 0;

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
    uint32_t flags = 0;

    // Whether the surface is one of the colour surfaces or the depth surface.
    bool Uses(const RenderSurfaceBase* surface) const;
};

// One colour target and its depth, mip 0, no cube face.
RenderTargetSetup SingleColorTargetSetup(RenderSurfaceBase* color, RenderSurfaceBase* depth);

// Resets the surface in place to a placeholder of the description.
void ResetToPlaceholderSurface(RenderSurfaceBase& surface, bool color, const RenderSurfaceDesc& desc);
RenderSurfaceBase* NewRenderSurface();
// Frees the record only; null is ignored.
void DeleteRenderSurface(RenderSurfaceBase* surface);

// Ordered by colour count, the colour surfaces in order, depth, mip level and
// cube face; the action bytes play no part.
bool operator<(const RenderTargetSetup& a, const RenderTargetSetup& b);
bool operator==(const RenderTargetSetup& a, const RenderTargetSetup& b);
