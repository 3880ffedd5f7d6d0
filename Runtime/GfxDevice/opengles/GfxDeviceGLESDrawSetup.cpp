// The GLES device's per-draw set-up: fixed-function values turned into
// built-in shader values, the emulation program picked when no GLSL program
// is set, and the per-draw matrices sent to the program in use.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/ComputeResourcesGLES.h"
#include "Runtime/GfxDevice/opengles/FFProgramGLES.h"
#include "Runtime/GfxDevice/opengles/MemoryBarriersGLES.h"
#include "Runtime/GfxDevice/opengles/FixedFunctionCachesGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Math/Simd/StridedVertexTransform.h"

namespace
{
// 1 / sqrt(ln 2) and 1 / ln 2: exponential fog in terms of exp2.
constexpr float kFogDensityExp2 = 1.2011224f;
constexpr float kFogDensityExp = 1.442695f;
// A linear fog range at or below this width is not divided by.
constexpr float kFogRangeEpsilon = 0.0001f;
// Material shininess arrives as 0 to 1, while the fixed-function exponent runs from 0 to 128.
constexpr float kShininessScale = 128.0f;
constexpr float kLightColorScale = 0.5f;
constexpr int kFogModeLinear = 1;
// Nine floats of four bytes. SendMatrix also uses this size to tell a 3x3 matrix from a 4x4 one.
constexpr int kNormalMatrixBytes = 36;

// Positions in the table of built-in matrix parameters that each program supplies, so the values
// must follow that table's order.
enum PerDrawMatrix : int
{
    kPerDrawMVP = 0,
    kPerDrawModelView = 1,
    kPerDrawObject2World = 2,
    kPerDrawWorld2Object = 3,
    kPerDrawTransposeModelView = 4,
    kPerDrawInvTransModelView = 5,
    kPerDrawNormalMatrix = 6,
};

// Indices of the built-in vectors this set-up writes, found by name once.
struct SetupVectorIndices
{
    // Several of these are the first of a run: the setters add a stage, a light or a material slot
    // to them. The built-in vectors must therefore stay consecutive, for example five from
    // materialEmission on.
    int ffColor, textureEnvColor0, textureST0, materialEmission, alphaTestReference, fogColor, fogParams,
        glesLightColor0;

    SetupVectorIndices()
    {
        ffColor = Find("_glesFFColor");
        textureEnvColor0 = Find("_glesTextureEnvColor0");
        textureST0 = Find("_glesTextureST0");
        materialEmission = Find("_glesFrontMaterial.emission");
        alphaTestReference = Find("_glesAlphaTestReference");
        fogColor = Find("_glesFogColor");
        fogParams = Find("_glesFogParams");
        glesLightColor0 = Find("_glesLightColor0");
    }
    static int Find(const char* name)
    {
        for (int i = 0; i < kBuiltinVectorCount; ++i)
            if (std::strcmp(GetBuiltinVectorName(i), name) == 0)
                return i;
        // The setters index with the result unchecked, so every name looked up above must exist
        // among the built-in vectors.
        return -1;
    }
};

const SetupVectorIndices& VectorIndices()
{
    // Built on the first call, so the string comparisons are not repeated for each draw.
    static const SetupVectorIndices indices;
    return indices;
}

// Takes the bottom row to be (0, 0, 0, 1), so it suits world and view matrices but not
// projections.
Matrix4x4f Inverse(const Matrix4x4f& matrix)
{
    // Affine inverse: the 3x3 part inverted, the translation brought back.
    Matrix4x4f inverse;
    // The helper yields the inverse already transposed; transposing it again leaves the plain
    // inverse.
    InverseTranspose3x3(matrix, inverse);
    inverse.Transpose();
    const Vector3f translation(matrix.m_Data[12], matrix.m_Data[13], matrix.m_Data[14]);
    // Undoing "rotate and scale, then move" needs the translation passed through the inverse and
    // negated. With scale 2 and translation (4, 0, 0), back is (2, 0, 0) and the result moves by
    // -2: x = 1 maps to 6, and 6 * 0.5 - 2 is 1 again.
    const Vector3f back = inverse.MultiplyVector3(translation);
    inverse.m_Data[12] = -back.x;
    inverse.m_Data[13] = -back.y;
    inverse.m_Data[14] = -back.z;
    return inverse;
}

// The argument is taken by value, so the in-place transpose leaves the caller's matrix alone.
Matrix4x4f Transposed(Matrix4x4f matrix)
{
    matrix.Transpose();
    return matrix;
}
}  // namespace

