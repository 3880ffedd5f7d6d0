// The deferred loops' layer stencil bits.
#include "Runtime/Lighting/LayerStencilMap.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightManager.h"

namespace
{
// Gives up to four layers a stencil bit and works out which of those bits a light must test.
// GetLayersExcludedByLights finds the layers worth a bit, Build assigns the bits, and
// GetLightStencilMask turns a culling mask into them. Build must run before any lookup, since the
// indices have no initial value.
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
}  // namespace

void LayerStencilMap::Build(uint32_t layers)
{
    mask = layers;
    count = 0;
    for (int layer = 0; layer < kLayerCount; ++layer)
    {
        indices[layer] = -1;
        if ((layers & (1u << layer)) == 0)
            continue;
        // Layers 8 to 12 get 3, 2, 1, 0 and -1, while count still reaches 5.
        if (count < kLayerStencilBitCount)
            indices[layer] = kLayerStencilBitCount - 1 - count;
        ++count;
    }
}

uint8_t LayerStencilMap::GetLayerBit(int layer) const
{
    if (layer < 0 || layer >= kLayerCount || indices[layer] < 0)
        return 0;
    MOXEL_ASSERT_MSG(indices[layer] < kLayerStencilBitCount, "only four layers have stencil bits");
    return static_cast<uint8_t>(1u << indices[layer]);
}

uint32_t GetLayersExcludedByLights(LightManager& lights)
{
    // Intersecting the masks leaves the layers that every counted light reaches; the complement is
    // what some light skips.
    uint32_t lit = kAllLayers;
    bool any = false;
    LightManager::Lights& list = lights.GetAllLights();
    for (LightManager::Lights::Node* node = list.begin(); node != list.end(); node = node->GetNext())
    {
        const uint32_t mask = node->GetOwner()->GetCullingMask();
        if (mask == 0)
            continue;
        lit &= mask;
        any = true;
    }
    return any ? ~lit : 0u;
}

uint8_t GetLightStencilMask(uint32_t cullingMask, const LayerStencilMap& map)
{
    if (cullingMask == kAllLayers)
        return 0;
    uint8_t bits = 0;
    for (int layer = 0; layer < kLayerCount; ++layer)
        if ((cullingMask & (1u << layer)) == 0)
            bits |= map.GetLayerBit(layer);
    return bits;
}

uint8_t GetLightStencilMask(const Light& light, const LayerStencilMap& map)
{
    return GetLightStencilMask(light.GetCullingMask(), map);
}
