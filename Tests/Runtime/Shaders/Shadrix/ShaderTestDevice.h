// A device for the shader model's tests: state objects are made once per
// distinct description and their descriptions kept; programs are fakes
// whose creation fails for texts that start with "fail"; the calls a pass
// makes are recorded in order.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

// Records what the shader model asks of a graphics device, without drawing. State objects handed
// out are the stored descriptions themselves behind opaque pointer types, so the Set calls can
// cast them back and let tests read their fields. Set calls also append text to one shared log,
// which shows their order. ShaderDeviceTest installs a new device before each test and removes it
// afterwards, so logs and counters start empty.
class FakeGpuProgram : public GpuProgram
{
public:
    FakeGpuProgram() : GpuProgram(kGpuProgramKindUnknown) {}
    // Returns itself, so applying parameters never swaps in another program.
    GpuProgram* ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override { return this; }
};

template <class Desc> struct StateObjects
{
    std::vector<std::unique_ptr<Desc>> made;
    Desc* Get(const Desc& desc)
    {
        // Compares raw bytes, padding included, so two descriptions share an object only when
        // every byte matches.
        for (const auto& existing : made)
            if (std::memcmp(existing.get(), &desc, sizeof(Desc)) == 0)
                return existing.get();
        // Each description has its own allocation, so pointers given out earlier stay valid when
        // the vector grows.
        made.push_back(std::make_unique<Desc>(desc));
        return made.back().get();
    }
};

class ShaderTestDevice : public GfxDeviceNull
{
public:
    ShaderTestDevice() { m_Renderer = kGfxRendererOpenGLES3; }

    DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override
    {
        // The handle is the address of the stored description, and SetBlendState relies on that to
        // cast it back.
        return reinterpret_cast<DeviceBlendState*>(blends.Get(desc));
    }
    DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) override
    {
        return reinterpret_cast<DeviceDepthState*>(depths.Get(desc));
    }
    DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override
    {
        return reinterpret_cast<DeviceRasterState*>(rasters.Get(desc));
    }
    DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override
    {
        return reinterpret_cast<DeviceStencilState*>(stencils.Get(desc));
    }
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override
    {
        lastBlend = reinterpret_cast<const GfxBlendStateDesc*>(state);
        // std::to_string writes six decimals, so a reference of 0.5 is logged as "blend 0.500000".
        calls.push_back("blend " + std::to_string(alphaRef));
    }
    void SetDepthState(const DeviceDepthState* state) override
    {
        lastDepth = reinterpret_cast<const GfxDepthStateDesc*>(state);
        calls.push_back("depth");
    }
    void SetRasterState(const DeviceRasterState*) override { calls.push_back("raster"); }
    void SetStencilState(const DeviceStencilState*, int reference) override
    {
        calls.push_back("stencil " + std::to_string(reference));
    }
    void SetStencilRef(int reference) override { calls.push_back("stencilref " + std::to_string(reference)); }
    void EnableFog(const FogParams& fog) override { calls.push_back("fog " + std::to_string(fog.mode)); }
    void DisableFog() override { calls.push_back("nofog"); }
    void SetFFLighting(bool lighting, bool, GfxColorMaterialMode) override
    {
        calls.push_back(lighting ? "lighting on" : "lighting off");
    }
    void SetMaterial(const float*, const float*, const float*, const float*, float) override
    {
        calls.push_back("material");
    }
    void SetColor(const float*) override { calls.push_back("color"); }
    // Copies null entries too, so a stage without a program becomes inactive for IsShaderActive.
    // The parameters are ignored.
    void SetShadersThreadable(GpuProgram* const programs[kShaderStageCount],
                              const GpuProgramParameters* const[kShaderStageCount], const uint8_t*) override
    {
        for (int i = 0; i < kShaderStageCount; ++i)
            shaders[i] = programs[i];
        calls.push_back("shaders");
    }
    bool IsShaderActive(ShaderStage stage) const override { return shaders[stage] != nullptr; }
    GpuProgram* CreateGpuProgram(const std::string& text, GpuProgramCreationOutput& output) override
    {
        // Counted before the failure check, so refused texts are included.
        ++programsCreated;
        // Matches at position 0 only: "failure" is refused, while "will fail" is accepted.
        if (text.rfind("fail", 0) == 0)
            return nullptr;
        // Parameters and channels are made for successful programs only.
        output.CreateParameters();
        output.CreateChannels();
        return new FakeGpuProgram;
    }
    void DestroyGpuProgram(GpuProgram* program) override { delete program; }
    void RegisterConstantBuffer(int nameID, int byteSize) override { constantBuffers.emplace_back(nameID, byteSize); }
    DeviceTextureCombiners* CreateTextureCombiners(int stageCount, const Shadrix::TextureStage*,
                                                   const ShaderPassContext&, bool, bool) override
    {
        ++combinersCreated;
        // With the default limit, 8 stages are accepted and 9 refused. Successful calls all return
        // the same member object, which is why DeleteTextureCombiners just clears the caller's
        // pointer.
        return stageCount <= refuseCombinersAbove ? &m_Combiners : nullptr;
    }
    void DeleteTextureCombiners(DeviceTextureCombiners*& combiners) override { combiners = nullptr; }

    StateObjects<GfxBlendStateDesc> blends;
    StateObjects<GfxDepthStateDesc> depths;
    StateObjects<GfxRasterStateDesc> rasters;
    StateObjects<GfxStencilStateDesc> stencils;
    const GfxBlendStateDesc* lastBlend = nullptr;
    const GfxDepthStateDesc* lastDepth = nullptr;
    GpuProgram* shaders[kShaderStageCount] = {};
    std::vector<std::string> calls;
    std::vector<std::pair<int, int>> constantBuffers;
    int programsCreated = 0;
    int combinersCreated = 0;
    // Tests lower this to make combiner creation fail.
    int refuseCombinersAbove = 8;

private:
    DeviceTextureCombiners m_Combiners;
};

// Makes a test device current for the fixture's life; the null device comes back after.
class ShaderDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must be read before SetGfxDevice, since afterwards the answer would describe the test
        // device.
        m_HadDevice = IsGfxDevice();
        m_Device = new ShaderTestDevice;
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        // A process that had no device before the test is left without one.
        if (m_HadDevice)
            CreateNullGfxDevice();
    }
    // Valid from SetUp onwards; the pointer is null before that.
    ShaderTestDevice& Device() { return *m_Device; }

private:
    ShaderTestDevice* m_Device = nullptr;
    bool m_HadDevice = false;
};
