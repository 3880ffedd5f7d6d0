// A program variant: the program text compiled for one keyword set, made
// into a device program on first use, with the parameters and input
// channels the device reported. The device destroys variants.
#pragma once

#include <string>
#include <vector>

#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"

class GfxDevice;
class GpuProgram;
class GpuProgramParameters;
struct GpuProgramCreationOutput;
struct PropertyNameSet;
struct VertexChannelMap;

namespace Shadrix
{
class SubProgram
{
public:
    // `passProperties` is the owning pass's list of used properties.
    SubProgram(const char* source, PropertyNameSet* passProperties, const char* shaderName = "");
    SubProgram() : SubProgram("", nullptr) {}
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    // Builds from the first of the texts the device can run (texts
    // IsGpuProgramUnsupported refuses are skipped); false, with nothing
    // built, when none can be built.
    bool Build(GfxDevice& device, const std::vector<std::string>& texts);
    // Creates the device program from the source once; the source and the
    // shader name are freed when it exists.
    void EnsureGpuProgram();
    // Takes the parameters and input channels the description declared;
    // they stand until the device program reports its own, and the device
    // reads the declared blocks' bind indices when it creates the program.
    void SetDeclared(GpuProgramParameters* parameters, VertexChannelMap* channels);

    GpuProgram* GetProgram() const { return m_Program; }
    const GpuProgramParameters* GetParameters() const { return m_Parameters; }
    GpuProgramParameters* GetParameters() { return m_Parameters; }
    const VertexChannelMap* GetChannels() const { return m_Channels; }
    const std::string& GetSource() const { return m_Source; }

    ShaderKeywordSet keywords;

private:
    GpuProgram* CreateProgram(GfxDevice& device, const std::string& text, GpuProgramCreationOutput& output);
    void Release();

    GfxDevice* m_Device = nullptr;
    // Tells a device made later at the same address from the program's own.
    uint32_t m_DeviceSerial = 0;
    GpuProgram* m_Program = nullptr;
    GpuProgramParameters* m_Parameters = nullptr;
    VertexChannelMap* m_Channels = nullptr;
    std::string m_Source;
    std::string m_ShaderName;
    PropertyNameSet* m_PassProperties = nullptr;
};
}  // namespace Shadrix

// Destroys the variant and frees it; null is ignored.
void DestroySubProgram(Shadrix::SubProgram* subProgram);
