// The grammar over whole descriptions: structure, scopes and their
// inheritance, properties, render-state value forms, blocks, texture-stage
// combiners, programs with their platform filter and parameter checks, and
// the syntax and stack-exhaustion failures.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"
#include "Runtime/Shaders/Shadrix/ShaderDescriptionParse.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Shaders/Shadrix/ShadrixParser.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderErrorsTestSupport.h"

using namespace Shadrix;

namespace
{
// Runs whole shader descriptions through ParseShaderDescription and checks the parsed tree
// together with the reported messages. Parse keeps the errors of the latest call in the fixture,
// ParsePassBody wraps a fragment in one subshader and pass, and FirstPass digs that pass out
// again. SetUp fixes the device's program tag to "gles3 ", which together with the OpenGL ES 3
// renderer decides which sub-programs survive. TearDown restores the capabilities because they are
// global.
class ShadrixParserTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = GetDeviceCaps().gles;
        GetDeviceCaps().gles.programTagCount = 1;
        GetDeviceCaps().gles.programTags[0] = "gles3 ";
    }
    void TearDown() override { GetDeviceCaps().gles = m_SavedCaps; }

    std::unique_ptr<ParsedShader> Parse(const std::string& text)
    {
        // Drops the messages of an earlier parse, so a test may parse several texts and check each
        // one alone.
        errors = ShaderErrors();
        return ParseShaderDescription(text.data(), text.size(), kGfxRendererOpenGLES3, errors);
    }
    // The first pass of the first subshader of a one-pass description.
    std::unique_ptr<ParsedShader> ParsePassBody(const std::string& body)
    {
        return Parse("Shader \"T\" { SubShader { Pass { " + body + " } } }");
    }
    static const ParserPass& FirstPass(const ParsedShader& shader)
    {
        // The cast does not check the kind, so use this only when the first entry is a normal
        // Pass. A missing subshader or pass makes at() throw instead of reading out of range.
        return static_cast<const ParserPass&>(*shader.subshaders.at(0)->passes.at(0));
    }
    std::vector<std::string> Messages() const { return ErrorMessages(errors); }

    ShaderErrors errors;
    DeviceCapsGLES m_SavedCaps;
};

// Expected IDs are looked up by text, so the tests do not depend on the numbers the name table
// gives out.
int ParsedNameID(const char* name) { return GetPropertyNameIndex(name); }
}  // namespace

TEST_F(ShadrixParserTest, SmallestShaderAndSyntaxErrors)
{
    auto shader = Parse("Shader \"Tiny\" { }");
    ASSERT_NE(nullptr, shader);
    EXPECT_EQ("Tiny", shader->name);
    // The current shader name is still readable after the parse has returned.
    EXPECT_EQ("Tiny", GetCurrentShaderName());
    EXPECT_TRUE(shader->subshaders.empty());
    EXPECT_TRUE(errors.IsEmpty());

    // The rows cover a subshader without passes, state after a pass, state after a texture stage,
    // ZTest Off directly before a texture stage, text after the closing brace, and a missing
    // brace. Each gives null and a single message.
    const char* const failing[] = {
        "Shader \"T\" { SubShader { } }",
        "Shader \"T\" { SubShader { Pass { } Cull Off } }",
        "Shader \"T\" { SubShader { Pass { SetTexture [_A] Cull Off } } }",
        "Shader \"T\" { SubShader { Pass { ZTest Off SetTexture [_A] } } }",
        "Shader \"T\" { } Pass",
        "Shader \"T\" {",
    };
    for (const char* text : failing)
    {
        EXPECT_EQ(nullptr, Parse(text)) << text;
        EXPECT_EQ((std::vector<std::string>{"Parse error: syntax error"}), Messages()) << text;
        // The state stack outlives a parse, so scopes opened before the error must be popped or
        // the next parse would start inside them.
        EXPECT_EQ(0u, ParserStateStack::GetDepth());
    }
}

