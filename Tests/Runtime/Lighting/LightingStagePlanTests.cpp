// How the deferred lighting stage draws a light: quad or volume, volume
// marking, culling and depth test for a camera inside the volume, stencil
// tests per bake mode with the light's layer bits, the fades of each pass,
// the draw order with the main light last, and hard shadows by quality.
#include <gtest/gtest.h>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Lighting/LayerStencilMap.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightingStagePlan.h"
#include "Tests/Runtime/Lighting/LayerMasks.h"

namespace
{

// The defaults give a realtime light on all layers. Fields not set here keep the defaults of
// VisibleLight.
VisibleLight MakeLight(int type, bool nearPlane, bool farPlane, int bake = kLightBakeRealtime,
                       uint32_t mask = kAllLayers)
{
    VisibleLight light;
    light.type = type;
    light.crossesNearPlane = nearPlane;
    light.crossesFarPlane = farPlane;
    light.bakeState = bake;
    light.cullingMask = mask;
    return light;
}

// Built from an empty mask, the map gives no layer a stencil bit, so the tests using it see the
// other stencil bits alone.
LayerStencilMap NoExcludedLayers()
{
    LayerStencilMap map;
    map.Build(0);
    return map;
}

TEST(LightingStagePlan, ShapeMarkingCullAndDepthTestByLightAndPlanes)
{
    // A marked volume needs a realtime point or spot light clear of both planes. Crossing the near
    // plane clips the front faces away, so the back faces are drawn with the greater test.
    // Crossing both planes leaves no usable side, and the light becomes a quad.
    const struct
    {
        const char* name;
        VisibleLight light;
        bool asQuad;
        bool marked;
        int cull;
        int8_t depthFunc;
    } cases[] = {
        {"directional", MakeLight(kLightDirectional, false, false), true, false, kCullOff, kCompareLessEqual},
        {"point in view", MakeLight(kLightPoint, false, false), false, true, kCullBack, kCompareLessEqual},
        {"spot in view", MakeLight(kLightSpot, false, false), false, true, kCullBack, kCompareLessEqual},
        {"point holding the camera", MakeLight(kLightPoint, true, false), false, false, kCullFront, kCompareGreater},
        {"spot past the far plane", MakeLight(kLightSpot, false, true), false, false, kCullBack, kCompareLessEqual},
        {"point across both planes", MakeLight(kLightPoint, true, true), true, false, kCullOff, kCompareLessEqual},
        {"area", MakeLight(kLightArea, false, false, kLightBakeBaked), false, false, kCullBack, kCompareLessEqual},
        {"mixed point in view", MakeLight(kLightPoint, false, false, kLightBakeMixed), false, false, kCullBack,
         kCompareLessEqual},
    };
    const LayerStencilMap map = NoExcludedLayers();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const LightDrawPlan plan = PlanLightDraw(c.light, map);
        EXPECT_EQ(c.asQuad, plan.asQuad);
        EXPECT_EQ(c.marked, plan.markVolume);
        // The states must hold for all passes of the plan, since a baked light can have two.
        for (int i = 0; i < plan.passCount; ++i)
        {
            EXPECT_EQ(c.cull, plan.passes[i].cullMode);
            EXPECT_EQ(c.depthFunc, plan.passes[i].depthFunc);
        }
    }
}

TEST(LightingStagePlan, ALightWithoutItsVolumeMeshIsAnUnmarkedQuad)
{
    const LayerStencilMap map = NoExcludedLayers();
    // Both near plane values are tried because a missing mesh must win over the front-face culling
    // that a light around the camera would otherwise get.
    for (int type : {kLightPoint, kLightSpot})
        for (bool nearPlane : {false, true})
        {
            SCOPED_TRACE(testing::Message() << type << " " << nearPlane);
            // The last argument says that the volume mesh is missing.
            const LightDrawPlan plan = PlanLightDraw(MakeLight(type, nearPlane, false), map, true);
            EXPECT_TRUE(plan.asQuad);
            EXPECT_FALSE(plan.markVolume);
            EXPECT_EQ(kCullOff, plan.passes[0].cullMode);
            EXPECT_EQ(kCompareLessEqual, plan.passes[0].depthFunc);
            // The marking bit 0x10 is absent from the read mask: nothing was marked, so testing
            // for it would reject the pixels.
            EXPECT_EQ(0x80, plan.passes[0].stencil.readMask);
        }
}

