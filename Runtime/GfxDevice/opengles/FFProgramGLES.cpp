/*
 * Builds, applies and destroys the linked programs that stand in for fixed-function drawing.
 * Creation binds attribute locations, links, reflects the uniforms and registers the constant
 * buffers; applying then makes the program current and feeds it from those reflected tables. All
 * three functions reach GL through the current device state, and creating or applying without one
 * sends nothing to GL.
 */
#include "Runtime/GfxDevice/opengles/FFProgramGLES.h"

#include <string>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUnitsGLES.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
constexpr int kLabelKindProgram = 2;
constexpr int kSamplerUniforms = 4;

struct AttributeLocation
{
    const char* name;
    int location;
};
// Location -1 marks an entry that is never bound.
const AttributeLocation kAttributeLocations[] = {
    {"_glesVertex", 0},
    {"_glesColor", 1},
    {"_glesNormal", 2},
    {"_gles_unused__", -1},
    {"_glesMultiTexCoord0", kFFFirstTexCoordLocation},
    {"_glesMultiTexCoord1", kFFFirstTexCoordLocation + 1},
    {"_glesMultiTexCoord2", kFFFirstTexCoordLocation + 2},
    {"_glesMultiTexCoord3", kFFFirstTexCoordLocation + 3},
    {"_glesMultiTexCoord4", kFFFirstTexCoordLocation + 4},
    {"_glesMultiTexCoord5", kFFFirstTexCoordLocation + 5},
    {"_glesMultiTexCoord6", kFFFirstTexCoordLocation + 6},
    {"_glesMultiTexCoord7", kFFFirstTexCoordLocation + 7},
};
}  // namespace

FFProgramGLES* CreateFFProgram(uint32_t vertexShader, uint32_t fragmentShader)
{
    auto* object = LabelNewObject<FFProgramGLES>(kMemGfxDeviceId);
    DeviceStateGLES* state = GetCurrentDeviceStateGLES();
    if (state == nullptr || state->dispatch == nullptr)
        return object;
    GLDispatchGLES& api = *state->dispatch;
    object->m_VertexShader = vertexShader;
    object->m_FragmentShader = fragmentShader;
    uint32_t program = api.CreateProgram(vertexShader, 0, 0, 0, fragmentShader);
    const int maxAttributes = api.GetCaps().gles.maxVertexAttribs;
    for (const AttributeLocation& attribute : kAttributeLocations)
    {
        // Bindings take effect only at link time, so they come before LinkProgram. Locations past
        // the device's limit are skipped because GL rejects them: with 8 attributes, texture
        // coordinates 0 to 4 get locations 3 to 7 and the rest are left out.
        if (attribute.location != -1 && attribute.location < maxAttributes)
            api.gl.glBindAttribLocation(program, static_cast<GLuint>(attribute.location), attribute.name);
    }
    api.LinkProgram(program);
    // On failure m_Program stays 0, which ApplyFFProgram reads as having no uniforms to set.
    if (!api.CheckProgram(program))
        return object;
    object->m_Program = program;
    // glUniform1i writes to the program in use, so the switch must precede the sampler set-up
    // below.
    SwitchProgram(*state, program, false, 0);
    ReflectProgram(api, program, object->m_Parameters, nullptr, false);
    // Sampler values stay with a linked program, so setting them once is enough: u_sampler2 gets 2
    // and reads unit 2. A sampler the linker dropped reports -1 and is passed over.
    for (int i = 0; i < kSamplerUniforms; ++i)
    {
        const std::string name = "u_sampler" + std::to_string(i);
        const GLint location = api.gl.glGetUniformLocation(program, name.c_str());
        if (location != -1)
            api.gl.glUniform1i(location, i);
    }
    for (const ConstantBufferInfo& block : object->m_Parameters.GetConstantBuffers())
        state->constantBuffers.Add(block.nameID, block.byteSize);
    object->m_Parameters.MakeReady();
    // Sized from the reflected locations, so this has to follow ReflectProgram.
    object->m_Uniforms.Reset(HighestCachedLocation(object->m_Parameters));
    const char label[] = "FFP emulation";
    api.LabelObject(kLabelKindProgram, program, 0, label);
    return object;
}

void ApplyFFProgram(FFProgramGLES& program, const BuiltinShaderValues& builtins, GfxDevice& /*device*/)
{
    DeviceStateGLES* state = GetCurrentDeviceStateGLES();
    if (state == nullptr || state->dispatch == nullptr)
        return;
    SwitchProgram(*state, program.m_Program, false, 0);
    if (state->dispatch->GetCaps().gles.hasUniformBuffers)
    {
        state->constantBuffers.ResetBindings();
        // Reflection gave block i binding point i; the draw's commit binds
        // the blocks' buffers there, so the transform block reaches the program.
        const auto& blocks = program.m_Parameters.GetConstantBuffers();
        for (size_t i = 0; i < blocks.size(); ++i)
            state->constantBuffers.Find(blocks[i].nameID, static_cast<int>(i), blocks[i].byteSize);
    }
    if (program.m_Program != 0)
        SetUniformsFromValues(program.m_Uniforms, program.m_Parameters, builtins, nullptr);
}

// The object is freed even when no device state is left to delete the GL program. The caller's
// pointer is nulled, so a second call does nothing.
void DestroyFFProgram(FFProgramGLES*& program)
{
    if (program == nullptr)
        return;
    if (DeviceStateGLES* state = GetCurrentDeviceStateGLES(); state != nullptr && state->dispatch != nullptr)
        state->dispatch->DeleteProgram(program->m_Program);
    LabelDeleteObject(program, kMemGfxDeviceId);
    program = nullptr;
}
