// The fixed-function emulation's pieces beside the GL layer: texture-unit
// binds, the program key, stage sets and the emulation program object.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/FFProgramGLES.h"
#include "Runtime/GfxDevice/opengles/FFProgramKeyGLES.h"
#include "Runtime/GfxDevice/opengles/TextureStageSetGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUnitsGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The three values are also the digits the program key stores for each light, so the expected keys
// below can be read straight from them. They have to agree with the numbering that the key builder
// works with.
constexpr int kLightSpot = 0;
constexpr int kLightDirectional = 1;
constexpr int kLightPoint = 2;
constexpr uint8_t kAlphaGreater = 5;
}  // namespace

// Tests change the device's state record, through its setters or by writing fields, and then build
// a key from it; most need no draw. Some also write to the device caps, so the fixture keeps a
// copy and puts it back.
class FixedFunctionGLESTest : public GLESDeviceTest<kGLESLevel31>
{
protected:
    void SetUp() override
    {
        GLESDeviceTest<kGLESLevel31>::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so it has to be asked
        // about here before the caps are read.
        if (!HasFatalFailure())
            m_SavedCaps = GetDeviceCaps();
    }
    void TearDown() override
    {
        // The caps go back before the base tear-down, so neither it nor a later test sees values
        // such as the attribute limit of 11 set below.
        if (m_Device != nullptr)
            GetDeviceCaps() = m_SavedCaps;
        GLESDeviceTest<kGLESLevel31>::TearDown();
    }
    DeviceStateGLES& State() { return m_Device->GetDeviceState(); }
    // Builds the key afresh from the state and caps of the moment, so a test can change one field
    // and call it again to see the effect.
    FFProgramKeyGLES Key()
    {
        FFProgramKeyGLES key;
        BuildFFProgramKey(State(), -1, key);
        return key;
    }
    // Turns lighting on through the device and writes the types directly into the state. An empty
    // list leaves lighting on with a count of 0. Entries past the new count keep older types, so
    // the count alone decides which ones matter.
    void SetLights(std::initializer_list<int> types)
    {
        m_Device->SetFFLighting(true, false, kGfxColorMaterialNone);
        int index = 0;
        for (int type : types)
            State().lightTypes[index++] = type;
        State().lightCount = index;
    }
    DeviceCaps m_SavedCaps;
};

TEST_F(FixedFunctionGLESTest, BindingTheSameTextureTwiceReachesGLOnce)
{
    GLuint texture = 0;
    m_Api->gl.glGenTextures(1, &texture);
    // Recording starts after the texture name is made, so the counts cover only the two binds.
    GLCallRecorder recorder(*m_Api);
    BindTextureUnit(State(), texture, kGLTextureTarget2D, 0, kSamplerPointClamp);
    BindTextureUnit(State(), texture, kGLTextureTarget2D, 0, kSamplerPointClamp);
    EXPECT_EQ(1, recorder.CountOf("glBindTexture"));
    // The built-in sampler is made once and bound once.
    EXPECT_EQ(1, recorder.CountOf("glGenSamplers"));
    EXPECT_EQ(1, recorder.CountOf("glBindSampler"));
    // The stage count is one more than the highest unit bound: unit 0 gives 1, and unit 2 in the
    // next test gives 3.
    EXPECT_EQ(1, State().stageCount);
    m_Api->gl.glDeleteTextures(1, &texture);
}

TEST_F(FixedFunctionGLESTest, RebindBeyondTheStageCountRaisesIt)
{
    GLuint textures[2] = {};
    m_Api->gl.glGenTextures(2, textures);
    BindTextureUnit(State(), textures[0], kGLTextureTarget2D, 2, kSamplerNone);
    // GL's unit changed behind the record, and the stage set-up lowered the
    // count below the unit: the rebind still binds.
    m_Api->BindTextureOnUnit(2, textures[1], kGLTextureTarget2D);
    // With a count of 1, unit 2 lies outside the stages in use. Its record still names
    // textures[0], so a check of the record alone would skip the bind and leave textures[1] on the
    // unit.
    State().stageCount = 1;
    GLCallRecorder recorder(*m_Api);
    BindTextureUnit(State(), textures[0], kGLTextureTarget2D, 2, kSamplerNone);
    EXPECT_EQ(3, State().stageCount);
    EXPECT_EQ(std::vector<std::string>{GLCall("glBindTexture", GLenum(GL_TEXTURE_2D), textures[0])},
              recorder.CallsTo("glBindTexture"));
    m_Api->gl.glDeleteTextures(2, textures);
}

