// Per-object light selection: which lights become the main, per-pixel and
// vertex lights of a block and which fold into SH, the cross-fades at the
// last pixel and last vertex light, the spare slot a faded light pushes
// out, the vertex-lit list, and the brightest-light query.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ObjectLightSelection.h"
#include "Tests/Runtime/Camera/SceneTestRenderer.h"

namespace
{
class ObjectLightSelection : public testing::Test
{
protected:
    // The node keeps a pointer to the fixture's renderer, so changes a test makes to that renderer
    // reach the next Select.
    ObjectLightSelection() { m_Node.renderer = &m_Renderer; }

    // A visible light of the set with its entry's importance.
    void AddLight(LightType type, float importance, LightRenderMode mode = kLightRenderModeAuto)
    {
        // The visible record below keeps this address, which holds because a deque does not move
        // its elements when one is added at the end.
        Light& light = m_Lights.emplace_back(kMemBaseObjectId, kCreateAndRegister);
        light.Reset();
        light.SetType(type);
        VisibleLight visible;
        visible.light = &light;
        visible.type = type;
        visible.renderMode = mode;
        const int index = static_cast<int>(m_Set.lights.size());
        m_Set.lights.push_back(visible);
        // Entries stay in call order and are not sorted here, so the tests add their lights from
        // the most important to the least.
        m_Entries.push_back(ObjectLightEntry{index, importance});
    }

    // The returned block lies inside m_Buffer, and its light pointers lead into the set. Another
    // Select can move the buffer, and another AddLight can move the set's lights, so a test has to
    // read or copy what it needs first.
    const ObjectLightBlock& Select(int pixelLights, uint32_t flags = 0)
    {
        m_Settings.pixelLightCount = pixelLights;
        m_Settings.flags = flags;
        m_Offset = SelectObjectLights(m_Buffer, m_Entries.data(), static_cast<int>(m_Entries.size()), m_Set, m_Node,
                                      false, m_Settings);
        return GetObjectLightBlock(m_Buffer, m_Offset);
    }

    // Set indices of the block's pixel lights, then its vertex lights.
    std::vector<int> References(const ObjectLightBlock& block, int extra = 0) const
    {
        // The block stores pointers, and subtracting the start of the set's array turns them back
        // into indices. The extra argument reads past the counted lights to reach the spare slot.
        std::vector<int> indices;
        for (int i = 0; i < block.pixelLightCount + block.vertexLightCount + extra; ++i)
            indices.push_back(static_cast<int>(block.GetLights()[i] - m_Set.lights.data()));
        return indices;
    }

    static bool IsZero(const SphericalHarmonicsL2& sh)
    {
        // Exact comparison is right here: an untouched SH holds true zeros, and any light added
        // would show.
        for (float value : sh.coefficients)
        {
            if (value != 0.0f)
                return false;
        }
        return true;
    }

    std::deque<Light> m_Lights;
    VisibleLightSet m_Set;
    std::vector<ObjectLightEntry> m_Entries;
    SceneTestRenderer m_Renderer{AABB{Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)}};
    VisibleNode m_Node;
    ForwardLightSettings m_Settings;
    ObjectLightBuffer m_Buffer;
    size_t m_Offset = 0;
};

TEST_F(ObjectLightSelection, OnePixelLightWithoutAFadeWhenTheLastAutomaticOneLeads)
{
    // The last pixel light, entry 0, is also the leading automatic light that its fade would be
    // measured from. It keeps full strength and is not repeated among the vertex lights.
    for (float importance : {10.0f, 9.0f, 1.0f})
        AddLight(kLightPoint, importance);
    const ObjectLightBlock& block = Select(1);
    EXPECT_EQ(1, block.pixelLightCount);
    EXPECT_EQ(2, block.vertexLightCount);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), References(block));
    EXPECT_EQ(1.0f, block.lastPixelLightFade);
    EXPECT_EQ(1.0f, block.lastVertexLightFade);
    EXPECT_EQ(nullptr, block.mainLight);
}

