// Metal objects that record what the device and the shell do with them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/metal/MetalObjects.h"

class RecordingMetalBuffer : public MetalCommandBuffer
{
public:
    void AddCompletedHandler(std::function<void()> handler) override { handlers.push_back(std::move(handler)); }
    void Commit() override { ++commits; }

    std::vector<std::function<void()>> handlers;
    int commits = 0;
};

class RecordingMetalQueue : public MetalCommandQueue
{
public:
    MetalCommandBuffer* CreateCommandBuffer() override
    {
        buffers.push_back(std::make_unique<RecordingMetalBuffer>());
        return buffers.back().get();
    }

    std::vector<std::unique_ptr<RecordingMetalBuffer>> buffers;
};

class RecordingMetalDevice : public MetalDevice
{
};
