// State keys and state objects, the safe conversion of property values,
// stencil faces, light modes, support checks and the program selection's
// retries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/RenderLoopStencilFlag.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/TextureCombiners.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/PassState.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderModelTestSupport.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Property names are turned into ids once here; the sheets and state values below refer to a
// property by that id alone.
int PassPropertyID(const char* name) { return GetPropertyNameIndex(name); }

using PassStateTest = ShaderDeviceTest;

// A value read from a property: nameID selects the entry in the property sheet, and the literal
// part stays 0.
Shadrix::FloatValue Named(int nameID) { return Shadrix::FloatValue{0.0f, nameID}; }
// The name id of -1 marks a fixed value, so no property sheet is consulted for it.
Shadrix::FloatValue Literal(float value) { return Shadrix::FloatValue{value, -1}; }

// Fills one face group. The four values sit next to each other from the group's first index, in
// the order compare, pass, fail, depth fail, so the array below must keep that order.
void SetStencilGroup(Shadrix::PassState& state, int group, float compare, float pass, float fail, float zFail)
{
    const float values[4] = {compare, pass, fail, zFail};
    for (int i = 0; i < 4; ++i)
        state.stencil[group + i] = Literal(values[i]);
}

// The defaults a built pass starts from: write all colours, depth test
// less-equal, back faces culled, stencil groups off.
void SetBuiltDefaults(Shadrix::PassState& state)
{
    // Only the entries that differ from a fresh PassState are written. The destination factors,
    // the blend operations and the stencil reference keep whatever the constructor gave them.
    state.blend[Shadrix::kBlendSrc] = Literal(1);
    state.blend[Shadrix::kBlendSrcAlpha] = Literal(1);
    state.blend[Shadrix::kBlendColorMask] = Literal(15);
    state.depth[Shadrix::kDepthWrite] = Literal(1);
    state.depth[Shadrix::kDepthTest] = Literal(4);
    state.raster[Shadrix::kRasterCull] = Literal(2);
    state.stencil[Shadrix::kStencilReadMask] = Literal(255);
    state.stencil[Shadrix::kStencilWriteMask] = Literal(255);
    // Compare 8 with operation 0 in all three groups is the combination that leaves the stencil
    // disabled; StencilFacesFollowTheCullMode checks this at its end.
    for (int group : {Shadrix::kStencilBoth, Shadrix::kStencilFront, Shadrix::kStencilBack})
        SetStencilGroup(state, group, 8, 0, 0, 0);
}
}  // namespace

// With literals only, the state has no property to build a key from, so its key is 0. Entries may
// still be requested under other keys, and they must then share one device object instead of
// making their own.
TEST_F(PassStateTest, ConstantBlendFactorsGiveEqualDescriptorsForEveryKey)
{
    Shadrix::PassState state;
    SetBuiltDefaults(state);
    state.blend[Shadrix::kBlendSrc] = Literal(5);
    state.blend[Shadrix::kBlendDst] = Literal(10);
    Shadrix::PropertySheet defaults;
    DynamicArray<int32_t> shaderProperties;
    state.CollectStateProperties(defaults, shaderProperties);
    EXPECT_TRUE(state.stateProperties.empty());
    EXPECT_FALSE(state.dependsOnProperties);
    const ShaderPassContext& context = GetDefaultPassContext();
    EXPECT_EQ(0, state.ComputeStateKey(state.stateProperties, nullptr, context));
    // Key 0 is the one this state computes; 11 and 22 are arbitrary and only force further cache
    // entries.
    for (int key : {0, 11, 22})
        state.CreateStateObjects(key, nullptr, context);
    // Asking again for a key that is already cached must not add an entry, so the count stays at
    // three after four calls.
    state.CreateStateObjects(11, nullptr, context);
    ASSERT_EQ(3u, state.stateCache.size());
    for (const Shadrix::StateCacheEntry& entry : state.stateCache)
    {
        // The comparison is bytewise, so padding and fields that are not in use have to be filled
        // identically each time, not just the meaningful members.
        EXPECT_EQ(0, std::memcmp(&state.stateCache[0].blendDesc, &entry.blendDesc, sizeof(GfxBlendStateDesc)));
        EXPECT_EQ(state.stateCache[0].blend, entry.blend);
    }
    EXPECT_EQ(5, state.stateCache[0].blendDesc.srcBlend);
    // Three entries, one device object: equal descriptors are resolved to the same blend state.
    EXPECT_EQ(1u, Device().blends.made.size());
}