bool GfxDeviceGLES::IsShaderActive(ShaderStage stage) const
{
    if (m_State.currentProgram == nullptr || stage <= kShaderStageNone || stage >= kShaderStageCount)
        return false;
    // The program's stages count from the vertex stage.
    return static_cast<const GlslGpuProgramGLES*>(m_State.currentProgram)
        ->HasStage(static_cast<GlslStage>(stage - kShaderStageVertex));
}

// Reads only the vertex slot, because one GLSL program object carries all its stages. Anything
// other than a GLSL program with parameters there clears the program, and the next draw falls back
// to the emulation.
void GfxDeviceGLES::SetShadersThreadable(GpuProgram* const programs[kShaderStageCount],
                                         const GpuProgramParameters* const parameters[kShaderStageCount],
                                         const uint8_t* values)
{
    GpuProgram* vertex = programs[kShaderStageVertex];
    const GpuProgramParameters* vertexParameters = parameters[kShaderStageVertex];
    if (vertex == nullptr || vertex->GetImplementationKind() != kGpuProgramKindGLSL || vertexParameters == nullptr)
    {
        m_State.currentProgram = nullptr;
        m_State.currentParameters = nullptr;
        m_State.constantValues.clear();
        m_BuiltinParamIndices[kShaderStageVertex] = m_UnboundBuiltinParams;
        return;
    }
    // Uniform values belong to the program object in GL, so a newly set program may hold old
    // matrices. Marking everything dirty makes the next draw send them all.
    if (vertex != m_State.currentProgram)
        m_State.transformDirty |= kTransformDirtyAll;
    m_State.currentProgram = vertex;
    m_State.currentParameters = vertexParameters;
    const size_t size = static_cast<size_t>(vertexParameters->GetValueSize());
    // The values are copied, so the caller's memory need not outlive the call. Null gives an empty
    // range and leaves the array empty.
    m_State.constantValues.assign(values, values + (values != nullptr ? size : 0));
    // Without values the program binds none: an emptied array's storage
    // still holds the last program's values, texture bindings among them.
    const uint8_t* applied = m_State.constantValues.empty() ? nullptr : m_State.constantValues.data();
    static_cast<GlslGpuProgramGLES*>(vertex)->ApplyProgram(*vertexParameters, applied);
    // SendPerDrawMatrices reads this table, so it must change together with the program.
    m_BuiltinParamIndices[kShaderStageVertex] = vertexParameters->GetBuiltinMatrixParams();
}

void GfxDeviceGLES::SetFFLighting(bool lighting, bool separateSpecular, GfxColorMaterialMode colorMaterialMode)
{
    m_State.lightingOn = lighting ? 1 : 0;
    m_State.separateSpecular = separateSpecular ? 1 : 0;
    m_State.colorMaterialMode = static_cast<uint8_t>(colorMaterialMode);
}

void GfxDeviceGLES::SetMaterial(const float* ambient, const float* diffuse, const float* specular,
                                const float* emissive, float shininess)
{
    const float* colors[4] = {ambient, diffuse, specular, emissive};
    for (int i = 0; i < 4; ++i)
        m_State.material[i] = Vector4f(colors[i][0], colors[i][1], colors[i][2], colors[i][3]);
    // Only the diffuse colour carries the material's alpha.
    m_State.material[0].w = 1.0f;
    m_State.material[2].w = 1.0f;
    m_State.material[3].w = 1.0f;
    // Clamped before scaling: -0.1 gives 0, 0.5 gives 64 and 2 gives 128.
    m_State.shininess = shininess < 0.0f ? 0.0f : std::min(shininess, 1.0f) * kShininessScale;
}

