// The build from description text to runtime shader on the shader tests'
// device: fallbacks, property defaults, use-passes, dropped passes, the
// shadow-caster offsets, used properties, the derived subshader flags and
// the variants kept per context level.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/Shadrix/Program.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuild.h"
#include "Runtime/Shaders/Shadrix/ShaderProgramCreation.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Shaders/Shadrix/SubShaderSupport.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/Shaders/Shadrix/ContentShaderBuilds.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderErrorsTestSupport.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderModelTestSupport.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderTestDevice.h"

using namespace Shadrix;

namespace
{
// The table of shaders, with the real support check and subshader flags.
class BuildServices : public TestBuildServices
{
public:
    // The Shadrix qualifier is needed: the bare name would find this member first and recurse
    // without end.
    void UpdateSubShaderInfo(SubShader& subShader) override { Shadrix::UpdateSubShaderInfo(subShader); }
    bool CheckSubShaderSupport(SubShader& subShader, bool& shadowPassSeen) override
    {
        return Shadrix::CheckSubShaderSupport(subShader, shadowPassSeen);
    }
};

// Runtime shaders are allocated under a memory label, so they have to go back through
// LabelDeleteObject instead of plain delete. A unique_ptr doesn't call its deleter on null, so a
// failed build needs no special case.
struct RuntimeShaderDeleter
{
    void operator()(RuntimeShader* shader) const { LabelDeleteObject(shader, kMemShaderId); }
};
using RuntimeShaderPtr = std::unique_ptr<RuntimeShader, RuntimeShaderDeleter>;

class ShaderBuildTest : public ShaderDeviceTest
{
protected:
    void SetUp() override
    {
        ShaderDeviceTest::SetUp();
        // The whole caps structure is saved, so tests can change any capability and leave the
        // restoring to TearDown.
        m_SavedCaps = GetDeviceCaps();
        // Level 2 is the default for these tests; those about other levels set their own.
        GetDeviceCaps().gles.apiLevel = 2;
        GetDeviceCaps().gles.programTagCount = 1;
        GetDeviceCaps().gles.programTags[0] = "gles3 ";
    }
    void TearDown() override
    {
        GetDeviceCaps() = m_SavedCaps;
        ShaderDeviceTest::TearDown();
    }

    // Runs the full path from text to a loaded shader and returns null if the build fails. Errors
    // are reset for each call, so Messages reports the latest build only. Dependencies and the
    // parsed description are passed in as the previous build left them. PostLoad runs here because
    // the build doesn't choose subshaders and queues by itself.
    RuntimeShaderPtr Build(const std::string& text)
    {
        errors = ShaderErrors();
        RuntimeShader* runtime = ParseAndBuildShader(text.data(), text.size(), dependencies, false, parsed, errors,
                                                     Device().GetRenderer(), nullptr);
        if (runtime != nullptr)
            runtime->PostLoad();
        return RuntimeShaderPtr(runtime);
    }
    std::vector<std::string> Messages() const { return ErrorMessages(errors); }

    BuildServices services;
    ShaderErrors errors;
    std::vector<std::string> dependencies;
    // The description of the latest build. It tells a text that didn't parse (null) from one that
    // parsed but gave no usable shader.
    std::unique_ptr<ParsedShader> parsed;
    DeviceCaps m_SavedCaps;
};

int BuildNameID(const char* name) { return GetPropertyNameIndex(name); }
}  // namespace

