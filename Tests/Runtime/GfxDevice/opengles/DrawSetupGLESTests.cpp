// The GLES device's per-draw set-up: fixed-function values turned into
// built-in values, the fixed-function caches, and the per-draw matrices and
// textures a GLSL program receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/opengles/FixedFunctionCachesGLES.h"
#include "Runtime/GfxDevice/opengles/TextureStageSetGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GlslProgramTestFixture.h"
#include "Tests/Runtime/GfxDevice/opengles/TexturedProgramGLES.h"

namespace
{
// Finds a built-in vector by a linear search over the names and returns a copy, so a value saved
// before a draw is not changed by it. An unknown name records a failure as well as returning
// zeros; otherwise a misspelt name would pass wherever zeros are expected.
Vector4f Builtin(GfxDevice& device, const char* name)
{
    for (int i = 0; i < kBuiltinVectorCount; ++i)
        if (std::strcmp(GetBuiltinVectorName(i), name) == 0)
            return device.GetBuiltinParamValues().vectors[i];
    ADD_FAILURE() << name;
    return Vector4f(0, 0, 0, 0);
}

// Compares each component with GoogleTest's float tolerance of four units in the last place, as
// the expected values are often products or quotients.
void ExpectVector(const Vector4f& expected, const Vector4f& actual, const char* what)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x) << what;
    EXPECT_FLOAT_EQ(expected.y, actual.y) << what;
    EXPECT_FLOAT_EQ(expected.z, actual.z) << what;
    EXPECT_FLOAT_EQ(expected.w, actual.w) << what;
}

using DrawSetupGLESTest = GLESDeviceTest<kGLESLevel30>;
}  // namespace

