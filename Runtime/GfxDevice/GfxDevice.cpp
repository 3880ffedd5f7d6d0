// The current device and the present hand-over to the shell.
#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/Memory/LabelAllocation.h"
#include <cassert>

namespace
{
GfxDevice* g_GfxDevice = nullptr;
GfxPresentCallback g_PresentCallback = nullptr;
const PlayerLoopFrameStats* g_PresentFrameStats = nullptr;
}  // namespace

void GfxDevice::PresentFrame()
{
    if (g_PresentCallback != nullptr)
        g_PresentCallback(g_PresentFrameStats, m_Stats);
}

GfxDevice& GetGfxDevice()
{
    assert(g_GfxDevice != nullptr);
    return *g_GfxDevice;
}

bool IsGfxDevice() { return g_GfxDevice != nullptr; }

void SetGfxDevice(GfxDevice* device)
{
    if (g_GfxDevice != nullptr && g_GfxDevice != device)
        LabelDeleteObject(g_GfxDevice, kMemGfxDeviceId);
    g_GfxDevice = device;
}

void CreateNullGfxDevice() { SetGfxDevice(LabelNewObject<GfxDevice>(kMemGfxDeviceId)); }

void DestroyGfxDevice() { SetGfxDevice(nullptr); }

void SetGfxPresentCallback(GfxPresentCallback callback) { g_PresentCallback = callback; }

void SetGfxPresentFrameStats(const PlayerLoopFrameStats* frameStats) { g_PresentFrameStats = frameStats; }
