// GLSL programs on Mesa: stage texts, attribute locations, reflection,
// the uniform cache, value streams, and the failure paths of creation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Tests/Runtime/GfxDevice/opengles/GlslProgramTestFixture.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// One tagged text holds both stages, and the tag runs straight into the first #ifdef. The fragment
// output depends on all three uniforms, so the linker has to keep them active and reflection can
// find them. Their types differ so that the float, int and unsigned paths are all used: the colour
// shows only when _Mode is -1 and _Count is 3.
const char* const kColorProgram = "!!GLES3"
                                  "#ifdef VERTEX\n"
                                  "#version 300 es\n"
                                  "in highp vec4 _glesVertex;\n"
                                  "void main() { gl_Position = _glesVertex; }\n"
                                  "#endif\n"
                                  "#ifdef FRAGMENT\n"
                                  "#version 300 es\n"
                                  "precision mediump float;\n"
                                  "uniform vec4 _Color;\n"
                                  "uniform int _Mode;\n"
                                  "uniform uint _Count;\n"
                                  "out vec4 color;\n"
                                  "void main() { color = _Mode == -1 && _Count == 3u ? _Color : vec4(0.0); }\n"
                                  "#endif\n";

// Gives null when no value parameter has the name. Tests use that to show that a uniform was left
// out or reported elsewhere.
const ValueParameter* FindByName(GpuProgramParameters& parameters, const char* name)
{
    return parameters.FindParameter(GetPropertyNameIndex(name));
}
}  // namespace

// Text outside the stage blocks belongs to the stages in use. Vertex and fragment receive it even
// without a block of their own, while geometry stays empty unless its block holds code. In the
// last case "s" goes alone to vertex and fragment, and geometry becomes "s", a blank line and
// "gs". The first case shows that surrounding white space is trimmed.
TEST(GlslStageTexts, SplitsBlocksAndSharesTheRest)
{
    struct Case
    {
        const char* what;
        const char* source;
        const char* vertex;
        const char* fragment;
        const char* geometry;
    } const cases[] = {
        {"no blocks", "  \n void main() {}\n\t", "void main() {}", "void main() {}", ""},
        {"blocks and shared text", "#version 300 es\n#ifdef VERTEX\nvs\n#endif\n#ifdef FRAGMENT\nfs\n#endif\n",
         "#version 300 es\n\nvs", "#version 300 es\n\nfs", ""},
        {"geometry of a line break only", "s\n#ifdef VERTEX\nv\n#endif\n#ifdef GEOMETRY\n#endif\n", "s\n\nv", "s", ""},
        {"geometry with code gets the shared text", "s\n#ifdef GEOMETRY\ngs\n#endif\n", "s", "s", "s\n\ngs"},
    };
    for (const Case& c : cases)
    {
        const GlslStageTexts stages = SplitGlslStages(c.source);
        EXPECT_EQ(c.vertex, stages.texts[kGlslStageVertex]) << c.what;
        EXPECT_EQ(c.fragment, stages.texts[kGlslStageFragment]) << c.what;
        EXPECT_EQ(c.geometry, stages.texts[kGlslStageGeometry]) << c.what;
        EXPECT_EQ("", stages.texts[kGlslStageHull]) << c.what;
    }
}