// A property declared in the defaults lets state objects be prepared per key, while an undeclared
// one has to be looked up whenever the pass is applied. Both paths are run with the same property
// and the values 4 and 8.
TEST_F(PassStateTest, ADeclaredDepthTestPropertyGivesOneKeyPerValue)
{
    const int zTest = PassPropertyID("_ZTest");
    Shadrix::PassState state;
    SetBuiltDefaults(state);
    state.depth[Shadrix::kDepthTest] = Named(zTest);
    Shadrix::PropertySheet defaults;
    // This entry is what counts as declaring the property; with it, dependsOnProperties stays
    // false and the id is reported in shaderProperties.
    defaults.SetFloat(zTest, 4);
    DynamicArray<int32_t> shaderProperties;
    state.CollectStateProperties(defaults, shaderProperties);
    EXPECT_FALSE(state.dependsOnProperties);
    ASSERT_EQ(1u, shaderProperties.size());
    const ShaderPassContext& context = GetDefaultPassContext();
    Shadrix::PropertySheet four;
    four.SetFloat(zTest, 4);
    Shadrix::PropertySheet eight;
    eight.SetFloat(zTest, 8);
    const int keyFour = state.ComputeStateKey(state.stateProperties, &four, context);
    const int keyEight = state.ComputeStateKey(state.stateProperties, &eight, context);
    EXPECT_NE(keyFour, keyEight);
    state.CreateStateObjects(keyFour, &four, context);
    state.CreateStateObjects(keyEight, &eight, context);
    // The made list is in order of creation, so index 0 belongs to keyFour and index 1 to
    // keyEight. Swapping the two calls above would swap these expectations.
    EXPECT_EQ(4, Device().depths.made[0]->depthFunc);
    EXPECT_EQ(8, Device().depths.made[1]->depthFunc);
    EXPECT_NE(state.FindStateEntry(keyFour)->depth, state.FindStateEntry(keyEight)->depth);
    // An unknown key falls back to the first entry.
    EXPECT_EQ(&state.stateCache[0], state.FindStateEntry(12345));

    // Undeclared, the key follows the material's current value at each application.
    Shadrix::PropertySheet noDeclarations;
    // The array from the first collection is passed in again and must still hold one id, so
    // collecting the same property twice may not append a duplicate.
    state.CollectStateProperties(noDeclarations, shaderProperties);
    EXPECT_TRUE(state.dependsOnProperties);
    EXPECT_EQ(1u, shaderProperties.size());
    Shadrix::Pass* pass = NewPass();
    pass->state.depth[Shadrix::kDepthTest] = Named(zTest);
    pass->state.CollectStateProperties(noDeclarations, shaderProperties);
    // The entry under key 0 is built while the property is 4. The next Apply passes the same key 0
    // with a sheet holding 8, so a depth function of 8 can only come from reading the sheet at
    // that moment.
    pass->state.CreateStateObjects(0, &four, context);
    Shadrix::Pass::Apply(*pass, 0, &eight, context, nullptr, 0);
    EXPECT_EQ(8, Device().lastDepth->depthFunc);
    // Going back to 4 shows that the value from the previous application does not stick.
    Shadrix::Pass::Apply(*pass, 0, &four, context, nullptr, 0);
    EXPECT_EQ(4, Device().lastDepth->depthFunc);
    pass->Release();
}

