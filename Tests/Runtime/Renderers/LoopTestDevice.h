// A recording device for render-loop tests: fixed-function passes get
// texture combiners so they count as supported, and clears and scissor
// rectangles are counted besides the draws.
#pragma once

#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"

class LoopTestDevice : public RecordingDevice
{
public:
    DeviceTextureCombiners* CreateTextureCombiners(int, const Shadrix::TextureStage*, const ShaderPassContext&, bool,
                                                   bool) override
    {
        return &m_Combiners;
    }
    void DeleteTextureCombiners(DeviceTextureCombiners*& combiners) override { combiners = nullptr; }
    // A camera clear sets its own scissor: rectangles count from the last clear on.
    void Clear(uint32_t, const float*, float, int) override
    {
        ++clears;
        scissorsSinceClear.clear();
    }
    void SetScissorRect(const RectInt& rect) override
    {
        scissorsSinceClear.push_back(rect);
        RecordingDevice::SetScissorRect(rect);
    }

    int clears = 0;
    std::vector<RectInt> scissorsSinceClear;

private:
    DeviceTextureCombiners m_Combiners;
};