TEST_F(ShadrixParserTest, DeepNestingExhaustsTheStack)
{
    // The braces are never closed, yet the expected message is about memory and not syntax: the
    // parser's stack runs out before it reaches the end of the text.
    std::string text = "Shader \"Deep\" { ";
    for (int i = 0; i < 2100; ++i)
        text += "Category { ";
    EXPECT_EQ(nullptr, Parse(text));
    EXPECT_EQ((std::vector<std::string>{"Parse error: memory exhausted"}), Messages());
    EXPECT_EQ(0u, ParserStateStack::GetDepth());

    // Fifty levels stay within the stack. The second loop closes the categories, and the last
    // brace closes the shader.
    std::string nested = "Shader \"Nested\" { ";
    for (int i = 0; i < 50; ++i)
        nested += "Category { ";
    nested += "SubShader { Pass { } }";
    for (int i = 0; i < 50; ++i)
        nested += " }";
    nested += " }";
    auto shader = Parse(nested);
    ASSERT_NE(nullptr, shader);
    EXPECT_EQ(1u, shader->subshaders.size());
}

TEST_F(ShadrixParserTest, FallbacksDependenciesAndCategories)
{
    auto shader = Parse("Shader \"T\" { Category { Fallback \"A\", 2 SubShader { Pass { } } }"
                        " SubShader { UsePass \"Other/Pass\" } Fallback Off Dependency \"Base\" = \"Core/Base\""
                        " CustomEditor \"Ed\" }");
    ASSERT_NE(nullptr, shader);
    // Fallback Off sets its own flag and leaves the name from the earlier Fallback in place, so
    // both are seen here.
    EXPECT_EQ("A", shader->fallbackName);
    EXPECT_TRUE(shader->fallbackOff);
    EXPECT_EQ("Ed", shader->customEditorName);
    ASSERT_EQ(1u, shader->dependencies.size());
    // The pair holds the dependency's name first and the shader it maps to second.
    EXPECT_EQ("Core/Base", shader->dependencies[0].second);
    ASSERT_EQ(2u, shader->subshaders.size());
    // Index 1 is the subshader after the category, because subshaders are listed in text order
    // whatever scope holds them. The name of a used pass keeps its case.
    const ParserBasePass& usePass = *shader->subshaders[1]->passes[0];
    EXPECT_EQ(kParserPassUse, usePass.kind);
    EXPECT_EQ("Other/Pass", usePass.name);
}

TEST_F(ShadrixParserTest, TagsNamesAndLodThroughScopes)
{
    auto shader = Parse("Shader \"T\" { SubShader { Tags { \"Queue\" = \"Geometry\" \"Queue\" = \"Overlay\" }"
                        " LOD 200 Tags { Queue = Transparent }"
                        " Pass { Name \"forward\" Tags { \"LightMode\" = \"ForwardBase\" } }"
                        " GrabPass { Name \"grab\" \"_Grabbed\" Tags { \"A\" = \"B\" } }"
                        " LOD 300 Pass { } } }");
    ASSERT_NE(nullptr, shader);
    const ParserSubShader& subShader = *shader->subshaders[0];
    const int queue = ShaderTagRegistry::kQueue;
    // Within one Tags block the later value wins, so Overlay replaces Geometry. The second block's
    // Transparent does not replace a tag the subshader already has.
    EXPECT_EQ(ShaderTagRegistry::GetID("Overlay"), subShader.tags.at(queue));
    EXPECT_EQ(1u, subShader.tags.size());
    // The subshader ends with the last LOD written, 300, while a pass keeps the one in force where
    // it stands: 200 for the first and 300 for the last.
    EXPECT_EQ(300, subShader.lod);
    ASSERT_EQ(3u, subShader.passes.size());
    const ParserPass& first = static_cast<const ParserPass&>(*subShader.passes[0]);
    // Names given with Name are stored in upper case.
    EXPECT_EQ("FORWARD", first.name);
    EXPECT_EQ(200, first.lod);
    // Its own LightMode and the Queue inherited from the subshader.
    EXPECT_EQ(2u, first.tags.size());
    const ParserGrabPass& grab = static_cast<const ParserGrabPass&>(*subShader.passes[1]);
    EXPECT_EQ(kParserPassGrab, grab.kind);
    EXPECT_EQ("GRAB", grab.name);
    EXPECT_EQ("_Grabbed", grab.textureName);
    // The grab pass ends with one tag, where the normal pass above has two.
    EXPECT_EQ(1u, grab.tags.size());
    const ParserPass& last = static_cast<const ParserPass&>(*subShader.passes[2]);
    // A pass without a Name gets an empty one and does not pick up the name of a pass before it.
    EXPECT_EQ("", last.name);
    EXPECT_EQ(300, last.lod);
}

