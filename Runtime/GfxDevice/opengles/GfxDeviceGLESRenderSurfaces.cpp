// The OpenGL ES device's render surfaces with storage, their resolves and
// discards, and the default render-texture formats.
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfacesGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"

namespace
{
// Blits the bound framebuffer's depth into the surface's own framebuffer.
// Rendering straight into the surface leaves nothing to resolve.
void ResolveSurface(GLDispatchGLES& dispatch, FramebufferManagerGLES& framebuffers, RenderSurfaceBase& depth)
{
    // Both ways out are silent. The comparison is by surface address, so it relies on the caller
    // having made the requested targets current.
    if (!dispatch.GetCaps().gles.hasBlitFramebuffer || framebuffers.GetCurrentDepthSurface() == &depth)
        return;
    // Read before the lookup and the blit, so that whatever they bind for drawing is undone by the
    // last call.
    const uint32_t bound = dispatch.GetFramebufferBinding(kGLDrawFramebuffer);
    dispatch.ResolveFramebuffer(bound, framebuffers.GetFramebufferForDepth(&depth), depth.width, depth.height,
                                kGLBlitDepth);
    dispatch.BindFramebuffer(kGLDrawFramebuffer, bound);
}
}  // namespace

RenderSurfaceBase* GfxDeviceGLES::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                           int depth, TextureDimension dimension, int format,
                                                           uint32_t flags)
{
    SurfaceSizeGLES size;
    size.width = width;
    size.height = height;
    size.depth = depth;
    size.samples = samples;
    return CreateColorSurface(*this, format, texture, 0, dimension, flags, size);
}

RenderSurfaceBase* GfxDeviceGLES::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                           TextureDimension dimension, DepthBufferFormat depthFormat,
                                                           uint32_t flags)
{
    // Unlike the color version, no depth extent is passed in, so size.depth keeps the default of
    // SurfaceSizeGLES.
    SurfaceSizeGLES size;
    size.width = width;
    size.height = height;
    size.samples = samples;
    return CreateDepthSurface(*this, depthFormat, texture, 0, dimension, flags, size);
}

void GfxDeviceGLES::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    // Both surfaces must exist and be color; either failure logs a warning and leaves the
    // destination's contents alone.
    if (source == nullptr || destination == nullptr || source->isColor == 0 || destination->isColor == 0)
    {
        LogWarning("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    const TextureGLES* record = FindTextureGLES(destination->textureID);
    FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager();
    // The source needs a renderbuffer and the destination a texture that already has a GL name. A
    // texture ID whose GL texture was not created yet is therefore refused, not created here.
    if (source->renderbuffer == 0 || record == nullptr || record->glName == 0 || framebuffers == nullptr)
    {
        LogWarning("RenderTexture: Resolving NULL buffers.");
        return;
    }
    // The destination may have been written by a shader; the barrier for framebuffer use has to
    // come before the blit that writes it as an attachment.
    ImmediateMemoryBarrierCheck(m_Dispatch, m_State.barriers, record->writeEpoch, kBarrierFramebuffer);
    framebuffers->PrepareForRendering();
    // Valid only after PrepareForRendering, which puts the requested targets in force. The blit
    // reads from this framebuffer; the source surface itself serves only the checks above.
    const uint32_t bound = m_Dispatch.GetFramebufferBinding(kGLDrawFramebuffer);
    const uint32_t resolved = framebuffers->GetFramebufferForColor(destination);
    m_Dispatch.ResolveFramebuffer(bound, resolved, destination->width, destination->height, kGLBlitColor);
    m_Dispatch.BindFramebuffer(kGLDrawFramebuffer, bound);
}

void GfxDeviceGLES::ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase* depth)
{
    // A depth surface without a texture record is skipped quietly, where the color resolve logs a
    // warning.
    const TextureGLES* record = depth != nullptr ? FindTextureGLES(depth->textureID) : nullptr;
    FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager();
    if (record == nullptr || framebuffers == nullptr)
        return;
    ImmediateMemoryBarrierCheck(m_Dispatch, m_State.barriers, record->writeEpoch, kBarrierFramebuffer);
    // ResolveSurface compares against the current depth surface and reads the bound draw
    // framebuffer, so the targets must be in force before it runs.
    framebuffers->PrepareForRendering();
    ResolveSurface(m_Dispatch, *framebuffers, *depth);
}

void GfxDeviceGLES::DiscardContents(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    // Only a mark is left with the manager; without a manager the request has no effect.
    if (FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager())
        framebuffers->MarkDiscard(surface);
}

int GfxDeviceGLES::GetDefaultRenderTextureFormat() const
{
    // The default follows the back buffer's first color surface, so render textures match its
    // format where the device supports that. ARGB32 is the fallback both for a missing back buffer
    // and for an unsupported format.
    const FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager();
    const RenderSurfaceBase* color = framebuffers != nullptr ? framebuffers->GetBackBufferSetup().color[0] : nullptr;
    if (color == nullptr)
        return kRTFormatARGB32;
    const int format = GetSurfaceRenderTextureFormat(m_Dispatch, *color);
    return GetDeviceCaps().renderTextureFormatSupported[format] ? format : kRTFormatARGB32;
}