TEST_F(ObjectLightSelection, TheLastPixelLightFadesIntoTheFirstVertexLight)
{
    // The fade is (5 − 4.5) / (10 − 4.5 + 0.001) = 0.0909: the last pixel light is barely ahead of
    // the next light, so it is almost faded out.
    for (float importance : {10.0f, 5.0f, 4.5f, 1.0f})
        AddLight(kLightPoint, importance);
    const ObjectLightBlock& block = Select(2);
    EXPECT_EQ(2, block.pixelLightCount);
    EXPECT_EQ(3, block.vertexLightCount);
    // Light 1 appears twice, as the last pixel light and as the first vertex light, so the part
    // faded out per pixel comes back per vertex.
    EXPECT_EQ((std::vector<int>{0, 1, 1, 2, 3}), References(block));
    EXPECT_NEAR(0.0909f, block.lastPixelLightFade, 1e-4f);
    EXPECT_EQ(1.0f, block.lastVertexLightFade);
}

TEST_F(ObjectLightSelection, NoCrossFadeAcrossTheImportantLightGap)
{
    // Important lights carry a bonus of 1000. Measured from 1010, light 1 would fade to (9 − 1) /
    // (1010 − 1), under 0.01. The fade starts from the first automatic light instead, which is
    // light 1 itself, so it stays at 1.
    AddLight(kLightPoint, 1010.0f, kLightRenderModeImportant);
    AddLight(kLightPoint, 9.0f);
    AddLight(kLightPoint, 1.0f);
    const ObjectLightBlock& block = Select(2);
    EXPECT_EQ(2, block.pixelLightCount);
    EXPECT_EQ(1.0f, block.lastPixelLightFade);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), References(block));
}

TEST_F(ObjectLightSelection, LightmappedObjectsDropRealtimeLightsThatAreNotPixelLights)
{
    m_Settings.ambientSH.SetZero();
    m_Settings.ambientSH.coefficients[0] = 0.25f;
    // A realtime directional light is not taken as the main light on the way.
    AddLight(kLightDirectional, 20.0f);
    for (float importance : {10.0f, 9.0f, 1.0f})
        AddLight(kLightPoint, importance);
    const ObjectLightBlock& block = Select(1, kForwardLightLightmapped);
    EXPECT_EQ(nullptr, block.mainLight);
    EXPECT_EQ(1, block.pixelLightCount);
    EXPECT_EQ(0, block.vertexLightCount);
    // The directional light takes the one pixel slot, and the three point lights are dropped.
    EXPECT_EQ((std::vector<int>{0}), References(block));
    // Still the plain ambient, so the dropped lights were not folded into SH either.
    EXPECT_EQ(0.25f, block.sh.coefficients[0]);
    EXPECT_EQ(0.0f, block.sh.coefficients[1]);
}

TEST_F(ObjectLightSelection, TheFifthVertexLightAndDirectionalLightsFoldIntoSH)
{
    // With the ambient at zero, anything found in the SH must come from folded lights.
    m_Settings.ambientSH.SetZero();
    // Not important, so it becomes neither the main light nor a pixel light and ends up in the SH.
    AddLight(kLightDirectional, 30.0f, kLightRenderModeNotImportant);
    for (float importance : {10.0f, 9.0f, 8.0f, 7.0f})
        AddLight(kLightPoint, importance);
    const ObjectLightBlock& fourVertexLights = Select(0);
    EXPECT_EQ(4, fourVertexLights.vertexLightCount);
    EXPECT_EQ(nullptr, fourVertexLights.mainLight);
    EXPECT_FALSE(IsZero(fourVertexLights.sh));
    // Copied as a value, because the next Select can move the buffer under the reference.
    const float directionalOnly = fourVertexLights.sh.coefficients[0];

    AddLight(kLightPoint, 6.0f);
    const ObjectLightBlock& fiveLights = Select(0);
    EXPECT_EQ(4, fiveLights.vertexLightCount);
    // The new light, index 5, is missing from the references, and its share shows up as the rise
    // in the SH below.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), References(fiveLights));
    EXPECT_GT(fiveLights.sh.coefficients[0], directionalOnly);
}