TEST_F(ShadrixParserTest, PropertiesOfEveryKind)
{
    auto shader = Parse("Shader \"T\" { Properties {"
                        " [HDR] [Header(Foo)] _Color (\"Tint\", Color) = (1, 0.5, 0)"
                        " _Vec (\"V\", Vector) = (1, 2, 3, 4)"
                        " _AsVector (\"F\", Float) = (1, 2, 3)"
                        " _Scalar (\"S\", Float) = -.5"
                        " _Range (\"R\", Range(0, 2)) = 1"
                        " _MainTex (\"Tex\", 2D) = \"white\" { TexGen SphereMap }"
                        " [NoScaleOffset] _Cube (\"C\", Cube) = \"\" {}"
                        " } }");
    ASSERT_NE(nullptr, shader);
    const ParserPropertyList& list = shader->properties;
    ASSERT_EQ(7u, list.size());
    EXPECT_EQ(kParserPropertyColor, list[0].type);
    // HDR turns into a flag and leaves the attribute list, where only the Header text remains.
    EXPECT_EQ(kPropertyHDR, list[0].flags);
    EXPECT_EQ(AttributeList{"Header(Foo)"}, list[0].attributes);
    // A colour written with three numbers gets 1 as its fourth.
    EXPECT_EQ(1.0f, list[0].defaultValue[3]);
    EXPECT_EQ(4.0f, list[1].defaultValue[3]);
    // The value's form overrides the declared type: a Float given three numbers becomes a vector,
    // with the fourth component filled with 1.
    EXPECT_EQ(kParserPropertyVector, list[2].type);
    EXPECT_EQ(3.0f, list[2].defaultValue[2]);
    EXPECT_EQ(1.0f, list[2].defaultValue[3]);
    EXPECT_EQ(kParserPropertyFloat, list[3].type);
    EXPECT_EQ(-0.5f, list[3].defaultValue[0]);
    EXPECT_EQ(kParserPropertyRange, list[4].type);
    // The range's upper end is kept beside the default value, here 2 from Range(0, 2).
    EXPECT_EQ(2.0f, list[4].defaultValue[2]);
    EXPECT_EQ(kParserPropertyTexture, list[5].type);
    EXPECT_EQ("white", list[5].defaultTextureName);
    // 2D is stored as 2 and Cube as 4.
    EXPECT_EQ(2, list[5].textureDimension);
    EXPECT_EQ(4, list[6].textureDimension);
    // TexGen is accepted with a warning, so old texts still parse. The empty texture name and
    // empty options of _Cube add no message.
    EXPECT_EQ((std::vector<std::string>{"Fixed function TexGen used; it doesn't do anything now"}), Messages());

    // After a texture dimension without options the scanner stays in the
    // texture-stage state, where "Color" is a plain word.
    EXPECT_EQ(nullptr, Parse("Shader \"T\" { Properties { _T (\"T\", 2D) = \"\" _C (\"C\", Color) = (1,1,1) } }"));
}

