// The OpenGL ES device's render targets and the surfaces the shell hands it.
#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
constexpr int kColorDimension2D = 2;
}  // namespace

void GfxDeviceGLES::SetRenderTargets(const RenderTargetSetup& setup)
{
    FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager();
    if (framebuffers == nullptr)
        return;
    // The shell's pair is described into the default surfaces: asking for it is asking for the back buffer.
    const auto backBufferSurface = [this](RenderSurfaceBase* surface) {
        // The null test comes first because the remembered pointers are null too until
        // SetBackBuffer is called; without it an absent surface would turn into the default one.
        if (surface != nullptr && surface == m_ShellBackBufferColor)
            return &GetDefaultColorSurface();
        if (surface != nullptr && surface == m_ShellBackBufferDepth)
            return &GetDefaultDepthSurface();
        return surface;
    };
    // The setup is rebuilt instead of edited, as the caller's is const. Slots past the count keep
    // their defaults, so leftovers there cannot make two equal setups differ.
    RenderTargetSetup clean;
    clean.colorCount = setup.colorCount;
    clean.mipLevel = setup.mipLevel;
    clean.cubeFace = setup.cubeFace;
    // The clamp keeps the index inside the color array: a count of -1 copies no surface, and one
    // above kMaxColorSurfaces stops at the last slot.
    for (int i = 0; i < std::clamp(setup.colorCount, 0, kMaxColorSurfaces); ++i)
        clean.color[i] = backBufferSurface(setup.color[i]);
    clean.depth = backBufferSurface(setup.depth);
    // Compared after the mapping, so asking for the shell's surfaces while the default ones are
    // current counts as no change and leaves the statistics alone.
    if (clean == framebuffers->GetCurrentSetup())
        return;
    ++m_Stats.counters.renderTargetChanges;
    framebuffers->SetRenderTargets(clean);
}

RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderColorSurface(int index) const
{
    const FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager();
    return framebuffers != nullptr ? framebuffers->GetCurrentColorSurface(index) : nullptr;
}

RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderDepthSurface() const
{
    const FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager();
    return framebuffers != nullptr ? framebuffers->GetCurrentDepthSurface() : nullptr;
}

int GfxDeviceGLES::GetActiveRenderTargetCount() const
{
    const FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager();
    return framebuffers != nullptr ? framebuffers->GetCurrentColorCount() : 0;
}

void GfxDeviceGLES::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    // The device drops its own references before the surface is destroyed. A shell pointer left
    // behind could match a later surface allocated at the same address, and SetRenderTargets would
    // then send that surface to the back buffer.
    ForgetSurface(surface);
    if (surface == m_ShellBackBufferColor)
        m_ShellBackBufferColor = nullptr;
    if (surface == m_ShellBackBufferDepth)
        m_ShellBackBufferDepth = nullptr;
    // With a manager the destruction goes through it, so that it can deal with setups that use the
    // surface; without one the surface is deleted directly. Either way the caller's pointer ends
    // up null.
    if (FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager())
        framebuffers->DestroySurface(surface, true);
    else
        DeleteRenderSurface(surface);
    surface = nullptr;
}

void GfxDeviceGLES::SetBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Remembered before the early return, so SetRenderTargets recognizes the pair even if no
    // manager exists yet or the color surface is still a placeholder.
    m_ShellBackBufferColor = color;
    m_ShellBackBufferDepth = depth;
    FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager();
    if (framebuffers == nullptr || color == nullptr || color->IsPlaceholder())
        return;
    // Copies, so that marking them as back buffer leaves the shell's own surfaces unmarked.
    // Without a depth surface the current default one is described again, and the framebuffer is
    // taken from the color surface.
    RenderSurfaceBase colorDescription = *color;
    RenderSurfaceBase depthDescription = depth != nullptr ? *depth : GetDefaultDepthSurface();
    colorDescription.backBuffer = 1;
    depthDescription.backBuffer = 1;
    framebuffers->SetBackBufferSurfaces(colorDescription, depthDescription, color->framebuffer);
}

void GfxDeviceGLES::SetSurfaceFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    // Both surfaces carry the same framebuffer name. Registering the pair also needs a color
    // surface, so a depth surface on its own gets the name but no entry with the manager.
    for (RenderSurfaceBase* surface : {color, depth})
        if (surface != nullptr)
            surface->framebuffer = framebuffer;
    if (FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager(); framebuffers != nullptr && color != nullptr)
        framebuffers->RegisterFramebuffer(SingleColorTargetSetup(color, depth), framebuffer);
}

void GfxDeviceGLES::BindFramebuffer(int targetIndex, uint32_t framebuffer)
{
    // The argument is an index of the dispatch table, not a GL enum; anything but draw or read is
    // logged and refused.
    if (targetIndex != kGLDrawFramebuffer && targetIndex != kGLReadFramebuffer)
    {
        LogError("OpenGL ES: framebuffer target index out of range; nothing bound.");
        return;
    }
    m_Dispatch.BindFramebuffer(targetIndex, framebuffer);
}