void GfxDeviceGLES::SetColor(const float* color)
{
    m_State.ffColor = Vector4f(color[0], color[1], color[2], color[3]);
    // The colour is kept for the emulation and also becomes the current immediate-mode colour.
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

void GfxDeviceGLES::DisableLights(int firstUnusedLight)
{
    const int limit = std::min(GetDeviceCaps().maxLights, kMaxFFLights);
    m_State.lightCount = std::clamp(firstUnusedLight, 0, limit);
    // Runs to kMaxFFLights and not just to the device limit, so a shader that reads a light slot
    // past the count finds a black light.
    for (int i = m_State.lightCount; i < kMaxFFLights; ++i)
    {
        // A w of 0 marks a directional light; the unit z direction avoids a zero vector where a
        // shader normalises it.
        m_BuiltinParamValues.vectors[kBuiltinVectorLightPosition0 + i] = Vector4f(0.0f, 0.0f, 1.0f, 0.0f);
        m_BuiltinParamValues.vectors[kBuiltinVectorLightColor0 + i] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

void GfxDeviceGLES::SetLight(int index, const LightRecord& light)
{
    // An index out of range is ignored. One in range is stored whatever the light count, which
    // only DisableLights sets here.
    if (index < 0 || index >= kMaxFFLights)
        return;
    m_State.lightTypes[index] = light.type;
    SetupLightValues(m_BuiltinParamValues, index, light);
}

void GfxDeviceGLES::SetAmbient(const float color[4])
{
    m_BuiltinParamValues.vectors[kBuiltinVectorLightModelAmbient] = Vector4f(color[0], color[1], color[2], color[3]);
}

void GfxDeviceGLES::EnableFog(const FogParams& fog) { m_FogParams = fog; }

void GfxDeviceGLES::DisableFog()
{
    // Mode 0 is what turns fog off for the draw set-up; colour, start and end keep their last
    // values.
    if (m_FogParams.mode != 0)
    {
        m_FogParams.mode = 0;
        m_FogParams.density = 0.0f;
    }
}

FFProgramKeyGLES GfxDeviceGLES::BuildFFProgramKey() const
{
    FFProgramKeyGLES key;
    ::BuildFFProgramKey(m_State, m_FogParams.mode, key);
    return key;
}

// Runs for every draw, with a GLSL program or without, and only fills the built-in vectors.
// SetEmulationValues must come after it, as it applies those vectors to the emulation program.
void GfxDeviceGLES::SetFixedFunctionValues()
{
    const SetupVectorIndices& index = VectorIndices();
    Vector4f* vectors = m_BuiltinParamValues.vectors;
    if (m_State.lightingOn)
    {
        // Emission, ambient, diffuse, specular, then shininess.
        const int order[4] = {3, 0, 1, 2};
        // SetMaterial stores ambient, diffuse, specular and emissive as 0 to 3, whereas the
        // built-in slots start with emission.
        for (int i = 0; i < 4; ++i)
            vectors[index.materialEmission + i] = m_State.material[order[i]];
        const float s = m_State.shininess;
        vectors[index.materialEmission + 4] = Vector4f(s, s, s, s);
        for (int light = 0; light < m_State.lightCount; ++light)
        {
            const Vector4f& color = vectors[kBuiltinVectorLightColor0 + light];
            // The halved colour goes to a slot of its own. Scaling in place would halve the light
            // again at each draw.
            vectors[index.glesLightColor0 + light] =
                Vector4f(color.x * kLightColorScale, color.y * kLightColorScale, color.z * kLightColorScale,
                         color.w * kLightColorScale);
        }
    }
    if (m_FogParams.mode > 0)
    {
        const FogParams& fog = m_FogParams;
        vectors[index.fogColor] = Vector4f(fog.color[0], fog.color[1], fog.color[2], fog.color[3]);
        float z = 0.0f;
        float w = 0.0f;
        const float range = fog.end - fog.start;
        // Makes the linear factor distance * z + w. For start 10 and end 50, z is -0.025 and w is
        // 1.25, which gives 1 at distance 10 and 0 at 50. A range near zero leaves both at 0.
        if (fog.mode == kFogModeLinear && std::fabs(range) > kFogRangeEpsilon)
        {
            z = -1.0f / range;
            w = fog.end / range;
        }
        // x serves squared-exponential fog and y plain exponential fog: a density of 0.01 gives
        // about 0.0120 and 0.0144.
        vectors[index.fogParams] = Vector4f(fog.density * kFogDensityExp2, fog.density * kFogDensityExp, z, w);
    }
    const float reference = m_State.alphaTestReference;
    vectors[index.alphaTestReference] = Vector4f(reference, reference, reference, reference);
}

void GfxDeviceGLES::SetEmulationValues()
{
    const SetupVectorIndices& index = VectorIndices();
    Vector4f* vectors = m_BuiltinParamValues.vectors;
    vectors[index.ffColor] = m_State.ffColor;
    // Matches the four stages whose values SetTextureCombiners resolves.
    const int stages = std::min(m_State.stageCount, 4);
    for (int stage = 0; stage < stages; ++stage)
    {
        const TextureUnitGLES& unit = m_State.units[stage];
        vectors[index.textureEnvColor0 + stage] = unit.stageValues[0];
        vectors[index.textureST0 + stage] = (m_State.lightmapStageMask & (1u << stage))
                                                ? vectors[kBuiltinVectorLightmapST]
                                                : unit.stageValues[1];
    }
    // The key is derived from the current state and fog mode, so a change in either can select
    // another program.
    FFProgramGLES* program = FindOrBuildFFProgram(BuildFFProgramKey());
    if (program == nullptr)
        return;
    ApplyFFProgram(*program, m_BuiltinParamValues, *this);
    // Points the matrix table at the emulation program, so that SendPerDrawMatrices, which runs
    // next, uses its locations.
    m_BuiltinParamIndices[kShaderStageVertex] = program->GetParameters().GetBuiltinMatrixParams();
}

void GfxDeviceGLES::SendMatrix(const BuiltinMatrixParamIndex& binding, const float* values, int bytes)
{
    // Zero marks a plain uniform; any other word names a constant buffer, and location is then the
    // position inside it.
    if (binding.constantBufferWord == 0)
    {
        if (bytes == kNormalMatrixBytes)
            m_Dispatch.gl.glUniformMatrix3fv(binding.location, 1, GL_FALSE, values);
        else
            m_Dispatch.gl.glUniformMatrix4fv(binding.location, 1, GL_FALSE, values);
        return;
    }
    const uint32_t word = static_cast<uint32_t>(binding.constantBufferWord);
    // The low half of the word is the buffer's name and the high half is a further search
    // argument: 0x00400012 looks for 0x12 with 0x40. The unsigned copy keeps the shift from
    // dragging a sign bit along. If no buffer is found, the matrix is skipped.
    const int block = m_State.constantBuffers.Find(static_cast<int>(word & 0xFFFFu), -1, static_cast<int>(word >> 16));
    if (block >= 0)
        m_State.constantBuffers.Write(block, binding.location, values, bytes);
}

void GfxDeviceGLES::SendPerDrawMatrices(uint32_t dirty)
{
    const BuiltinMatrixParamIndex* bindings = m_BuiltinParamIndices[kShaderStageVertex];
    // A negative location means the program does not use that matrix. Testing it first also spares
    // the inverses and products below when nobody reads them.
    auto wants = [&](int entry, uint32_t bits) { return bindings[entry].location >= 0 && (dirty & bits) != 0; };
    const uint32_t worldOrView = kTransformDirtyWorld | kTransformDirtyView;
    const Matrix4x4f& worldView = m_State.worldViewMatrix;
    if (wants(kPerDrawMVP, kTransformDirtyAll))
    {
        // Depends on world, view and projection, so any dirty bit sends it; the others ignore a
        // change of projection.
        const Matrix4x4f mvp = m_State.projectionMatrix * worldView;
        SendMatrix(bindings[kPerDrawMVP], mvp.m_Data, sizeof(Matrix4x4f));
    }
    if (wants(kPerDrawModelView, worldOrView))
        SendMatrix(bindings[kPerDrawModelView], worldView.m_Data, sizeof(Matrix4x4f));
    if (wants(kPerDrawTransposeModelView, worldOrView))
        SendMatrix(bindings[kPerDrawTransposeModelView], Transposed(worldView).m_Data, sizeof(Matrix4x4f));
    if (wants(kPerDrawInvTransModelView, worldOrView))
        SendMatrix(bindings[kPerDrawInvTransModelView], Transposed(Inverse(worldView)).m_Data, sizeof(Matrix4x4f));
    if (wants(kPerDrawObject2World, kTransformDirtyWorld))
        SendMatrix(bindings[kPerDrawObject2World], m_State.worldMatrix.m_Data, sizeof(Matrix4x4f));
    if (wants(kPerDrawWorld2Object, kTransformDirtyWorld))
        SendMatrix(bindings[kPerDrawWorld2Object], Inverse(m_State.worldMatrix).m_Data, sizeof(Matrix4x4f));
    if (wants(kPerDrawNormalMatrix, worldOrView))
    {
        Matrix4x4f normal;
        InverseTranspose3x3(worldView, normal);
        // Packs the 3x3 part for a mat3: in the column-major 4x4, entries 3, 7 and 11 are the
        // fourth row and are left out.
        const float values[9] = {normal.m_Data[0], normal.m_Data[1], normal.m_Data[2],
                                 normal.m_Data[4], normal.m_Data[5], normal.m_Data[6],
                                 normal.m_Data[8], normal.m_Data[9], normal.m_Data[10]};
        SendMatrix(bindings[kPerDrawNormalMatrix], values, kNormalMatrixBytes);
    }
}

// Common preparation for the draws, to be called after the draw's own state is set. The order
// matters: built-in values are filled before the emulation program takes them, and the program's
// matrix table is chosen before matrices are sent.
void GfxDeviceGLES::BeforeDrawCall()
{
    if (FramebufferManagerGLES* framebuffers = GetCurrentFramebufferManager())
        framebuffers->PrepareForRendering();
    // Copied before GetWorldViewMatrix, so the matrices are sent by the flags as they stood on
    // entry, whatever that call does to them.
    const uint32_t dirty = m_State.transformDirty;
    // Called for its effect on m_State.worldViewMatrix, which SendPerDrawMatrices reads directly.
    GetWorldViewMatrix();
    SetFixedFunctionValues();
    if (m_State.currentProgram == nullptr)
        SetEmulationValues();
    SendPerDrawMatrices(dirty);
    // Has to follow the matrices, since SendMatrix may write them into these buffers.
    m_State.constantBuffers.Commit();
    BindDrawRandomWriteTargets();
    IssuePendingMemoryBarriers(m_Dispatch, m_State.barriers);
}

void GfxDeviceGLES::BindDrawRandomWriteTargets()
{
    // A negative index means no random-write target is set, which spares ordinary draws the work
    // below.
    if (m_State.maxRandomWriteIndex < 0)
        return;
    // Only a GLSL program's parameters name the buffers' counter bindings.
    int counters[kMaxRandomWriteTargets];
    int counterCount = 0;
    if (m_State.currentParameters != nullptr)
    {
        for (const BufferParameter& buffer : m_State.currentParameters->GetBufferParams())
        {
            // The array has room for kMaxRandomWriteTargets entries; parameters beyond that are
            // left out.
            if (counterCount == kMaxRandomWriteTargets)
                break;
            counters[counterCount++] = buffer.value;
        }
    }
    // Null says there is no GLSL program; a program without buffer parameters passes a real
    // pointer with a count of 0.
    BindDrawRandomWriteTargetsGLES(m_State, m_State.currentParameters != nullptr ? counters : nullptr, counterCount);
}
