// Program variants: device programs made from their text on first use.
#include "Runtime/GfxDevice/ShaderProperties/SubProgram.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace Shadrix
{
SubProgram::SubProgram(const char* source, PropertyNameSet* passProperties, const char* shaderName)
    : m_Source(source), m_ShaderName(shaderName), m_PassProperties(passProperties)
{}

SubProgram::~SubProgram() { Release(); }

GpuProgram* SubProgram::CreateProgram(GfxDevice& device, const std::string& text, GpuProgramCreationOutput& output)
{
    output.propertyNames = m_PassProperties;
    output.shaderName = m_ShaderName.c_str();
    return device.CreateGpuProgram(text, output);
}

bool SubProgram::Build(GfxDevice& device, const std::vector<std::string>& texts)
{
    Release();
    for (const std::string& text : texts)
    {
        if (IsGpuProgramUnsupported(text.c_str()))
            continue;
        GpuProgramCreationOutput output;
        GpuProgram* program = CreateProgram(device, text, output);
        if (program == nullptr)
            continue;
        if (!program->IsSupported())
        {
            device.DestroyGpuProgram(program);
            continue;
        }
        m_Device = &device;
        m_DeviceSerial = device.GetDeviceSerial();
        m_Program = program;
        // The record hands over what it made.
        m_Parameters = output.parameters;
        m_Channels = output.channels;
        output.parameters = nullptr;
        output.channels = nullptr;
        return true;
    }
    return false;
}

void SubProgram::EnsureGpuProgram()
{
    if (m_Program != nullptr || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    GpuProgramCreationOutput output;
    output.declared = m_Parameters;
    GpuProgram* program = CreateProgram(device, m_Source, output);
    if (program == nullptr)
        return;
    device.SetGpuProgramName(program, m_ShaderName.c_str());
    m_Device = &device;
    m_DeviceSerial = device.GetDeviceSerial();
    m_Program = program;
    // The device's own report replaces the declared one, which the record
    // then frees; a device that reports nothing keeps the declared one.
    if (output.parameters != nullptr)
        std::swap(m_Parameters, output.parameters);
    if (output.channels != nullptr)
        std::swap(m_Channels, output.channels);
    std::string().swap(m_Source);
    std::string().swap(m_ShaderName);
}

void SubProgram::SetDeclared(GpuProgramParameters* parameters, VertexChannelMap* channels)
{
    MOXEL_ASSERT_MSG(m_Program == nullptr && m_Parameters == nullptr && m_Channels == nullptr,
                     "a variant's declared parameters are set once, before its program exists");
    m_Parameters = parameters;
    m_Channels = channels;
}

void SubProgram::Release()
{
    // A program whose device was replaced went with that device; only the
    // current device is asked to destroy its own.
    GfxDevice* current = GetGfxDeviceUnchecked();
    if (m_Program != nullptr && current != nullptr && current == m_Device &&
        current->GetDeviceSerial() == m_DeviceSerial)
        m_Device->DestroyGpuProgram(m_Program);
    // A fresh record owns them again and frees them as it ends.
    GpuProgramCreationOutput owner;
    owner.parameters = m_Parameters;
    owner.channels = m_Channels;
    m_Program = nullptr;
    m_Parameters = nullptr;
    m_Channels = nullptr;
    m_Device = nullptr;
}
}  // namespace Shadrix

void DestroySubProgram(Shadrix::SubProgram* subProgram)
{
    if (subProgram != nullptr)
        LabelDeleteObject(subProgram, kMemShaderId);
}