TEST_F(ShaderBuildTest, FallbackToItselfAndPropertyDefaults)
{
    // The text starts with a UTF-8 byte order mark, which the parser has to skip before the Shader
    // keyword.
    auto shader = Build("\xEF\xBB\xBFShader \"Self\" { Properties { _Tint (\"T\", Color) = (1, 0, 0, 1)"
                        " [Gamma] _Glow (\"G\", Vector) = (1, 2, 3, 4) _Cut (\"C\", Range(0, 1)) = 0.5"
                        " _MainTex (\"M\", 2D) = \"white\" {} }"
                        " SubShader { Pass { } } Fallback \"Self\" CustomEditor \"Ed\" }");
    ASSERT_NE(nullptr, shader);
    // A fallback to the shader itself is reported and dropped, but the shader is still built.
    EXPECT_EQ((std::vector<std::string>{"can't fallback to the same shader name 'Self'"}), Messages());
    EXPECT_TRUE(shader->fallbackName.empty());
    EXPECT_EQ("Ed", shader->customEditor);
    const PropertySheet& defaults = *shader->defaults;
    EXPECT_TRUE(defaults.IsColor(BuildNameID("_Tint")));
    // The Gamma attribute makes a Vector property count as a colour, like one declared Color.
    EXPECT_TRUE(defaults.IsColor(BuildNameID("_Glow")));
    EXPECT_FALSE(defaults.IsColor(BuildNameID("_Cut")));
    EXPECT_EQ(0.5f, *defaults.FindFloat(BuildNameID("_Cut")));
    EXPECT_EQ(4.0f, defaults.FindVector(BuildNameID("_Glow"))->w);
    const TexEnv* env = defaults.FindTexEnv(BuildNameID("_MainTex"));
    ASSERT_NE(nullptr, env);
    // The default texture is kept as the id of its name, so no texture has to be loaded for it
    // here.
    EXPECT_EQ(BuildNameID("white"), env->defaultTextureName);
    EXPECT_EQ(2, env->declaredDimension);
    // An untouched texture has scale 1 and offset 0, which leaves its coordinates as they are.
    EXPECT_EQ(1.0f, env->scale[0]);
    EXPECT_EQ(0.0f, env->offset[1]);
}

TEST_F(ShaderBuildTest, UsePassesCopyUpperCasePassesOfTheFirstSubShader)
{
    auto base = Build("Shader \"Base\" { SubShader { Pass { Name \"outline\" } Pass { Name \"other\" } }"
                      " SubShader { Pass { Name \"outline\" } } }");
    ASSERT_NE(nullptr, base);
    // UsePass takes passes from the first subshader whichever one is active. Making the second
    // active, with a pass of the same name, would expose a lookup that follows the active index.
    base->activeSubShader = 1;
    services.shaders["Base"] = base.get();
    Pass* outline = base->subShaders[0]->passes[0];

    // Four ways to name a pass: no slash, an empty shader name, a name in lower case and the
    // stored form. Pass names are kept in upper case, so "Base/outline" finds nothing although the
    // text of Base says outline.
    auto user = Build("Shader \"User\" { SubShader { UsePass \"NoSlash\" } SubShader { UsePass \"/OUTLINE\" }"
                      " SubShader { UsePass \"Base/outline\" } SubShader { UsePass \"Base/OUTLINE\" Pass { } } }");
    ASSERT_NE(nullptr, user);
    // Only the two malformed names are reported; the lower-case one fails without a message. The
    // messages are not in text order.
    EXPECT_EQ((std::vector<std::string>{"UsePass: unable to separate shader/passname part in '/OUTLINE'",
                                        "UsePass: unable to separate shader/passname part in 'NoSlash'"}),
              Messages());
    // The first three subshaders end up without passes and are removed, so the last one is now at
    // index 0.
    ASSERT_EQ(1u, user->subShaders.size());
    // One shared pass plus the shader's own empty one.
    ASSERT_EQ(2, user->subShaders[0]->passCount);
    EXPECT_EQ(outline, user->subShaders[0]->passes[0]);
    EXPECT_EQ(2, outline->refCount);
    // Each well-formed UsePass records its shader, even when the pass isn't found, and repeats are
    // kept: once for "Base/outline" and once for "Base/OUTLINE".
    EXPECT_EQ((std::vector<std::string>{"Base", "Base"}), dependencies);

    // A shader name longer than any shader is simply not found.
    auto longName = Build("Shader \"L\" { SubShader { UsePass \"" + std::string(600, 'x') + "/OUTLINE\" } }");
    // The missing shader gets no message of its own. Its subshader stays empty, and with no other
    // left the build fails with the general message.
    EXPECT_EQ(nullptr, longName);
    EXPECT_EQ((std::vector<std::string>{"No subshaders can run on this graphics card"}), Messages());
}

