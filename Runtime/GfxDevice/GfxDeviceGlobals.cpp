// The current device, the real device a client drives, the render thread,
// the capability record and the present hand-over to the shell.
#include <atomic>
#include <thread>

#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// Holds the process-wide device pointers and the hooks through which device code calls back into
// the shell. The current device may be a client that records commands, with a real device behind
// it on the render thread; the lookups choose between the two by thread. Setters replace the
// globals directly, and the device setters also decide ownership.
GfxDevice* g_GfxDevice = nullptr;
GfxDevice* g_RealGfxDevice = nullptr;
// Set by the render thread while the main thread may ask.
std::atomic<std::thread::id> g_RenderThread;
GfxDeviceClientMode g_ClientMode = kGfxDeviceClientNone;
GfxPresentCallback g_PresentCallback = nullptr;
const PlayerLoopFrameStats* g_PresentFrameStats = nullptr;
GfxResourceRecreation g_ResourceRecreation = nullptr;
}  // namespace

DeviceCaps& GetDeviceCaps()
{
    // Built on the first call, so it does not depend on the initialisation order of other globals.
    static DeviceCaps s_Caps;
    return s_Caps;
}

GfxDevice& GetGfxDevice()
{
    MOXEL_ASSERT(g_GfxDevice != nullptr);
    return *g_GfxDevice;
}

GfxDevice* GetGfxDeviceUnchecked() { return g_GfxDevice; }

bool IsGfxDevice() { return g_GfxDevice != nullptr; }

void SetGfxDevice(GfxDevice* device)
{
    // The current device is owned here: replacing it deletes the old one, while setting the same
    // pointer again keeps it. The global still names the old device while its destructor runs.
    if (g_GfxDevice != nullptr && g_GfxDevice != device)
        LabelDeleteObject(g_GfxDevice, kMemGfxDeviceId);
    g_GfxDevice = device;
}

// Without a separate real device, the current one does the work itself.
GfxDevice* GetRealGfxDevice() { return g_RealGfxDevice != nullptr ? g_RealGfxDevice : g_GfxDevice; }

GfxDevice* GetGfxDeviceOfThisThread()
{
    // Only the render thread of a recording client gets the real device; other threads keep the
    // client.
    if (g_GfxDevice != nullptr && g_GfxDevice->IsRecordingClient() && g_RealGfxDevice != nullptr && IsRenderThread())
        return g_RealGfxDevice;
    return g_GfxDevice;
}

void SetRealGfxDevice(GfxDevice* device)
{
    g_RealGfxDevice = device;
    // The calling thread becomes the render thread, so this must be called from the thread that
    // will drive the device.
    SetRenderThreadToCurrent();
}

void SetRenderThreadToCurrent() { g_RenderThread = std::this_thread::get_id(); }

bool IsRenderThread() { return g_RenderThread == std::this_thread::get_id(); }

void DestroyRealGfxDevice()
{
    if (g_RealGfxDevice == nullptr)
        return;
    LabelDeleteObject(g_RealGfxDevice, kMemGfxDeviceId);
    g_RealGfxDevice = nullptr;
}

void SetGfxDeviceClientMode(GfxDeviceClientMode mode) { g_ClientMode = mode; }

GfxDeviceClientMode GetGfxDeviceClientMode() { return g_ClientMode; }

void CreateNullGfxDevice() { SetGfxDevice(LabelNewObject<GfxDeviceNull>(kMemGfxDeviceId)); }

// Relies on SetGfxDevice deleting the old device before storing null.
void DestroyGfxDevice() { SetGfxDevice(nullptr); }

void SetGfxPresentCallback(GfxPresentCallback callback) { g_PresentCallback = callback; }

void SetGfxPresentFrameStats(const PlayerLoopFrameStats* frameStats) { g_PresentFrameStats = frameStats; }

void PresentWithStats(const GfxDeviceStats& deviceStats)
{
    if (g_PresentCallback != nullptr)
        g_PresentCallback(g_PresentFrameStats, deviceStats);
}

void SetGfxResourceRecreation(GfxResourceRecreation routine) { g_ResourceRecreation = routine; }

void RecreateGfxResources(GfxDevice& device, int bits)
{
    if (g_ResourceRecreation != nullptr)
        g_ResourceRecreation(device, bits);
}
