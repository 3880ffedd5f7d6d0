// The fixed-function generator's texts: the pieces a key selects, checked as
// text, and whole programs compiled and linked by the driver.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/opengles/FFProgramKeyGLES.h"
#include "Runtime/GfxDevice/opengles/FFShaderGeneratorGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Feeds hand-made fixed-function keys to the vertex and fragment text generators and checks the
// GLSL that comes back. The helpers build keys and combiner words; the plain tests need no device
// and compare pieces of text, down to blanks and line breaks, so a change in the generator's
// layout shows up here. The last fixture has a kGLESLevel30 device compile and link generated
// pairs, which catches texts that look right but do not fit together. The GLSL version, 100 or
// 300, is passed in with the key.
constexpr int kGlsl100 = 100;
constexpr int kGlsl300 = 300;

// Values placed in the bit fields of a combiner word; they have to agree with what the generator
// unpacks.
enum : int
{
    kSrcPrevious = 0,
    kSrcTexture = 1,
    kSrcPrimary = 3,
    kModColor = 0,
    kModAlpha = 1,
    kOpReplace = 0,
    kOpModulate = 1,
};

// A two-argument combiner word (scale 1).
uint32_t Combiner(int operation, int source0, int modifier0, int source1, int modifier1, int scale = 1)
{
    // Scale sits from bit 24, the first modifier at 18 and source at 16, the operation at 8, the
    // second modifier at 2 and source at 0. Texture times primary is 1 << 24 | 1 << 16 | 1 << 8 |
    // 3 = 0x01010103. Sources must stay within 0..3 or they spill into the modifier bits.
    return (static_cast<uint32_t>(scale) << 24) | (static_cast<uint32_t>(modifier0) << 18) |
           (static_cast<uint32_t>(source0) << 16) | (static_cast<uint32_t>(operation) << 8) |
           (static_cast<uint32_t>(modifier1) << 2) | static_cast<uint32_t>(source1);
}
// A lerp word: mix(arg1, arg0, alpha of arg2).
uint32_t LerpCombiner(int source0, int source1, int source2)
{
    // Bit 15 marks a three-argument word; the bits from 8 up, which hold the operation in a
    // two-argument word, then hold the third source. Sources 1, 0, 1 give 0x01018100.
    constexpr uint32_t kThreeArguments = 1u << 15;
    return (1u << 24) | (static_cast<uint32_t>(source0) << 16) | kThreeArguments |
           (static_cast<uint32_t>(source2) << 8) | static_cast<uint32_t>(source1);
}

const uint32_t kTextureTimesPrimary = Combiner(kOpModulate, kSrcTexture, kModColor, kSrcPrimary, kModColor);

// Sets just the fields that switch features off; cube mask, light types and combiners stay as the
// key's construction leaves them, so tests that raise texUnitCount also fill in the combiners.
FFProgramKeyGLES UnlitKey()
{
    FFProgramKeyGLES key;
    key.texUnitCount = 0;
    key.lightCount = 0;
    key.fogMode = 0;
    key.alphaTestFunc = 0;
    key.flags = 0;
    return key;
}

// lightTypes has four bits per light, light 0 lowest: 0xFFFFF210 reads spot (0), directional (1),
// point (2), then unused nibbles. The count is kept in 8 bits.
FFProgramKeyGLES LitKey(int lights, uint32_t lightTypes)
{
    FFProgramKeyGLES key = UnlitKey();
    key.flags = kFFKeyLighting;
    key.lightCount = static_cast<uint8_t>(lights);
    key.lightTypes = lightTypes;
    return key;
}