TEST_F(ObjectLightSelection, AProbeLitObjectTakesItsProbesLightInPlaceOfTheAmbient)
{
    m_Settings.ambientSH.SetZero();
    m_Settings.ambientSH.coefficients[0] = 0.5f;
    m_Settings.hasLightProbeTetrahedra = true;
    // Stands in for the real probe lookup. Its 2.0 differs from the ambient 0.5 and from their sum
    // 2.5, so the result shows which source was used.
    m_Settings.probeLighting = [](const VisibleNode&, SphericalHarmonicsL2& out) {
        out.SetZero();
        out.coefficients[0] = 2.0f;
        return true;
    };
    m_Renderer.SetLightProbeUsage(1);
    EXPECT_EQ(2.0f, Select(0).sh.coefficients[0]) << "the probes' light, without the ambient";
    m_Renderer.SetLightProbeUsage(0);
    EXPECT_EQ(0.5f, Select(0).sh.coefficients[0]) << "an object the probes do not light keeps the ambient";
    m_Renderer.SetLightProbeUsage(1);
    // The ambient is still 0.5 here, yet the SH must be zero: a failed lookup does not fall back
    // to the ambient.
    m_Settings.probeLighting = [](const VisibleNode&, SphericalHarmonicsL2&) { return false; };
    EXPECT_TRUE(IsZero(Select(0).sh)) << "a failed probe lookup adds nothing";
}

TEST_F(ObjectLightSelection, AMainLightWithACookieIsDrawnAsAnAdditiveLight)
{
    m_Set.hasMainLight = true;
    AddLight(kLightDirectional, 20.0f);
    // The cookie keeps light 0 from being the main light, so the next directional light in the
    // entries takes that place and light 0 uses the pixel slot.
    m_Set.lights[0].hasCookie = true;
    AddLight(kLightDirectional, 10.0f);
    const ObjectLightBlock& block = Select(1);
    EXPECT_EQ(&m_Set.lights[1], block.mainLight);
    EXPECT_EQ((std::vector<int>{0}), References(block));
}

TEST_F(ObjectLightSelection, TheMainLightIsTakenFromTheSetWhenItLightsTheLayer)
{
    m_Set.hasMainLight = true;
    AddLight(kLightDirectional, 20.0f);
    AddLight(kLightPoint, 5.0f);
    EXPECT_EQ(&m_Set.lights[0], Select(1).mainLight);
    // Clears the bit of layer 0 in the culling mask.
    m_Set.lights[0].cullingMask = ~1u;
    const ObjectLightBlock& block = Select(1);
    // Not the main light for this layer, so the next directional candidate
    // is the set's first light again through the entries.
    EXPECT_EQ(&m_Set.lights[0], block.mainLight);
    EXPECT_EQ((std::vector<int>{1}), References(block));
}

TEST_F(ObjectLightSelection, AFadedLightPushesTheFourthVertexLightIntoTheBlocksOwnSpareSlot)
{
    // Lights 0 and 1 are the pixel lights. Light 1 fades and is repeated at the head of the vertex
    // lights, so lights 1 to 4 fill the four vertex places and light 5 moves to the spare slot.
    for (float importance : {10.0f, 5.0f, 4.5f, 4.0f, 3.0f, 2.0f})
        AddLight(kLightPoint, importance);
    const ObjectLightBlock& block = Select(2);
    EXPECT_EQ(2, block.pixelLightCount);
    EXPECT_EQ(4, block.vertexLightCount);
    // The spare slot lies inside what the block appended, at the buffer's end.
    EXPECT_EQ(sizeof(ObjectLightBlock) + 7 * sizeof(VisibleLight*), m_Buffer.size());
    EXPECT_EQ((std::vector<int>{0, 1, 1, 2, 3, 4, 5}), References(block, 1));
    // The last vertex light is entry 4: (3 − 2) / (4 − 2 + 0.001).
    EXPECT_NEAR(0.49975f, block.lastVertexLightFade, 1e-4f);
}

