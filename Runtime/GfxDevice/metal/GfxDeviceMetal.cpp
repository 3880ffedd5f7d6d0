/*
 * Drives Metal frames around one current command buffer: a begin call creates it and binds the
 * targets, and a detach hands it over for committing. Free functions at the end reach the device
 * through the global pointer, after checking its renderer. The display queue is file-wide state,
 * so it has to be set before a display frame can get a buffer.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/metal/MetalDisplayAccess.h"
#include "Runtime/GfxDevice/metal/MetalObjects.h"

namespace
{
// MTLPixelFormatBGRA8Unorm, and the side of the placeholder texture.
constexpr uint32_t kPlaceholderPixelFormat = 80;
constexpr uint32_t kPlaceholderSide = 4;

MetalCommandQueue* g_DisplayCommandQueue = nullptr;
}  // namespace

GfxDeviceMetal::GfxDeviceMetal()
{
    m_Renderer = kGfxRendererMetal;
    m_UsesTopLeftRenderTargets = true;
}

GfxDeviceMetal::~GfxDeviceMetal() { MetalRelease(m_PlaceholderTexture); }

void GfxDeviceMetal::BindPlaceholderTexture(TextureID texture)
{
    // Created on first use, then shared by every texture ID bound here; the destructor releases
    // it.
    if (m_PlaceholderTexture == nullptr)
        m_PlaceholderTexture = new MetalTexture(
            MetalTextureDescriptor::Texture2D(kPlaceholderPixelFormat, kPlaceholderSide, kPlaceholderSide, false));
    RegisterNativeTexture(texture, reinterpret_cast<intptr_t>(m_PlaceholderTexture));
    SetTextureParams(texture, kTextureDimension2D, kTextureFilterBilinear, kTextureWrapClamp, 1, 0.0f, false,
                     kTextureColorSpaceLinear);
}

void GfxDeviceMetal::BeginFrameMetal(MetalCommandQueue* queue, RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    m_FrameCounter.fetch_add(1);
    // A buffer not yet detached is kept, though the counter still advances. With a null queue the
    // targets are set but no buffer exists.
    if (m_CommandBuffer == nullptr && queue != nullptr)
        m_CommandBuffer = queue->CreateCommandBuffer();
    SetBackBuffer(color, depth);
    SetRenderTargets(SingleColorTargetSetup(color, depth));
}

bool GfxDeviceMetal::BeginDisplayFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    BeginFrameMetal(g_DisplayCommandQueue, color, depth);
    return true;
}

void GfxDeviceMetal::EndDisplayFrame()
{
    if (MetalCommandBuffer* buffer = DetachFrameCommandBuffer())
        buffer->Commit();
}

MetalCommandBuffer* GfxDeviceMetal::DetachFrameCommandBuffer()
{
    MetalCommandBuffer* buffer = m_CommandBuffer;
    m_CommandBuffer = nullptr;
    if (buffer != nullptr)
    {
        // Captured by value because completion comes later: if frame 7 finishes when the counter
        // reads 9, 7 is stored. Metal requires handlers to be added before the commit.
        const uint64_t frame = m_FrameCounter.load();
        buffer->AddCompletedHandler([this, frame] { m_CompletedFrame.store(frame); });
    }
    return buffer;
}

void SetMetalDisplayCommandQueue(MetalCommandQueue* queue) { g_DisplayCommandQueue = queue; }

MetalCommandBuffer* GetCurrentMetalCommandBuffer()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // This check makes the downcast below valid.
    if (device == nullptr || device->GetRenderer() != kGfxRendererMetal)
        return nullptr;
    return static_cast<GfxDeviceMetal*>(device)->GetCurrentCommandBuffer();
}

void BindMetalPlaceholderTexture(TextureID texture)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device != nullptr && device->GetRenderer() == kGfxRendererMetal)
        static_cast<GfxDeviceMetal*>(device)->BindPlaceholderTexture(texture);
}