TEST_F(ShadrixParserTest, RenderStateValueForms)
{
    auto shader = ParsePassBody("Cull [_CullMode] Blend Off ZTest On AlphaTest Greater 0.5 AlphaTest Off"
                                " Color (1, [_G], 0, 1) ColorMask RGB ZWrite [_ZW] Offset -1, [_Units]"
                                " BlendOp Sub, Max Lighting On SeparateSpecular Off AlphaToMask On"
                                " ColorMaterial AmbientAndDiffuse GpuProgramID 1.9 LOD 3000000000");
    ASSERT_NE(nullptr, shader);
    const ParserPass& pass = FirstPass(*shader);
    const ParserStateValues& s = pass.state;
    EXPECT_EQ(ParsedNameID("_CullMode"), s.cullMode.nameID);
    // Blend Off is stored as factors, source 1 and destination 0, the same values that One and
    // Zero give.
    EXPECT_EQ(1.0f, s.srcBlend.value);
    EXPECT_EQ(0.0f, s.destBlendAlpha.value);
    EXPECT_EQ(4.0f, s.depthTest.value);
    // AlphaTest Off resets the function alone; the reference of 0.5 from the earlier AlphaTest
    // stays.
    EXPECT_EQ(0.0f, s.alphaTestFunction.value);
    EXPECT_EQ(0.5f, s.alphaTestReference.value);
    // A literal component has name ID -1, and a bracketed one has the property's ID. The vector ID
    // stays -1 because the colour was given as separate components.
    EXPECT_EQ(-1, s.constantColor.components[0].nameID);
    EXPECT_EQ(ParsedNameID("_G"), s.constantColor.components[1].nameID);
    EXPECT_EQ(-1, s.constantColor.vectorNameID);
    // RGB sets the upper three of the four mask bits: 8 + 4 + 2 = 14.
    EXPECT_EQ(14.0f, s.colorMask.value);
    EXPECT_EQ(ParsedNameID("_ZW"), s.depthWrite.nameID);
    EXPECT_EQ(-1.0f, s.offsetFactor.value);
    EXPECT_EQ(ParsedNameID("_Units"), s.offsetUnits.nameID);
    // The first operation is for colour and the one after the comma for alpha.
    EXPECT_EQ(1.0f, s.blendOp.value);
    EXPECT_EQ(4.0f, s.blendOpAlpha.value);
    EXPECT_TRUE(s.lighting);
    EXPECT_FALSE(s.separateSpecular);
    EXPECT_EQ(1.0f, s.alphaToMask.value);
    EXPECT_EQ(2, s.colorMaterialMode);
    // The fraction is cut off, so 1.9 becomes 1.
    EXPECT_EQ(1, s.gpuProgramID);
    // 3000000000 does not fit an int and is clamped to the largest one instead of wrapping to a
    // negative LOD.
    EXPECT_EQ(INT_MAX, pass.lod);

    struct Case
    {
        const char* body;
        float srcColor, dstColor, srcAlpha, dstAlpha;
    };
    // Without a comma the alpha factors copy the colour factors; with one they are taken
    // separately. The constant-colour factors come out as 1 and 0, the same as One and Zero.
    const Case blends[] = {
        {"Blend SrcAlpha OneMinusSrcAlpha", 5, 10, 5, 10},
        {"Blend One Zero, DstColor SrcColor", 1, 0, 2, 3},
        {"Blend ConstantColor OneMinusConstantColor", 1, 0, 1, 0},
    };
    for (const Case& c : blends)
    {
        auto blended = ParsePassBody(c.body);
        ASSERT_NE(nullptr, blended) << c.body;
        const ParserStateValues& b = FirstPass(*blended).state;
        EXPECT_EQ(c.srcColor, b.srcBlend.value) << c.body;
        EXPECT_EQ(c.dstColor, b.destBlend.value) << c.body;
        EXPECT_EQ(c.srcAlpha, b.srcBlendAlpha.value) << c.body;
        EXPECT_EQ(c.dstAlpha, b.destBlendAlpha.value) << c.body;
    }

    auto offCull = ParsePassBody("Cull Off ZTest Off Color [_Tint] ColorMask 0");
    ASSERT_NE(nullptr, offCull);
    const ParserStateValues& o = FirstPass(*offCull).state;
    EXPECT_EQ(0.0f, o.cullMode.value);
    EXPECT_EQ(0.0f, o.depthTest.value);
    // A bracketed name in place of the whole colour sets the vector ID, unlike the component form
    // above.
    EXPECT_EQ(ParsedNameID("_Tint"), o.constantColor.vectorNameID);
    EXPECT_EQ(0.0f, o.colorMask.value);
}

