// GfxDeviceMetal: the frame work of the Metal device that the shell's glue
// drives: the frame counter, the frame's command buffer taken from the main
// display's queue, and its hand-back with a completion handler. The state it
// does not drive it keeps as the null device does.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceNull.h"

class MetalCommandBuffer;
class MetalCommandQueue;
class MetalTexture;

class GfxDeviceMetal : public GfxDeviceNull
{
public:
    GfxDeviceMetal();
    ~GfxDeviceMetal() override;

    // Counts the frame, opens a command buffer on the queue when none is
    // open, and makes the pair the back buffer and render target.
    void BeginFrameMetal(MetalCommandQueue* queue, RenderSurfaceBase* color, RenderSurfaceBase* depth);
    // Detaches the open buffer, with a completion handler that releases the
    // frame's resources; null when none is open. The caller commits it.
    MetalCommandBuffer* DetachFrameCommandBuffer();
    // The frame opens on the main display's queue (SetMetalDisplayCommandQueue).
    bool BeginDisplayFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    // Commits the frame's command buffer, when one is open.
    void EndDisplayFrame() override;
    void FinishRendering() override {}
    // Registers the device's shared 4 x 4 BGRA texture (made on first use)
    // under the texture ID, sampled bilinear and clamped without mipmaps.
    void BindPlaceholderTexture(TextureID texture);
    const MetalTexture* GetPlaceholderTexture() const { return m_PlaceholderTexture; }

    MetalCommandBuffer* GetCurrentCommandBuffer() const { return m_CommandBuffer; }
    uint64_t GetFrameCounter() const { return m_FrameCounter.load(); }
    // Frames whose command buffers completed.
    uint64_t GetCompletedFrame() const { return m_CompletedFrame.load(); }

private:
    std::atomic<uint64_t> m_FrameCounter{0};
    std::atomic<uint64_t> m_CompletedFrame{0};
    MetalCommandBuffer* m_CommandBuffer = nullptr;
    MetalTexture* m_PlaceholderTexture = nullptr;
};