RenderSurfaceBase* GfxDeviceGLES::CreateRenderSurfaceGLES(RenderSurfaceBase* existing, bool color, uint32_t texture,
                                                          uint32_t buffer, int glFormat, const RenderSurfaceDesc& desc)
{
    RenderSurfaceBase* surface = existing != nullptr ? existing : NewRenderSurface();
    // A full copy from before the reset: SurfaceStorageChanged needs the old description to tell
    // what changed. Framebuffer and texture ID are saved as well, because the same surface object
    // is reset and both are written back afterwards.
    const RenderSurfaceBase previous = *surface;
    const uint32_t framebuffer = surface->framebuffer;
    TextureID textureID = surface->textureID;
    ResetToPlaceholderSurface(*surface, color, desc);
    surface->flags = 0;
    surface->glFormat = static_cast<uint32_t>(glFormat);
    surface->renderbuffer = buffer;
    surface->dimension = kColorDimension2D;
    surface->framebuffer = framebuffer;
    if (texture != 0)
    {
        // An ID that exists is reused, so whoever holds it reaches the new GL texture; a surface
        // without one gets a fresh ID. With texture 0 nothing is registered and the old ID stays.
        if (textureID == 0)
            textureID = CreateTextureID();
        RegisterNativeTexture(textureID, texture);
    }
    surface->textureID = textureID;
    // Only a surface that existed before can be known to the manager, so a new one is not
    // announced.
    if (FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager(); framebuffers != nullptr && existing)
        framebuffers->SurfaceStorageChanged(surface, previous);
    return surface;
}

RenderSurfaceBase* GfxDeviceGLES::WrapNativeSurface(RenderSurfaceBase* existing, bool color,
                                                    const NativeSurfaceObjects& objects, const RenderSurfaceDesc& desc)
{
    // The secondary object arrives as the renderbuffer name, and both handles are narrowed to the
    // 32 bits of a GL name.
    return CreateRenderSurfaceGLES(existing, color, static_cast<uint32_t>(objects.texture),
                                   static_cast<uint32_t>(objects.secondary), objects.format, desc);
}

bool GfxDeviceGLES::ReadBoundTarget(int width, int height, uint8_t* rgba32)
{
    // Reads whatever framebuffer is bound for reading. At four bytes a pixel, 640 by 480 fills
    // 1228800 bytes, so the caller's buffer must hold that much.
    m_Dispatch.gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    return m_Dispatch.gl.glGetError() == GL_NO_ERROR;
}

bool GfxDeviceGLES::DrawTextureOverTarget(TextureID texture, int width, int height)
{
    BlitProgramGLES* blitter = GetBackbufferBlitterGLES();
    if (blitter == nullptr)
        return false;
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    Clear(kGfxClearColor, black, 1.0f, 0);
    // The copy covers the whole target, whatever viewport the frame left.
    if (width > 0 && height > 0)
    {
        // A scissor left on would cut the copy. Neither it nor the viewport is restored here, so
        // later drawing has to set its own.
        DisableScissor();
        SetViewport(RectInt{0, 0, width, height});
    }
    DrawBlit(*blitter, *this, texture);
    return true;
}

bool GfxDeviceGLES::DrawTextureOverWindow(TextureID texture, int width, int height)
{
    constexpr uint32_t kWindowFramebuffer = 0;
    BlitProgramGLES* blitter = GetBackbufferBlitterGLES();
    if (blitter == nullptr)
        return false;
    // The engine's target is set up first, so the blit's own preparation
    // binds nothing over the window's framebuffer.
    FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager();
    if (framebuffers != nullptr)
        framebuffers->PrepareForRendering();
    // Saved after the preparation, so this is the framebuffer of the engine's requested targets
    // and not an older binding. Viewport and scissor are saved before the calls below overwrite
    // the device's record of them.
    const uint32_t engineFramebuffer = m_Dispatch.GetFramebufferBinding(kGLDrawFramebuffer);
    const RectInt engineViewport = GetViewport();
    const bool engineScissor = IsScissorEnabled();
    const RectInt engineScissorRect = GetScissorRect();
    BindFramebuffer(kGLDrawFramebuffer, kWindowFramebuffer);
    DisableScissor();
    SetViewport(RectInt{0, 0, width, height});
    DrawBlit(*blitter, *this, texture);
    // The framebuffer goes back first, so the viewport and scissor that follow are applied with
    // the engine's target bound.
    BindFramebuffer(kGLDrawFramebuffer, engineFramebuffer);
    SetViewport(engineViewport);
    // The scissor was switched off above, so it needs restoring only if it was on; SetScissorRect
    // enables the test again along with the rectangle.
    if (engineScissor)
        SetScissorRect(engineScissorRect);
    return true;
}