// GLSL wants #version before everything else and #extension lines before other code, so the
// precision line can't simply be put first. With no header it does go first. A header that ends
// without a line break, as in "#version 100", gets one added so that the two lines don't run
// together.
TEST(GlslStageTexts, DefaultPrecisionGoesAfterTheHeader)
{
    struct Case
    {
        const char* text;
        bool highp;
        const char* expected;
    } const cases[] = {
        {"#version 100\n#extension GL_OES_standard_derivatives : enable\nvoid main(){}", true,
         "#version 100\n#extension GL_OES_standard_derivatives : enable\nprecision highp float;\nvoid main(){}"},
        {"void main(){}", false, "precision mediump float;\nvoid main(){}"},
        {"#version 100", false, "#version 100\nprecision mediump float;\n"},
        {"", true, "precision highp float;\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, InsertDefaultPrecision(c.text, c.highp)) << c.text;
}

TEST(GlslVertexLocations, ComponentsDrawFromTheFixedLocations)
{
    // The cases show two ranges sharing one set of locations. Components 0 to 2 keep their number,
    // 3 has no location, and 4 and 11 move down by one to 3 and 10. From 12 the count starts again
    // at 0, so 27 gives 27 - 12 = 15. Values outside the table, such as 28 and -1, give -1.
    const struct
    {
        int component;
        int location;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, -1}, {4, 3}, {11, 10}, {12, 0}, {27, 15}, {28, -1}, {-1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.location, GetVertexComponentLocation(c.component)) << c.component;
}

TEST(UniformCacheGLES, FirstValueIsAlwaysSentWhateverItsBits)
{
    UniformCacheGLES cache;
    // The argument is the highest location to cache, not a count: location 1 is remembered below,
    // while location 5 lies outside.
    cache.Reset(1);
    // A cache that marked unset entries by filling them with ones would take this first value for
    // a repeat and never send it.
    const uint32_t allOnes[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    EXPECT_TRUE(cache.Update(1, allOnes, 4));
    EXPECT_FALSE(cache.Update(1, allOnes, 4));
    const uint32_t other[4] = {1, 2, 3, 4};
    EXPECT_TRUE(cache.Update(1, other, 4));
    // Only the words passed are compared. The first two, 1 and 2, match the stored 1, 2, 3, 4, so
    // nothing needs sending.
    EXPECT_FALSE(cache.Update(1, other, 2));
    // Locations the cache was not sized for are sent every time.
    EXPECT_TRUE(cache.Update(5, other, 4));
    EXPECT_TRUE(cache.Update(5, other, 4));
    // GL gives -1 as the location of a uniform that isn't active, so there is nothing to send,
    // unlike an uncached location such as 5.
    EXPECT_FALSE(cache.Update(-1, other, 4));
}

TEST_F(GlslProgramTest, ColorProgramLinksReflectsAndAppliesItsValues)
{
    GpuProgramCreationOutput output;
    GlslGpuProgramGLES* program = Build(kColorProgram, output);
    ASSERT_NE(nullptr, program);
    ASSERT_TRUE(program->IsSupported());
    EXPECT_EQ(kGpuProgramKindGLSL, program->GetImplementationKind());
    EXPECT_TRUE(program->HasStage(kGlslStageVertex));
    EXPECT_FALSE(program->HasStage(kGlslStageGeometry));
    EXPECT_EQ(kShaderChannelVertex, output.channels->slots[0]);
    // The channel map and the linked program have to agree: the vertex channel sits in slot 0, and
    // its attribute is bound to location 0.
    EXPECT_EQ(0, m_Api->gl.glGetAttribLocation(program->GetGLProgram(), "_glesVertex"));

    GpuProgramParameters& parameters = *output.parameters;
    const ValueParameter* color = FindByName(parameters, "_Color");
    const ValueParameter* mode = FindByName(parameters, "_Mode");
    const ValueParameter* count = FindByName(parameters, "_Count");
    ASSERT_NE(nullptr, color);
    ASSERT_NE(nullptr, mode);
    ASSERT_NE(nullptr, count);
    EXPECT_EQ(kShaderParamUInt, count->GetType());
    EXPECT_EQ(4, color->declaredSize);
    EXPECT_EQ(kShaderParamInt, mode->GetType());
    EXPECT_TRUE(m_Names.Contains(GetPropertyNameIndex("_Color")));

    // A stream that sets -1 into the int, 3 into the unsigned and a colour;
    // the int's first value goes to GL although GL starts it at 0.
    std::vector<uint8_t> stream(static_cast<size_t>(parameters.GetValueSize()), 0);
    // The stream has no names in it. Values lie in GetValueParams order, one four-float vector for
    // each parameter here, so the loop must advance by a whole vector even for the single int and
    // unsigned values.
    size_t offset = 0;
    for (const ValueParameter& parameter : parameters.GetValueParams())
    {
        // Integers travel in the stream as floats and are converted when applied: -1.0f has to
        // arrive as -1, and 3.0f as 3u.
        float first = -1.0f;
        if (parameter.nameID == color->nameID)
            first = 0.25f;
        else if (parameter.nameID == count->nameID)
            first = 3.0f;
        const float values[4] = {first, 0.5f, 0.75f, 1.0f};
        std::memcpy(stream.data() + offset, values, sizeof(values));
        offset += kGpuValueVectorBytes;
    }
    // Created after Build so that the counts cover only ApplyProgram, not any calls made during
    // creation.
    GLCallRecorder recorder(*m_Api);
    program->ApplyProgram(parameters, stream.data());
    GLint modeValue = 0;
    // Reading the values back from GL proves that they arrived, which the call counts further down
    // can't show.
    m_Api->gl.glGetUniformiv(program->GetGLProgram(), mode->location, &modeValue);
    EXPECT_EQ(-1, modeValue);
    GLuint countValue = 0;
    glGetUniformuiv(program->GetGLProgram(), count->location, &countValue);
    EXPECT_EQ(3u, countValue);
    GLfloat colorValue[4] = {};
    glGetUniformfv(program->GetGLProgram(), color->location, colorValue);
    EXPECT_EQ(0.25f, colorValue[0]);
    EXPECT_EQ(1, recorder.CountOf("glUniform4fv"));
    EXPECT_EQ(1, recorder.CountOf("glUniform1iv"));
    EXPECT_EQ(1, recorder.CountOf("glUniform1uiv"));

    // The same values again: the cache sends nothing.
    recorder.Clear();
    program->ApplyProgram(parameters, stream.data());
    EXPECT_EQ(0, recorder.CountOf("glUniform4fv") + recorder.CountOf("glUniform1iv") +
                     recorder.CountOf("glUniform1uiv"))
        << recorder.Text();
    Destroy(program);
}

TEST_F(GlslProgramTest, ReflectsArraysBlocksSamplersAndBuiltins)
{
    // The arrays are indexed by a uniform, so the linker can't tell which elements are read and
    // has to keep them all active. In the block, pad comes before inner so that the offsets
    // checked below don't start at zero.
    const std::string source = "!!GLES3"
                               "#ifdef VERTEX\n"
                               "#version 300 es\n"
                               "in highp vec4 _glesVertex;\n"
                               "uniform highp mat4 glstate_matrix_mvp;\n"
                               "uniform highp vec4 weights[3];\n"
                               "uniform highp vec4 big[150];\n"
                               "uniform int index;\n"
                               "layout(std140) uniform Block { highp vec4 pad[4]; highp vec4 inner[3]; };\n"
                               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex + weights[index]"
                               " + big[index] + inner[index] + pad[index]; }\n"
                               "#endif\n"
                               "#ifdef FRAGMENT\n"
                               "#version 300 es\n"
                               "precision mediump float;\n"
                               "uniform sampler2D _MainTex;\n"
                               "uniform mediump sampler2DShadow hlslcc_zcmpShadowMap;\n"
                               "uniform samplerCube _Cube;\n"
                               "out vec4 color;\n"
                               "void main() { color = texture(_MainTex, vec2(0.5)) + textureLod(_Cube, vec3(1.0), 0.0)"
                               " + vec4(texture(hlslcc_zcmpShadowMap, vec3(0.5))); }\n"
                               "#endif\n";
    LogCapture capture;
    GpuProgramCreationOutput output;
    GlslGpuProgramGLES* program = Build(source, output);
    ASSERT_NE(nullptr, program);
    EXPECT_TRUE(program->IsSupported()) << capture.Text();
    GpuProgramParameters& parameters = *output.parameters;

    // A built-in matrix is reported through its own table and not as a named value, so the lookup
    // by name must find nothing.
    EXPECT_NE(-1, parameters.GetBuiltinMatrixParams()[0].location);
    EXPECT_EQ(nullptr, FindByName(parameters, "glstate_matrix_mvp"));

    const ValueParameter* bare = FindByName(parameters, "weights");
    ASSERT_NE(nullptr, bare);
    // The bare array name has a declared size of 0, and each element is a parameter of its own
    // with the index added to the name. GL's "weights[1]" is found as "weights1", at the same
    // location.
    EXPECT_EQ(0, bare->declaredSize);
    for (int i = 0; i < 3; ++i)
    {
        const std::string element = "weights" + std::to_string(i);
        const ValueParameter* parameter = FindByName(parameters, element.c_str());
        ASSERT_NE(nullptr, parameter) << element;
        const std::string glName = "weights[" + std::to_string(i) + "]";
        EXPECT_EQ(m_Api->gl.glGetUniformLocation(program->GetGLProgram(), glName.c_str()), parameter->location);
    }
    EXPECT_EQ(nullptr, FindByName(parameters, "weights3"));

    EXPECT_TRUE(capture.Contains("GLSL: array sizes larger than 99 not supported"));
    // Of the 150 elements declared, 99 are kept, numbered 0 to 98. The rest bring a log message,
    // but the program stays supported.
    EXPECT_NE(nullptr, FindByName(parameters, "big98"));
    EXPECT_EQ(nullptr, FindByName(parameters, "big99"));

    ASSERT_EQ(1u, parameters.GetConstantBuffers().size());
    int block = -1;
    const ValueParameter* inner1 = parameters.FindParameter(GetPropertyNameIndex("inner1"), &block);
    ASSERT_NE(nullptr, inner1);
    EXPECT_EQ(0, block);
    // For a block member the location is a byte offset. Under std140 each vec4 element takes 16
    // bytes, so pad fills 4 * 16 = 64, inner starts at 64, inner1 is at 80 and inner2 at 96.
    EXPECT_EQ(80, inner1->location);
    EXPECT_EQ(96, FindByName(parameters, "inner2")->location);

    ASSERT_EQ(3u, parameters.GetTextureParams().size());
    // The comparison sampler is found without its hlslcc_zcmp prefix. The second argument differs
    // with the sampler type: 2 for the 2D shadow sampler, 4 for the cube.
    EXPECT_NE(nullptr, parameters.FindTextureParameter(GetPropertyNameIndex("ShadowMap"), 2));
    EXPECT_NE(nullptr, parameters.FindTextureParameter(GetPropertyNameIndex("_Cube"), 4));
    // Texture units are handed out without gaps, in the order of the parameter list, so each
    // entry's location equals its index.
    for (size_t unit = 0; unit < parameters.GetTextureParams().size(); ++unit)
        EXPECT_EQ(static_cast<int>(unit), parameters.GetTextureParams()[unit].location);
    Destroy(program);
}

TEST_F(GlslProgramTest, ReportedNamesMapBuiltinsAndComparisonSamplers)
{
    // An array index moves from the brackets to the end of the reported name, so element 2 of the
    // light sources gives "moxel_SpotDirection2". The comparison prefix is cut even when nothing
    // follows it, leaving an empty name, and a name that matches no rule comes back unchanged.
    const struct
    {
        const char* name;
        const char* reported;
    } cases[] = {
        {"gl_ModelViewProjectionMatrix", "glstate_matrix_mvp"},
        {"_glesLightSource[2].spotDirection", "moxel_SpotDirection2"},
        {"_glesLightModel.ambient", "glstate_lightmodel_ambient"},
        {"hlslcc_zcmpShadowMap", "ShadowMap"},
        {"hlslcc_zcmp", ""},
        {"_Plain", "_Plain"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.reported, GetReportedUniformName(c.name)) << c.name;
}

TEST_F(GlslProgramTest, AttributesBindToTheFixedSchemeWithTheTangentInTheFirstFreeSlot)
{
    // All four inputs feed the outputs. An unused one could be dropped by the linker, and
    // glGetAttribLocation would then return -1.
    const std::string source = "!!GLES3"
                               "#ifdef VERTEX\n#version 300 es\n"
                               "in highp vec4 _glesVertex;\nin lowp vec4 _glesColor;\n"
                               "in highp vec4 _glesMultiTexCoord0;\nin highp vec4 _glesTANGENT;\n"
                               "out highp vec4 v;\n"
                               "void main() { v = _glesColor + _glesMultiTexCoord0 + _glesTANGENT;"
                               " gl_Position = _glesVertex; }\n#endif\n"
                               "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nin highp vec4 v;\n"
                               "out vec4 c;\nvoid main() { c = v; }\n#endif\n";
    GpuProgramCreationOutput output;
    GlslGpuProgramGLES* program = Build(source, output);
    ASSERT_NE(nullptr, program);
    const GLuint gl = program->GetGLProgram();
    EXPECT_EQ(1, m_Api->gl.glGetAttribLocation(gl, "_glesColor"));
    EXPECT_EQ(3, m_Api->gl.glGetAttribLocation(gl, "_glesMultiTexCoord0"));
    EXPECT_EQ(5, m_Api->gl.glGetAttribLocation(gl, "_glesTANGENT"));
    // The map is indexed by component while GL counts locations, and from component 4 on the two
    // differ by one: texture coordinate 0 is slot 4 but location 3, and the tangent is slot 6 but
    // location 5.
    const VertexChannelMap& channels = *output.channels;
    EXPECT_EQ(kShaderChannelColor, channels.slots[1]);
    EXPECT_EQ(kShaderChannelTexCoord0, channels.slots[4]);
    EXPECT_EQ(kShaderChannelTangent, channels.slots[6]);
    Destroy(program);
}

// Creation can fail before or after a GL program is linked, and `linked` tells the cases apart.
// Two samplers against a limit of one are found only after linking, so the GL program exists. The
// vertex texture case samples nothing: the word tex2D in a comment is enough, so the check goes by
// the source text and stops before linking. The last case fails in the compiler.
TEST_F(GlslProgramTest, CreationFailuresLeaveTheProgramUnsupported)
{
    struct Case
    {
        const char* what;
        std::string source;
        void (*adjust)(DeviceCaps&);
        const char* message;
        bool linked;
    } const cases[] = {
        {"too many textures",
         "!!GLES3#ifdef VERTEX\n#version 300 es\nin vec4 _glesVertex;\nvoid main(){gl_Position=_glesVertex;}\n"
         "#endif\n#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nuniform sampler2D a;\n"
         "uniform sampler2D b;\nout vec4 c;\nvoid main(){c=texture(a,vec2(0.0))+texture(b,vec2(0.0));}\n#endif\n",
         [](DeviceCaps& caps) { caps.maxTextureUnits = 1; },
         "Warning: Shader 'Test/Shader' exceeds the number of texture image units, marking as unsupported.", true},
        {"vertex textures without vertex texture units",
         "!!GLES3#ifdef VERTEX\n#version 300 es\n// tex2D only in a comment\nin vec4 _glesVertex;\n"
         "void main(){gl_Position=_glesVertex;}\n#endif\n#ifdef FRAGMENT\n#version 300 es\n"
         "precision mediump float;\nout vec4 c;\nvoid main(){c=vec4(1.0);}\n#endif\n",
         [](DeviceCaps& caps) { caps.gles.maxVertexTextureUnits = 0; },
         "GLES20: vprog textures are used, but not supported.", false},
        {"a fragment stage that does not compile",
         "!!GLES3#ifdef VERTEX\n#version 300 es\nvoid main(){gl_Position=vec4(0.0);}\n#endif\n"
         "#ifdef FRAGMENT\n#version 300 es\nthis is not glsl\n#endif\n",
         [](DeviceCaps&) {}, "-------- GLSL error:", false},
    };
    for (const Case& c : cases)
    {
        // Each case gets a new device. The limits are changed only once it is current, so that
        // they are the ones in force when Build runs.
        ASSERT_NE(nullptr, MakeCurrentDevice());
        c.adjust(GetDeviceCaps());
        LogCapture capture;
        GpuProgramCreationOutput output;
        // The name has to be set before Build, because the expected warning and note both quote
        // it.
        output.shaderName = "Test/Shader";
        GlslGpuProgramGLES* program = Build(c.source, output);
        // A failed creation still returns an object, one that reports itself unsupported, so it
        // has to be destroyed like a working one.
        ASSERT_NE(nullptr, program) << c.what;
        EXPECT_FALSE(program->IsSupported()) << c.what;
        EXPECT_TRUE(capture.Contains(c.message)) << c.what << "\n" << capture.Text();
        // Without a linked program the name may be 0 or kGLUnknownName, and both count as having
        // none.
        EXPECT_EQ(c.linked, program->GetGLProgram() != 0 && program->GetGLProgram() != kGLUnknownName) << c.what;
        const bool noted = capture.Contains("Note: Creation of internal variant of shader 'Test/Shader' failed.");
        // The note about the failed variant belongs to the cases that never linked. The texture
        // unit case has its own warning and must not log the note as well.
        EXPECT_EQ(!c.linked, noted) << c.what;
        Destroy(program);
    }
}

TEST_F(GlslProgramTest, InputsBeyondTheAttributeLimitAreReportedButTheProgramLinks)
{
    const std::string source = "!!GLES3"
                               "#ifdef VERTEX\n#version 300 es\n"
                               "in highp vec4 _glesVertex;\nin highp vec4 _glesMultiTexCoord0;\nout highp vec4 v;\n"
                               "void main() { v = _glesMultiTexCoord0; gl_Position = _glesVertex; }\n#endif\n"
                               "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nin highp vec4 v;\n"
                               "out vec4 c;\nvoid main() { c = v; }\n#endif\n";
    // Three attributes leave locations 0 to 2, but the fixed scheme puts texture coordinate 0 at
    // 3. Only the engine's record of the limit is lowered, not the driver's own, so linking can
    // still succeed.
    GetDeviceCaps().gles.maxVertexAttribs = 3;
    LogCapture capture;
    GpuProgramCreationOutput output;
    GlslGpuProgramGLES* program = Build(source, output);
    ASSERT_NE(nullptr, program);
    EXPECT_TRUE(capture.Contains("Shader uses too many vertex attributes for this platform")) << capture.Text();
    EXPECT_TRUE(program->IsSupported());
    // The input that fits the limit keeps its fixed location even though another one was reported.
    EXPECT_EQ(0, m_Api->gl.glGetAttribLocation(program->GetGLProgram(), "_glesVertex"));
    Destroy(program);
}