TEST(LightingStagePlan, PassesAndStencilTestsByBakeMode)
{
    // The stencil test masks both the reference and the stored value with the read mask. A baked
    // light's first pass has reference 0xC0 but read mask 0x80, so it compares 0x80 with the
    // stored top bit and accepts the same pixels as the second pass. A mixed light reads 0xC0 and
    // needs both bits set.
    const struct
    {
        int bake;
        int passCount;
        int refs[2];
        uint8_t readMask;
        bool secondFades[2];
    } cases[] = {
        {kLightBakeRealtime, 1, {0x80, 0}, 0x80, {false, false}},
        // Only realtime-lit pixels.
        {kLightBakeMixed, 1, {0xC0, 0}, 0xC0, {false, false}},
        // Twice over every non-background pixel.
        {kLightBakeBaked, 2, {0xC0, 0x80}, 0x80, {false, true}},
    };
    const LayerStencilMap map = NoExcludedLayers();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bake);
        // Crossing the far plane: never marked, so the tests stand alone.
        const LightDrawPlan plan = PlanLightDraw(MakeLight(kLightPoint, false, true, c.bake), map);
        // An ASSERT, because the loop below uses the count to index the two-element arrays of the
        // case.
        ASSERT_EQ(c.passCount, plan.passCount);
        for (int i = 0; i < plan.passCount; ++i)
        {
            const LightPassPlan& pass = plan.passes[i];
            EXPECT_EQ(c.refs[i], pass.stencilRef) << i;
            EXPECT_EQ(1, pass.stencil.stencilEnable);
            EXPECT_EQ(c.readMask, pass.stencil.readMask);
            EXPECT_EQ(0xFF, pass.stencil.writeMask);
            EXPECT_EQ(kCompareEqual, pass.stencil.stencilFuncFront);
            EXPECT_EQ(kCompareEqual, pass.stencil.stencilFuncBack);
            // With the keep operation, the full write mask above changes nothing when a pixel
            // passes.
            EXPECT_EQ(kStencilOpKeep, pass.stencil.stencilPassOpFront);
            EXPECT_EQ(c.secondFades[i], pass.secondBakedPass);
        }
    }
}

// Follows the marking bit 0x10 through both steps: the marking state sets it where the volume
// holds a surface, and the lighting pass tests it and sets it back to zero.
TEST(LightingStagePlan, AMarkedVolumeIsTestedAndClearedAgain)
{
    LayerStencilMap map;
    // Layers 4 and 6 get stencil bits. The light below skips layer 6 but lights layer 4, so its
    // mask holds a single bit, 0x04.
    map.Build((1u << 4) | (1u << 6));
    const LightDrawPlan plan =
        PlanLightDraw(MakeLight(kLightSpot, false, false, kLightBakeRealtime, kAllLayers & ~(1u << 6)), map);
    ASSERT_TRUE(plan.markVolume);
    EXPECT_EQ(1 << 2, plan.layerMask);
    const LightPassPlan& pass = plan.passes[0];
    // The layer bit is read but left out of the reference, so it has to be clear. A stored 0x90
    // passes, while 0x94, a marked pixel on the skipped layer, fails.
    EXPECT_EQ(0x80 | 0x10 | 0x04, pass.stencil.readMask);
    EXPECT_EQ(0x80 | 0x10, pass.stencilRef);
    // Writing is limited to the marking bit and the operation is zero on pass, stencil fail and
    // depth fail. The mark is thus gone before the next light, and the layer and lighting bits
    // survive.
    EXPECT_EQ(0x10, pass.stencil.writeMask);
    EXPECT_EQ(kStencilOpZero, pass.stencil.stencilPassOpFront);
    EXPECT_EQ(kStencilOpZero, pass.stencil.stencilFailOpBack);
    EXPECT_EQ(kStencilOpZero, pass.stencil.stencilZFailOpFront);

    // The marking bit is inverted on depth fail. A surface inside the volume hides just the back
    // face, so one flip sets the bit; a surface in front of the volume hides both faces, and two
    // flips cancel out.
    const GfxStencilStateDesc marking = VolumeMarkingStencilDesc(plan.layerMask);
    EXPECT_EQ(0x10, marking.writeMask);
    EXPECT_EQ(0xFF, marking.readMask);
    EXPECT_EQ(kCompareNotEqual, marking.stencilFuncFront);
    EXPECT_EQ(kStencilOpInvert, marking.stencilZFailOpFront);
    EXPECT_EQ(kStencilOpInvert, marking.stencilZFailOpBack);
    EXPECT_EQ(kStencilOpKeep, marking.stencilPassOpBack);
    // With the not-equal test, a pixel whose stored value is exactly 0xC4 is left unmarked.
    EXPECT_EQ(0x04 | 0xC0, VolumeMarkingStencilRef(plan.layerMask));
    // Without layer bits there is nothing to exclude, so the compare accepts any pixel.
    EXPECT_EQ(kCompareAlways, VolumeMarkingStencilDesc(0).stencilFuncBack);
}

