// The halo and flare drawing tests' device: the camera fixture's device
// with a dynamic vertex buffer that keeps what was committed and drawn,
// and a fake of the camera service that sets an effect shader's pass.
#pragma once

#include <string>
#include <vector>

#include "CameraFixture.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Tests/Runtime/GfxDevice/RecordingDynamicVBO.h"

class EffectDevice : public RecordingDevice
{
public:
    DynamicVBO* CreateDynamicVBO() override { return LabelNewObject<RecordingVBO>(kMemGfxDeviceId); }
};

// The shader names passes were asked for, the channels handed back, and
// whether the shader is missing.
struct EffectPasses
{
    static EffectPasses& Get()
    {
        static EffectPasses s_Passes;
        return s_Passes;
    }
    std::vector<std::string> shaders;
    VertexChannelMap channels;
    bool missing = false;
};

// A camera test on the effect device, with the pass service faked.
class EffectDrawingTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Device = LabelNewObject<EffectDevice>(kMemGfxDeviceId);
        SetGfxDevice(m_Device);
        CameraServices services = GetCameraServices();
        services.setEffectShaderPass = [](const char* name, ShaderPassContext&) -> const VertexChannelMap* {
            EffectPasses::Get().shaders.push_back(name);
            return EffectPasses::Get().missing ? nullptr : &EffectPasses::Get().channels;
        };
        SetCameraServices(services);
        EffectPasses::Get().shaders.clear();
        EffectPasses::Get().missing = false;
    }

    RecordingVBO& VBO() { return *static_cast<RecordingVBO*>(GetGfxDevice().GetDynamicVBO()); }
};