// Converting a NaN or an out-of-range float to an integer is undefined in C++, so the range has to
// be applied while the value is still a float. One property drives many fields at once, and each
// must clamp it to its own range.
TEST_F(PassStateTest, PropertyValuesAreClampedInFloatingPointBeforeConversion)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float value;
        int factor, op, mask, compare, cull, stencilOp;
        int32_t bias;
    };
    // NaN goes to 0 everywhere. Infinity and 1e20 go to each field's upper limit, negative
    // infinity and -3e9 to the lower one; -3e9 is below the smallest 32-bit integer, so even the
    // bias clamps. The value 3.7 is cut to 3 where 3 is in range, but the cull mode stops at 2.
    const Case cases[] = {
        {nan, 0, 0, 0, 0, 0, 0, 0},           {inf, 10, 35, 15, 8, 2, 7, INT32_MAX},
        {-inf, 0, 0, 0, 0, 0, 0, INT32_MIN},  {1e20f, 10, 35, 15, 8, 2, 7, INT32_MAX},
        {-3e9f, 0, 0, 0, 0, 0, 0, INT32_MIN}, {3.7f, 3, 3, 3, 3, 2, 3, 3},
    };
    const int value = PassPropertyID("_Everything");
    for (const Case& c : cases)
    {
        Shadrix::PassState state;
        SetBuiltDefaults(state);
        // Every blend entry reads the property, including the colour mask and the alpha test
        // function, which is why these are checked in the blend descriptor below.
        for (Shadrix::FloatValue& v : state.blend)
            v = Named(value);
        state.depth[Shadrix::kDepthTest] = Named(value);
        state.raster[Shadrix::kRasterCull] = Named(value);
        state.raster[Shadrix::kRasterOffsetUnits] = Named(value);
        // All three groups get the same property, so the front pass operation checked below does
        // not depend on which group the cull mode selects.
        for (int i = Shadrix::kStencilBoth; i < Shadrix::kStencilValueCount; ++i)
            state.stencil[i] = Named(value);
        Shadrix::PropertySheet sheet;
        sheet.SetFloat(value, c.value);
        const Shadrix::PassStateDescriptors d = Shadrix::BuildStateDescriptors(state, &sheet, GetDefaultPassContext());
        EXPECT_EQ(c.factor, d.blend.srcBlend) << c.value;
        EXPECT_EQ(c.op, d.blend.blendOp) << c.value;
        EXPECT_EQ(static_cast<uint32_t>(c.mask), d.blend.renderTargetWriteMask) << c.value;
        EXPECT_EQ(c.compare, d.blend.alphaTestFunc) << c.value;
        EXPECT_EQ(c.compare, d.depth.depthFunc) << c.value;
        EXPECT_EQ(c.cull, d.raster.cullMode) << c.value;
        EXPECT_EQ(c.bias, d.raster.depthBias) << c.value;
        EXPECT_EQ(c.stencilOp, d.stencil.stencilPassOpFront) << c.value;
    }
}

// Culling decides which group feeds which face. A face takes either the shared group or its own
// one, and the three groups are given different contents so that the descriptor shows the source.
TEST_F(PassStateTest, StencilFacesFollowTheCullMode)
{
    // Both faces: always and replace; front group: equal and keep; back group default.
    struct Case
    {
        float cull;
        int frontCompare, frontPass, backCompare, backPass;
    };
    // Cull 0 gives both faces the shared group (8, 2). Cull 1 gives the front face its own group
    // (3, 0) and the back face the shared one. Cull 2 gives the front face the shared group and
    // the back face its own, still at the default (8, 0).
    const Case cases[] = {{0, 8, 2, 8, 2}, {1, 3, 0, 8, 2}, {2, 8, 2, 8, 0}};
    for (const Case& c : cases)
    {
        Shadrix::PassState state;
        SetBuiltDefaults(state);
        state.raster[Shadrix::kRasterCull] = Literal(c.cull);
        SetStencilGroup(state, Shadrix::kStencilBoth, 8, 2, 0, 0);
        SetStencilGroup(state, Shadrix::kStencilFront, 3, 0, 0, 0);
        const Shadrix::PassStateDescriptors d = Shadrix::BuildStateDescriptors(state, nullptr, GetDefaultPassContext());
        EXPECT_EQ(1, d.stencil.stencilEnable) << c.cull;
        EXPECT_EQ(c.frontCompare, d.stencil.stencilFuncFront) << c.cull;
        EXPECT_EQ(c.frontPass, d.stencil.stencilPassOpFront) << c.cull;
        EXPECT_EQ(c.backCompare, d.stencil.stencilFuncBack) << c.cull;
        EXPECT_EQ(c.backPass, d.stencil.stencilPassOpBack) << c.cull;
    }
    // With all groups at their defaults the descriptor must report the stencil as disabled.
    Shadrix::PassState off;
    SetBuiltDefaults(off);
    EXPECT_EQ(0, Shadrix::BuildStateDescriptors(off, nullptr, GetDefaultPassContext()).stencil.stencilEnable);
}

