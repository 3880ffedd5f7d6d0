// The Metal objects the device and the shell use, as interfaces. This
// platform has no Metal; tests provide a recording implementation.
#pragma once

#include <functional>

class MetalCommandBuffer
{
public:
    virtual ~MetalCommandBuffer() = default;
    // Runs on a system thread once the GPU finished the buffer.
    virtual void AddCompletedHandler(std::function<void()> handler) = 0;
    virtual void Commit() = 0;
};

class MetalCommandQueue
{
public:
    virtual ~MetalCommandQueue() = default;
    // A new buffer, owned by the queue.
    virtual MetalCommandBuffer* CreateCommandBuffer() = 0;
};

class MetalDevice
{
public:
    virtual ~MetalDevice() = default;
};
