// Creating a GLSL program from its combined source, and applying a value
// stream to it before a draw.
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/ProgramBinaryCacheGLES.h"

namespace
{
// The dispatch object's stage number of each GLSL stage.
constexpr int kGLStageOf[] = {0, 4, 3, 1, 2};
// The table is indexed by GlslStage, so a stage added to the enum without an entry here stops the
// build instead of reading past the end.
static_assert(std::size(kGLStageOf) == kGlslStageCount);

bool StageTextHas(const std::string& text, const char* fragment) { return text.find(fragment) != std::string::npos; }

const char* ShaderNameOf(const GpuProgramCreationOutput& output)
{
    // The result goes into a %s format, where a null pointer is not allowed.
    return output.shaderName != nullptr ? output.shaderName : "<unknown>";
}

// Slot 0 stays reserved, so the vertex shader sits in slot 1 and the domain shader in slot 5.
int ShaderSlot(GlslStage stage) { return stage + 1; }

// The stage text as compiled: ES 2.0 fragment texts without a default float
// precision get one (GLSL ES 1.00 has none for fragment shaders), and
// geometry and tessellation texts get one unless they state both.
std::string PatchStageText(GlslStage stage, const std::string& text, int level, bool highp)
{
    // The match is literal: the same statement written with two blanks between its words counts as
    // missing.
    const bool hasHighp = StageTextHas(text, "precision highp float");
    const bool hasMediump = StageTextHas(text, "precision mediump float");
    if (stage == kGlslStageFragment)
        return level == 1 && !hasHighp && !hasMediump ? InsertDefaultPrecision(text, highp) : text;
    // Vertex texts need no line, because GLSL ES already gives float a high default precision in
    // vertex shaders.
    if (stage == kGlslStageVertex || (hasHighp && hasMediump))
        return text;
    return InsertDefaultPrecision(text, highp);
}

}  // namespace

// Matrices and arrays are left out of the maximum. With a vector at location 3 and a matrix at 7
// the result is 3, and Finish then sizes the uniform cache for locations 0 to 3.
int HighestCachedLocation(const GpuProgramParameters& parameters)
{
    int highest = -1;
    for (const ValueParameter& parameter : parameters.GetValueParams())
    {
        if (parameter.isMatrix == 0 && parameter.arrayCount == 1 && parameter.rows == 1)
            highest = std::max(highest, static_cast<int>(parameter.location));
    }
    return highest;
}

GlslGpuProgramGLES::GlslGpuProgramGLES(const std::string& source, GpuProgramCreationOutput& output)
    : GpuProgram(kGpuProgramKindGLSL)
{
    if (source.empty())
        return;
    // Set before any work, and cleared only at the end of Finish, so each early exit on the way
    // leaves the program marked. An empty source returns above and does not touch the flag.
    m_NotSupported = 1;
    if (!Create(source, output))
        LogMessage(FormatString("Note: Creation of internal variant of shader '%s' failed.\n", ShaderNameOf(output))
                       .c_str(),
                   0, "", 0, kLogModeLog);
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    // GL objects can be deleted only through a dispatch, so without a current one the names are
    // dropped and no GL call is made.
    GLDispatchGLES* api = GetCurrentGLDispatch();
    if (api == nullptr)
        return;
    for (uint32_t& shader : m_Shaders)
        api->DeleteShader(shader);
    api->DeleteProgram(m_Program);
}

