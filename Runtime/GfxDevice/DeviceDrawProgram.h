// DeviceDrawProgram: a GLSL program for the engine's own drawing through the
// device (test frames, the GUI painter), built from the first of its texts the
// device can build, with the parameters and vertex channels it reads.
#pragma once

#include <cstddef>

#include "Runtime/GfxDevice/GpuProgramParameters.h"

class GfxDevice;
class GpuProgram;

class DeviceDrawProgram
{
public:
    // Texts in order of preference; none is built when the device can build none.
    DeviceDrawProgram(GfxDevice& device, const char* const* texts, size_t count);
    template <size_t N>
    DeviceDrawProgram(GfxDevice& device, const char* const (&texts)[N]) : DeviceDrawProgram(device, texts, N)
    {
    }
    ~DeviceDrawProgram();
    DeviceDrawProgram(const DeviceDrawProgram&) = delete;
    DeviceDrawProgram& operator=(const DeviceDrawProgram&) = delete;

    bool IsUsable() const;
    // Makes the program current; the channels it reads.
    const VertexChannelMap& Use() const;
    // After the device went away with its programs: nothing is left to destroy.
    void Forget() { m_Program = nullptr; }

private:
    GfxDevice& m_Device;
    GpuProgram* m_Program = nullptr;
    GpuProgramCreationOutput m_Output;
};