// The stencil flag decides whether applying a pass sets its whole stencil state or only the
// reference value. The device's call log tells the two apart: "stencil 5" against "stencilref 5".
TEST_F(PassStateTest, StencilReferenceAloneWhenPassesDoNotOwnTheStencil)
{
    Shadrix::Pass* pass = NewPass();
    SetBuiltDefaults(pass->state);
    pass->state.stencilRef = Literal(5);
    pass->state.CreateStateObjects(0, nullptr, GetDefaultPassContext());
    Shadrix::Pass::Apply(*pass, 0, nullptr, GetDefaultPassContext(), nullptr, 0);
    EXPECT_EQ("stencil 5", Device().calls.back());
    SetRenderLoopStencilFlag(false);
    Shadrix::Pass::Apply(*pass, 0, nullptr, GetDefaultPassContext(), nullptr, 0);
    // The flag outlives this test, so it is turned on again before anything is checked.
    SetRenderLoopStencilFlag(true);
    EXPECT_EQ("stencilref 5", Device().calls.back());
    // A pass without programs sets fog, lighting and colour first.
    const std::vector<std::string> expected = {"shaders",        "nofog", "lighting off", "color",
                                               "blend 0.000000", "depth", "raster",       "stencilref 5"};
    // Takes the final eight calls, which belong to the second Apply. The list is compared whole,
    // so the order of the calls matters as well as their presence.
    const std::vector<std::string> last(Device().calls.end() - 8, Device().calls.end());
    EXPECT_EQ(expected, last);
    pass->Release();
}

// The LightMode tag wins when there is one. Without it the lighting flag chooses: on gives the
// vertex mode, off gives always. An unknown name also ends as always, but logs an error.
TEST(PassLightMode, TagsReadWithoutCaseAndUnknownNamesLogAnError)
{
    struct Case
    {
        const char* tag;
        bool lighting;
        int mode;
        bool error;
    };
    const Case cases[] = {{"forwardbase", false, Shadrix::kLightModeForwardBase, false},
                          {"ShadowCaster", false, Shadrix::kLightModeShadowCaster, false},
                          {"ForwardBasic", false, Shadrix::kLightModeAlways, true},
                          {nullptr, true, Shadrix::kLightModeVertex, false},
                          {nullptr, false, Shadrix::kLightModeAlways, false}};
    for (const Case& c : cases)
    {
        Shadrix::Pass* pass = NewPass();
        pass->state.lighting = c.lighting;
        if (c.tag != nullptr)
            pass->tags[ShaderTagRegistry::kLightMode] = ShaderTagRegistry::GetID(c.tag);
        // Set in every case, so the option must be read even when the light mode is missing or
        // invalid.
        pass->tags[ShaderTagRegistry::kRequireOptions] = ShaderTagRegistry::GetID("softVegetation");
        LogCapture log;
        Shadrix::Pass::ReadLightMode(*pass);
        EXPECT_EQ(c.mode, pass->lightMode) << (c.tag ? c.tag : "none");
        // Without a tag the bare prefix is searched for, so such a pass may not log the message
        // with any name.
        EXPECT_EQ(c.error ? 1u : 0u, log.Count(std::string("Invalid lightMode: ") + (c.tag ? c.tag : "")));
        EXPECT_TRUE(pass->softVegetation);
        pass->Release();
    }
}

