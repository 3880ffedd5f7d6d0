// The GLES device's frame: begin, end and present, clears, viewport and
// scissor, and the screenshot read back from the back buffer.
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

// Selects the back buffer when a frame starts and again when it ends, and passes clears, viewport
// and scissor changes on to the current framebuffer manager. Viewport and scissor are also
// recorded in m_State, even when there is no manager to receive them. BeginFrame and EndFrame
// bracket the frame through m_InsideFrame. The screenshot read borrows the read framebuffer
// binding and puts the earlier one back.
void GfxDeviceGLES::BeginFrame()
{
    m_InsideFrame = true;
    if (FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager())
        framebuffers->UseSetup(kSetupBackBuffer, true);
}

void GfxDeviceGLES::EndFrame()
{
    if (FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager())
    {
        if (m_Dispatch.GetCaps().gles.hasInvalidateFramebuffer)
        {
            // InvalidateAttachments takes no framebuffer, so the back buffer has to be selected
            // and prepared first. The color flags are all false, which keeps the image for
            // presenting; only the depth side is given up.
            framebuffers->UseSetup(kSetupBackBuffer, false);
            framebuffers->PrepareForRendering();
            const bool noColor[kMaxColorSurfaces] = {};
            framebuffers->InvalidateAttachments(noColor, true);
        }
        framebuffers->UseSetup(kSetupBackBuffer, false);
    }
    BufferManagerGLES::Get().EndOfFrame();
    m_InsideFrame = false;
}

void GfxDeviceGLES::PresentFrame() { PresentWithStats(m_Stats); }

void GfxDeviceGLES::Clear(uint32_t flags, const float color[4], float depth, int stencil)
{
    if (FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager())
        framebuffers->Clear(flags, color, depth, stencil);
}

void GfxDeviceGLES::SetViewport(const RectInt& rect)
{
    m_State.viewport = rect;
    if (FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager())
        framebuffers->SetViewport(rect);
}

void GfxDeviceGLES::SetScissorRect(const RectInt& rect)
{
    // The GL enable is issued only on the change from off to on; a second rectangle in a row just
    // updates the record and the manager.
    if (!m_State.scissorEnabled)
    {
        m_Dispatch.Enable(kGLCapabilityScissorTest);
        m_State.scissorEnabled = true;
    }
    m_State.scissorRect = rect;
    if (FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager())
        framebuffers->SetScissor(rect);
}

void GfxDeviceGLES::DisableScissor()
{
    if (!m_State.scissorEnabled)
        return;
    m_Dispatch.Disable(kGLCapabilityScissorTest);
    m_State.scissorEnabled = false;
}

bool GfxDeviceGLES::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager();
    // Refused before anything is bound, so a bad size or a null buffer leaves the bindings and the
    // pixels as they were.
    if (framebuffers == nullptr || rgba32 == nullptr || width <= 0 || height <= 0)
        return false;
    const uint32_t previous = m_Dispatch.GetFramebufferBinding(kGLReadFramebuffer);
    const RenderTargetSetup& backBuffer = framebuffers->GetBackBufferSetup();
    m_Dispatch.BindFramebuffer(kGLReadFramebuffer, framebuffers->GetFramebuffer(backBuffer));
    m_Dispatch.gl.glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    m_Dispatch.BindFramebuffer(kGLReadFramebuffer, previous);
    return m_Dispatch.gl.glGetError() == GL_NO_ERROR;
}
