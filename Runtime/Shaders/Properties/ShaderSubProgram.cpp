/*
 * Builds a device program from the first text that the device both creates and reports as
 * supported, and owns it with its parameters and channels until release. Build releases what was
 * there first, so an object can be rebuilt and a failed build leaves it empty.
 */
#include "Runtime/Shaders/Properties/ShaderSubProgram.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Memory/LabelAllocation.h"

ShaderSubProgram::~ShaderSubProgram() { Release(); }

bool ShaderSubProgram::Build(GfxDevice& device, const std::vector<std::string>& texts)
{
    Release();
    for (const std::string& text : texts)
    {
        if (IsGpuProgramUnsupported(text.c_str()))
            continue;
        GpuProgramCreationOutput output;
        GpuProgram* program = device.CreateGpuProgram(text, output);
        if (program == nullptr)
            continue;
        // A program can be created and still be unusable; it goes back to the device before the
        // next text is tried.
        if (!program->IsSupported())
        {
            device.DestroyGpuProgram(program);
            continue;
        }
        m_Device = &device;
        m_Program = program;
        // The record hands over what it made.
        m_Parameters = output.parameters;
        m_Channels = output.channels;
        // Without these resets the record would free, as it ends, what the members now hold.
        output.parameters = nullptr;
        output.channels = nullptr;
        return true;
    }
    return false;
}

void ShaderSubProgram::Release()
{
    if (m_Device != nullptr && m_Program != nullptr)
        m_Device->DestroyGpuProgram(m_Program);
    // A fresh record owns them again and frees them as it ends.
    GpuProgramCreationOutput owner;
    owner.parameters = m_Parameters;
    owner.channels = m_Channels;
    // With the members cleared, a second Release, such as the destructor's, has nothing left to
    // destroy.
    m_Program = nullptr;
    m_Parameters = nullptr;
    m_Channels = nullptr;
    m_Device = nullptr;
}

void DestroySubProgram(ShaderSubProgram* subProgram)
{
    if (subProgram != nullptr)
        LabelDeleteObject(subProgram, kMemGfxDeviceId);
}
