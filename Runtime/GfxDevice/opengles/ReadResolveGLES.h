// GL refuses to read or copy pixels from a multisampled framebuffer, and a
// copy between float and non-float surfaces: the bound framebuffer is first
// resolved, straight into the copy's destination when the copy takes the
// whole source, else into a one-sample surface of the source's format that is
// read in its place. The temporary surface lives as long as this object.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class FramebufferManagerGLES;
class GfxDeviceGLES;
class RenderSurfaceBase;

class ReadResolveGLES
{
public:
    // `destination` is the surface a grab copies into, or null for a readback.
    // Expects the framebuffer manager to have bound the current setup.
    ReadResolveGLES(GfxDeviceGLES& device, const RenderSurfaceBase* destination);
    // Binds the original framebuffer again and frees the temporary surface.
    ~ReadResolveGLES();
    ReadResolveGLES(const ReadResolveGLES&) = delete;
    ReadResolveGLES& operator=(const ReadResolveGLES&) = delete;

    // A resolve is needed and the context has a way to do it.
    bool IsNeeded() const { return m_Source != nullptr; }
    // The rectangle starts at the source's origin and covers all of it.
    bool CoversSource(int x, int y, int width, int height) const;
    // Resolves the whole source into the destination surface.
    void ResolveInto(RenderSurfaceBase* destination);
    // Resolves into the temporary surface and binds it for drawing, which
    // the read and copy paths read from.
    void ResolveIntoTemporary();

private:
    uint32_t Resolve(RenderSurfaceBase* target);

    GfxDeviceGLES& m_Device;
    FramebufferManagerGLES* m_Framebuffers = nullptr;
    const RenderSurfaceBase* m_Source = nullptr;
    uint32_t m_Bound = 0;
    TextureID m_TemporaryTexture = 0;
    RenderSurfaceBase* m_Temporary = nullptr;
};