TEST_F(ShadrixParserTest, FogMaterialStencilAndChannelBlocks)
{
    auto shader = ParsePassBody("Fog { Mode Exp2 Density 0.5 Range 1, [_End] Color (1, 1, 1) }"
                                " Material { Diffuse [_Color] Shininess 0.7 Emission (0, 0, 1, 0) }"
                                " Stencil { Ref [_Ref] Comp Equal Pass IncrWrap FailBack Zero ReadMask 3 }"
                                " BindChannels { Bind \"normal\", Color Bind \"texcoord\", TexCoord1"
                                " Bind \"vertex\", vertex }");
    ASSERT_NE(nullptr, shader);
    const ParserStateValues& s = FirstPass(*shader).state;
    EXPECT_EQ(3, s.fogMode);
    EXPECT_EQ(0.5f, s.fogDensity.value);
    // A literal number leaves the name ID at -1, which tells it apart from a property reference
    // such as _End.
    EXPECT_EQ(-1, s.fogDensity.nameID);
    EXPECT_EQ(ParsedNameID("_End"), s.fogEnd.nameID);
    EXPECT_EQ(-1, s.fogColor.vectorNameID);
    EXPECT_EQ(ParsedNameID("_Color"), s.materialDiffuse.vectorNameID);
    EXPECT_FLOAT_EQ(0.7f, s.shininess.value);
    EXPECT_EQ(1.0f, s.materialEmission.components[2].value);
    EXPECT_EQ(ParsedNameID("_Ref"), s.stencilRef.nameID);
    // Comp and Pass without a suffix go to the entry for both faces.
    EXPECT_EQ(3.0f, s.stencilOps[kStencilFaceBoth][kStencilFieldComp].value);
    EXPECT_EQ(6.0f, s.stencilOps[kStencilFaceBoth][kStencilFieldPass].value);
    // FailBack writes the back face only, so the front entry below keeps 0.
    EXPECT_EQ(1.0f, s.stencilOps[kStencilFaceBack][kStencilFieldFail].value);
    EXPECT_EQ(0.0f, s.stencilOps[kStencilFaceFront][kStencilFieldFail].value);
    EXPECT_EQ(3.0f, s.stencilReadMask.value);
    // Targets index the array and sources are the values. Binding "normal" to Color is refused, so
    // entry 1 stays -1, while "texcoord" to TexCoord1 puts source 3 in entry 5. The refused
    // binding is reported and the other two still apply.
    EXPECT_EQ(-1, s.channels.targets[1]);
    EXPECT_EQ(3, s.channels.targets[5]);
    EXPECT_EQ(0, s.channels.targets[0]);
    EXPECT_EQ((std::vector<std::string>{"Invalid channel binding (1 to 1)"}), Messages());

    auto globalFog = ParsePassBody("Fog { Mode Global }");
    ASSERT_NE(nullptr, globalFog);
    // Mode Global stores -1 as the mode and points the fog colour at a named global property.
    EXPECT_EQ(-1, FirstPass(*globalFog).state.fogMode);
    EXPECT_EQ(ParsedNameID("moxel_FogColor"), FirstPass(*globalFog).state.fogColor.vectorNameID);
}