// Each light takes four bits of lightTypes, the first light lowest, and unused places stay F.
// Point, point, directional is 2, 2, 1 and gives 0xFFFFF122; a single spot light is 0 and gives
// 0xFFFFFFF0.
TEST_F(FixedFunctionGLESTest, LightFlagsAndTypes)
{
    struct Case
    {
        std::initializer_list<int> types;
        bool allDirectional;
        uint32_t lightTypes;
    };
    const Case cases[] = {
        {{kLightPoint, kLightPoint, kLightDirectional}, false, 0xFFFFF122u},
        {{kLightDirectional, kLightDirectional, kLightDirectional}, true, 0xFFFFF111u},
        {{kLightSpot}, false, 0xFFFFFFF0u},
        // Lighting with no light counts as all directional.
        {{}, true, kFFKeyUnused},
    };
    for (const Case& c : cases)
    {
        SetLights(c.types);
        const FFProgramKeyGLES key = Key();
        EXPECT_EQ(c.allDirectional, key.HasFlag(kFFKeyAllLightsDirectional)) << c.types.size() << " lights";
        EXPECT_EQ(c.lightTypes, key.lightTypes) << c.types.size() << " lights";
        EXPECT_TRUE(key.HasFlag(kFFKeyLighting));
    }
    // With lighting off the all-directional flag must go too, although the last case, which had no
    // lights, set it. Otherwise unlit draws would get differing keys.
    m_Device->SetFFLighting(false, false, kGfxColorMaterialNone);
    const FFProgramKeyGLES off = Key();
    EXPECT_EQ(kFFKeyUnused, off.lightTypes);
    EXPECT_EQ(0, off.lightCount);
    EXPECT_EQ(0, off.flags & (kFFKeyLighting | kFFKeyAllLightsDirectional));
}

TEST_F(FixedFunctionGLESTest, ColourMaterialModesAndVertexColour)
{
    struct Case
    {
        GfxColorMaterialMode mode;
        uint8_t flag;
    };
    for (const Case& c : {Case{kGfxColorMaterialNone, 0}, Case{kGfxColorMaterialEmission, kFFKeyColorMaterialEmission},
                          Case{kGfxColorMaterialAmbientAndDiffuse, kFFKeyColorMaterialAmbientDiffuse}})
    {
        m_Device->SetFFLighting(true, true, c.mode);
        const FFProgramKeyGLES key = Key();
        // Masking with both flags makes a case fail when the wrong flag is set or when both are,
        // not just when the expected one is absent.
        EXPECT_EQ(c.flag, key.flags & (kFFKeyColorMaterialEmission | kFFKeyColorMaterialAmbientDiffuse)) << c.mode;
        EXPECT_TRUE(key.HasFlag(kFFKeySeparateSpecular));
    }
    LogCapture log;
    // The value 3 is outside the modes tried above. It must fall back to neither flag and leave a
    // message in the log.
    m_Device->SetFFLighting(true, false, static_cast<GfxColorMaterialMode>(3));
    EXPECT_EQ(0, Key().flags & (kFFKeyColorMaterialEmission | kFFKeyColorMaterialAmbientDiffuse));
    EXPECT_TRUE(log.Contains("Unsupported color material mode"));

    State().vertexColorBound = false;
    EXPECT_TRUE(Key().HasFlag(kFFKeyNoVertexColor));
    State().vertexColorBound = true;
    EXPECT_FALSE(Key().HasFlag(kFFKeyNoVertexColor));
}

TEST_F(FixedFunctionGLESTest, AlphaTestByteDependsOnTheExtension)
{
    GfxBlendStateDesc blend;
    blend.alphaTestFunc = kAlphaGreater;
    m_Device->SetBlendState(m_Device->CreateBlendState(blend), 0.5f);
    // The key reads the caps each time it is built, so switching the extension changes the byte
    // without setting the blend state again.
    GetDeviceCaps().gles.hasQCOMAlphaTest = false;
    EXPECT_EQ(kAlphaGreater, Key().alphaTestFunc);
    GetDeviceCaps().gles.hasQCOMAlphaTest = true;
    EXPECT_EQ(0, Key().alphaTestFunc);
    // The extension is switched off again first, so that the 0 expected below can come only from
    // the always-passing function.
    GetDeviceCaps().gles.hasQCOMAlphaTest = false;
    blend.alphaTestFunc = kFFAlphaTestAlways;
    m_Device->SetBlendState(m_Device->CreateBlendState(blend), 0.5f);
    EXPECT_EQ(0, Key().alphaTestFunc);
}

TEST_F(FixedFunctionGLESTest, SixStagesDescribeTheFirstFour)
{
    // Six stages exceed the four the key describes, so the count is capped and stages 4 and 5
    // leave no trace. Only stage 1 is a cube map, which sets bit 1 and makes the mask 2.
    State().stageCount = 6;
    for (int i = 0; i < 6; ++i)
    {
        State().units[i].stageWord0 = 100 + i;
        State().units[i].stageWord1 = 200 + i;
        State().units[i].target = i == 1 ? kGLTextureTargetCube : kGLTextureTarget2D;
    }
    const FFProgramKeyGLES key = Key();
    EXPECT_EQ(4, key.texUnitCount);
    EXPECT_EQ(2, key.cubeMask);
    for (int i = 0; i < kFFKeyStages; ++i)
    {
        EXPECT_EQ(static_cast<uint32_t>(100 + i), key.colorCombiners[i]);
        EXPECT_EQ(static_cast<uint32_t>(200 + i), key.alphaCombiners[i]);
    }
    // Fewer stages leave the rest all ones.
    State().stageCount = 1;
    EXPECT_EQ(kFFKeyUnused, Key().colorCombiners[1]);
}

