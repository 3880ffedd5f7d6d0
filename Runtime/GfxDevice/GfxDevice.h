// GfxDevice: the graphics device interface the engine renders through, and
// the one current device. The base class is the null device: always in a
// valid state, always ready to begin a frame, drawing nothing; real devices
// override what they do differently.
#pragma once

#include <cstdint>

struct PlayerLoopFrameStats;

struct GraphicsCaps
{
    // sRGB (linear) rendering; only a device that can read and write sRGB sets it.
    bool hasSRGBReadWrite = false;
};

// What the device counts per frame; the shell reads it at every present.
struct GfxDeviceStats
{
    uint32_t drawCalls = 0;
    uint32_t triangles = 0;
    uint32_t vertices = 0;
};

// The shell's present callback: the player's frame statistics (null when the
// player has not named them) and the device's, read before either is cleared.
using GfxPresentCallback = void (*)(const PlayerLoopFrameStats* frameStats, const GfxDeviceStats& deviceStats);

class GfxDevice
{
public:
    virtual ~GfxDevice() = default;

    virtual bool IsValidState() { return true; }
    // True when a lost device was repaired.
    virtual bool HandleInvalidState() { return true; }
    virtual int IsReadyToBeginFrame() { return 1; }
    virtual void ResetFrameStats() { m_Stats = GfxDeviceStats(); }

    virtual void BeginFrame() { m_InsideFrame = true; }
    virtual void EndFrame() { m_InsideFrame = false; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    // Hands both statistics records to the present callback.
    virtual void PresentFrame();

    bool GetWireframe() const { return m_Wireframe; }
    virtual void SetWireframe(bool wireframe) { m_Wireframe = wireframe; }

    virtual void FinishPendingVertexWrites() {}
    virtual void FinishRendering() {}
    virtual void InvalidateState() {}

    const GraphicsCaps& GetCaps() const { return m_Caps; }
    const GfxDeviceStats& GetStats() const { return m_Stats; }

protected:
    GraphicsCaps m_Caps;
    GfxDeviceStats m_Stats;
    bool m_InsideFrame = false;
    bool m_Wireframe = false;
};

// The current device; only while IsGfxDevice.
GfxDevice& GetGfxDevice();
bool IsGfxDevice();
// The device becomes current and owned here; null destroys the current one.
void SetGfxDevice(GfxDevice* device);
// A null device made current.
void CreateNullGfxDevice();
void DestroyGfxDevice();

void SetGfxPresentCallback(GfxPresentCallback callback);
// The player's statistics record that presents hand over.
void SetGfxPresentFrameStats(const PlayerLoopFrameStats* frameStats);