TEST_F(ShadrixParserTest, TextureStageCombiners)
{
    struct Case
    {
        const char* stage;
        uint32_t color;
        uint32_t alpha;
        const char* warning;
    };
    // The top byte carries the scale: 01 plain, 02 for double and 04 for quad. Without a comma the
    // alpha combiner equals the colour one. Removed operators still parse, with a warning: *-
    // gives the same value as the multiply-add row, and both +- and dot3 give the value of a plain
    // addition.
    const Case cases[] = {
        {"combine texture * primary double", 0x02010103u, 0x02010103u, nullptr},
        {"combine texture * primary, texture", 0x01010103u, 0x01050004u, nullptr},
        {"combine previous lerp(texture) primary", 0x01008103u, 0x01008103u, nullptr},
        {"combine one - texture", 0x01090000u, 0x01090000u, nullptr},
        {"combine texture + primary quad", 0x04010203u, 0x04010203u, nullptr},
        {"combine texture * primary + constant", 0x0101A302u, 0x0101A302u, nullptr},
        {"combine texture * primary - constant", 0x0101A302u, 0x0101A302u,
         "Support for SetTexture combiner *- has been removed"},
        {"combine texture +- primary", 0x01010203u, 0x01010203u, "Support for SetTexture combiner +- has been removed"},
        {"combine texture dot3 primary", 0x01010203u, 0x01010203u,
         "Support for SetTexture combiner dot3 has been removed"},
    };
    for (const Case& c : cases)
    {
        auto shader = ParsePassBody(std::string("SetTexture [_MainTex] { ") + c.stage + " }");
        ASSERT_NE(nullptr, shader) << c.stage;
        const ParserPass& pass = FirstPass(*shader);
        ASSERT_EQ(1u, pass.textureStages.size());
        EXPECT_EQ(c.color, pass.textureStages[0].colorCombiner) << c.stage;
        EXPECT_EQ(c.alpha, pass.textureStages[0].alphaCombiner) << c.stage;
        EXPECT_EQ(ParsedNameID("_MainTex"), pass.textureStages[0].textureNameID);
        // A row without a warning expects an empty list, so an unexpected message fails too.
        EXPECT_EQ(c.warning != nullptr ? std::vector<std::string>{c.warning} : std::vector<std::string>{}, Messages())
            << c.stage;
    }

    auto shader = ParsePassBody("SetTexture [_A] { ConstantColor (1, 0, 0, 1) Matrix [moxel_LightmapMatrix] }"
                                " SetTexture [_B] { Matrix [_Other] } SetTexture [_C]");
    ASSERT_NE(nullptr, shader);
    const ParserPass& pass = FirstPass(*shader);
    ASSERT_EQ(3u, pass.textureStages.size());
    EXPECT_TRUE(pass.textureStages[0].hasConstantColor);
    // The lightmap matrix is recognised by its name. Another matrix is dropped with a warning, and
    // the stage is kept.
    EXPECT_TRUE(pass.textureStages[0].usesLightmapMatrix);
    EXPECT_FALSE(pass.textureStages[1].usesLightmapMatrix);
    EXPECT_EQ(ParsedNameID("_C"), pass.textureStages[2].textureNameID);
    // A stage without a block keeps the default combiner.
    EXPECT_EQ(kDefaultColorCombiner, pass.textureStages[2].colorCombiner);
    EXPECT_EQ((std::vector<std::string>{"Fixed function texture matrix '_Other' used; they don't do anything now"}),
              Messages());
}