// The stage count is checked before any combiner is created, and a successful check keeps its
// combiner for later calls.
TEST_F(PassStateTest, FiveTextureStagesAreRefusedWithTheMaximumOfFour)
{
    TestBuildServices services;
    Shadrix::Pass* pass = NewPass();
    SetBuiltDefaults(pass->state);
    pass->state.CreateStateObjects(0, nullptr, GetDefaultPassContext());
    pass->textureStageCount = 5;
    // The test never deletes this array; it is left to the pass.
    pass->textureStages = new Shadrix::TextureStage[5];
    LogCapture log;
    EXPECT_FALSE(Shadrix::Pass::IsSupported(*pass, GetDefaultPassContext()));
    EXPECT_EQ("WARNING: Shader Unsupported: 'Test/Shader' - Too many SetTexture combiners used (maximum is 4)\n",
              log.Text());
    EXPECT_EQ(0, Device().combinersCreated);
    // Only the count is lowered. The array keeps its five elements, and the pass now considers the
    // first four.
    pass->textureStageCount = 4;
    EXPECT_TRUE(Shadrix::Pass::IsSupported(*pass, GetDefaultPassContext()));
    EXPECT_EQ(1, Device().combinersCreated);
    // A repeated check must reuse the combiner, so the creation count stays at 1.
    EXPECT_TRUE(Shadrix::Pass::IsSupported(*pass, GetDefaultPassContext()));
    EXPECT_EQ(1, Device().combinersCreated);
    pass->Release();
}

// Each row is one blend setup against a fixed set of capabilities, with logic operations and
// other-side colour factors switched off and the rest on.
TEST_F(PassStateTest, BlendOperationsNeedTheirCapabilities)
{
    DeviceCaps& caps = GetDeviceCaps();
    // The capabilities are shared by the whole process, so a copy is kept and written back at the
    // end. The checks in between are EXPECT ones, which do not leave the test early and skip that.
    const DeviceCaps saved = caps;
    caps.hasSeparateAlphaBlend = true;
    caps.hasBlendSubtract = true;
    caps.hasBlendMinMax = true;
    caps.hasBlendLogicOps = false;
    caps.hasBlendAdvanced = true;
    caps.hasBlendOtherSideColorFactors = false;
    struct Case
    {
        float src, op, opAlpha;
        bool supported;
    };
    // Operation 25 passes only when colour and alpha both use it: 25 with 25 is supported, 25 with
    // 0 and 0 with 25 are not, although separate alpha blending is available. The row with source
    // factor 3 uses operation 0, which passes with factor 1, so the factor alone causes the
    // refusal.
    const Case cases[] = {{1, 0, 0, true},   {1, 2, 2, true},   {1, 4, 4, true},  {1, 7, 7, false},
                          {1, 25, 25, true}, {1, 25, 0, false}, {3, 0, 0, false}, {1, 0, 25, false}};
    for (const Case& c : cases)
    {
        Shadrix::PassState state;
        SetBuiltDefaults(state);
        state.blend[Shadrix::kBlendSrc] = Literal(c.src);
        state.blend[Shadrix::kBlendSrcAlpha] = Literal(c.src);
        state.blend[Shadrix::kBlendOp] = Literal(c.op);
        state.blend[Shadrix::kBlendOpAlpha] = Literal(c.opAlpha);
        state.CreateStateObjects(0, nullptr, GetDefaultPassContext());
        EXPECT_EQ(c.supported, state.IsSupported()) << c.src << " " << c.op << " " << c.opAlpha;
    }
    caps = saved;
}

TEST(TextureCombinerWord, LerpOfTextureAndPrimaryByPreviousAlpha)
{
    const Shadrix::DecodedCombiner decoded = Shadrix::DecodeTextureCombiner(0x01008103u);
    EXPECT_EQ(5, decoded.operation);
    // The sources follow the order in the test's name: texture is 0, primary is 3, previous is 1.
    // Only the third has modifier 1, which makes it supply its alpha as the weight.
    EXPECT_EQ(0, decoded.sources[0]);
    EXPECT_EQ(3, decoded.sources[1]);
    EXPECT_EQ(1, decoded.sources[2]);
    EXPECT_EQ(0, decoded.modifiers[0]);
    EXPECT_EQ(0, decoded.modifiers[1]);
    EXPECT_EQ(1, decoded.modifiers[2]);
    EXPECT_EQ(1, decoded.scale);
}

