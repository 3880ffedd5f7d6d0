/*
 * Compiles compute source into GL programs, copies their reflected resources into a kernel
 * description, sets their uniforms and dispatches them. The handle from creation goes to the
 * resolve step, which records where each named constant buffer, buffer, texture and image is
 * bound. Uniform calls reach GL through the current dispatch, while the other entry points work on
 * the device state passed in. A kernel's resources must be bound before its dispatch, because
 * binding them collects the barriers that the dispatch then issues. With a null program,
 * resolving, setting uniforms, destroying and dispatching do nothing.
 */
#include "Runtime/GfxDevice/opengles/ComputeProgramGLES.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderProperties/ComputeKernelDescription.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/MemoryBarriersGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUnitsGLES.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// Stored once for each texture of a fresh reflection, so that the sampler list stays index for
// index with the texture list.
constexpr int32_t kNoBuiltInSampler = 4;

// Linear search that gives null when no entry has the name. The result points into the vector, so
// callers can edit the entry in place, but it must not be held across a push or an erase.
template <class Entry>
Entry* FindByName(std::vector<Entry>& entries, int32_t nameID)
{
    auto found = std::find_if(entries.begin(), entries.end(), [nameID](const Entry& e) { return e.nameID == nameID; });
    return found != entries.end() ? &*found : nullptr;
}

// Splits each reflected block in two: the member layout goes to the descriptions once per name,
// while the kernel's own list gets just the name and byte size.
void ResolveConstantBuffers(const GpuProgramParameters& reflected, Shadrix::ComputeKernelDescription& kernel,
                            std::vector<Shadrix::ComputeConstantBufferDescription>& descriptions)
{
    for (const ConstantBufferInfo& block : reflected.GetConstantBuffers())
    {
        // The first layout seen under a name is kept; a later block of that name still gets its
        // kernel entry below.
        if (FindByName(descriptions, block.nameID) == nullptr)
        {
            Shadrix::ComputeConstantBufferDescription description;
            description.nameID = block.nameID;
            description.members.assign(block.parameters.begin(), block.parameters.end());
            descriptions.push_back(std::move(description));
        }
        kernel.constantBuffers.push_back({block.nameID, block.byteSize});
    }
}

// Without `keep`, named buffers are appended as reflected. With it, the kernel's own entries
// decide what exists: their bindings are refreshed, and a reflected buffer that the kernel does
// not list is passed over.
void ResolveBuffers(const GpuProgramParameters& reflected, Shadrix::ComputeKernelDescription& kernel, bool keep)
{
    for (const BufferParameter& buffer : reflected.GetBufferParams())
    {
        // The list is indexed by binding; unused bindings leave unnamed gaps.
        if (buffer.nameID == -1)
            continue;
        if (!keep)
        {
            kernel.buffers.push_back({buffer.nameID, buffer.index, buffer.value});
            continue;
        }
        // The kernel may list the buffer as read or as a random write, so both lists are searched,
        // the read list first.
        Shadrix::ComputeKernelBuffer* entry = FindByName(kernel.buffers, buffer.nameID);
        if (entry == nullptr)
            entry = FindByName(kernel.randomWrites, buffer.nameID);
        if (entry == nullptr)
            continue;
        entry->binding = buffer.index;
        // A negative value leaves the entry's earlier counter binding alone; 0 is a real binding
        // and is taken.
        if (buffer.value >= 0)
            entry->counterBinding = buffer.value;
    }
}