// Steps past each match, so one that overlaps an earlier match is not counted. The piece must not
// be empty, or the search would never move on.
size_t Occurrences(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The length test comes first because the subtraction of unsigned sizes would wrap for a tail
    // longer than the text.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

TEST(FFShaderGeneratorGLES, UnlitKeyPassesTheVertexColourStraightThrough)
{
    const FFProgramKeyGLES key = UnlitKey();
    const std::string vertex = GenerateVertexProgram(key, kGlsl300, false);
    // Position 0 pins the piece to the start of the text; GLSL ES demands #version on the first
    // line.
    EXPECT_EQ(0u, vertex.find("#version 300 es\n    uniform highp mat4 glstate_matrix_mvp;\n"));
    EXPECT_NE(std::string::npos, vertex.find("in lowp vec4 _glesColor;\nout lowp vec4 v_color;\n"));
    EXPECT_TRUE(EndsWith(vertex, "    vec4 vertexColor = _glesColor;\n    v_color = vertexColor;\n}\n")) << vertex;
    EXPECT_EQ(std::string::npos, vertex.find("glstate_matrix_modelview0"));
    EXPECT_EQ(std::string::npos, vertex.find("_glesFrontMaterial"));

    const std::string fragment = GenerateFragmentProgram(key, kGlsl300);
    EXPECT_EQ("#version 300 es\nin lowp vec4 v_color;\nout lowp vec4 _glesFragColor;\n\nvoid main()\n{\n"
              "    lowp vec4 color = v_color;\n    _glesFragColor = color;\n}\n",
              fragment);
}

TEST(FFShaderGeneratorGLES, LightingWithoutLightsIsEmissionPlusAmbient)
{
    const std::string vertex = GenerateVertexProgram(LitKey(0, kFFKeyUnused), kGlsl300, false);
    EXPECT_NE(std::string::npos, vertex.find("uniform LightModelParameters _glesLightModel;\n"
                                             "uniform MaterialParameters _glesFrontMaterial;\n"));
    EXPECT_EQ(std::string::npos, vertex.find("computeLighting"));
    EXPECT_EQ(std::string::npos, vertex.find("eyeNormal"));
    EXPECT_NE(std::string::npos,
              vertex.find("    vec3 color        = _glesFrontMaterial.emission.rgb + _glesFrontMaterial.ambient.rgb * "
                          "_glesLightModel.ambient.rgb;\n    float alpha = _glesFrontMaterial.diffuse.a;\n"
                          "    v_color = vec4(color, alpha);\n"));
}

TEST(FFShaderGeneratorGLES, LightsPastEightAreNotEmitted)
{
    // Ten point lights (type 2 in every nibble).
    const std::string vertex = GenerateVertexProgram(LitKey(10, 0x22222222u), kGlsl300, false);
    // A 32-bit type word has room for eight lights, so a count of 10 must stop at light0 to
    // light7.
    EXPECT_EQ(8u, Occurrences(vertex, "    LightSourceParameters light"));
    EXPECT_EQ(8u, Occurrences(vertex, "    color += computePointLight(light"));
    EXPECT_EQ(std::string::npos, vertex.find("light8"));
    // The uniforms of all eight lights are declared whatever the count.
    EXPECT_NE(std::string::npos, vertex.find("uniform vec4 moxel_LightAtten7;\n"));
    EXPECT_NE(std::string::npos, vertex.find("glstate_matrix_modelview0 * _glesVertex;\n"));
}

TEST(FFShaderGeneratorGLES, LightTypesPickTheirFunctionsAndDirectionalNeedsNoEyePosition)
{
    // Light 0 spot, light 1 directional, light 2 point.
    const std::string mixed = GenerateVertexProgram(LitKey(3, 0xFFFFF210u), kGlsl300, false);
    EXPECT_NE(std::string::npos, mixed.find("    color += computeSpotLight(light0, eyePosition, eyeNormal, vertexColor);\n"));
    EXPECT_NE(std::string::npos, mixed.find("    color += computeDirLight(light1, eyeNormal, vertexColor);\n"));
    EXPECT_NE(std::string::npos, mixed.find("    color += computePointLight(light2, eyePosition, eyeNormal, vertexColor);\n"));

    FFProgramKeyGLES directional = LitKey(2, 0xFFFFFF11u);
    // The flag tells the generator it can leave out the eye position; it must agree with the light
    // types, here both 1.
    directional.flags |= kFFKeyAllLightsDirectional;
    const std::string text = GenerateVertexProgram(directional, kGlsl300, false);
    EXPECT_EQ(std::string::npos, text.find("eyePosition  ="));
    EXPECT_EQ(std::string::npos, text.find("glstate_matrix_modelview0"));
}

TEST(FFShaderGeneratorGLES, AlphaTestFunctionsGiveTheirDiscards)
{
    struct Case
    {
        uint8_t function;
        const char* tail;  // what follows the output assignment
        bool declaresReference;
    };
    // The written condition is the reverse of the function, as it picks the fragments to drop:
    // function 5 keeps greater values and so discards on <=. Functions 0 and 8 write no test,
    // while 1 drops everything without a condition yet still declares the reference.
    const Case cases[] = {
        {0, "}\n", false},
        {8, "}\n", false},
        {1, "        discard;\n}\n", true},
        {2, "    if (color.a >=_glesAlphaTestReference)\n        discard;\n}\n", true},
        {5, "    if (color.a <=_glesAlphaTestReference)\n        discard;\n}\n", true},
        {7, "    if (color.a <_glesAlphaTestReference)\n        discard;\n}\n", true},
    };
    for (const Case& c : cases)
    {
        FFProgramKeyGLES key = UnlitKey();
        key.alphaTestFunc = c.function;
        const std::string fragment = GenerateFragmentProgram(key, kGlsl300);
        EXPECT_TRUE(EndsWith(fragment, std::string("    _glesFragColor = color;\n") + c.tail))
            << "function " << int(c.function) << "\n" << fragment;
        EXPECT_EQ(c.declaresReference, fragment.find("uniform lowp float _glesAlphaTestReference;\n") !=
                                           std::string::npos)
            << "function " << int(c.function);
    }
}

TEST(FFShaderGeneratorGLES, Version100WritesNoVersionLineAndTheOldKeywords)
{
    FFProgramKeyGLES key = UnlitKey();
    key.texUnitCount = 2;
    // Bit 1 makes unit 1 a cube map, so its coordinate has three components and textureCube
    // samples it; unit 0 stays 2D.
    key.cubeMask = 2;
    key.colorCombiners[0] = key.alphaCombiners[0] = kTextureTimesPrimary;
    key.colorCombiners[1] = key.alphaCombiners[1] = kTextureTimesPrimary;
    const std::string vertex = GenerateVertexProgram(key, kGlsl100, false);
    const std::string fragment = GenerateFragmentProgram(key, kGlsl100);
    EXPECT_EQ(0u, vertex.find("    uniform highp mat4 glstate_matrix_mvp;\nattribute highp vec4 _glesVertex;\n"));
    EXPECT_NE(std::string::npos, vertex.find("varying mediump vec2 v_texCoord0;\n"));
    EXPECT_NE(std::string::npos, vertex.find("varying highp vec3 v_texCoord1;\n"));
    EXPECT_EQ(0u, fragment.find("varying lowp vec4 v_color;\n"));
    EXPECT_NE(std::string::npos, fragment.find("texture2D(u_sampler0, v_texCoord0)"));
    EXPECT_NE(std::string::npos, fragment.find("textureCube(u_sampler1, v_texCoord1)"));
    EXPECT_NE(std::string::npos, fragment.find("    gl_FragColor = color;\n"));
    EXPECT_EQ(std::string::npos, fragment.find("#version"));
    EXPECT_EQ(std::string::npos, fragment.find("_glesFragColor"));
}

TEST(FFShaderGeneratorGLES, UniformBlockHoldsTheMatrices)
{
    const std::string vertex = GenerateVertexProgram(LitKey(1, 0xFFFFFFF2u), kGlsl300, true);
    // With blocks on, both matrices move into _ffTransform; light 0 is a point light, which brings
    // in the model-view matrix besides the mvp one.
    EXPECT_EQ(0u, vertex.find("#version 300 es\nuniform _ffTransform {\n     highp mat4 glstate_matrix_mvp;\n"
                              "     highp mat4 glstate_matrix_modelview0;\n};\n"));
}

TEST(FFShaderGeneratorGLES, CombinerWordsBecomeStatements)
{
    struct Case
    {
        uint32_t colorWord;
        uint32_t alphaWord;
        const char* statements;
    };
    const uint32_t replaceTexture = Combiner(kOpReplace, kSrcTexture, kModColor, kSrcPrevious, kModColor);
    // Paired with a different colour word, this forces separate rgb and a statements; in the alpha
    // statement both arguments end in .a, whatever the modifier.
    const uint32_t previousAlphaTimesTexture = Combiner(kOpModulate, kSrcPrevious, kModAlpha, kSrcTexture, kModColor);
    const Case cases[] = {
        // Equal words: one statement for all four channels.
        {kTextureTimesPrimary, kTextureTimesPrimary, "        color = (texture).rgba * (v_color).rgba;\n"},
        {replaceTexture, previousAlphaTimesTexture,
         "        color.rgb = (texture).rgb;\n        color.a = (prev).a * (texture).a;\n"},
        {Combiner(kOpModulate, kSrcTexture, kModColor, kSrcPrimary, kModColor, 2),
         Combiner(kOpModulate, kSrcTexture, kModColor, kSrcPrimary, kModColor, 2),
         "        color = (texture).rgba * (v_color).rgba * float(2.0);\n"},
        {LerpCombiner(kSrcTexture, kSrcPrevious, kSrcTexture), LerpCombiner(kSrcTexture, kSrcPrevious, kSrcTexture),
         "        color = mix((prev).rgba, (texture).rgba, (texture).a);\n"},
    };
    for (const Case& c : cases)
    {
        FFProgramKeyGLES key = UnlitKey();
        key.texUnitCount = 1;
        key.colorCombiners[0] = c.colorWord;
        key.alphaCombiners[0] = c.alphaWord;
        const std::string fragment = GenerateFragmentProgram(key, kGlsl300);
        // Unit 0 has no earlier combiner, so prev begins as the vertex colour.
        const std::string block = std::string("    {\n        /* Combiner 0 */\n        lowp vec4 texture = "
                                              "texture(u_sampler0, v_texCoord0);\n        lowp vec4 prev = v_color;\n") +
                                  c.statements + "    }\n";
        EXPECT_NE(std::string::npos, fragment.find(block)) << fragment;
    }
}

TEST(FFShaderGeneratorGLES, UnknownCombinerOperationIsReportedAndWritesWhite)
{
    LogCapture log;
    FFProgramKeyGLES key = UnlitKey();
    key.texUnitCount = 1;
    // Operation 3 has no meaning to the generator, so it must fall back to white, which still
    // gives a valid statement, and log an error.
    key.colorCombiners[0] = key.alphaCombiners[0] = Combiner(3, kSrcTexture, kModColor, kSrcPrimary, kModColor);
    const std::string fragment = GenerateFragmentProgram(key, kGlsl300);
    EXPECT_NE(std::string::npos, fragment.find("        color = vec4(1.0);\n"));
    EXPECT_TRUE(log.Contains("Error: Unknown combiner operation 3"));
}

// Every text the generator writes must be one the driver accepts.
class FFShaderGeneratorCompileTest : public GLESDeviceTest<kGLESLevel30>
{
protected:
    bool CompilesAndLinks(const std::string& vertexText, const std::string& fragmentText)
    {
        // Stage 0 is the vertex shader and 4 the fragment shader, the same places they take in
        // CreateProgram's five arguments.
        uint32_t vertex = m_Api->CompileShader(0, vertexText.c_str());
        uint32_t fragment = m_Api->CompileShader(4, fragmentText.c_str());
        // A single & checks both shaders even when the first fails, so the second check is not
        // skipped.
        const bool compiled = m_Api->CheckShader(vertex) & m_Api->CheckShader(fragment);
        bool linked = false;
        if (compiled)
        {
            uint32_t program = m_Api->CreateProgram(vertex, 0, 0, 0, fragment);
            m_Api->LinkProgram(program);
            linked = m_Api->CheckProgram(program);
            m_Api->DeleteProgram(program);
        }
        // Reached on success and failure alike, so a failed compile leaves no shader behind.
        m_Api->DeleteShader(vertex);
        m_Api->DeleteShader(fragment);
        return linked;
    }
};

TEST_F(FFShaderGeneratorCompileTest, GeneratedProgramsCompileAndLink)
{
    FFProgramKeyGLES everything = LitKey(3, 0xFFFFF210u);
    // Mixes options that add code in different places, so that clashing names or missing
    // declarations between the parts show up as a driver error.
    everything.flags |= kFFKeySeparateSpecular | kFFKeyColorMaterialAmbientDiffuse | kFFKeyNoVertexColor;
    everything.fogMode = 3;
    everything.alphaTestFunc = 5;
    everything.texUnitCount = 3;
    // 4 is bit 2: the third unit samples a cube map, the first two 2D textures.
    everything.cubeMask = 4;
    everything.colorCombiners[0] = everything.alphaCombiners[0] = kTextureTimesPrimary;
    everything.colorCombiners[1] = LerpCombiner(kSrcTexture, kSrcPrevious, kSrcTexture);
    everything.alphaCombiners[1] = Combiner(kOpReplace, kSrcPrevious, kModAlpha, kSrcPrevious, kModColor);
    everything.colorCombiners[2] = everything.alphaCombiners[2] = kTextureTimesPrimary;
    FFProgramKeyGLES emission = LitKey(1, 0xFFFFFFF1u);
    emission.flags |= kFFKeyAllLightsDirectional | kFFKeyColorMaterialEmission;
    emission.fogMode = 1;
    const FFProgramKeyGLES keys[] = {UnlitKey(), LitKey(0, kFFKeyUnused), everything, emission};
    // An ES 3.0 driver must also take GLSL ES 1.00, so one device can check both forms.
    for (int version : {kGlsl100, kGlsl300})
    {
        for (bool blocks : {false, true})
        {
            // GLSL ES 1.00 has no uniform blocks. That leaves three combinations for the four
            // keys, 12 linked programs in all.
            if (blocks && version == kGlsl100)
                continue;
            for (const FFProgramKeyGLES& key : keys)
            {
                const std::string vertex = GenerateVertexProgram(key, version, blocks);
                const std::string fragment = GenerateFragmentProgram(key, version);
                EXPECT_TRUE(CompilesAndLinks(vertex, fragment)) << vertex << "\n----\n" << fragment;
            }
        }
    }
}