namespace
{
// A pass whose vertex program has `failing` variants that cannot be made,
// each for a keyword of its own, beside one plain variant that can.
Shadrix::Pass* PassWithFailingVariants(int failing)
{
    Shadrix::Pass* pass = NewPass();
    SetBuiltDefaults(pass->state);
    // Room for every failing variant plus the plain one.
    auto* program = LabelNewObject<Shadrix::Program>(kMemShaderId, failing + 1, kShaderStageVertex);
    std::string all;
    for (int i = 0; i < failing; ++i)
    {
        const std::string keyword = "RETRY_" + std::to_string(i);
        all += keyword + " ";
        program->AddSubProgram(NewVariant("fail", keyword.c_str()));
    }
    // The plain variant has no keywords and is the fallback once the variants that match enabled
    // keywords have failed.
    program->AddSubProgram(NewVariant("ok plain", ""));
    Shadrix::AttachProgram(pass->state, kShaderStageVertex, program);
    // Gives up the local reference after attaching; from here on the pass state keeps the program
    // alive.
    program->Release();
    pass->state.CreateStateObjects(0, nullptr, GetDefaultPassContext());
    return pass;
}

// Enables RETRY_0 up to the given count, the same names PassWithFailingVariants uses, so each
// failing variant is preferred over the plain one. Returns the context it was given.
ShaderPassContext& ContextWithKeywords(ShaderPassContext& context, int failing)
{
    for (int i = 0; i < failing; ++i)
        context.keywords.Enable(ShaderKeywordRegistry::GetOrCreate(("RETRY_" + std::to_string(i)).c_str()));
    return context;
}
}  // namespace

// A selection makes one first try and at most nine retries. Each failed variant is passed over in
// the next try, and when all ten are spent the error shader's program is used instead.
TEST_F(PassStateTest, NineRetriesThenTheErrorShadersVariants)
{
    TestBuildServices services;
    ShaderPassContext context;
    // Ten keywords are on for all the passes here; with nine failing variants, RETRY_9 simply
    // matches none.
    ContextWithKeywords(context, 10);

    // Nine failures: the tenth try finds the plain variant.
    Shadrix::Pass* nine = PassWithFailingVariants(9);
    Shadrix::SelectedSubPrograms selected;
    EXPECT_TRUE(nine->state.SelectSubPrograms(nullptr, nine, context, selected));
    // Compares the programs, not the variants, so the two may be different objects as long as they
    // give the same program.
    EXPECT_EQ(nine->state.programs[kShaderStageVertex]->subPrograms[0]->GetProgram(),
              selected.stages[kShaderStageVertex]->GetProgram());
    // A selection that succeeds within its retries asks for no recheck.
    EXPECT_EQ(0, services.rechecks);
    nine->Release();

    // Before the error shader exists, every stage gets none.
    Shadrix::Pass* ten = PassWithFailingVariants(10);
    // Ten failing variants use up all ten tries, so the plain variant, which would be the
    // eleventh, is never reached.
    EXPECT_FALSE(ten->state.SelectSubPrograms(nullptr, ten, context, selected));
    for (Shadrix::SubProgram* stage : selected.stages)
        EXPECT_EQ(nullptr, stage);
    EXPECT_EQ(1, services.rechecks);
    ten->Release();

    Shadrix::RuntimeShader error;
    error.subShaders.push_back(NewSubShader(0));
    // With no failing variants this pass holds just the plain one, which works whatever keywords
    // the context has.
    Shadrix::Pass* errorPass = PassWithFailingVariants(0);
    error.subShaders[0]->AddPass(errorPass);
    services.errorShader = &error;
    Shadrix::Pass* again = PassWithFailingVariants(10);
    const int created = Device().programsCreated;
    // The result stays false although a usable program is selected: it reports that the pass's own
    // variants failed.
    EXPECT_FALSE(again->state.SelectSubPrograms(nullptr, again, context, selected));
    // Failed attempts count as created too. Eleven are made in all: ten for this pass and one for
    // the error shader's variant, which the last term takes off.
    EXPECT_EQ(10, Device().programsCreated - created - 1);
    EXPECT_EQ(errorPass->state.programs[kShaderStageVertex]->subPrograms[0], selected.stages[kShaderStageVertex]);
    EXPECT_NE(nullptr, selected.stages[kShaderStageVertex]->GetProgram());
    // The counter runs on from the earlier failure, so this selection added one recheck.
    EXPECT_EQ(2, services.rechecks);
    again->Release();
}

