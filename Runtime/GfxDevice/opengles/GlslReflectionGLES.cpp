// Reading a linked program's uniforms, blocks, images and storage buffers
// into the engine's parameter lists. Names are read into buffers sized by
// GL's own maximum name length, so no name is cut or overflows.
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
// Old built-in style uniform names and the engine names they report.
const char* const kBuiltinUniformMap[][2] = {
    {"gl_ProjectionMatrix", "glstate_matrix_projection"},
    {"gl_NormalMatrix", "_glesNormalMatrix"},
    {"gl_ModelViewProjectionMatrix", "glstate_matrix_mvp"},
    {"gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0"},
    {"gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0"},
    {"gl_ModelViewMatrix", "glstate_matrix_modelview0"},
    {"_glesLightSource[0].diffuse", "moxel_LightColor0"},
    {"_glesLightSource[1].diffuse", "moxel_LightColor1"},
    {"_glesLightSource[2].diffuse", "moxel_LightColor2"},
    {"_glesLightSource[3].diffuse", "moxel_LightColor3"},
    {"_glesLightSource[0].position", "moxel_LightPosition0"},
    {"_glesLightSource[1].position", "moxel_LightPosition1"},
    {"_glesLightSource[2].position", "moxel_LightPosition2"},
    {"_glesLightSource[3].position", "moxel_LightPosition3"},
    {"_glesLightSource[0].spotDirection", "moxel_SpotDirection0"},
    {"_glesLightSource[1].spotDirection", "moxel_SpotDirection1"},
    {"_glesLightSource[2].spotDirection", "moxel_SpotDirection2"},
    {"_glesLightSource[3].spotDirection", "moxel_SpotDirection3"},
    {"_glesLightSource[0].atten", "moxel_LightAtten0"},
    {"_glesLightSource[1].atten", "moxel_LightAtten1"},
    {"_glesLightSource[2].atten", "moxel_LightAtten2"},
    {"_glesLightSource[3].atten", "moxel_LightAtten3"},
    {"_glesLightModel.ambient", "glstate_lightmodel_ambient"},
};

// Cut off by GetReportedUniformName, so "hlslcc_zcmp_Shadow" is reported as "_Shadow".
constexpr const char kComparisonSamplerPrefix[] = "hlslcc_zcmp";
// The suffix has 8 characters and sizeof also counts the terminator, so the minimum below is 9:
// "a_counter" is long enough, "_counter" alone is not.
constexpr const char kCounterSuffix[] = "_counter";
// A counter's name is at least one character before its suffix.
constexpr size_t kMinCounterNameLength = sizeof(kCounterSuffix);
// Larger uniform arrays are reported with this many elements.
constexpr int kMaxUniformArraySize = 99;
// Elements of a vector array inside a block lie this many bytes apart.
constexpr int kBlockVectorStride = 16;

// No enumerator is 0, which leaves 0 free for SamplerDimension to mean that a type is not one of
// its samplers.
enum TextureDimension : int
{
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
};

// How a scalar or vector GL type is reported: its number of components and the engine's parameter
// type.
struct UniformKind
{
    GLenum type;
    int columns;
    ShaderParamType paramType;
};

// Only float has separate types for scalar and vector. Integer, unsigned and boolean uniforms keep
// one type for all sizes and differ in the column count alone.
const UniformKind kVectorKinds[] = {
    {GL_FLOAT, 1, kShaderParamFloat},      {GL_FLOAT_VEC2, 2, kShaderParamVector},
    {GL_FLOAT_VEC3, 3, kShaderParamVector}, {GL_FLOAT_VEC4, 4, kShaderParamVector},
    {GL_INT, 1, kShaderParamInt},          {GL_INT_VEC2, 2, kShaderParamInt},
    {GL_INT_VEC3, 3, kShaderParamInt},     {GL_INT_VEC4, 4, kShaderParamInt},
    {GL_BOOL, 1, kShaderParamBool},        {GL_BOOL_VEC2, 2, kShaderParamBool},
    {GL_BOOL_VEC3, 3, kShaderParamBool},   {GL_BOOL_VEC4, 4, kShaderParamBool},
    {GL_UNSIGNED_INT, 1, kShaderParamUInt}, {GL_UNSIGNED_INT_VEC2, 2, kShaderParamUInt},
    {GL_UNSIGNED_INT_VEC3, 3, kShaderParamUInt}, {GL_UNSIGNED_INT_VEC4, 4, kShaderParamUInt},
};