TEST_F(ObjectLightSelection, TheLastVertexLightsFadeUsesItsOwnEntry)
{
    // Entry 0 is the main light: the last vertex light is entry 3, the last
    // of the list, so it does not fade.
    m_Set.hasMainLight = true;
    AddLight(kLightDirectional, 100.0f);
    for (float importance : {10.0f, 9.0f, 1.0f})
        AddLight(kLightPoint, importance);
    const ObjectLightBlock& block = Select(1);
    EXPECT_EQ(&m_Set.lights[0], block.mainLight);
    // Light 1 is repeated since it fades, which shifts the positions in the block against those in
    // the entries. Taking the position for an entry index would pick the wrong light for the
    // vertex fade.
    EXPECT_EQ((std::vector<int>{1, 1, 2, 3}), References(block));
    // (10 − 9) / (100 − 9 + 0.001): the main light's entry counts as the leading one.
    EXPECT_NEAR(1.0f / 91.001f, block.lastPixelLightFade, 1e-5f);
    EXPECT_EQ(1.0f, block.lastVertexLightFade);
}

TEST_F(ObjectLightSelection, TheVertexLitPathTakesAtMostTheDevicesLights)
{
    // The device limit is global, so it is saved here and put back at the end. The checks between
    // are EXPECTs, which let the test run on to that line after a failure.
    const int previous = GetDeviceCaps().maxLights;
    GetDeviceCaps().maxLights = 8;
    for (int i = 0; i < 12; ++i)
        AddLight(kLightPoint, 12.0f - static_cast<float>(i));
    // Four pixel lights are asked for, but the vertex-lit flag turns all of the chosen lights into
    // vertex lights.
    const ObjectLightBlock& block = Select(4, kForwardLightVertexLit);
    EXPECT_EQ(0, block.pixelLightCount);
    EXPECT_EQ(8, block.vertexLightCount);
    // Lights 8 to 11 are past the limit and are dropped, not folded into SH.
    EXPECT_TRUE(IsZero(block.sh));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}), References(block));

    ObjectLightBuffer list;
    SelectVertexLitLights(list, m_Entries.data(), static_cast<int>(m_Entries.size()), m_Set);
    // The separate list starts with its light count as a 32-bit integer and obeys the same limit.
    EXPECT_EQ(8, *reinterpret_cast<const int32_t*>(list.data()));
    GetDeviceCaps().maxLights = previous;
}

TEST(BrightestLight, TiesKeepTheFirstAndShadowsWeighSixteenfold)
{
    Light first(kMemBaseObjectId, kCreateAndRegister);
    Light second(kMemBaseObjectId, kCreateAndRegister);
    Light* lights[] = {&first, &second};
    // Two new lights are equally bright, and the first one wins the tie.
    EXPECT_EQ(0, FindBrightestLightIndex(lights, 2));
    first.SetIntensity(10.0f);
    second.SetIntensity(1.0f);
    ShadowSettings shadows;
    shadows.m_Type = 1;
    second.SetShadows(shadows);
    // The shadowed light counts as 1 × 16 = 16 and beats the 10 of the unshadowed one.
    EXPECT_EQ(1, FindBrightestLightIndex(lights, 2));
    second.SetRenderMode(kLightRenderModeNotImportant);
    // Being not important outweighs the shadow factor.
    EXPECT_EQ(0, FindBrightestLightIndex(lights, 2));
    // An empty list gives −1, which callers must not use as an index.
    EXPECT_EQ(-1, FindBrightestLightIndex(lights, 0));
}
}  // namespace
