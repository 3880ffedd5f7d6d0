/*
 * Detects when the current colour surface cannot be read or copied directly and resolves it first.
 * The constructor makes the decision and records the source and its framebuffer; a null m_Source
 * means no resolve, so the other methods may run only when IsNeeded() is true. Both resolve calls
 * share Resolve(), which blits from the recorded framebuffer, and the destructor undoes the
 * binding change.
 */
#include "Runtime/GfxDevice/opengles/ReadResolveGLES.h"

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfacesGLES.h"
#include "Runtime/GfxDevice/opengles/TextureFormatGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/GfxDevice/opengles/TextureStorageGLES.h"

namespace
{
constexpr int kOneSample = 1;
constexpr int kOneSlice = 1;

bool IsFloatFormat(const GLDispatchGLES& dispatch, uint32_t glFormat)
{
    const uint32_t type = GetTypeForInternalFormat(glFormat);
    // The zero check matters when halfFloatType is 0: a format whose type comes back as 0 would
    // otherwise count as float.
    return type == GL_FLOAT || (type != 0 && type == dispatch.GetCaps().gles.halfFloatType);
}

bool IsMultisampled(const GLDispatchGLES& dispatch, const RenderSurfaceBase& source)
{
    if (source.backBuffer == 0)
        return source.samples > 1;
    // A back buffer's sample count is asked of GL, which answers for the framebuffer bound now, so
    // the source has to be bound at this point.
    GLint sampleBuffers = 0;
    dispatch.gl.glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    return sampleBuffers > 0;
}

bool NeedsResolve(const GLDispatchGLES& dispatch, const RenderSurfaceBase& source,
                  const RenderSurfaceBase* destination)
{
    const DeviceCapsGLES& caps = dispatch.GetCaps().gles;
    // A float mismatch forces a resolve even with one sample, but only where a blit can convert
    // it; a readback has no destination and skips this test.
    if (caps.hasBlitFramebuffer && destination != nullptr && source.backBuffer == 0 &&
        IsFloatFormat(dispatch, source.glFormat) != IsFloatFormat(dispatch, destination->glFormat))
        return true;
    return IsMultisampled(dispatch, source);
}
}  // namespace

ReadResolveGLES::ReadResolveGLES(GfxDeviceGLES& device, const RenderSurfaceBase* destination)
    : m_Device(device), m_Framebuffers(device.GetCurrentFramebufferManager())
{
    if (m_Framebuffers == nullptr)
        return;
    const RenderSurfaceBase* source = m_Framebuffers->GetCurrentColorSurface(0);
    GLDispatchGLES& dispatch = device.GetDispatch();
    const DeviceCapsGLES& caps = dispatch.GetCaps().gles;
    if (source == nullptr || source->IsPlaceholder() || !(caps.hasBlitFramebuffer || caps.hasAppleMultisample) ||
        !NeedsResolve(dispatch, *source, destination))
        return;
    // Set only after every early return, since this pointer is what tells the other methods and
    // the destructor that there is work.
    m_Source = source;
    m_Bound = dispatch.GetFramebufferBinding(kGLDrawFramebuffer);
    // Whatever a compute kernel wrote into the source must land before the blit reads it.
    if (const TextureGLES* record = FindTextureGLES(source->textureID))
        ImmediateMemoryBarrierCheck(dispatch, device.GetMemoryBarriers(), record->writeEpoch, kBarrierFramebuffer);
}

ReadResolveGLES::~ReadResolveGLES()
{
    if (m_Source == nullptr)
        return;
    // The original binding comes back first, so the temporary surface is no longer the draw target
    // when it is destroyed.
    m_Device.GetDispatch().BindFramebuffer(kGLDrawFramebuffer, m_Bound);
    if (m_Temporary != nullptr)
    {
        m_Device.DestroyRenderSurface(m_Temporary);
        m_Device.DeleteTexture(m_TemporaryTexture);
    }
}

bool ReadResolveGLES::CoversSource(int x, int y, int width, int height) const
{
    // For a 1280x720 source, 0,0,1280,720 passes and so does anything larger, while 0,0,1280,719
    // fails and needs the temporary.
    return m_Source != nullptr && x == 0 && y == 0 && width >= m_Source->width && height >= m_Source->height;
}

void ReadResolveGLES::ResolveInto(RenderSurfaceBase* destination) { Resolve(destination); }

void ReadResolveGLES::ResolveIntoTemporary()
{
    GLDispatchGLES& dispatch = m_Device.GetDispatch();
    m_TemporaryTexture = GfxDevice::CreateTextureID();
    m_Temporary = m_Device.CreateRenderColorSurface(m_TemporaryTexture, m_Source->width, m_Source->height, kOneSample,
                                                    kOneSlice, kTextureDimension2D,
                                                    GetSurfaceRenderTextureFormat(dispatch, *m_Source), 0);
    // Resolve() runs before the bind and still reads from m_Bound, so the multisampled framebuffer
    // remains the blit's source.
    dispatch.BindFramebuffer(kGLDrawFramebuffer, Resolve(m_Temporary));
}

uint32_t ReadResolveGLES::Resolve(RenderSurfaceBase* target)
{
    const uint32_t resolved = m_Framebuffers->GetFramebufferForColor(target);
    m_Device.GetDispatch().ResolveFramebuffer(m_Bound, resolved, m_Source->width, m_Source->height,
                                              kGLBlitColor);
    return resolved;
}
