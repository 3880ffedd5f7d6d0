// The Metal device's frame work against recording Metal objects: one command
// buffer per frame taken from the queue, the frame counter, and the buffer
// handed back with a completion handler that marks the frame done, and the
// display frame reached through the device interface.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalDisplayAccess.h"
#include "Runtime/GfxDevice/metal/MetalObjects.h"
#include "Tests/Runtime/GfxDevice/metal/RecordingMetal.h"

TEST(GfxDeviceMetal, BeginFrameCountsOpensOneBufferAndSetsTheBackBuffer)
{
    RecordingMetalQueue queue;
    GfxDeviceMetal device;
    RenderSurfaceBase color;
    RenderSurfaceBase depth;
    device.BeginFrameMetal(&queue, &color, &depth);
    device.BeginFrameMetal(&queue, &color, &depth);
    EXPECT_EQ(2u, device.GetFrameCounter());
    EXPECT_EQ(1u, queue.buffers.size()) << "a buffer stays open until detached";
    EXPECT_EQ(&color, device.GetBackBufferColorSurface());
    EXPECT_EQ(&depth, device.GetActiveRenderDepthSurface());
}

TEST(GfxDeviceMetal, TheDetachedBufferCarriesACompletionHandlerForItsFrame)
{
    RecordingMetalQueue queue;
    GfxDeviceMetal device;
    EXPECT_EQ(nullptr, device.DetachFrameCommandBuffer()) << "nothing open";
    device.BeginFrameMetal(&queue, nullptr, nullptr);
    MetalCommandBuffer* buffer = device.DetachFrameCommandBuffer();
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(nullptr, device.GetCurrentCommandBuffer());
    auto* recorded = static_cast<RecordingMetalBuffer*>(buffer);
    ASSERT_EQ(1u, recorded->handlers.size());
    EXPECT_EQ(0u, device.GetCompletedFrame());
    recorded->handlers[0]();
    EXPECT_EQ(1u, device.GetCompletedFrame());
}

// Through the device interface the display frame opens on the main
// display's queue, which the shell names once, and its end commits the
// frame's buffer; the display starts no frame of its own.
TEST(GfxDeviceMetal, TheDisplayFrameOpensOnTheDisplayQueueAndItsEndCommits)
{
    RecordingMetalQueue queue;
    SetMetalDisplayCommandQueue(&queue);
    GfxDeviceMetal metal;
    GfxDevice& device = metal;
    RenderSurfaceBase color;
    EXPECT_TRUE(device.BeginDisplayFrame(&color, nullptr));
    EXPECT_EQ(&color, device.GetBackBufferColorSurface());
    ASSERT_EQ(1u, queue.buffers.size());
    auto* recorded = static_cast<RecordingMetalBuffer*>(metal.GetCurrentCommandBuffer());
    ASSERT_NE(nullptr, recorded);
    device.EndDisplayFrame();
    EXPECT_EQ(1, recorded->commits);
    EXPECT_EQ(nullptr, metal.GetCurrentCommandBuffer());
    device.EndDisplayFrame();
    EXPECT_EQ(1, recorded->commits) << "no frame open, nothing committed";
    SetMetalDisplayCommandQueue(nullptr);
}