TEST_F(ShaderBuildTest, DeferredPassesAndEmptyResults)
{
    // Without a deferred render loop the only pass is dropped, which empties the subshader and
    // fails the build.
    auto dropped = Build("Shader \"D\" { SubShader { Pass { Tags { \"LightMode\" = \"Deferred\" } } } }");
    EXPECT_EQ(nullptr, dropped);
    EXPECT_EQ((std::vector<std::string>{"No subshaders can run on this graphics card"}), Messages());
    // The description survives a failed build, still with the subshader that the runtime shader
    // lost.
    ASSERT_NE(nullptr, parsed);
    EXPECT_EQ(1u, parsed->subshaders.size());

    // Fallback Off declares that having no usable subshader is acceptable, so the same failure is
    // silent.
    auto quiet = Build("Shader \"D\" { SubShader { Pass { Tags { \"LightMode\" = \"Deferred\" } } } Fallback Off }");
    EXPECT_EQ(nullptr, quiet);
    EXPECT_TRUE(errors.IsEmpty());

    auto kept = Build("Shader \"D\" { SubShader { Pass { Tags { \"LightMode\" = \"Deferred\" } } Pass { } } }");
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(1, kept->subShaders[0]->passCount);

    // A device that runs deferred shading keeps the pass.
    DeviceCaps& caps = GetDeviceCaps();
    const bool deferred = caps.hasDeferredRenderLoop;
    caps.hasDeferredRenderLoop = true;
    auto both = Build("Shader \"D\" { SubShader { Pass { Tags { \"LightMode\" = \"Deferred\" } } Pass { } } }");
    // Restored before the assertions, since a failed ASSERT leaves the test at once.
    caps.hasDeferredRenderLoop = deferred;
    ASSERT_NE(nullptr, both);
    EXPECT_EQ(2, both->subShaders[0]->passCount);

    // Both builds return null but at different stages: this text parses and fails later, so a
    // description exists, while the empty SubShader is refused by the parser and leaves none.
    EXPECT_EQ(nullptr, Build("Shader \"E\" { SubShader { Pass { BindChannels { Bind \"normal\", Color } } } }"));
    EXPECT_NE(nullptr, parsed);
    EXPECT_EQ(nullptr, Build("Shader \"E\" { SubShader { } }"));
    EXPECT_EQ(nullptr, parsed);
}

TEST_F(ShaderBuildTest, ShadowCasterOffsetsAndUsedProperties)
{
    // Expected offsets after the build; factorID is -1 when the factor is a literal and not a
    // property.
    struct Case
    {
        const char* offset;
        float factor;
        float units;
        int factorID;
    };
    // In a shadow-caster pass the literal pair 1, 1 is cleared to 0, 0. Any other pair stays, and
    // so does a factor read from a property, since its value isn't known at build time.
    const Case cases[] = {
        {"Offset 1, 1", 0, 0, -1},
        {"Offset 1, 2", 1, 2, -1},
        {"Offset [_F], 1", 0, 1, BuildNameID("_F")},
    };
    for (const Case& c : cases)
    {
        auto shader =
            Build(std::string("Shader \"S\" { SubShader { Pass { Tags { \"LightMode\" = \"ShadowCaster\" } ") +
                  c.offset + " } } }");
        ASSERT_NE(nullptr, shader) << c.offset;
        const PassState& state = shader->subShaders[0]->passes[0]->state;
        EXPECT_EQ(c.factor, state.raster[kRasterOffsetFactor].value) << c.offset;
        EXPECT_EQ(c.factorID, state.raster[kRasterOffsetFactor].nameID) << c.offset;
        EXPECT_EQ(c.units, state.raster[kRasterOffsetUnits].value) << c.offset;
    }
    // The same 1, 1 in an ordinary pass is kept, so the clearing depends on the light mode.
    auto plain = Build("Shader \"S\" { SubShader { Pass { Offset 1, 1 } } }");
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(1.0f, plain->subShaders[0]->passes[0]->state.raster[kRasterOffsetUnits].value);

    // Several properties are named more than once (_Tint three times, _Cut and _MainTex twice),
    // but each is listed and sized once, which gives four names and 16 + 4 + 4 + 16 = 40 bytes.
    auto used = Build("Shader \"U\" { SubShader { Pass { Color [_Tint] AlphaTest Greater [_Cut]"
                      " Material { Diffuse (1, [_Cut], [_G], 1) Ambient [_Tint] } Cull [_CullMode]"
                      " SetTexture [_MainTex] { ConstantColor [_Tint] } SetTexture [_MainTex] } } }");
    ASSERT_NE(nullptr, used);
    const Pass& pass = *used->subShaders[0]->passes[0];
    // _Tint 16, _Cut 4, _G 4, _MainTex 16; the cull reference is collected
    // with the state properties, and the fog values are built-ins.
    EXPECT_EQ(40, pass.usedProperties.byteCount);
    EXPECT_EQ(4u, pass.usedProperties.names.size());
    EXPECT_FALSE(pass.usedProperties.Contains(BuildNameID("_CullMode")));
    ASSERT_EQ(2, pass.textureStageCount);
    EXPECT_EQ(BuildNameID("_Tint"), pass.textureStages[0].color.vectorProperty);
    // A SetTexture without a block still makes a stage, with the default combiner.
    EXPECT_EQ(kDefaultColorCombiner, pass.textureStages[1].colorCombiner);
}

