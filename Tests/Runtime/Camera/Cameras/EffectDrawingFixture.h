// The halo and flare drawing tests' device: the camera fixture's device
// with a dynamic vertex buffer that keeps what was committed and drawn,
// and a fake of the camera service that sets an effect shader's pass.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "CameraFixture.h"
#include "Runtime/Camera/EffectVertex.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/Memory/LabelAllocation.h"

class RecordingVBO : public DynamicVBO
{
public:
    bool AcquireChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology,
                      void** outVertices, void** outIndices) override
    {
        acquired.push_back(Acquired{stride, maxVertices, maxIndices, topology});
        if (refuse)
            return false;
        m_Memory.assign(static_cast<size_t>(stride) * maxVertices, 0);
        *outVertices = m_Memory.data();
        *outIndices = nullptr;
        return true;
    }
    void CommitChunk(uint32_t vertexCount, uint32_t) override { m_Committed = vertexCount; }
    void DrawCommittedChunk(const VertexChannelMap& channels, VertexDeclaration*) override
    {
        std::vector<EffectVertex> drawn(m_Committed);
        std::memcpy(drawn.data(), m_Memory.data(), m_Committed * sizeof(EffectVertex));
        draws.push_back(drawn);
        drawnChannels = &channels;
        viewAtDraw = GetGfxDevice().GetViewMatrix();
    }

    struct Acquired
    {
        uint32_t stride, maxVertices, maxIndices;
        GfxPrimitiveType topology;
    };
    std::vector<Acquired> acquired;
    std::vector<std::vector<EffectVertex>> draws;
    const VertexChannelMap* drawnChannels = nullptr;
    Matrix4x4f viewAtDraw;
    bool refuse = false;

private:
    std::vector<uint8_t> m_Memory;
    uint32_t m_Committed = 0;
};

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