// Used for membership only: a uniform of one of these types is reported by name and image unit,
// without its dimension or format.
const GLenum kImageTypes[] = {GL_IMAGE_2D,
                              GL_IMAGE_3D,
                              GL_IMAGE_CUBE,
                              GL_IMAGE_2D_ARRAY,
                              GL_INT_IMAGE_2D,
                              GL_INT_IMAGE_3D,
                              GL_INT_IMAGE_CUBE,
                              GL_INT_IMAGE_2D_ARRAY,
                              GL_UNSIGNED_INT_IMAGE_2D,
                              GL_UNSIGNED_INT_IMAGE_3D,
                              GL_UNSIGNED_INT_IMAGE_CUBE,
                              GL_UNSIGNED_INT_IMAGE_2D_ARRAY};

// The result points into the static table and stays valid. Null tells ReflectUniform to go on to
// the matrix, sampler and image types.
const UniformKind* FindVectorKind(GLenum type)
{
    for (const UniformKind& kind : kVectorKinds)
    {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

// Shadow samplers give the same dimension as plain ones, so the comparison mode is not visible in
// the reported parameter.
int SamplerDimension(GLenum type)
{
    switch (type)
    {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
        return kTexDim2D;
    case GL_SAMPLER_3D:
        return kTexDim3D;
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_CUBE_SHADOW:
        return kTexDimCube;
    default:
        return 0;
    }
}

bool IsImageType(GLenum type)
{
    for (const GLenum image : kImageTypes)
    {
        if (image == type)
            return true;
    }
    return false;
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    // The length test must come first: for a text shorter than the suffix the subtraction would
    // wrap around to a huge position.
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// A name buffer of GL's maximum name length (which counts the terminator).
std::vector<char> NameBuffer(GLint maxLength) { return std::vector<char>(static_cast<size_t>(maxLength) + 1, '\0'); }

// State shared by the reflection steps of one ReflectProgram call. The counter buffers fill
// atomicBindings, the uniforms read it and fill counters, and the storage buffers read counters,
// so the steps depend on their order. It holds references and borrowed pointers and must not
// outlive the call.
struct ReflectionContext
{
    GLDispatchGLES& api;
    uint32_t program;
    GpuProgramParameters& parameters;
    PropertyNameSet* names;
    bool assignTextureUnits;
    const GpuProgramParameters* declared;
    // Binding of each atomic counter buffer, by buffer index.
    std::vector<GLint> atomicBindings;
    // Storage buffers' counters: property name and counter binding.
    std::vector<std::pair<std::string, int>> counters;
};

// Returns -1 when the entry point is absent, as on ES 2.0, which has no uniform blocks. The
// uniform then counts as lying outside any block.
GLint ActiveUniformValue(const ReflectionContext& context, GLuint index, GLenum name)
{
    GLint value = -1;
    if (context.api.gl.glGetActiveUniformsiv != nullptr)
        context.api.gl.glGetActiveUniformsiv(context.program, 1, &index, name, &value);
    return value;
}

// The entry point is used without a null test, so callers must first make sure that the device has
// compute shaders. The value starts at -1, which is what callers see if GL writes nothing.
GLint ResourceValue(const ReflectionContext& context, GLenum interface, GLuint index, GLenum property)
{
    GLint value = -1;
    context.api.gl.glGetProgramResourceiv(context.program, interface, index, 1, &property, 1, nullptr, &value);
    return value;
}

std::string ResourceName(const ReflectionContext& context, GLenum interface, GLuint index)
{
    GLint maxLength = 0;
    context.api.gl.glGetProgramInterfaceiv(context.program, interface, GL_MAX_NAME_LENGTH, &maxLength);
    std::vector<char> name = NameBuffer(maxLength);
    GLsizei length = 0;
    context.api.gl.glGetProgramResourceName(context.program, interface, index, static_cast<GLsizei>(name.size()),
                                             &length, name.data());
    // GL's reported length leaves out the terminator, so the string gets exactly the characters of
    // the name.
    return std::string(name.data(), static_cast<size_t>(length));
}

// The bind index the description gave the block of that name; -1 when none.
int DeclaredBindIndex(const GpuProgramParameters* declared, int nameID)
{
    if (declared == nullptr)
        return -1;
    for (const ConstantBufferInfo& block : declared->GetConstantBuffers())
        if (block.nameID == nameID)
            return block.bindIndex;
    return -1;
}

// Records each active block with its size in bytes and ties it to a binding point. Finish later
// registers the recorded blocks with the device.
void ReflectUniformBlocks(ReflectionContext& context)
{
    const GLEntryPoints& gl = context.api.gl;
    GLint count = 0;
    gl.glGetProgramiv(context.program, GL_ACTIVE_UNIFORM_BLOCKS, &count);
    GLint maxLength = 0;
    gl.glGetProgramiv(context.program, GL_ACTIVE_UNIFORM_BLOCK_MAX_NAME_LENGTH, &maxLength);
    std::vector<char> name = NameBuffer(maxLength);
    for (GLint i = 0; i < count; ++i)
    {
        GLsizei length = 0;
        gl.glGetActiveUniformBlockName(context.program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()),
                                       &length, name.data());
        GLint size = 0;
        gl.glGetActiveUniformBlockiv(context.program, static_cast<GLuint>(i), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        const std::string blockName(name.data(), static_cast<size_t>(length));
        // Blocks are matched by the index of their property name, not by their position, since
        // GL's block order need not follow the declared one.
        const int bindIndex = DeclaredBindIndex(context.declared, GetPropertyNameIndex(blockName.c_str()));
        context.parameters.AddConstantBuffer(blockName.c_str(), size, bindIndex);
        // A block declared with bind index 5 is bound at 5. An undeclared one at position 2 is
        // bound at 2, while the parameter list records -1 for it.
        gl.glUniformBlockBinding(context.program, static_cast<GLuint>(i),
                                 static_cast<GLuint>(bindIndex >= 0 ? bindIndex : i));
    }
}

void ReflectAtomicCounterBuffers(ReflectionContext& context)
{
    GLint count = 0;
    context.api.gl.glGetProgramInterfaceiv(context.program, GL_ATOMIC_COUNTER_BUFFER, GL_ACTIVE_RESOURCES, &count);
    // One entry is added per buffer, failed queries included, so a position in atomicBindings
    // equals GL's buffer index. ReflectUniform relies on that when it looks up a counter.
    for (GLint i = 0; i < count; ++i)
        context.atomicBindings.push_back(
            ResourceValue(context, GL_ATOMIC_COUNTER_BUFFER, static_cast<GLuint>(i), GL_BUFFER_BINDING));
}

// One uniform as reflection saw it.
struct ReflectedUniform
{
    // GL's active uniform index, used for property queries. It is not the location, which is
    // looked up by name.
    GLuint index = 0;
    std::string name;
    GLint arraySize = 1;
    GLenum type = 0;
    // Inside a uniform block this holds the byte offset in the block instead of a location.
    GLint location = -1;
    // -1 outside a block; for atomic counters, the counter buffer index.
    GLint block = -1;
};

void AddVectorArray(ReflectionContext& context, const ReflectedUniform& uniform, const UniformKind& kind,
                    const std::string& glBase, const std::string& reported, int elements)
{
    // The array first gets an entry of its own with 0 columns under the bare name, followed by one
    // entry per element. For "_Colors" with two elements the list gains "_Colors", "_Colors0" and
    // "_Colors1".
    context.parameters.AddValueParameter(uniform.location, 0, kind.paramType, reported.c_str(), uniform.block,
                                         context.names);
    for (int i = 0; i < elements; ++i)
    {
        // In a block the place is computed: offset 32 gives 32, 48 and 64 for three elements.
        // Elsewhere each element's location is asked for by its indexed GL name, because GL does
        // not promise consecutive locations in this API.
        const GLint location =
            uniform.block >= 0
                ? uniform.location + kBlockVectorStride * i
                : context.api.gl.glGetUniformLocation(context.program,
                                                      (glBase + "[" + std::to_string(i) + "]").c_str());
        context.parameters.AddValueParameter(location, kind.columns, kind.paramType,
                                             (reported + std::to_string(i)).c_str(), uniform.block, context.names);
    }
}

void AddMatrix(ReflectionContext& context, const ReflectedUniform& uniform, bool isArray, const std::string& glBase,
               const std::string& reported, int elements)
{
    // The caller lets only the two square float types through, so anything that is not
    // GL_FLOAT_MAT3 is 4 by 4.
    const int16_t size = uniform.type == GL_FLOAT_MAT3 ? 3 : 4;
    if (!isArray)
    {
        context.parameters.AddMatrixParameter(uniform.location, size, reported.c_str(), size, size, uniform.block,
                                              context.names);
        return;
    }
    // Matrix elements differ in size, so the stride comes from GL rather than from a constant.
    // With offset 64 and stride 64, element 2 lies at 192. Outside a block the stride is not used.
    const GLint stride = uniform.block >= 0 ? ActiveUniformValue(context, uniform.index, GL_UNIFORM_ARRAY_STRIDE) : 0;
    for (int i = 0; i < elements; ++i)
    {
        const GLint location =
            uniform.block >= 0
                ? uniform.location + stride * i
                : context.api.gl.glGetUniformLocation(context.program,
                                                      (glBase + "[" + std::to_string(i) + "]").c_str());
        // Unlike vector arrays, a matrix array gets no entry under its bare name, only the
        // numbered elements.
        context.parameters.AddMatrixParameter(location, size, (reported + std::to_string(i)).c_str(), size, size,
                                              uniform.block, context.names);
    }
}

void AddSampler(ReflectionContext& context, const ReflectedUniform& uniform, const char* reported, int dimension)
{
    GLint unit = 0;
    if (context.assignTextureUnits)
    {
        // The number of textures recorded so far is the next free unit, so samplers get 0, 1, 2 in
        // reflection order. It has to be read before the new texture is added below.
        unit = static_cast<GLint>(context.parameters.GetTextureParams().size());
        // Writes to the program in use, which is why the reflected program must be current.
        context.api.gl.glUniform1i(uniform.location, unit);
    }
    else
        context.api.gl.glGetUniformiv(context.program, uniform.location, &unit);
    // The unit is passed in both number arguments, and ApplyProgram later uses the stored location
    // as the unit to bind to.
    context.parameters.AddTextureParameter(reported, unit, unit, dimension, context.names);
}

// Finds where the uniform lives, works out its reported name, then sorts it by type. The first
// matching kind adds the parameter and returns, and a type that matches none is dropped without a
// message.
void ReflectUniform(ReflectionContext& context, ReflectedUniform& uniform)
{
    // These uniforms never enter the parameter lists, so no value is streamed for them.
    if (uniform.name == "_moxel_FogParams" || uniform.name == "_moxel_FogColor" || uniform.name.starts_with("gl_"))
        return;
    uniform.location = context.api.gl.glGetUniformLocation(context.program, uniform.name.c_str());
    // Block members and atomic counters have no location although they are active. Their byte
    // offset takes its place, and the block index tells the two meanings apart.
    if (uniform.location == -1)
    {
        uniform.location = ActiveUniformValue(context, uniform.index, GL_UNIFORM_OFFSET);
        uniform.block = ActiveUniformValue(context, uniform.index, GL_UNIFORM_BLOCK_INDEX);
        // An atomic counter belongs to no uniform block, so its counter buffer index is asked for
        // instead. The query is allowed only where program resource queries exist, hence the
        // capability test.
        if (uniform.block < 0 && GetDeviceCaps().hasComputeShaders)
            uniform.block = ResourceValue(context, GL_UNIFORM, uniform.index, GL_ATOMIC_COUNTER_BUFFER_INDEX);
    }

    bool endsWithIndexZero = false;
    const bool isArray = IsArrayUniformName(uniform.name.c_str(), static_cast<unsigned>(uniform.name.size()),
                                            uniform.arraySize, &endsWithIndexZero);
    int elements = uniform.arraySize;
    // Only the number of reported elements is cut. An array of 120 logs the error and is reported
    // as elements 0 to 98, and the rest cannot be set through the lists.
    if (elements > kMaxUniformArraySize)
    {
        LogError("GLSL: array sizes larger than 99 not supported");
        elements = kMaxUniformArraySize;
    }
    // Drops the three characters of "[0]": "_Colors[0]" becomes "_Colors", from which the helpers
    // build "_Colors[1]" for GL and "_Colors1" for the engine.
    const std::string glBase = endsWithIndexZero ? uniform.name.substr(0, uniform.name.size() - 3) : uniform.name;
    // A name that is not an array keeps its inner indices, so "_glesLightSource[1].diffuse" still
    // matches its row in the built-in map. GL calls keep using glBase or the original name,
    // because GL does not know the reported one.
    const std::string reported = GetReportedUniformName((isArray ? glBase : uniform.name).c_str());

    if (const UniformKind* kind = FindVectorKind(uniform.type))
    {
        if (isArray)
            AddVectorArray(context, uniform, *kind, glBase, reported, elements);
        else
            context.parameters.AddValueParameter(uniform.location, kind->columns, kind->paramType,
                                                 reported.c_str(), uniform.block, context.names);
        return;
    }
    if (uniform.type == GL_FLOAT_MAT3 || uniform.type == GL_FLOAT_MAT4)
    {
        AddMatrix(context, uniform, isArray, glBase, reported, elements);
        return;
    }
    if (const int dimension = SamplerDimension(uniform.type); dimension != 0)
    {
        AddSampler(context, uniform, reported.c_str(), dimension);
        return;
    }
    if (IsImageType(uniform.type))
    {
        // The unit is only read. In ES 3.1 an image's unit is fixed by the layout in the shader
        // and cannot be set with glUniform1i.
        GLint unit = 0;
        context.api.gl.glGetUniformiv(context.program, uniform.location, &unit);
        context.parameters.AddImageParameter(reported.c_str(), unit);
        return;
    }
    const bool hasCompute = GetDeviceCaps().hasComputeShaders;
    // Only counters whose name follows the suffix rule are kept, since the name is the sole link
    // to their storage buffer.
    if (uniform.type == GL_UNSIGNED_INT_ATOMIC_COUNTER && hasCompute && reported.size() >= kMinCounterNameLength &&
        EndsWith(reported, kCounterSuffix))
    {
        const size_t buffer = static_cast<size_t>(uniform.block);
        // The sign is tested before the converted index is used, because -1 becomes a huge number
        // as size_t. A counter without a known buffer gets binding -1.
        const int binding =
            uniform.block >= 0 && buffer < context.atomicBindings.size() ? context.atomicBindings[buffer] : -1;
        // "_Particles_counter" is kept as "_Particles", the name under which ReflectStorageBuffers
        // looks for it.
        context.counters.emplace_back(reported.substr(0, reported.size() - std::strlen(kCounterSuffix)), binding);
    }
}

void ReflectUniforms(ReflectionContext& context)
{
    const GLEntryPoints& gl = context.api.gl;
    GLint count = 0;
    gl.glGetProgramiv(context.program, GL_ACTIVE_UNIFORMS, &count);
    GLint maxLength = 0;
    gl.glGetProgramiv(context.program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    // One buffer serves every uniform. It is large enough for the longest name, and each name is
    // copied out before the next query overwrites it.
    std::vector<char> name = NameBuffer(maxLength);
    for (GLint i = 0; i < count; ++i)
    {
        ReflectedUniform uniform;
        uniform.index = static_cast<GLuint>(i);
        GLsizei length = 0;
        // GL reports an array size of 1 for a uniform that is not an array, so the size alone does
        // not tell it from an array of one element. The name is needed too.
        gl.glGetActiveUniform(context.program, uniform.index, static_cast<GLsizei>(name.size()), &length,
                              &uniform.arraySize, &uniform.type, name.data());
        uniform.name.assign(name.data(), static_cast<size_t>(length));
        ReflectUniform(context, uniform);
    }
}

// Must run after ReflectUniforms, which collects the counters. Run earlier, it would find the list
// empty and report each buffer without a counter.
void ReflectStorageBuffers(ReflectionContext& context)
{
    GLint count = 0;
    context.api.gl.glGetProgramInterfaceiv(context.program, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const std::string name = ResourceName(context, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(i));
        const GLint binding = ResourceValue(context, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(i),
                                            GL_BUFFER_BINDING);
        // Stays -1 when no counter carries the buffer's name.
        int counterBinding = -1;
        for (const auto& [counterName, counter] : context.counters)
        {
            // The whole block name has to match, and the first match wins.
            if (counterName == name)
            {
                counterBinding = counter;
                break;
            }
        }
        context.parameters.AddBufferParameter(binding, name.c_str(), context.names, counterBinding);
    }
}
}  // namespace

// Returns either a string from the static map or a pointer into the argument, so the result may
// live no longer than `name`. ReflectUniform copies it into a string at once.
const char* GetReportedUniformName(const char* name)
{
    for (const auto& row : kBuiltinUniformMap)
    {
        // The map needs an exact match and is tried before the prefix, so a mapped name is not
        // shortened.
        if (std::strcmp(row[0], name) == 0)
            return row[1];
    }
    const size_t prefixLength = std::strlen(kComparisonSamplerPrefix);
    if (std::strncmp(name, kComparisonSamplerPrefix, prefixLength) == 0)
        return name + prefixLength;
    return name;
}

void ReflectProgram(GLDispatchGLES& api, uint32_t program, GpuProgramParameters& parameters,
                    PropertyNameSet* propertyNames, bool assignTextureUnits, const GpuProgramParameters* declared)
{
    const DeviceCaps& caps = GetDeviceCaps();
    // The two empty lists at the end are filled by the steps below.
    ReflectionContext context{api, program, parameters, propertyNames, assignTextureUnits, declared, {}, {}};
    if (caps.gles.hasUniformBuffers)
        ReflectUniformBlocks(context);
    // Has to come before ReflectUniforms, where a counter's binding is looked up by buffer index.
    // Without these entries each counter would get -1.
    if (caps.hasComputeShaders)
        ReflectAtomicCounterBuffers(context);
    ReflectUniforms(context);
    if (caps.hasComputeShaders)
        ReflectStorageBuffers(context);
}