TEST_F(ShaderBuildTest, SubShaderInfoFromPasses)
{
    auto shader = Build("Shader \"I\" { SubShader { Tags { \"Queue\" = \"Transparent+1\""
                        " \"ForceNoShadowCasting\" = \"True\" }"
                        " Pass { Tags { \"LightMode\" = \"ForwardBase\" } }"
                        " Pass { Tags { \"LightMode\" = \"ForwardAdd\" \"ShadowSupport\" = \"x\" } }"
                        " Pass { Tags { \"LightMode\" = \"shadowcaster\" } } }"
                        " SubShader { Tags { \"Queue\" = \"Nowhere\" } Pass { } } }");
    ASSERT_NE(nullptr, shader);
    ASSERT_EQ(2u, shader->subShaders.size());
    const SubShader& lit = *shader->subShaders[0];
    // Bit 2, the forward path, is the only one set: ForwardBase and ForwardAdd both map to it and
    // the shadow caster adds none.
    EXPECT_EQ(4u, lit.pathMask);
    EXPECT_TRUE(lit.hasBasicLitPaths);
    EXPECT_TRUE(lit.hasForwardAddPass);
    // The mere presence of a ShadowSupport tag on the forward-add pass is enough; its value here
    // is just "x".
    EXPECT_TRUE(lit.forwardAddShadows);
    // Light modes match whatever their case, so "shadowcaster" is recognised as the third pass.
    EXPECT_EQ(2, lit.shadowCasterPassIndex);
    // ForceNoShadowCasting wins even though a shadow-caster pass exists and its index is recorded.
    EXPECT_FALSE(lit.castsShadows);
    // Transparent is 3000, plus the offset of 1.
    EXPECT_EQ(3001, lit.renderQueue);
    const SubShader& always = *shader->subShaders[1];
    // A pass without a light mode serves bits 0 and 2, vertex-lit and forward: 1 + 4 = 5.
    EXPECT_EQ(5u, always.pathMask);
    EXPECT_FALSE(always.hasBasicLitPaths);
    // An unknown queue name leaves the subshader without a queue of its own.
    EXPECT_EQ(-1, always.renderQueue);

    // A repair that removed the forward-add pass clears the flag again.
    SubShader& repaired = *shader->subShaders[0];
    // The list holds counted references as raw pointers, so the pass must be released before its
    // entry is erased, and passCount has to be lowered by hand to match.
    repaired.passes[1]->Release();
    repaired.passes.erase(repaired.passes.begin() + 1);
    --repaired.passCount;
    // The update derives every flag again from the passes that remain, so it can be called
    // repeatedly. The shadow caster has moved from index 2 to 1.
    UpdateSubShaderInfo(repaired);
    EXPECT_FALSE(repaired.hasForwardAddPass);
    EXPECT_FALSE(repaired.forwardAddShadows);
    EXPECT_EQ(1, repaired.shadowCasterPassIndex);
}

