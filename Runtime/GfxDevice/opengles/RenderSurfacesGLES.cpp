/*
 * Builds colour and depth surface records, gives them GL storage, and maps a surface back to a
 * render-texture format. Both creators fill the record through one shared helper and, unless it is
 * a placeholder, pass it to one storage step. That step allocates the levels of a registered
 * texture or, failing that, makes sure there is a renderbuffer. Depth creation then sets compare
 * state on the texture the storage step left bound, so the two must stay in that order.
 */
#include "Runtime/GfxDevice/opengles/RenderSurfacesGLES.h"

#include <algorithm>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureFormatGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/GfxDevice/opengles/TextureStorageGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUnitsGLES.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"

namespace
{
constexpr int kSurfacePointFilter = 0;
constexpr int kSurfaceClampWrap = 1;

// A placeholder returns early with its size, kind and back-buffer mark. Its other flags are
// dropped, and the texture, renderbuffer and format arguments are ignored.
RenderSurfaceBase* InitSurfaceRecord(GLDispatchGLES& dispatch, bool isColor, TextureID texture,
                                     uint32_t renderbuffer, uint32_t glFormat, int dimension, uint32_t flags,
                                     const SurfaceSizeGLES& size)
{
    RenderSurfaceBase* surface = NewRenderSurface();
    surface->width = size.width;
    surface->height = size.height;
    surface->isColor = isColor ? 1 : 0;
    surface->backBuffer = size.backBuffer ? 1 : 0;
    if ((flags & kSurfacePlaceholder) != 0)
    {
        surface->flags = kSurfacePlaceholder;
        return surface;
    }
    // Multisampling is cut to what the device offers: 8 samples with a limit of 4 give 4, and 0
    // gives 1. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    surface->samples = std::clamp(size.samples, 1, std::max(dispatch.GetCaps().gles.maxAASamples, 1));
    surface->textureID = texture;
    surface->renderbuffer = renderbuffer;
    surface->glFormat = glFormat;
    surface->dimension = dimension;
    surface->flags = flags;
    // The storage step finds the texture through its record, so the record has to exist before
    // that step runs.
    if (texture != 0 && renderbuffer == 0)
        FindOrCreateTextureWithNameGLES(dispatch, texture, dimension);
    return surface;
}

// A surface flagged for the VR device gets its storage there, on the texture
// bound to unit 0; when the device declines, the usual path allocates it.
bool ProvidedByVRDevice(const RenderSurfaceBase& surface)
{
    IVRDevice* vrDevice = GetIVRDevice();
    if ((surface.flags & kSurfaceVRStorage) == 0 || vrDevice == nullptr)
        return false;
    RenderSurfaceDesc desc;
    desc.width = static_cast<uint32_t>(surface.width);
    desc.height = static_cast<uint32_t>(surface.height);
    desc.samples = static_cast<uint32_t>(surface.samples);
    return vrDevice->CreateRenderSurface(desc);
}

// A texture whose record has a GL name takes precedence over a renderbuffer. Without one, a
// renderbuffer passed in by the caller is kept as it is, and a new one is created only when the
// handle is 0.
void CreateSurfaceStorage(GfxDeviceGLES& device, RenderSurfaceBase& surface, int depth)
{
    GLDispatchGLES& dispatch = device.GetDispatch();
    const TextureGLES* record = surface.textureID != 0 ? FindTextureGLES(surface.textureID) : nullptr;
    if (record != nullptr && record->glName != 0)
    {
        // Binding comes first because allocation and sampling state act on the bound texture, not
        // on a name passed to them.
        BindTextureUnit(device.GetDeviceState(), record->glName, surface.dimension, 0, kSamplerNone);
        if (ProvidedByVRDevice(surface))
            return;
        const bool mipmaps = (surface.flags & kSurfaceCreateMipmap) != 0;
        AllocateTextureLevels(dispatch, surface.dimension, surface.glFormat, surface.width, surface.height, depth,
                              mipmaps, surface.samples);
        if (surface.dimension == kTextureDimension2D)
            dispatch.SetTextureSampling(surface.dimension, kSurfacePointFilter, kSurfaceClampWrap, 0, mipmaps);
        return;
    }
    if (surface.renderbuffer == 0)
        surface.renderbuffer =
            dispatch.CreateRenderbuffer(surface.samples, surface.glFormat, surface.width, surface.height);
}
}  // namespace

