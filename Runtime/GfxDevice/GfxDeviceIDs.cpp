// The process-wide texture and compute-buffer ID counters. IDs are positive;
// a counter that reaches the largest int stops there rather than wrap into
// IDs that are 0 or negative, and every later request fails with 0.
#include <atomic>
#include <climits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
std::atomic<int> g_TextureIDCounter{0};
std::atomic<int> g_ComputeBufferIDCounter{0};

int NextID(std::atomic<int>& counter, const char* exhausted)
{
    int current = counter.load();
    while (current < INT_MAX)
    {
        if (counter.compare_exchange_weak(current, current + 1))
            return current + 1;
    }
    LogError(exhausted);
    return 0;
}
}  // namespace

TextureID GfxDevice::CreateTextureID()
{
    return NextID(g_TextureIDCounter, "GfxDevice: texture IDs are exhausted.");
}

ComputeBufferID GfxDevice::CreateComputeBufferID()
{
    return NextID(g_ComputeBufferIDCounter, "GfxDevice: compute buffer IDs are exhausted.");
}

void SetGfxDeviceIDCountersForTests(int textureID, int computeBufferID)
{
    g_TextureIDCounter.store(textureID);
    g_ComputeBufferIDCounter.store(computeBufferID);
}