TEST_F(ShaderBuildTest, ConstantBuffersAreRegisteredWithPaddedSizes)
{
    auto shader = Build("Shader \"C\" { SubShader { Pass { Program \"vp\" { SubProgram {"
                        " ConstBuffer \"Odd\" 20 Vector 0 [_A] ConstBuffer \"Even\" 32 Float 0 [_B]"
                        " \"text\" } } } } }");
    ASSERT_NE(nullptr, shader);
    // Sizes are rounded up to a multiple of 16: 20 becomes 32, while 32 is already one and stays.
    // The device sees the buffers in declaration order.
    const std::vector<std::pair<int, int>> expected = {{BuildNameID("Odd"), 32}, {BuildNameID("Even"), 32}};
    EXPECT_EQ(expected, Device().constantBuffers);
    // Zero stays zero instead of being padded to a full 16 bytes.
    EXPECT_EQ(0, PaddedConstantBufferSize(0));
    EXPECT_EQ(16, PaddedConstantBufferSize(1));
}

// A variant not compiled during the build keeps what its description
// declares: parameters by list, padded buffers with their bind indices, and
// its channels (the vertex position at input 0 when it binds none).
TEST_F(ShaderBuildTest, VariantsKeepTheirDeclaredParametersAndChannels)
{
    // The first entry is for a lower level and is dropped, so the variants with keywords A and B
    // become indices 0 and 1. As only the first entry of a list is compiled during the build,
    // neither of them has been.
    auto shader = Build("Shader \"D\" { SubShader { Pass { Program \"vp\" {"
                        " SubProgram { \"!!GLES skipped at this level\" }"
                        " SubProgram { Keywords { \"A\" } Bind \"color\" Color Vector 0 [_Tint] Float 16 [_Gloss]"
                        "  Matrix 32 [_Frame] 3 SetTexture 2 [_MainTex] 2D 1 SetBuffer 1 [_Points]"
                        "  ConstBuffer \"Odd\" 20 Vector 0 [_A] ConstBuffer \"Even\" 32 Float 0 [_B]"
                        "  BindCB \"Odd\" 2 BindCB \"Odd\" 5 \"!!GLES3 declared\" }"
                        " SubProgram { Keywords { \"B\" } \"!!GLES3 unbound\" } } } } }");
    ASSERT_NE(nullptr, shader) << (Messages().empty() ? "" : Messages()[0]);
    const Program& vertex = *shader->subShaders[0]->passes[0]->state.programs[kShaderStageVertex];
    ASSERT_EQ(2u, vertex.subPrograms.size());
    const SubProgram& declared = *vertex.subPrograms[0];
    // Once a variant is compiled its parameters could come from the device, so the checks below
    // need one that isn't.
    ASSERT_EQ(nullptr, declared.GetProgram());
    const GpuProgramParameters& parameters = *declared.GetParameters();

    // _Tint, _Gloss and _Frame only: values declared inside a constant buffer are listed with that
    // buffer.
    ASSERT_EQ(3u, parameters.GetValueParams().size());
    const ValueParameter* tint = nullptr;
    const ValueParameter* frame = nullptr;
    const ValueParameter* gloss = nullptr;
    // Sorts the values by name without relying on their order. Whatever is neither _Tint nor
    // _Gloss lands in frame, which is why its name is checked below.
    for (const ValueParameter& value : parameters.GetValueParams())
        (value.nameID == BuildNameID("_Tint") ? tint : value.nameID == BuildNameID("_Gloss") ? gloss : frame) = &value;
    ASSERT_NE(nullptr, tint);
    ASSERT_NE(nullptr, gloss);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(0, tint->location);
    EXPECT_EQ(4, tint->declaredSize);
    EXPECT_EQ(kShaderParamVector, tint->GetType());
    EXPECT_EQ(kShaderParamFloat, gloss->GetType());
    EXPECT_EQ(16, gloss->location);
    EXPECT_EQ(BuildNameID("_Frame"), frame->nameID);
    EXPECT_EQ(1, frame->isMatrix);
    // The number after the matrix name is its row count.
    EXPECT_EQ(3, frame->rows);
    EXPECT_EQ(32, frame->location);

    ASSERT_EQ(1u, parameters.GetTextureParams().size());
    EXPECT_EQ(BuildNameID("_MainTex"), parameters.GetTextureParams()[0].nameID);
    // The number before the name is the texture's location and the one after the dimension its
    // sampler, so "2 [_MainTex] 2D 1" gives 2 and 1.
    EXPECT_EQ(2, parameters.GetTextureParams()[0].location);
    EXPECT_EQ(1, parameters.GetTextureParams()[0].samplerIndex);
    // A buffer is stored at its declared index. Index 1 makes the list two long although only
    // _Points is declared.
    ASSERT_EQ(2u, parameters.GetBufferParams().size());
    EXPECT_EQ(BuildNameID("_Points"), parameters.GetBufferParams()[1].nameID);

    ASSERT_EQ(2u, parameters.GetConstantBuffers().size());
    EXPECT_EQ(32, parameters.GetConstantBuffers()[0].byteSize);
    // Odd is bound twice, to 2 and then to 5, and the later binding wins. Even is never bound and
    // keeps -1.
    EXPECT_EQ(5, parameters.GetConstantBuffers()[0].bindIndex);
    EXPECT_EQ(32, parameters.GetConstantBuffers()[1].byteSize);
    EXPECT_EQ(-1, parameters.GetConstantBuffers()[1].bindIndex);
    EXPECT_EQ(BuildNameID("_A"), parameters.GetConstantBuffers()[0].parameters[0].nameID);

    const VertexChannelMap& bound = *declared.GetChannels();
    // The "color" input is slot 1, so only bit 1 is set; with one binding present, no vertex
    // position is added.
    EXPECT_EQ(1u << 1, bound.slotMask);
    EXPECT_EQ(kShaderChannelColor, bound.slots[1]);
    const VertexChannelMap& unbound = *vertex.subPrograms[1]->GetChannels();
    EXPECT_EQ(1u, unbound.slotMask);
    EXPECT_EQ(kShaderChannelVertex, unbound.slots[0]);
    // slotMask has a bit per input slot and channelMask a bit per source channel, so the same
    // binding is recorded from both sides.
    EXPECT_EQ(1u << kShaderChannelVertex, unbound.channelMask);

    // The pass's used properties hold the declared material properties.
    const PropertyNameSet& used = shader->subShaders[0]->passes[0]->usedProperties;
    // The names come from both the loose parameters and those inside constant buffers, so a change
    // to any of them counts as used by the pass.
    for (const char* name : {"_Tint", "_Gloss", "_Frame", "_MainTex", "_Points", "_A", "_B"})
        EXPECT_TRUE(used.Contains(BuildNameID(name))) << name;
}