RenderSurfaceBase* CreateColorSurface(GfxDeviceGLES& device, int rtFormat, TextureID texture, uint32_t renderbuffer,
                                      int dimension, uint32_t flags, const SurfaceSizeGLES& size)
{
    GLDispatchGLES& dispatch = device.GetDispatch();
    uint32_t glFormat = GetRenderTextureInternalFormat(rtFormat);
    // The sRGB flag replaces the looked-up format altogether, so rtFormat has no influence on the
    // storage of such a surface.
    if ((flags & kSurfaceSRGB) != 0 && (flags & kSurfacePlaceholder) == 0)
        glFormat = dispatch.GetCaps().gles.srgbAlphaFormat;
    RenderSurfaceBase* surface =
        InitSurfaceRecord(dispatch, true, texture, renderbuffer, glFormat, dimension, flags, size);
    if (!surface->IsPlaceholder())
        CreateSurfaceStorage(device, *surface, size.depth);
    return surface;
}

RenderSurfaceBase* CreateDepthSurface(GfxDeviceGLES& device, DepthBufferFormat depthSetting, TextureID texture,
                                      uint32_t renderbuffer, int dimension, uint32_t flags, const SurfaceSizeGLES& size)
{
    GLDispatchGLES& dispatch = device.GetDispatch();
    RenderSurfaceBase* surface = InitSurfaceRecord(dispatch, false, texture, renderbuffer,
                                                   GetDepthInternalFormat(depthSetting), dimension, flags, size);
    if (surface->IsPlaceholder())
        return surface;
    CreateSurfaceStorage(device, *surface, size.depth);
    const TextureGLES* record = surface->textureID != 0 ? FindTextureGLES(surface->textureID) : nullptr;
    // A shadow map with one sample qualifies on any device; with two or more it also needs sampler
    // objects.
    const bool compare = (surface->flags & kSurfaceShadowMap) != 0 &&
                         (surface->samples < 2 || dispatch.GetCaps().gles.hasSamplerObjects);
    if (record != nullptr && record->glName != 0 && compare)
    {
        const GLenum target = dispatch.GetTextureTarget(surface->dimension);
        // With these two settings a shadow sampler compares instead of returning depth: reference
        // 0.4 against stored 0.5 passes, 0.6 fails.
        dispatch.gl.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        dispatch.gl.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    return surface;
}

int GetSurfaceRenderTextureFormat(const GLDispatchGLES& dispatch, const RenderSurfaceBase& surface)
{
    if (surface.IsPlaceholder())
        return 0;
    if (surface.backBuffer == 0)
        return GetRenderTextureFormatForInternal(surface.glFormat);
    // Starts at zero, so a query that writes nothing leaves sizes that match no row and ends in
    // ARGB32.
    GLint bits[4] = {};
    const GLenum names[4] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS};
    for (int i = 0; i < 4; ++i)
        dispatch.gl.glGetIntegerv(names[i], &bits[i]);
    struct ChannelBits
    {
        GLint r, g, b, a;
        int rtFormat;
    };
    constexpr ChannelBits kBackBufferFormats[] = {
        {4, 4, 4, 4, kRTFormatARGB4444}, {5, 6, 5, 0, kRTFormatRGB565}, {5, 5, 5, 1, kRTFormatARGB1555}};
    // All four channels must match: 5, 6, 5, 0 gives RGB565, while 8, 8, 8, 8 matches no row and
    // falls through to ARGB32.
    for (const ChannelBits& row : kBackBufferFormats)
    {
        if (row.r == bits[0] && row.g == bits[1] && row.b == bits[2] && row.a == bits[3])
            return row.rtFormat;
    }
    return kRTFormatARGB32;
}
