#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Memory/LabelAllocation.h"

GfxDeviceGLES::GfxDeviceGLES() { m_Initialized = false; }

GfxDeviceGLES::~GfxDeviceGLES() { ClearCurrentContext(); }

bool GfxDeviceGLES::Init(GLESLevel level, int family)
{
    InitRenderingForDevice(level == kGLESLevel20 ? kRenderingAPIOpenGLES2 : kRenderingAPIOpenGLES3);
    if (GetCurrentNativeContext() == nullptr)
    {
        LogError("OpenGL ES: no context is current; the device cannot start.");
        return false;
    }
    m_Renderer = level == kGLESLevel20 ? kGfxRendererOpenGLES2 : kGfxRendererOpenGLES3;
    if (!m_Dispatch.Init(level, family, GetDeviceCaps()))
        return false;
    m_Dispatch.InsertDebugMessage("OPENGL LOG: GfxDeviceGLES::Init - CreateMasterGraphicsContext\n");
    PrintConsole("OPENGL LOG: Creating OpenGL%s%d.%d graphics device\n", " ES ", m_Dispatch.GetVersion() / 10,
                 m_Dispatch.GetVersion() % 10);
    InvalidateState();
    m_Initialized = true;
    m_UsesOpenGLDepthRange = true;
    m_UsesHalfPixelOffset = false;
    m_GlobalDepthBias = 0.0f;
    m_GlobalSlopeDepthBias = 0.0f;
    return true;
}

void GfxDeviceGLES::InvalidateState()
{
    GfxDeviceNull::InvalidateState();
    m_Dispatch.ResetState(0);
}

void GfxDeviceGLES::Clear(uint32_t flags, const float color[4], float depth, int stencil)
{
    const GLEntryPoints& gl = m_Dispatch.gl;
    GLbitfield mask = 0;
    if (flags & kGfxClearColor)
    {
        gl.glClearColor(color[0], color[1], color[2], color[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kGfxClearDepth)
    {
        gl.glClearDepthf(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kGfxClearStencil)
    {
        gl.glClearStencil(stencil);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    gl.glClear(mask);
}

void GfxDeviceGLES::SetViewport(const RectInt& rect)
{
    GfxDeviceNull::SetViewport(rect);
    m_Dispatch.gl.glViewport(rect.x, rect.y, rect.width, rect.height);
}

void GfxDeviceGLES::SetScissorRect(const RectInt& rect)
{
    GfxDeviceNull::SetScissorRect(rect);
    m_Dispatch.gl.glEnable(GL_SCISSOR_TEST);
    m_Dispatch.gl.glScissor(rect.x, rect.y, rect.width, rect.height);
}

void GfxDeviceGLES::DisableScissor()
{
    GfxDeviceNull::DisableScissor();
    m_Dispatch.gl.glDisable(GL_SCISSOR_TEST);
}

void GfxDeviceGLES::FinishRendering() { m_Dispatch.gl.glFinish(); }

bool GfxDeviceGLES::HandleInvalidState()
{
    bool recreated = false;
    const bool valid = QueryContextReset(recreated);
    if (valid && recreated)
    {
        RecreateDeviceResources();
        InvalidateState();
    }
    return valid;
}

void GfxDeviceGLES::AcquireThreadOwnership() { MakeContextCurrent(); }

void GfxDeviceGLES::ReleaseThreadOwnership() { ClearCurrentContext(); }

void GfxDeviceGLES::SetBackBufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    SetBackBufferColorSurface(color);
    SetBackBufferDepthSurface(depth);
}

void GfxDeviceGLES::BindBackBuffer()
{
    const RenderSurfaceBase* color = GetBackBufferColorSurface();
    BindFramebuffer(0, color != nullptr ? color->framebuffer : 0);
}

void GfxDeviceGLES::SetSurfaceFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    for (RenderSurfaceBase* surface : {color, depth})
        if (surface != nullptr)
            surface->framebuffer = framebuffer;
}

void GfxDeviceGLES::BindFramebuffer(int targetIndex, uint32_t framebuffer)
{
    if (targetIndex != 0 && targetIndex != 1)
    {
        LogError("OpenGL ES: framebuffer target index out of range; nothing bound.");
        return;
    }
    m_Dispatch.BindFramebuffer(targetIndex, framebuffer);
}

RenderSurfaceBase* GfxDeviceGLES::CreateRenderSurfaceGLES(RenderSurfaceBase* existing, bool color, uint32_t texture,
                                                          uint32_t buffer, int format, const RenderSurfaceDesc& desc)
{
    RenderSurfaceBase* surface = existing != nullptr ? existing : NewRenderSurface();
    const uint32_t framebuffer = surface->framebuffer;
    TextureID textureID = surface->textureID;
    *surface = RenderSurfaceBase();
    surface->width = static_cast<int>(desc.width);
    surface->height = static_cast<int>(desc.height);
    surface->samples = desc.samples == 0 ? 1 : static_cast<int>(desc.samples);
    surface->descFlag = desc.flag;
    surface->colorSurface = color;
    surface->format = format;
    surface->nativeTexture = texture;
    surface->nativeBuffer = buffer;
    surface->framebuffer = framebuffer;
    if (texture != 0)
    {
        if (textureID == 0)
            textureID = CreateTextureID();
        RegisterNativeTexture(textureID, texture);
    }
    surface->textureID = textureID;
    return surface;
}

void GfxDeviceGLES::SetRenderTargets(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                     int mipLevel, int cubeFace, uint32_t flags)
{
    GfxDeviceNull::SetRenderTargets(colorCount, colors, depth, mipLevel, cubeFace, flags);
    const RenderSurfaceBase* target = GetActiveColorSurface() != nullptr ? GetActiveColorSurface() : depth;
    BindFramebuffer(0, target != nullptr ? target->framebuffer : 0);
}

void GfxDeviceGLES::FreeRenderSurface(RenderSurfaceBase* surface)
{
    if (surface != nullptr && surface->textureID != 0)
        UnregisterNativeTexture(surface->textureID);
    GfxDeviceNull::FreeRenderSurface(surface);
}

GLESLevel GetGLESLevelForRenderingAPI(int api)
{
    switch (api)
    {
        case 2: return kGLESLevel20;
        case 3: return kGLESLevel30;
        case 4: return kGLESLevel31;
        case 5: return kGLESLevel31Ext;
        default: return kGLESLevelNewest;
    }
}

GfxDevice* CreateGfxDeviceGLES(GLESLevel requestedLevel)
{
    const GLESLevel level =
        requestedLevel == kGLESLevelNewest ? GetGLESLevelForRenderingAPI(GetSelectedRenderingAPI()) : requestedLevel;
    auto* device = LabelNewObject<GfxDeviceGLES>(kMemGfxDeviceId);
    if (!device->Init(level, kGLAPIFamilyES))
    {
        LabelDeleteObject(device, kMemGfxDeviceId);
        return nullptr;
    }
    return device;
}