// Without `keep`, textures and samplers are appended in pairs. With it, textures that the program
// still has get their new unit and keep their sampler, and the rest are removed from both lists.
void ResolveTextures(const GpuProgramParameters& reflected, Shadrix::ComputeKernelDescription& kernel, bool keep)
{
    const auto& textures = reflected.GetTextureParams();
    if (!keep)
    {
        for (const TextureParameter& texture : textures)
        {
            kernel.textures.push_back({texture.nameID, texture.location});
            kernel.samplers.push_back(kNoBuiltInSampler);
        }
        return;
    }
    // Walking backwards keeps an erase from shifting entries not yet visited. With A, B, C listed
    // and B gone from the program, C is updated at 2, B is erased at 1 so that C moves there, and
    // A is then handled at 0.
    for (size_t i = kernel.textures.size(); i-- > 0;)
    {
        auto found = std::find_if(textures.begin(), textures.end(), [&](const TextureParameter& texture) {
            return texture.nameID == kernel.textures[i].nameID;
        });
        if (found != textures.end())
        {
            kernel.textures[i].unit = found->location;
            continue;
        }
        kernel.textures.erase(kernel.textures.begin() + static_cast<std::ptrdiff_t>(i));
        // The sampler at the same index must go too, or later textures would pair with the wrong
        // sampler. The size test covers a sampler list shorter than the texture list.
        if (i < kernel.samplers.size())
            kernel.samplers.erase(kernel.samplers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Without `keep`, each image becomes a random write with counter binding -1, as images have no
// counter. With it, entries already listed under the image's name take the new unit and others are
// not added.
void ResolveImages(const GpuProgramParameters& reflected, Shadrix::ComputeKernelDescription& kernel, bool keep)
{
    for (const ImageParameter& image : reflected.GetImageParams())
    {
        if (!keep)
            kernel.randomWrites.push_back({image.nameID, image.unit, -1});
        else if (Shadrix::ComputeKernelBuffer* entry = FindByName(kernel.randomWrites, image.nameID))
            entry->binding = image.unit;
    }
}

// The setter of each vector width, from one to four components.
template <class Value>
using ProgramVectorSetter = void (*)(GLuint, GLint, GLsizei, const Value*);
// Picks the setter by row count, so a three-component vector uses setters[2]. Row counts outside 1
// to 4 set nothing rather than index past the table. The array size is passed as the number of
// vectors, not of scalars.
template <class Value>
void SetVectorUniform(const ProgramVectorSetter<Value> (&setters)[4], GLuint program,
                      const ComputeUniformDescription& uniform, const Value* values)
{
    if (uniform.rows >= 1 && uniform.rows <= 4)
        setters[uniform.rows - 1](program, uniform.location, uniform.arraySize, values);
}

// One column means a scalar or vector and goes through the width table; more columns mean a matrix
// and need a setter for the exact shape.
void SetFloatUniform(const GLEntryPoints& gl, GLuint program, const ComputeUniformDescription& uniform,
                     const float* values)
{
    if (uniform.columns == 1)
    {
        const ProgramVectorSetter<GLfloat> setters[4] = {gl.glProgramUniform1fv, gl.glProgramUniform2fv,
                                                         gl.glProgramUniform3fv, gl.glProgramUniform4fv};
        SetVectorUniform(setters, program, uniform, values);
        return;
    }
    // Matrices go untransposed; one-row shapes with several columns have no setter.
    const GLsizei count = uniform.arraySize;
    const GLint location = uniform.location;
    // Columns form the tens digit and rows the units, matching GL's columns-by-rows naming: 4
    // columns of 3 rows give 43 and the 4x3 setter. Shapes without a case set nothing.
    switch (uniform.columns * 10 + uniform.rows)
    {
        case 22: gl.glProgramUniformMatrix2fv(program, location, count, GL_FALSE, values); return;
        case 23: gl.glProgramUniformMatrix2x3fv(program, location, count, GL_FALSE, values); return;
        case 24: gl.glProgramUniformMatrix2x4fv(program, location, count, GL_FALSE, values); return;
        case 32: gl.glProgramUniformMatrix3x2fv(program, location, count, GL_FALSE, values); return;
        case 33: gl.glProgramUniformMatrix3fv(program, location, count, GL_FALSE, values); return;
        case 34: gl.glProgramUniformMatrix3x4fv(program, location, count, GL_FALSE, values); return;
        case 42: gl.glProgramUniformMatrix4x2fv(program, location, count, GL_FALSE, values); return;
        case 43: gl.glProgramUniformMatrix4x3fv(program, location, count, GL_FALSE, values); return;
        case 44: gl.glProgramUniformMatrix4fv(program, location, count, GL_FALSE, values); return;
        default: return;
    }
}
}  // namespace

GfxComputeProgram* CreateComputeProgramGLES(DeviceStateGLES& state, const char* source, size_t length)
{
    GLDispatchGLES& api = *state.dispatch;
    if (!api.GetCaps().hasComputeShaders || source == nullptr)
        return nullptr;
    // The copy adds the terminating zero that c_str() promises, so the source needs only `length`
    // readable bytes.
    const std::string text(source, length);
    uint32_t shader = api.CompileShader(kGLShaderCompute, text.c_str());
    if (!api.CheckShader(shader))
        return nullptr;
    uint32_t program = api.CreateComputeProgram(shader);
    // The program keeps what it linked; the shader object is not needed again.
    api.DeleteShader(shader);
    if (!api.CheckProgram(program))
    {
        LogError("ERROR: Unable to link compute shader!");
        // A handle to no program would be dispatched as if it were one.
        return nullptr;
    }
    auto* handle = LabelNewObject<GfxComputeProgram>(kMemGfxDeviceId);
    handle->program = program;
    return handle;
}

// Takes the pointer by reference and nulls it, so a second call through the same variable does
// nothing. The GL program goes first because its name is stored in the object being freed.
void DestroyComputeProgramGLES(DeviceStateGLES& state, GfxComputeProgram*& program)
{
    if (program == nullptr)
        return;
    state.dispatch->DeleteProgram(program->program);
    LabelDeleteObject(program, kMemGfxDeviceId);
    program = nullptr;
}

// With `keepExisting` the kernel's texture, buffer and random-write lists survive and are matched
// by name against the program; without it they are emptied and rebuilt.
void ResolveComputeProgramResourcesGLES(DeviceStateGLES& state, GfxComputeProgram* program,
                                        Shadrix::ComputeKernelDescription& kernel,
                                        std::vector<Shadrix::ComputeConstantBufferDescription>& constantBuffers,
                                        std::vector<ValueParameter>& parameters, bool keepExisting)
{
    if (program == nullptr)
        return;
    if (!keepExisting)
    {
        kernel.textures.clear();
        kernel.samplers.clear();
        kernel.buffers.clear();
        kernel.randomWrites.clear();
    }
    // Constant buffers are rebuilt in both modes, since their resolver appends and has no matching
    // mode.
    kernel.constantBuffers.clear();
    constantBuffers.clear();
    SwitchProgram(state, program->program, false, 0);
    GpuProgramParameters reflected;
    ReflectProgram(*state.dispatch, program->program, reflected, nullptr, true);
    // Parameters are appended, so entries that the caller already holds stay in front.
    for (const ValueParameter& parameter : reflected.GetValueParams())
        parameters.push_back(parameter);
    ResolveConstantBuffers(reflected, kernel, constantBuffers);
    ResolveBuffers(reflected, kernel, keepExisting);
    ResolveTextures(reflected, kernel, keepExisting);
    ResolveImages(reflected, kernel, keepExisting);
}

// Uses the glProgramUniform calls, which name their program, so it need not be the current one.
void SetComputeUniformGLES(GfxComputeProgram* program, const ComputeUniformDescription& uniform, size_t bytes,
                           const void* data)
{
    GLDispatchGLES* api = GetCurrentGLDispatch();
    if (program == nullptr || api == nullptr || data == nullptr)
        return;
    // Counted in 4-byte elements: a 4 by 4 matrix array of 2 expects 32 elements, or 128 bytes.
    // Leftover bytes are dropped, so 130 bytes still count as 32, and the clamp keeps huge sizes
    // from turning negative in the cast.
    const int expected = uniform.columns * uniform.rows * uniform.arraySize;
    const int given = static_cast<int>(std::min<size_t>(bytes / 4, static_cast<size_t>(INT32_MAX)));
    // Execution goes on to the setters after this warning: they read by the uniform's own shape
    // and array size, so the excess is never touched.
    if (given > expected)
        LogWarning(FormatString("ComputeShader: Trying to set uniform with %i elements whereas only %i were expected. "
                                "The excess data is being discarded.",
                                given, expected)
                       .c_str());
    else if (given < expected)
    {
        LogError(FormatString("ComputeShader: Trying to set uniform with %i elements whereas %i were expected. Could "
                              "not set uniform.",
                              given, expected)
                     .c_str());
        // Going on would make GL read past the end of the caller's data.
        return;
    }
    // An unlisted base type sets nothing. The integer cases choose their setter by rows alone;
    // columns matter only to the element count above.
    switch (uniform.baseType)
    {
        case kComputeUniformFloat:
            SetFloatUniform(api->gl, program->program, uniform, static_cast<const float*>(data));
            break;
        case kComputeUniformInt:
        {
            const GLEntryPoints& gl = api->gl;
            const ProgramVectorSetter<GLint> setters[4] = {gl.glProgramUniform1iv, gl.glProgramUniform2iv,
                                                           gl.glProgramUniform3iv, gl.glProgramUniform4iv};
            SetVectorUniform(setters, program->program, uniform, static_cast<const GLint*>(data));
            break;
        }
        case kComputeUniformUInt:
        {
            const GLEntryPoints& gl = api->gl;
            const ProgramVectorSetter<GLuint> setters[4] = {gl.glProgramUniform1uiv, gl.glProgramUniform2uiv,
                                                            gl.glProgramUniform3uiv, gl.glProgramUniform4uiv};
            SetVectorUniform(setters, program->program, uniform, static_cast<const GLuint*>(data));
            break;
        }
        default: break;
    }
}

// The three sizes are work group counts, not thread counts.
void DispatchComputeProgramGLES(DeviceStateGLES& state, GfxComputeProgram* program, int x, int y, int z)
{
    if (program == nullptr)
        return;
    SwitchProgram(state, program->program, false, 0);
    // The mask is set before the pending barriers are issued, and both must precede the dispatch
    // so that the kernel sees earlier writes to what it has bound.
    state.barriers.barrierMask = kBarrierMaskDispatch;
    IssuePendingMemoryBarriers(*state.dispatch, state.barriers);
    state.dispatch->gl.glDispatchCompute(static_cast<GLuint>(x), static_cast<GLuint>(y), static_cast<GLuint>(z));
}