// Four layers have bits here, but the light skips none of them. The read mask therefore stays at
// 0x80 and no layer test is added.
TEST(LightingStagePlan, ALightOfEveryLayerAddsNoLayerBits)
{
    LayerStencilMap map;
    map.Build(0x0Fu);
    const LightDrawPlan plan = PlanLightDraw(MakeLight(kLightPoint, false, true), map);
    EXPECT_EQ(0, plan.layerMask);
    EXPECT_EQ(0x80, plan.passes[0].stencil.readMask);
}

// Pins the states that do not depend on a light.
TEST(LightingStagePlan, TheFixedStencilStates)
{
    const GfxStencilStateDesc none = NoStencilDesc();
    EXPECT_EQ(0, none.stencilEnable);
    EXPECT_EQ(0xFF, none.readMask);
    EXPECT_EQ(0xFF, none.writeMask);
    EXPECT_EQ(kCompareAlways, none.stencilFuncFront);
    const GfxStencilStateDesc base = BasePassStencilDesc();
    EXPECT_EQ(1, base.stencilEnable);
    // All bits except 0x10, so the base pass cannot disturb the volume marking.
    EXPECT_EQ(0xEF, base.writeMask);
    EXPECT_EQ(kCompareAlways, base.stencilFuncBack);
    EXPECT_EQ(kStencilOpReplace, base.stencilPassOpFront);
    EXPECT_EQ(kStencilOpReplace, base.stencilPassOpBack);
    // A surface that fails the depth test must not replace the stencil value of the one in front
    // of it.
    EXPECT_EQ(kStencilOpKeep, base.stencilZFailOpFront);
}

TEST(LightingStagePlan, TheMainLightIsDrawnLastEvenOffScreen)
{
    VisibleLightSet set;
    // The first record is off screen on purpose: it is the one that hasMainLight refers to.
    const bool onScreen[] = {false, true, false, true};
    for (bool visible : onScreen)
    {
        VisibleLight light = MakeLight(kLightPoint, false, false);
        light.flags = visible ? kVisibleLightOnScreen : 0;
        set.lights.push_back(light);
    }
    int order[8];
    set.hasMainLight = true;
    // Lights 1 and 3 are on screen and come in set order; light 0 follows them although its
    // on-screen flag is not set.
    ASSERT_EQ(3, CollectLightDrawOrder(set, order, 8));
    EXPECT_EQ(1, order[0]);
    EXPECT_EQ(3, order[1]);
    EXPECT_EQ(0, order[2]);
    // Without a main light the first record is an ordinary one.
    set.hasMainLight = false;
    // The same set now gives two lights, as record 0 is dropped for being off screen.
    ASSERT_EQ(2, CollectLightDrawOrder(set, order, 8));
    EXPECT_EQ(1, order[0]);
    EXPECT_EQ(3, order[1]);
}

TEST(LightingStagePlan, QualityShadowsOneMakesSoftShadowsHard)
{
    // The first argument is the quality setting and the second the light's own type. In these four
    // cases the result is the smaller one, so a light without shadows stays at 0.
    EXPECT_EQ(1, LightingStageShadowType(1, 2));
    EXPECT_EQ(1, LightingStageShadowType(1, 1));
    EXPECT_EQ(0, LightingStageShadowType(1, 0));
    EXPECT_EQ(2, LightingStageShadowType(2, 2));
}

TEST(LightingStagePlan, TheTwoFadeAssignmentsOfABakedLight)
{
    const Vector4f fade(0.1f, 0.2f, 0.3f, 0.4f);
    // The last two components of the fade go to one output per pass: the first pass puts them in
    // shadowData, the second in lightmapFade, and the other output gets zeros.
    const LightPassFades first = ComputeLightPassFades(fade, 0.75f, false);
    EXPECT_EQ(Vector4f(0.1f, 0.2f, 0.0f, 0.0f), first.lightmapFade);
    // The first component is 1 − 0.75 = 0.25 and replaces the fade's 0.1.
    EXPECT_EQ(Vector4f(0.25f, 0.2f, 0.3f, 0.4f), first.shadowData);
    const LightPassFades second = ComputeLightPassFades(fade, 0.75f, true);
    EXPECT_EQ(fade, second.lightmapFade);
    EXPECT_EQ(Vector4f(0.25f, 0.2f, 0.0f, 0.0f), second.shadowData);
}
}  // namespace