TEST_F(ShadrixParserTest, ProgramsAndSubPrograms)
{
    auto shader = ParsePassBody(
        "Program \"vp\" { SubProgram \"gles3 \" { \"first\" } }"
        " Program \"vp\" { SubProgram \"gles3 \" { Keywords { \"SHADOWS_DEPTH\" } Bind \"vertex\" Vertex"
        " \"second\" Vector 0 [_Color] Matrix 16 [_M] 3 VectorHalf 4 [_H] 2 ConstBuffer \"CB\" 32"
        " Float 8 [_InBuffer] BindCB \"CB\" 1 SetBuffer 2 [_Buf] } SubProgram { \"unnamed\" } }"
        " Program \"fp\" { SubProgram \"gles \" { Keywords { \"FILTERED_OUT\" } Vector 0 [_Skipped] \"x\" }"
        " SubProgram \"gles3 \" { SetTexture [_A] 2D SetTexture [_B] Cube SetTexture 5 [_C] 2D 7 } }"
        " Program \"xp\" { }");
    ASSERT_NE(nullptr, shader);
    // Neither message stops the parse: the shader is still returned with its usable programs.
    EXPECT_EQ((std::vector<std::string>{"Shader program had errors", "Shader program of type 'vp' already exists"}),
              Messages());
    const ParserPass& pass = FirstPass(*shader);
    ASSERT_NE(nullptr, pass.programs[kParserProgramVertex]);
    const ParserSubProgramList& vertex = *pass.programs[kParserProgramVertex];
    // The second "vp" program replaces the first, so "first" is gone and the list holds "second"
    // and "unnamed".
    ASSERT_EQ(2u, vertex.size());
    const ParserSubProgram& second = *vertex[0];
    EXPECT_EQ("second", second.source);
    EXPECT_TRUE(second.keywords.IsEnabled(kKeywordShadowsDepth));
    EXPECT_EQ(0, second.channels.targets[0]);
    // _Color and _H only. _InBuffer follows ConstBuffer in the text, so it belongs to that buffer
    // and not to this list.
    ASSERT_EQ(2u, second.valueParams.size());
    // A Vector without a trailing number has four components; _H asks for 2.
    EXPECT_EQ(4, second.valueParams[0].dimension);
    EXPECT_EQ(kParserValueHalf, second.valueParams[1].type);
    EXPECT_EQ(2, second.valueParams[1].dimension);
    ASSERT_EQ(1u, second.matrixParams.size());
    EXPECT_EQ(3, second.matrixParams[0].rowCount);
    ASSERT_EQ(1u, second.constantBuffers.size());
    EXPECT_EQ(32, second.constantBuffers[0].size);
    EXPECT_EQ("_InBuffer", second.constantBuffers[0].valueParams.at(0).name);
    EXPECT_EQ(1, second.constantBufferBindings.at(0).bindIndex);
    EXPECT_EQ(2, second.bufferParams.at(0).index);
    // A sub-program without a platform name passes the filter.
    EXPECT_EQ("unnamed", vertex[1]->source);

    ASSERT_NE(nullptr, pass.programs[kParserProgramFragment]);
    const ParserSubProgramList& fragment = *pass.programs[kParserProgramFragment];
    // The "gles " sub-program does not match the device tag set in SetUp, so only the "gles3 " one
    // remains.
    ASSERT_EQ(1u, fragment.size());
    const auto& textures = fragment[0]->textureParams;
    ASSERT_EQ(3u, textures.size());
    // Textures without a unit are numbered in order, 0 and 1 here. An explicit 5 is taken as
    // written, and the number after the dimension is the sampler index.
    EXPECT_EQ(0, textures[0].unit);
    EXPECT_EQ(1, textures[1].unit);
    EXPECT_EQ(4, textures[1].dimension);
    EXPECT_EQ(5, textures[2].unit);
    EXPECT_EQ(7, textures[2].samplerIndex);
    // A program type that the text does not mention stays null.
    EXPECT_EQ(nullptr, pass.programs[kParserProgramGeometry]);
}

