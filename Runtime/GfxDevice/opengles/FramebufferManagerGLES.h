// FramebufferManagerGLES: one per native GL context. Caches one framebuffer
// object per distinct set of surfaces, binds the requested set lazily before
// the next draw, keeps viewport and scissor with their own cache, clears or
// invalidates surfaces whose contents are undefined, generates mipmaps after
// rendering and destroys what a surface used when the surface goes away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"

class GLDispatchGLES;

enum FramebufferSetupChoice : int
{
    kSetupBackBuffer = 0,
    kSetupCurrent = 1,
    kSetupBound = 2,
};

class FramebufferManagerGLES
{
public:
    explicit FramebufferManagerGLES(GLDispatchGLES& dispatch);
    FramebufferManagerGLES(const FramebufferManagerGLES&) = delete;
    FramebufferManagerGLES& operator=(const FramebufferManagerGLES&) = delete;

    // Resets both default surfaces, maps the back buffer to `defaultFramebuffer`
    // and makes it current and bound; answers the default surfaces.
    void Initialise(RenderSurfaceBase*& color, RenderSurfaceBase*& depth, uint32_t defaultFramebuffer);
    // The shell describes its screen surfaces and framebuffer.
    void SetBackBufferSurfaces(const RenderSurfaceBase& color, const RenderSurfaceBase& depth, uint32_t framebuffer);
    // The shell's framebuffer for `setup`; one the manager made for it before is deleted.
    void RegisterFramebuffer(const RenderTargetSetup& setup, uint32_t framebuffer);
    // The surface now shows other storage than `previous` described: the
    // framebuffers made for it, and for a screen surface copied from it, go,
    // and the shell's that named it are forgotten.
    void SurfaceStorageChanged(RenderSurfaceBase* surface, const RenderSurfaceBase& previous);

    uint32_t SetRenderTargets(const RenderTargetSetup& setup);
    void UseSetup(FramebufferSetupChoice which, bool markUndefined);
    uint32_t GetFramebuffer(const RenderTargetSetup& setup);
    uint32_t GetFramebufferForColor(RenderSurfaceBase* surface);
    uint32_t GetFramebufferForDepth(RenderSurfaceBase* surface);
    void Activate(FramebufferSetupChoice which);
    void PrepareForRendering();

    void SetViewport(const RectInt& rect);
    void SetScissor(const RectInt& rect);
    void ForgetApplied();
    void MarkDiscard(RenderSurfaceBase* surface);
    void Clear(uint32_t flags, const float color[4], float depth, int stencil);
    void DestroySurface(RenderSurfaceBase* surface, bool free);
    void InvalidateAttachments(const bool colorFlags[kMaxColorSurfaces], bool depth);

    RenderSurfaceBase* GetCurrentColorSurface(int index) const;
    RenderSurfaceBase* GetCurrentDepthSurface() const { return m_CurrentSetup.depth; }
    int GetCurrentColorCount() const { return m_CurrentSetup.colorCount; }
    const RenderTargetSetup& GetBackBufferSetup() const { return m_BackBufferSetup; }
    const RenderTargetSetup& GetCurrentSetup() const { return m_CurrentSetup; }
    const RenderTargetSetup& GetBoundSetup() const { return m_BoundSetup; }
    uint32_t GetBoundFramebuffer() const { return m_BoundFramebuffer; }
    uint32_t GetCurrentFramebuffer() const { return m_CurrentFramebuffer; }
    bool IsActive() const { return m_Active; }
    int GetActiveFramebufferValue() const { return m_ActiveFramebufferValue; }
    size_t GetFramebufferCount() const { return m_Framebuffers.size(); }

    // False while the bound framebuffer failed its completeness check: nothing is drawn to it.
    bool CanRender() const;

    // Empties the framebuffer map without deleting: the GL objects are gone.
    void ForgetFramebuffers()
    {
        m_Framebuffers.clear();
        m_Incomplete.clear();
    }
    // Deletes every cached framebuffer object but the shell's.
    void DeleteFramebuffers();

private:
    uint32_t CreateFramebuffer(const RenderTargetSetup& setup);
    void AttachColor(const RenderTargetSetup& setup, int index);
    void AttachDepth(const RenderSurfaceBase& depth);
    void LabelFramebuffer(const RenderTargetSetup& setup, uint32_t framebuffer);
    void ApplyViewport();
    void ApplyScissor();
    void RebuildBackBufferSetup(uint32_t framebuffer);
    void GenerateMipmapsOf(const RenderSurfaceBase* surface);
    void RunLoadActions();
    const RenderTargetSetup& Choose(FramebufferSetupChoice which) const;
    // The shell's framebuffers: never deleted here.
    bool IsForeign(uint32_t framebuffer) const;
    // Deletes, or for the shell's forgets, every framebuffer whose setup uses `surface`.
    void DropFramebuffersOf(const RenderSurfaceBase* surface);
    // A framebuffer just taken out of the map: deleted unless it is the shell's.
    void ForgetFramebuffer(uint32_t framebuffer);
    // A name of the shell's that no setup maps to any more is no longer its.
    void Unregister(uint32_t framebuffer);

    GLDispatchGLES& m_Dispatch;
    std::map<RenderTargetSetup, uint32_t> m_Framebuffers;
    RenderTargetSetup m_BackBufferSetup;
    RenderTargetSetup m_BoundSetup;
    uint32_t m_BoundFramebuffer = 0;
    RenderTargetSetup m_CurrentSetup;
    uint32_t m_CurrentFramebuffer = 0;
    RectInt m_Viewport;
    RectInt m_Scissor;
    RectInt m_AppliedViewport;
    RectInt m_AppliedScissor;
    bool m_Active = false;
    uint32_t m_ShellFramebuffer = 0;
    std::set<uint32_t> m_Registered;
    std::set<uint32_t> m_Incomplete;
    int m_ActiveFramebufferValue = 0;
};

// The process-wide default surfaces that stand for the shell's screen.
RenderSurfaceBase& GetDefaultColorSurface();
RenderSurfaceBase& GetDefaultDepthSurface();

// Whether a depth surface carries stencil: a back-buffer depth surface, or one
// whose GL format is a depth-stencil format.
bool SurfaceHasStencil(const RenderSurfaceBase& depth);