TEST_F(FixedFunctionGLESTest, StageSetsNeedAttributeLocationsForTheirCoordinates)
{
    // A fixed limit keeps the result independent of the driver: with 11 attribute locations seven
    // stages are accepted and eight are refused with null, which leaves only one set to delete.
    GetDeviceCaps().gles.maxVertexAttribs = 11;
    Shadrix::TextureStage stages[8];
    TextureStageSetGLES* seven = m_Device->CreateTextureCombiners(7, stages);
    EXPECT_NE(nullptr, seven);
    EXPECT_EQ(nullptr, m_Device->CreateTextureCombiners(8, stages));
    m_Device->DeleteTextureCombiners(seven);
}

// The fragment shader has no u_sampler2. Units must follow the number in the name, not the order
// of the samplers found, so u_sampler3 reads unit 3 and not 2.
TEST_F(FixedFunctionGLESTest, MissingSamplerUniformStillLinksAndTheOthersReadTheirUnits)
{
    const char* vertex = "#version 300 es\nin highp vec4 _glesVertex;\nin mediump vec4 _glesMultiTexCoord0;\n"
                         "out mediump vec2 uv;\nvoid main() { uv = _glesMultiTexCoord0.xy; gl_Position = _glesVertex; }\n";
    const char* fragment = "#version 300 es\nin mediump vec2 uv;\nuniform sampler2D u_sampler0;\n"
                           "uniform sampler2D u_sampler1;\nuniform sampler2D u_sampler3;\nout lowp vec4 color;\n"
                           "void main() { color = texture(u_sampler0, uv) + texture(u_sampler1, uv) + "
                           "texture(u_sampler3, uv); }\n";
    uint32_t vertexShader = m_Api->CompileShader(kGLShaderVertex, vertex);
    uint32_t fragmentShader = m_Api->CompileShader(kGLShaderFragment, fragment);
    ASSERT_TRUE(m_Api->CheckShader(vertexShader));
    ASSERT_TRUE(m_Api->CheckShader(fragmentShader));
    FFProgramGLES* program = CreateFFProgram(vertexShader, fragmentShader);
    ASSERT_NE(0u, program->GetGLProgram());
    const uint32_t name = program->GetGLProgram();
    // The vertex source gives no layout location, so 3 has to be assigned before the program is
    // linked.
    EXPECT_EQ(3, m_Api->gl.glGetAttribLocation(name, "_glesMultiTexCoord0"));
    for (int unit : {0, 1, 3})
    {
        // Starting at -1 shows up a query that wrote nothing. GL itself starts sampler uniforms at
        // 0, so units 1 and 3 are the ones that prove the values were set.
        GLint value = -1;
        const std::string sampler = "u_sampler" + std::to_string(unit);
        m_Api->gl.glGetUniformiv(name, m_Api->gl.glGetUniformLocation(name, sampler.c_str()), &value);
        EXPECT_EQ(unit, value) << sampler;
    }
    // Destroying the program sets the caller's pointer to null and leaves the two shaders to the
    // test, which deletes them afterwards.
    DestroyFFProgram(program);
    EXPECT_EQ(nullptr, program);
    m_Api->DeleteShader(vertexShader);
    m_Api->DeleteShader(fragmentShader);
}

TEST_F(FixedFunctionGLESTest, ResetReturnsUnitsAndFixedFunctionStateToValuesTheNextSetUpDiffersFrom)
{
    GLuint texture = 0;
    m_Api->gl.glGenTextures(1, &texture);
    BindTextureUnit(State(), texture, kGLTextureTarget2D, 1, kSamplerBilinearRepeat);
    m_Device->SetFFLighting(true, true, kGfxColorMaterialEmission);
    // The setters and binds may skip GL when the record already matches, so the reset has to leave
    // values no real set-up asks for, such as -1 for the active unit or 255 for the colour
    // material mode.
    m_Device->InvalidateState();
    EXPECT_EQ(0, State().stageCount);
    EXPECT_EQ(-1, State().activeUnit);
    EXPECT_EQ(kGLUnknownName, State().units[1].texture);
    EXPECT_EQ(kSamplerNone, State().units[1].samplerKind);
    EXPECT_EQ(-1, State().units[1].stageWord0);
    EXPECT_EQ(0, State().lightingOn);
    EXPECT_EQ(255, State().colorMaterialMode);
    EXPECT_TRUE(State().vertexColorBound);
    // A reference of -1 lies outside the 0 to 1 range of alpha, so the first real reference
    // differs from it.
    EXPECT_EQ(-1.0f, State().alphaTestReference);
    // The same texture binds again after the reset.
    GLCallRecorder recorder(*m_Api);
    BindTextureUnit(State(), texture, kGLTextureTarget2D, 1, kSamplerBilinearRepeat);
    EXPECT_EQ(1, recorder.CountOf("glBindTexture"));
    m_Api->gl.glDeleteTextures(1, &texture);
}