// A program text that another text follows was once read after the parser
// had moved on, and the sub-program kept an empty text.
TEST_F(ShadrixParserTest, ALaterProgramTextReplacesAnEarlierOne)
{
    // The last text wins even with a Bind between the two, and a Keywords block after the only
    // text must not clear it.
    const struct
    {
        const char* items;
        const char* source;
    } cases[] = {
        {"\"first\" \"second\"", "second"},
        {"\"first\" \"second\" \"third\"", "third"},
        {"\"first\" Bind \"vertex\" Vertex \"second\"", "second"},
        {"\"only\" Keywords { \"SHADOWS_DEPTH\" }", "only"},
    };
    for (const auto& c : cases)
    {
        auto shader = ParsePassBody(std::string("Program \"vp\" { SubProgram \"gles3 \" { ") + c.items + " } }");
        ASSERT_NE(nullptr, shader) << c.items;
        const ParserSubProgramList& vertex = *FirstPass(*shader).programs[kParserProgramVertex];
        ASSERT_EQ(1u, vertex.size()) << c.items;
        EXPECT_EQ(c.source, vertex[0]->source) << c.items;
    }
}

TEST_F(ShadrixParserTest, ParameterShapesOutsideTheLimitsAreRefused)
{
    struct Case
    {
        const char* item;
        const char* message;
    };
    // Numbers are clamped to int before the range check, so the buffer size 2147483648 is reported
    // as 2147483647.
    const Case cases[] = {
        {"Vector 0 [_V] 1000", "Invalid dimension in sub-program for '_V' (1000)"},
        {"Vector -1 [_V]", "Invalid index in sub-program for '_V' (-1)"},
        {"Matrix 0 [_M] 0", "Invalid row count in sub-program for '_M' (0)"},
        {"SetTexture 99 [_T] 2D", "Invalid texture unit in sub-program for '_T' (99)"},
        {"SetTexture 0 [_T] 2D -3", "Invalid sampler in sub-program for '_T' (-3)"},
        {"ConstBuffer \"CB\" 2147483648", "Invalid constant buffer size in sub-program for 'CB' (2147483647)"},
        {"BindCB \"CB\" 1000000000", "Invalid bind index in sub-program for 'CB' (1000000000)"},
        {"SetBuffer -2 [_B]", "Invalid buffer index in sub-program for '_B' (-2)"},
    };
    for (const Case& c : cases)
    {
        // No platform name is given, so the filter cannot remove the sub-program before its item
        // is checked.
        auto shader = ParsePassBody(std::string("Program \"vp\" { SubProgram { ") + c.item + " } }");
        ASSERT_NE(nullptr, shader) << c.item;
        EXPECT_EQ((std::vector<std::string>{c.message}), Messages()) << c.item;
        const ParserSubProgram& program = *FirstPass(*shader).programs[kParserProgramVertex]->at(0);
        // The refused item is dropped, while its sub-program and the shader stay. All the lists
        // are checked, so an item stored in the wrong one would show up as well.
        EXPECT_TRUE(program.valueParams.empty() && program.matrixParams.empty() && program.textureParams.empty() &&
                    program.constantBuffers.empty() && program.bufferParams.empty() &&
                    program.constantBufferBindings.empty())
            << c.item;
    }
    EXPECT_EQ(INT_MAX, ClampNumberToInt(1e30f));
    EXPECT_EQ(INT_MIN, ClampNumberToInt(-1e30f));
    // Truncation goes toward zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(-2, ClampNumberToInt(-2.9f));
}

TEST_F(ShadrixParserTest, ByteOrderMarkIsSkipped)
{
    // The three bytes are the UTF-8 byte order mark. The last hex escape ends at the S, which is
    // not a hex digit; a letter from A to F there would be read as part of it.
    auto shader = Parse("\xEF\xBB\xBFShader \"Marked\" { }");
    ASSERT_NE(nullptr, shader);
    EXPECT_EQ("Marked", shader->name);
}