// Tries the binary cache first and compiles from source only when that gives no program. Both ways
// end in Finish, so reflection and the support flag are handled alike.
bool GlslGpuProgramGLES::Create(const std::string& source, GpuProgramCreationOutput& output)
{
    GLDispatchGLES* api = GetCurrentGLDispatch();
    if (api == nullptr)
    {
        LogError("OpenGL ES: a GLSL program was created without a current OpenGL ES device.");
        return false;
    }
    const GlslStageTexts stages = SplitGlslStages(source);
    VertexChannelMap* channels = output.CreateChannels();
    const DeviceCaps& caps = GetDeviceCaps();
    if (caps.gles.hasProgramBinaryCache)
    {
        // A result of 0 means there is no usable cached program, and the source path below takes
        // over. The channel map is passed along because BindVertexAttributes does not run for a
        // cached program.
        m_Program = LoadCachedProgram(*api, stages, channels);
        m_LoadedFromCache = m_Program != 0;
    }
    if (m_Program == 0)
    {
        const std::string& vertex = stages.texts[kGlslStageVertex];
        // Some devices offer no texture units to vertex shaders. Looking at the text gives a clear
        // message before any stage is compiled.
        if (caps.gles.maxVertexTextureUnits == 0 && (StageTextHas(vertex, "texture2D") || StageTextHas(vertex, "tex2D")))
        {
            LogError("GLES20: vprog textures are used, but not supported.\n");
            return false;
        }
        if (!CompileStages(*api, stages) || !LinkFromSource(*api, stages, channels))
            return false;
    }
    Finish(*api, stages, output);
    return true;
}

// Stops at the first stage that fails. Shaders compiled before it keep their slots in m_Shaders,
// and the destructor deletes them.
bool GlslGpuProgramGLES::CompileStages(GLDispatchGLES& api, const GlslStageTexts& stages)
{
    const int level = api.GetLevel();
    const bool highp = GetDeviceCaps().gles.hasFragmentHighp;
    // Vertex and fragment always; the others only when present, in this order.
    for (const GlslStage stage :
         {kGlslStageVertex, kGlslStageFragment, kGlslStageGeometry, kGlslStageHull, kGlslStageDomain})
    {
        const std::string& text = stages.texts[stage];
        const bool optional = stage != kGlslStageVertex && stage != kGlslStageFragment;
        if (optional && text.empty())
            continue;
        const std::string patched = PatchStageText(stage, text, level, highp);
        // A reference to the slot, so the name is stored before it is checked and a shader that
        // fails to compile is still released by the destructor.
        uint32_t& shader = m_Shaders[ShaderSlot(stage)];
        // The dispatch counts stages in another order than GlslStage: hull, 3 here, becomes 1
        // there, and fragment, 1 here, becomes 4.
        shader = api.CompileShader(kGLStageOf[stage], patched.c_str());
        if (!api.CheckShader(shader))
            return false;
    }
    return true;
}

bool GlslGpuProgramGLES::LinkFromSource(GLDispatchGLES& api, const GlslStageTexts& stages, VertexChannelMap* channels)
{
    // Gives 0 for a stage that was skipped, whose slot was never filled, and also for the
    // unknown-name marker, so that marker is not passed on as a shader.
    const auto attached = [this](GlslStage stage) {
        const uint32_t shader = m_Shaders[ShaderSlot(stage)];
        return shader == kGLUnknownName ? 0u : shader;
    };
    m_Program = api.CreateProgram(attached(kGlslStageVertex), attached(kGlslStageHull), attached(kGlslStageDomain),
                                  attached(kGlslStageGeometry), attached(kGlslStageFragment));
    // A program with too many inputs still links; its draws miss them.
    BindVertexAttributes(api, m_Program, stages.texts[kGlslStageVertex], channels);
    // Comes after BindVertexAttributes because locations bound later would not count until another
    // link.
    api.LinkProgram(m_Program);
    if (!api.CheckProgram(m_Program))
        return false;
    // Reached only after the link check passed, so a program that failed to link is not stored.
    StoreCachedProgram(api, stages, m_Program);
    return true;
}