TEST_F(ShaderBuildTest, VariantsKeptPerContextLevel)
{
    // Each stage has one entry per level, and the vertex stage adds one that is kept only where
    // the device has native shadow maps.
    const std::string text = "Shader \"P\" { SubShader { Pass { Program \"vp\" {"
                             " SubProgram { \"!!GLES v2\" } SubProgram { \"!!GLES3 v3\" }"
                             " SubProgram { Keywords { \"SHADOWS_NATIVE\" } \"!!GLES3 native\" } }"
                             " Program \"fp\" { SubProgram { \"!!GLES f2\" } SubProgram { \"!!GLES3 f3\" } } } } }";
    struct Case
    {
        int level;
        bool nativeShadows;
        size_t vertexVariants;
        const char* firstVertex;
    };
    // A compiled variant has handed its text to the device.
    const Case cases[] = {{1, false, 1, "compiled"}, {2, false, 1, "!!GLES3 v3"}, {2, true, 2, "!!GLES3 v3"}};
    for (const Case& c : cases)
    {
        GetDeviceCaps().gles.apiLevel = c.level;
        GetDeviceCaps().hasNativeShadowMaps = c.nativeShadows;
        // The device counts programs over the whole test, so each case measures the difference.
        const int created = Device().programsCreated;
        auto shader = Build(text);
        ASSERT_NE(nullptr, shader) << c.level;
        const PassState& state = shader->subShaders[0]->passes[0]->state;
        ASSERT_NE(nullptr, state.programs[kShaderStageVertex]);
        const Program& vertex = *state.programs[kShaderStageVertex];
        ASSERT_EQ(c.vertexVariants, vertex.subPrograms.size()) << c.level;
        const SubProgram& first = *vertex.subPrograms[0];
        EXPECT_EQ(c.firstVertex, first.GetProgram() != nullptr ? "compiled" : first.GetSource()) << c.level;
        // The fragment list has no native-shadow entry, so one variant remains in every case.
        EXPECT_EQ(1u, state.programs[kShaderStageFragment]->subPrograms.size());
        // Only the first entry of each list is compiled during the build.
        EXPECT_EQ(c.level == 1 ? 2 : 0, Device().programsCreated - created) << c.level;
        // Both stages kept at least one variant, so the pass stays usable.
        EXPECT_FALSE(state.unsupported);
    }

    GetDeviceCaps().gles.apiLevel = 1;
    // At level 1 the vertex stage keeps its variant but the fragment stage loses its only one. A
    // pass can't run with an empty stage, so the pass goes, and the whole shader with it.
    auto broken = Build("Shader \"P\" { SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLES v\" } }"
                        " Program \"fp\" { SubProgram { \"!!GLES3 only\" } } } } }");
    EXPECT_EQ(nullptr, broken);
    EXPECT_EQ((std::vector<std::string>{"No subshaders can run on this graphics card"}), Messages());
}

