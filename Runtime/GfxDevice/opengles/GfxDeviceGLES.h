// GfxDeviceGLES: the OpenGL ES device. This first form owns the context's
// dispatch object and capability fill and does its frame work through GL;
// the state it does not yet drive through GL it keeps as the null device does.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

class GfxDeviceGLES : public GfxDeviceNull
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    // False, with a logged reason, when the context or its entry points are
    // missing; the device is then unusable.
    bool Init(GLESLevel level, int family);

    void InvalidateState() override;
    int GetApiLevel() const override { return m_Dispatch.GetLevel(); }
    void Clear(uint32_t flags, const float color[4], float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool) override {}
    void SetViewport(const RectInt& rect) override;
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool DefersPresentToRender() const override { return true; }
    void FinishRendering() override;
    bool HandleInvalidState() override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;

    const GLDispatchGLES& GetDispatch() const { return m_Dispatch; }

    // The back buffer and framebuffer binding the shell drives.
    void SetBackBufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth);
    // Binds the framebuffer of the current back buffer.
    void BindBackBuffer();
    // Records the framebuffer a colour and depth pair belongs to.
    void SetSurfaceFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
    // 0 draw, 1 read; out-of-range indices are refused with an error.
    // Through the dispatch's state cache: no GL call when already bound.
    void BindFramebuffer(int targetIndex, uint32_t framebuffer);
    // Wraps existing GL objects (a texture or a renderbuffer name) as a
    // surface, updating `existing` when given; a texture is registered under
    // the surface's texture ID.
    RenderSurfaceBase* CreateRenderSurfaceGLES(RenderSurfaceBase* existing, bool color, uint32_t texture,
                                               uint32_t buffer, int format, const RenderSurfaceDesc& desc);
    void SetRenderTargets(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth, int mipLevel,
                          int cubeFace, uint32_t flags) override;
    void FreeRenderSurface(RenderSurfaceBase* surface) override;

private:
    GLDispatchGLES m_Dispatch;
};

// Makes and initialises the device for the level; 5 picks the level from
// the rendering API the shell chose. Null when initialisation fails.
GfxDevice* CreateGfxDeviceGLES(GLESLevel requestedLevel);
// The level the factory uses for a requested 5 and a rendering API code.
GLESLevel GetGLESLevelForRenderingAPI(int api);