// Runs for cached and freshly linked programs alike, so it may rely on the linked program and the
// stage texts but not on m_Shaders, which stays empty after a cache hit.
void GlslGpuProgramGLES::Finish(GLDispatchGLES& api, const GlslStageTexts& stages, GpuProgramCreationOutput& output)
{
    m_HasStage[kGlslStageVertex] = true;
    m_HasStage[kGlslStageFragment] = true;
    for (const GlslStage stage : {kGlslStageGeometry, kGlslStageHull, kGlslStageDomain})
        m_HasStage[stage] = !stages.texts[stage].empty();
    // Read before MakeCurrent below, which hands this count to the dispatch.
    if (m_HasStage[kGlslStageHull])
        api.gl.glGetProgramiv(m_Program, GL_TESS_CONTROL_OUTPUT_VERTICES, &m_PatchVertexCount);
    if (m_HasStage[kGlslStageGeometry])
        api.gl.glGetProgramiv(m_Program, GL_GEOMETRY_INPUT_TYPE, &m_GeometryInputType);

    // ReflectProgram sets sampler units with glUniform1i, which acts on the program in use, so the
    // program has to be current first.
    MakeCurrent(api);
    GpuProgramParameters& parameters = *output.CreateParameters();
    ReflectProgram(api, m_Program, parameters, output.propertyNames, true, output.declared);
    if (GfxDevice* device = GetRealGfxDevice())
    {
        for (const ConstantBufferInfo& block : parameters.GetConstantBuffers())
            device->RegisterConstantBuffer(block.nameID, block.byteSize);
    }
    parameters.MakeReady();
    // The cache size comes from the reflected locations, so this has to follow ReflectProgram.
    m_UniformCache.Reset(HighestCachedLocation(parameters));

    // With 16 units, 16 textures pass and 17 do not. Returning here keeps m_NotSupported set, yet
    // Create still reports success, so the constructor adds no failure note to this warning.
    if (static_cast<int>(parameters.GetTextureParams().size()) > GetDeviceCaps().maxTextureUnits)
    {
        LogWarning(FormatString("Warning: Shader '%s' exceeds the number of texture image units, marking as "
                                "unsupported.\n",
                                ShaderNameOf(output))
                       .c_str());
        return;
    }
    m_NotSupported = 0;
}

void GlslGpuProgramGLES::MakeCurrent(GLDispatchGLES& api) const
{
    const bool usesPatches = m_HasStage[kGlslStageHull] || m_HasStage[kGlslStageDomain];
    api.UseProgram(m_Program, usesPatches);
    // The count is filled in only when there is a hull stage. With a domain stage alone it stays 0
    // and the patch size is left as it is.
    if (usesPatches && m_PatchVertexCount > 0)
        api.SetPatchVertices(m_PatchVertexCount);
}

// The stream holds the uniform values first and then one GpuTextureBinding per texture parameter,
// in list order. It carries no tags or sizes, so `parameters` must be the same lists the stream
// was written from.
void GlslGpuProgramGLES::ApplyProgram(const GpuProgramParameters& parameters, const uint8_t* values)
{
    GLDispatchGLES* api = GetCurrentGLDispatch();
    // The device that runs the program: behind a client, the real one.
    GfxDevice* real = GetRealGfxDevice();
    if (api == nullptr || m_Program == 0 || m_Program == kGLUnknownName || real == nullptr)
        return;
    MakeCurrent(*api);
    GfxDevice& device = *real;
    const uint8_t* cursor = values;
    SetUniformsFromValues(m_UniformCache, parameters, device.GetBuiltinParamValues(), &cursor);
    // Without a stream there are no texture records to read, so the call ends with the uniforms
    // set and the textures untouched.
    if (cursor == nullptr)
        return;
    for (const TextureParameter& texture : parameters.GetTextureParams())
    {
        GpuTextureBinding binding;
        // Copied out rather than cast, because the record may start at any byte of the stream.
        std::memcpy(&binding, cursor, sizeof(binding));
        cursor += sizeof(binding);
        // Reflection stored the texture unit as the location. All textures go in under the
        // fragment stage, since GL units are shared by every stage of a program.
        device.SetTexture(
            kShaderStageFragment, texture.location, texture.location, static_cast<TextureID>(binding.textureID),
            static_cast<TextureDimension>(binding.dimensionBits & kGpuTextureDimensionMask), binding.mipBias);
    }
    // Compute buffers bind through the device once it has them; their
    // records are passed over meanwhile.
}

GpuProgram* CreateGlslProgram(const std::string& source, GpuProgramCreationOutput& output)
{
    // A failed build still comes back as an object, so callers learn the outcome from its support
    // state and not from the pointer.
    return LabelNewObject<GlslGpuProgramGLES>(kMemGfxDeviceId, source, output);
}