// The built-in clear shader draws a quad per clear: pass n writes colour
// with the colour flag of n, depth with its depth flag and the stencil
// reference with its stencil flag, whatever the depth buffer holds.
TEST_F(ShaderBuildTest, TheClearShaderHasAPassPerCombinationOfClearFlags)
{
    auto shader = Build(ReadContentShaderText("Resources/Shaders/Internal-Clear.shader"));
    ASSERT_NE(nullptr, shader) << (Messages().empty() ? "" : Messages()[0]);
    ASSERT_EQ(1u, shader->subShaders.size());
    const SubShader& subShader = *shader->subShaders[0];
    // The union of the flags is also the index of the last pass. This relies on the flags filling
    // the lowest bits without a gap, so that counting from 0 to the union visits each combination
    // once.
    constexpr int kClearFlagCombinations = kGfxClearColor | kGfxClearDepth | kGfxClearStencil;
    ASSERT_EQ(kClearFlagCombinations + 1, subShader.passCount);
    // One bit for each of the four colour channels: 1 + 2 + 4 + 8.
    constexpr float kColorMaskAll = 15.0f;
    constexpr float kCompareAlways = 8.0f;
    for (int flags = 0; flags <= kClearFlagCombinations; ++flags)
    {
        const PassState& state = subShader.passes[static_cast<size_t>(flags)]->state;
        EXPECT_EQ((flags & kGfxClearColor) != 0 ? kColorMaskAll : 0.0f, state.blend[kBlendColorMask].value) << flags;
        EXPECT_EQ((flags & kGfxClearDepth) != 0 ? 1.0f : 0.0f, state.depth[kDepthWrite].value) << flags;
        // The depth test must pass everywhere, or a clear would skip pixels behind what is already
        // drawn.
        EXPECT_EQ(kCompareAlways, state.depth[kDepthTest].value) << flags;
        // The reference comes from a property, so the clear value can be set for each draw; the
        // other passes name none.
        EXPECT_EQ((flags & kGfxClearStencil) != 0 ? BuildNameID("_Stencil") : -1, state.stencilRef.nameID) << flags;
        ASSERT_NE(nullptr, state.programs[kShaderStageVertex]) << flags;
    }
    // The last pass carries all three flag names joined, which ties its index to the flags it
    // stands for.
    EXPECT_EQ("COLORDEPTHSTENCIL", subShader.passes[kClearFlagCombinations]->name);
}
