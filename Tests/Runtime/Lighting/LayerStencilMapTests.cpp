// The deferred loops' layer stencil bits: which layers get one of the four
// bits, the layers the scene's lights leave out, and the bits a light tests.
#include <gtest/gtest.h>

#include <deque>

#include "Runtime/Lighting/LayerStencilMap.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightManager.h"
#include "Tests/Runtime/Lighting/LayerMasks.h"

namespace
{

// The count covers each layer set in the mask, while bits go to the first four in ascending layer
// order, so the five-layer case expects a count of 5 but only four layers with bits.
TEST(LayerStencilMap, TheFirstFourLayersOfTheMaskGetBitsThreeDownToZero)
{
    const struct
    {
        uint32_t mask;
        int count;
        int layersWithBits[4];
        int expectedIndices[4];
    } cases[] = {
        {0u, 0, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
        {1u << 9, 1, {9, -1, -1, -1}, {3, -1, -1, -1}},
        // Five layers: the fifth (layer 20) gets none.
        {(1u << 2) | (1u << 5) | (1u << 8) | (1u << 11) | (1u << 20), 5, {2, 5, 8, 11}, {3, 2, 1, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mask);
        LayerStencilMap map;
        map.Build(c.mask);
        EXPECT_EQ(c.mask, map.mask);
        EXPECT_EQ(c.count, map.count);
        int withBits = 0;
        for (int layer = 0; layer < kLayerCount; ++layer)
        {
            // A negative index marks a layer without a bit, and GetLayerBit must turn it into 0
            // rather than shift by it.
            if (map.indices[layer] < 0)
            {
                EXPECT_EQ(0, map.GetLayerBit(layer)) << layer;
                continue;
            }
            // Stops the test before a fifth layer with a bit would read past the four-element
            // expectation arrays.
            ASSERT_LT(withBits, 4);
            EXPECT_EQ(c.layersWithBits[withBits], layer);
            EXPECT_EQ(c.expectedIndices[withBits], map.indices[layer]);
            EXPECT_EQ(1 << c.expectedIndices[withBits], map.GetLayerBit(layer));
            ++withBits;
        }
        EXPECT_EQ(std::min(c.count, 4), withBits);
    }
}

// With all layers in the mask, -1 and kLayerCount are the nearest values outside either end of the
// index array.
TEST(LayerStencilMap, OutOfRangeLayersHaveNoBit)
{
    LayerStencilMap map;
    map.Build(kAllLayers);
    EXPECT_EQ(0, map.GetLayerBit(-1));
    EXPECT_EQ(0, map.GetLayerBit(kLayerCount));
}

TEST(LayerStencilMap, ALightTestsTheBitsOfTheLayersItLeavesOut)
{
    LayerStencilMap map;
    // Layers 2, 5, 8 and 11 take bits 3, 2, 1 and 0. Leaving out layers 5 and 11 therefore gives 4
    // | 1 = 5, and a culling mask of 0 leaves out all four and gives 0x0F.
    map.Build((1u << 2) | (1u << 5) | (1u << 8) | (1u << 11) | (1u << 20));
    const struct
    {
        uint32_t cullingMask;
        uint8_t expected;
    } cases[] = {
        {kAllLayers, 0},
        {kAllLayers & ~(1u << 2), 1 << 3},
        {kAllLayers & ~((1u << 5) | (1u << 11)), (1 << 2) | (1 << 0)},
        // Layer 20 has no bit: the light still lights that layer's objects.
        {kAllLayers & ~(1u << 20), 0},
        // Layers without bits left out contribute nothing.
        {kAllLayers & ~(1u << 30), 0},
        {0u, 0x0F},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, GetLightStencilMask(c.cullingMask, map)) << std::hex << c.cullingMask;

    // Leaving out layer 2 gave bit 3 with the map above; a map built from 0 has no bits to hand
    // out, so the same light tests nothing.
    LayerStencilMap empty;
    empty.Build(0);
    EXPECT_EQ(0, GetLightStencilMask(kAllLayers & ~(1u << 2), empty));
}

class LayersExcludedByLights : public testing::Test
{
protected:
    Light& AddLight(uint32_t cullingMask)
    {
        Light& light = m_Lights.emplace_back(kMemBaseObjectId, kCreateAndRegister);
        light.Reset();
        light.SetCullingMask(cullingMask);
        m_Manager.AddLight(light);
        return light;
    }
    // The lights leave the manager here because m_Lights, declared last, is destroyed before
    // m_Manager.
    ~LayersExcludedByLights() override
    {
        for (Light& light : m_Lights)
            m_Manager.RemoveLight(light);
    }

    LightManager m_Manager;
    // A deque keeps its elements in place when it grows at the end, so references to earlier
    // lights stay valid as more are added.
    std::deque<Light> m_Lights;
};

TEST_F(LayersExcludedByLights, TheComplementOfWhatEveryLightLights)
{
    EXPECT_EQ(0u, GetLayersExcludedByLights(m_Manager));
    AddLight(kAllLayers);
    EXPECT_EQ(0u, GetLayersExcludedByLights(m_Manager));
    // A light that lights nothing does not count.
    AddLight(0u);
    // The complement of a zero mask is all layers, so counting this light would turn the result
    // from 0 into 0xFFFFFFFF.
    EXPECT_EQ(0u, GetLayersExcludedByLights(m_Manager));
    AddLight(kAllLayers & ~(1u << 3));
    AddLight(kAllLayers & ~((1u << 3) | (1u << 7)));
    EXPECT_EQ((1u << 3) | (1u << 7), GetLayersExcludedByLights(m_Manager));
}
}  // namespace
