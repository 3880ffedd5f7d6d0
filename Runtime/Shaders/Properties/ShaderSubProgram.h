// A shader sub-program: the device program built from the first of a
// pass's program texts the device can run, with its parameters and input
// channels. The shader loader makes them; the device destroys them.
#pragma once

#include <string>
#include <vector>

class GfxDevice;
class GpuProgram;
class GpuProgramParameters;
struct VertexChannelMap;

class ShaderSubProgram
{
public:
    ShaderSubProgram() = default;
    ~ShaderSubProgram();
    ShaderSubProgram(const ShaderSubProgram&) = delete;
    ShaderSubProgram& operator=(const ShaderSubProgram&) = delete;

    // Texts the device refuses (IsGpuProgramUnsupported) are skipped; false,
    // with nothing built, when none can be built.
    bool Build(GfxDevice& device, const std::vector<std::string>& texts);

    GpuProgram* GetProgram() const { return m_Program; }
    const GpuProgramParameters* GetParameters() const { return m_Parameters; }
    const VertexChannelMap* GetChannels() const { return m_Channels; }

private:
    void Release();

    GfxDevice* m_Device = nullptr;
    GpuProgram* m_Program = nullptr;
    GpuProgramParameters* m_Parameters = nullptr;
    VertexChannelMap* m_Channels = nullptr;
};

// Destroys the sub-program and frees it; null is ignored.
void DestroySubProgram(ShaderSubProgram* subProgram);