// A pass without programs gets its vertex channels from its state: lighting needs normals, the
// colour material needs vertex colours, and each texture stage needs a coordinate.
TEST(PassChannels, FixedFunctionPassesBindWhatTheirStateReads)
{
    Shadrix::Pass* pass = NewPass();
    pass->state.lighting = true;
    pass->state.colorMaterial = 1;
    pass->textureStageCount = 2;
    pass->textureStages = new Shadrix::TextureStage[2];
    Shadrix::PropertySheet defaults;
    Shadrix::Pass::UpdateChannels(*pass, defaults);
    const uint8_t* slots = pass->channels.slots;
    EXPECT_EQ(kShaderChannelVertex, slots[Shadrix::kTargetPosition]);
    EXPECT_EQ(kShaderChannelNormal, slots[Shadrix::kTargetNormal]);
    EXPECT_EQ(kShaderChannelColor, slots[Shadrix::kTargetColor]);
    EXPECT_EQ(kShaderChannelTexCoord0, slots[Shadrix::kTargetTexCoord0]);
    // Both stages read the mesh's first coordinate set. The slot after the last stage must stay
    // unbound.
    EXPECT_EQ(kShaderChannelTexCoord0, slots[Shadrix::kTargetTexCoord0 + 1]);
    EXPECT_EQ(VertexChannelMap::kUnbound, slots[Shadrix::kTargetTexCoord0 + 2]);
    pass->Release();
}

// An explicit binding to the generic coordinate is spread over the texture stages, but only to
// those whose texture property is found in the defaults.
TEST(PassChannels, AnExplicitGenericCoordinateFeedsTheStagesWithTextures)
{
    Shadrix::Pass* pass = NewPass();
    pass->textureStageCount = 2;
    pass->textureStages = new Shadrix::TextureStage[2];
    pass->textureStages[0].textureProperty = PassPropertyID("_StageTexture");
    pass->textureStages[1].textureProperty = PassPropertyID("_NoSuchTexture");
    Shadrix::PropertySheet defaults;
    // Creating the entry is what makes the first stage's texture known; the second stage's
    // property is left out of the sheet on purpose.
    defaults.GetOrCreateTexEnv(PassPropertyID("_StageTexture"));
    // Has to come before UpdateChannels, which resolves the generic target into slots per stage.
    pass->channels.Bind(kShaderChannelTexCoord1, Shadrix::kTargetTexCoordGeneric);
    Shadrix::Pass::UpdateChannels(*pass, defaults);
    const uint8_t* slots = pass->channels.slots;
    EXPECT_EQ(kShaderChannelTexCoord1, slots[Shadrix::kTargetTexCoord0]);
    EXPECT_EQ(VertexChannelMap::kUnbound, slots[Shadrix::kTargetTexCoord0 + 1]);
    // The generic target is only a placeholder and must be cleared once it has been spread.
    EXPECT_EQ(VertexChannelMap::kUnbound, slots[Shadrix::kTargetTexCoordGeneric]);
    // The position is bound as well, though the pass named only a texture coordinate.
    EXPECT_EQ(kShaderChannelVertex, slots[Shadrix::kTargetPosition]);
    pass->Release();
}
