/*
 * Binds one device program for drawing, made from the first text not marked unsupported. The
 * constructor fills the program and its output together, IsUsable checks that both are complete,
 * and Use dereferences the channels, so it may be called only after IsUsable answered true.
 */
#include "Runtime/GfxDevice/DeviceDrawProgram.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"

DeviceDrawProgram::DeviceDrawProgram(GfxDevice& device, const char* const* texts, size_t count) : m_Device(device)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (IsGpuProgramUnsupported(texts[i]))
            continue;
        m_Program = device.CreateGpuProgram(texts[i], m_Output);
        break;
    }
}

DeviceDrawProgram::~DeviceDrawProgram()
{
    // The device must still exist here unless Forget has cleared the pointer.
    if (m_Program != nullptr)
        m_Device.DestroyGpuProgram(m_Program);
}

bool DeviceDrawProgram::IsUsable() const
{
    return m_Program != nullptr && m_Program->IsSupported() && m_Output.parameters != nullptr &&
           m_Output.channels != nullptr;
}

const VertexChannelMap& DeviceDrawProgram::Use() const
{
    // Stages other than vertex stay null.
    GpuProgram* programs[kShaderStageCount] = {};
    const GpuProgramParameters* parameters[kShaderStageCount] = {};
    programs[kShaderStageVertex] = m_Program;
    parameters[kShaderStageVertex] = m_Output.parameters;
    m_Device.SetShadersThreadable(programs, parameters, nullptr);
    return *m_Output.channels;
}