TEST_F(DrawSetupGLESTest, MaterialShininessIsScaledAndAlphasForced)
{
    struct Case
    {
        float shininess;
        float stored;
    };
    // The input is clamped to 0..1 and then multiplied by 128: 2 becomes 1 and gives 128, -1
    // becomes 0, and 0.5 gives 64.
    const Case cases[] = {{2.0f, 128.0f}, {-1.0f, 0.0f}, {0.5f, 64.0f}};
    const float color[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    // Lighting has to be on, because a draw with lighting off does not pass the material on to the
    // built-in values.
    m_Device->SetFFLighting(true, false, kGfxColorMaterialNone);
    for (const Case& c : cases)
    {
        m_Device->SetMaterial(color, color, color, color, c.shininess);
        // The built-in values are worked out here, so they are read only after this call.
        m_Device->BeforeDrawCall();
        EXPECT_EQ(c.stored, m_Device->GetDeviceState().shininess) << c.shininess;
        // The single number is repeated in all four components.
        ExpectVector(Vector4f(c.stored, c.stored, c.stored, c.stored),
                     Builtin(*m_Device, "_glesFrontMaterial.shininess"), "shininess");
    }
    // All four colours came from the same array, so only alpha differs: ambient and emission get
    // 1, while diffuse keeps its own 0.4.
    ExpectVector(Vector4f(0.1f, 0.2f, 0.3f, 1.0f), Builtin(*m_Device, "_glesFrontMaterial.ambient"), "ambient");
    ExpectVector(Vector4f(0.1f, 0.2f, 0.3f, 0.4f), Builtin(*m_Device, "_glesFrontMaterial.diffuse"), "diffuse");
    ExpectVector(Vector4f(0.1f, 0.2f, 0.3f, 1.0f), Builtin(*m_Device, "_glesFrontMaterial.emission"), "emission");
}

TEST_F(DrawSetupGLESTest, LightingOffLeavesMaterialAndLightColoursAlone)
{
    const float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_Device->SetFFLighting(false, false, kGfxColorMaterialNone);
    m_Device->SetMaterial(color, color, color, color, 1.0f);
    // Read after SetMaterial and before the draw set-up, so the comparison covers what
    // BeforeDrawCall alone does.
    const Vector4f before = Builtin(*m_Device, "_glesFrontMaterial.diffuse");
    m_Device->BeforeDrawCall();
    ExpectVector(before, Builtin(*m_Device, "_glesFrontMaterial.diffuse"), "diffuse");
}

TEST_F(DrawSetupGLESTest, FogTermsFollowTheMode)
{
    struct Case
    {
        const char* what;
        int mode;
        float start, end, density;
        Vector4f expected;
    };
    // x and y are the density times a constant in both modes. z and w are -1/(end - start) and
    // end/(end - start), filled in for linear fog only: 10 to 20 gives -0.1 and 2, so z * distance
    // + w is 1 at distance 10 and 0 at 20. With start equal to end the division is avoided and
    // both are 0. The squared mode leaves them 0 even though it is given the same start and end.
    const Case cases[] = {
        {"linear", 1, 10.0f, 20.0f, 0.5f, Vector4f(0.5f * 1.2011224f, 0.5f * 1.442695f, -0.1f, 2.0f)},
        {"linear with start = end", 1, 5.0f, 5.0f, 0.0f, Vector4f(0.0f, 0.0f, 0.0f, 0.0f)},
        {"exponential squared", 2, 10.0f, 20.0f, 2.0f, Vector4f(2.0f * 1.2011224f, 2.0f * 1.442695f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        FogParams fog;
        fog.mode = c.mode;
        fog.start = c.start;
        fog.end = c.end;
        fog.density = c.density;
        // Only green is set; the expected colour relies on the other components starting at zero.
        fog.color[1] = 1.0f;
        m_Device->EnableFog(fog);
        m_Device->BeforeDrawCall();
        ExpectVector(c.expected, Builtin(*m_Device, "_glesFogParams"), c.what);
        ExpectVector(Vector4f(0, 1, 0, 0), Builtin(*m_Device, "_glesFogColor"), c.what);
    }
    // The last case left mode 2 and density 2, so the zeros below come from this call.
    m_Device->DisableFog();
    EXPECT_EQ(0, m_Device->GetFogParams().mode);
    EXPECT_EQ(0.0f, m_Device->GetFogParams().density);
}

TEST_F(DrawSetupGLESTest, DisableLightsZeroesTheLightsFromTheFirstUnused)
{
    LightRecord light;
    light.color[0] = 1.0f;
    light.type = kLightTypeDirectional;
    // All eight lights get the same red colour, so any that was cleared shows up in its x
    // component.
    for (int i = 0; i < 8; ++i)
        m_Device->SetLight(i, light);
    // The argument is the first index to clear and also becomes the light count: lights 0 to 2
    // stay, 3 to 7 are reset.
    m_Device->DisableLights(3);
    EXPECT_EQ(3, m_Device->GetDeviceState().lightCount);
    const BuiltinShaderValues& values = m_Device->GetBuiltinParamValues();
    for (int i = 0; i < 8; ++i)
    {
        const bool disabled = i >= 3;
        // Adding i to the first light's index requires the eight colours, and likewise the eight
        // positions, to be consecutive in the built-in vector numbering.
        EXPECT_EQ(disabled ? 0.0f : 1.0f, values.vectors[kBuiltinVectorLightColor0 + i].x) << i;
        if (disabled)
            ExpectVector(Vector4f(0, 0, 1, 0), values.vectors[kBuiltinVectorLightPosition0 + i], "position");
    }
    // Lighting on: the emulation's light colours are half the lights'.
    m_Device->SetFFLighting(true, false, kGfxColorMaterialNone);
    m_Device->BeforeDrawCall();
    // Light 0 is below the cut, so its red of 1.0 survives and arrives as 0.5.
    ExpectVector(Vector4f(0.5f, 0, 0, 0), Builtin(*m_Device, "_glesLightColor0"), "light 0");
}

TEST_F(DrawSetupGLESTest, FixedFunctionCachesHoldOneEntryPerKey)
{
    // The caches are reached without the device and outlive a single test, so entries from earlier
    // draws would upset the counts below.
    ClearFixedFunctionCachesGLES();
    FixedFunctionCachesGLES& caches = GetFixedFunctionCachesGLES();
    m_Device->BeforeDrawCall();
    // Nothing has changed since the first set-up, so this one must find its program in the cache
    // and add no entry.
    m_Device->BeforeDrawCall();
    EXPECT_EQ(1u, caches.programs.size());
    EXPECT_EQ(1u, caches.vertexShaders.size());
    EXPECT_EQ(1u, caches.fragmentShaders.size());

    // An alpha test makes a new program key that shares the vertex shader.
    GfxBlendStateDesc blend;
    blend.alphaTestFunc = 4;
    m_Device->SetBlendState(m_Device->CreateBlendState(blend), 0.5f);
    m_Device->BeforeDrawCall();
    // A program stands for a pair of shaders: the old vertex shader is now paired with a second
    // fragment shader.
    EXPECT_EQ(2u, caches.programs.size());
    EXPECT_EQ(1u, caches.vertexShaders.size());
    EXPECT_EQ(2u, caches.fragmentShaders.size());

    // Lighting makes a new key that shares the fragment shader.
    m_Device->SetFFLighting(true, false, kGfxColorMaterialNone);
    m_Device->BeforeDrawCall();
    // The alpha test is still on, so the third program joins a new vertex shader to the second
    // fragment shader. Turning the blend state back first would give different counts.
    EXPECT_EQ(3u, caches.programs.size());
    EXPECT_EQ(2u, caches.vertexShaders.size());
    EXPECT_EQ(2u, caches.fragmentShaders.size());
    ClearFixedFunctionCachesGLES();
    // The reference was taken before the clear and still reads the caches, so clearing must empty
    // them in place and not replace the object.
    EXPECT_TRUE(caches.programs.empty());
}

namespace
{
// Both matrices feed gl_Position so that the GLSL compiler keeps them: an unused uniform may be
// dropped, and its location would then be -1.
const char* const kWorldToObjectProgram = "!!GLES3"
                                          "#ifdef VERTEX\n"
                                          "#version 300 es\n"
                                          "in highp vec4 _glesVertex;\n"
                                          "uniform highp mat4 _World2Object;\n"
                                          "uniform highp mat4 glstate_matrix_mvp;\n"
                                          "void main() { gl_Position = glstate_matrix_mvp * _World2Object * "
                                          "_glesVertex; }\n"
                                          "#endif\n"
                                          "#ifdef FRAGMENT\n"
                                          "#version 300 es\n"
                                          "precision mediump float;\n"
                                          "out vec4 color;\n"
                                          "void main() { color = vec4(1.0); }\n"
                                          "#endif\n";

class PerDrawMatrixTest : public GlslProgramTest
{
protected:
    // Reads the value back from the GL program itself, not from the device's record of it. The
    // leading :: is needed because this member hides the free function of the same name.
    Matrix4x4f ReadUniform(const char* name)
    {
        Matrix4x4f value;
        ::ReadUniform(*m_Api, m_Program->GetGLProgram(), name, value.m_Data);
        return value;
    }
    // Fills the vertex stage only and leaves the other entries null. That is enough for the
    // fragment code too, since both stages are linked into one GL program. The null last argument
    // means that no parameter values are applied.
    void Bind()
    {
        GpuProgram* programs[kShaderStageCount] = {};
        const GpuProgramParameters* parameters[kShaderStageCount] = {};
        programs[kShaderStageVertex] = m_Program;
        parameters[kShaderStageVertex] = m_Output.parameters;
        m_Device->SetShadersThreadable(programs, parameters, nullptr);
    }
    // Overwrites the uniform with zeros behind the device's back, so a later read tells whether
    // the device has sent it again: zeros mean it has not. glUniformMatrix4fv writes to the
    // current program, so m_Program must be bound first.
    void Poison()
    {
        Matrix4x4f zero;
        zero.SetZero();
        const GLint location = m_Api->gl.glGetUniformLocation(m_Program->GetGLProgram(), "_World2Object");
        m_Api->gl.glUniformMatrix4fv(location, 1, GL_FALSE, zero.m_Data);
    }

    // Holds the parameters that Bind() hands to the device, so it has to be filled by Build()
    // first.
    GpuProgramCreationOutput m_Output;
    // Each test builds its own program and destroys it at its end; the fixture does neither.
    GlslGpuProgramGLES* m_Program = nullptr;
};
}  // namespace

TEST_F(PerDrawMatrixTest, WorldToObjectFollowsTheWorldMatrixOnly)
{
    m_Program = Build(kWorldToObjectProgram, m_Output);
    ASSERT_NE(nullptr, m_Program);
    ASSERT_TRUE(m_Program->IsSupported());
    Bind();
    EXPECT_TRUE(m_Device->IsShaderActive(kShaderStageVertex));
    EXPECT_FALSE(m_Device->IsShaderActive(kShaderStageHull));

    Matrix4x4f world;
    world.SetTranslate(Vector3f(3.0f, -2.0f, 1.0f));
    m_Device->SetWorldMatrix(world);
    m_Device->BeforeDrawCall();
    Matrix4x4f expected;
    // The inverse of a pure translation is the same translation negated.
    expected.SetTranslate(Vector3f(-3.0f, 2.0f, -1.0f));
    EXPECT_TRUE(CompareApproximately(expected, ReadUniform("_World2Object"), 1e-6f));

    // A projection change alone does not resend it.
    Poison();
    Matrix4x4f projection;
    projection.SetOrtho(-1, 1, -1, 1, -1, 1);
    m_Device->SetProjectionMatrix(projection);
    m_Device->BeforeDrawCall();
    Matrix4x4f zero;
    zero.SetZero();
    // The tolerance is 0 because these must be the very zeros Poison() wrote; a resend would have
    // put the translation back.
    EXPECT_TRUE(CompareApproximately(zero, ReadUniform("_World2Object"), 0.0f));
    // The model-view-projection matrix goes with every draw.
    EXPECT_TRUE(CompareApproximately(projection * world, ReadUniform("glstate_matrix_mvp"), 1e-6f));

    // A view change resets the world matrix to identity.
    Matrix4x4f view;
    view.SetIdentity();
    // The view given is itself the identity, so it is the call and not a new value that drops the
    // translation. Code that needs both matrices must therefore set the view before the world.
    m_Device->SetViewMatrix(view);
    m_Device->BeforeDrawCall();
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_TRUE(CompareApproximately(identity, ReadUniform("_World2Object"), 1e-6f));
    Destroy(m_Program);
}

TEST_F(DrawSetupGLESTest, TextureStagesFeedTheEmulationValues)
{
    // These two numbers are arbitrary property indices. They only have to differ and to match
    // between the sheets and the stages.
    constexpr int kTexture = 100;
    constexpr int kStageColor = 101;
    Shadrix::PropertySheet sheet;
    // The stage colour is put in this sheet alone, so finding it shows that a property absent from
    // the first sheet is looked up in the global one.
    Shadrix::PropertySheet global;
    Shadrix::TexEnv env;
    // Scale ends up in x and y and offset in z and w, which gives (2, 3, 0.5, 0.25) below.
    env.scale[0] = 2.0f;
    env.scale[1] = 3.0f;
    env.offset[0] = 0.5f;
    env.offset[1] = 0.25f;
    sheet.SetTexEnv(kTexture, env);
    global.SetVector(kStageColor, Vector4f(1, 1, 0, 1));
    Shadrix::TextureStage stages[2];
    stages[0].textureProperty = kTexture;
    const float literal[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    // Stage 0 names no vector property, so its literal colour is used; stage 1 names one and takes
    // the property's value instead.
    std::copy(literal, literal + 4, stages[0].color.literal);
    // With this flag the stage's scale and offset come from SetLightmapScaleOffset and not from a
    // texture property.
    stages[1].flags = Shadrix::kTextureStageUsesLightmapST;
    stages[1].color.vectorProperty = kStageColor;
    m_Device->SetLightmapScaleOffset(Vector4f(5, 6, 7, 8));

    // One stage too many is refused with null. The stages pointer is null as well, so the count
    // has to be checked before any stage is read.
    EXPECT_EQ(nullptr, m_Device->CreateTextureCombiners(kMaxFFStages + 1, nullptr));
    TextureStageSetGLES* combiners = m_Device->CreateTextureCombiners(2, stages);
    ASSERT_NE(nullptr, combiners);
    m_Device->SetTextureCombiners(*combiners, &sheet, &global);
    m_Device->BeforeDrawCall();
    EXPECT_EQ(2, m_Device->GetDeviceState().stageCount);
    // One bit per stage: only stage 1 has the lightmap flag, so the mask is 1 << 1 = 2.
    EXPECT_EQ(2u, m_Device->GetDeviceState().lightmapStageMask);
    // Texture stages belong to the fixed-function path, so no vertex shader counts as active.
    EXPECT_FALSE(m_Device->IsShaderActive(kShaderStageVertex));
    ExpectVector(Vector4f(0.1f, 0.2f, 0.3f, 0.4f), Builtin(*m_Device, "_glesTextureEnvColor0"), "colour 0");
    ExpectVector(Vector4f(2, 3, 0.5f, 0.25f), Builtin(*m_Device, "_glesTextureST0"), "scale-offset 0");
    ExpectVector(Vector4f(1, 1, 0, 1), Builtin(*m_Device, "_glesTextureEnvColor1"), "colour 1");
    ExpectVector(Vector4f(5, 6, 7, 8), Builtin(*m_Device, "_glesTextureST1"), "lightmap scale-offset");
    m_Device->DeleteTextureCombiners(combiners);
    // The call takes the pointer by reference and sets it to null, so the caller is not left with
    // a dangling one.
    EXPECT_EQ(nullptr, combiners);
}

namespace
{
// The uniform is declared in the fragment code only, which makes the test below cover a property
// outside the stage that Bind() fills.
const char* const kColorUniformProgram = "!!GLES3"
                                         "#ifdef VERTEX\n"
                                         "#version 300 es\n"
                                         "in highp vec4 _glesVertex;\n"
                                         "void main() { gl_Position = _glesVertex; }\n"
                                         "#endif\n"
                                         "#ifdef FRAGMENT\n"
                                         "#version 300 es\n"
                                         "precision mediump float;\n"
                                         "uniform vec4 _Color;\n"
                                         "out vec4 color;\n"
                                         "void main() { color = _Color; }\n"
                                         "#endif\n";
}  // namespace

TEST_F(PerDrawMatrixTest, ShaderPropertiesReachTheCurrentProgram)
{
    m_Program = Build(kColorUniformProgram, m_Output);
    ASSERT_NE(nullptr, m_Program);
    Shadrix::PropertySheet sheet;
    // The sheet is keyed by property index, so the uniform's name has to be turned into one first.
    sheet.SetVector(GetPropertyNameIndex("_Color"), Vector4f(0.25f, 0.5f, 0.75f, 1.0f));
    // Without a current program nothing is sent.
    m_Device->ApplyShaderProperties(sheet);
    // Makes the program current; the same sheet is then applied a second time and now has a
    // target.
    Bind();
    m_Device->ApplyShaderProperties(sheet);
    float value[4] = {};
    ::ReadUniform(*m_Api, m_Program->GetGLProgram(), "_Color", value);
    // Quarters have an exact float form, so plain equality is enough.
    EXPECT_EQ(0.25f, value[0]);
    EXPECT_EQ(0.75f, value[2]);
    Destroy(m_Program);
}

// A program applied without values binds no texture of its own: the values
// it was applied with before are not read again.
TEST_F(PerDrawMatrixTest, AProgramAppliedWithoutValuesBindsNoTexture)
{
    m_Program = Build(kTexturedProgramGLES3, m_Output);
    ASSERT_NE(nullptr, m_Program);
    // Exactly one texture parameter, so there is a single binding to place in the value buffer.
    ASSERT_EQ(1u, m_Output.parameters->GetTextureParams().size());
    const TextureID texture = GfxDevice::CreateTextureID();
    const uint8_t texel[4] = {255, 0, 0, 255};
    m_Device->UploadTexture2D(texture, kTextureDimension2D, texel, sizeof(texel), 1, 1, kTexFormatRGBA32, 1, 0, 0,
                              kTextureColorSpaceLinear);
    // The sampler's binding closes the value buffer.
    std::vector<uint8_t> values(static_cast<size_t>(m_Output.parameters->GetValueSize()));
    // Guards the subtraction below, which would wrap around if the buffer were smaller than one
    // binding.
    ASSERT_GE(values.size(), sizeof(GpuTextureBinding));
    const GpuTextureBinding binding{texture, 0.0f, static_cast<uint32_t>(kTextureDimension2D)};
    // Copied as bytes because the end of a byte buffer need not be aligned for the structure.
    std::memcpy(values.data() + values.size() - sizeof(binding), &binding, sizeof(binding));
    GpuProgram* programs[kShaderStageCount] = {};
    const GpuProgramParameters* parameters[kShaderStageCount] = {};
    programs[kShaderStageVertex] = m_Program;
    parameters[kShaderStageVertex] = m_Output.parameters;
    m_Device->SetShadersThreadable(programs, parameters, values.data());
    GLint bound = 0;
    // Asks for the 2D texture on the active unit, so the check depends on that being the unit the
    // sampler uses.
    m_Api->gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // Without this step the zero expected at the end would prove nothing, as the program might
    // never bind a texture at all.
    ASSERT_NE(0, bound) << "applied with values, the program binds its texture";

    // Unbinds the texture, so that anything found bound after Bind() was put there by applying the
    // program again.
    m_Device->SetTexture(kShaderStageFragment, 0, 0, 0, kTextureDimension2D, 0.0f);
    // The same program and parameters as before, but with null values; the buffer from the first
    // call still exists, so reusing it would show as a bound texture.
    Bind();
    m_Api->gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(0, bound);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), m_Api->gl.glGetError());
    m_Device->DeleteTexture(texture);
    Destroy(m_Program);
}
