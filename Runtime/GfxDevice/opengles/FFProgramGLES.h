// FFProgramGLES: one linked fixed-function emulation program, its uniform
// tables and constant buffers. The fixed-function caches make one per
// distinct key; a failed link leaves program 0, kept so that it is not
// rebuilt every draw.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

class GfxDevice;
struct BuiltinShaderValues;

// Attribute locations the emulation's inputs are bound to; texture
// coordinates take the locations from 3 up.
constexpr int kFFFirstTexCoordLocation = 3;

class FFProgramGLES
{
public:
    uint32_t GetGLProgram() const { return m_Program; }
    const GpuProgramParameters& GetParameters() const { return m_Parameters; }

private:
    friend FFProgramGLES* CreateFFProgram(uint32_t vertexShader, uint32_t fragmentShader);
    friend void ApplyFFProgram(FFProgramGLES& program, const BuiltinShaderValues& builtins, GfxDevice& device);
    friend void DestroyFFProgram(FFProgramGLES*& program);

    uint32_t m_VertexShader = 0;
    uint32_t m_FragmentShader = 0;
    uint32_t m_Program = 0;
    GpuProgramParameters m_Parameters;
    UniformCacheGLES m_Uniforms;
};

// Links the two shaders (owned by the caller) with the emulation's attribute
// locations; sampler i reads texture unit i. Never null.
FFProgramGLES* CreateFFProgram(uint32_t vertexShader, uint32_t fragmentShader);
// Makes the program current with its uniforms from the built-in values.
void ApplyFFProgram(FFProgramGLES& program, const BuiltinShaderValues& builtins, GfxDevice& device);
void DestroyFFProgram(FFProgramGLES*& program);
