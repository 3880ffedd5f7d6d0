// The stencil layout of the deferred render loops: the bits the base passes
// write per pixel, the layers that get one of the four layer bits, and the
// stencil bits a light tests so that it skips the layers it does not light.
#pragma once

#include <cstdint>

class Light;
class LightManager;

// Bit 7: an object of the base pass covers the pixel.
constexpr uint8_t kStencilBitNonBackground = 0x80;
// Bit 6: the object has no static lightmap and takes no light probes.
constexpr uint8_t kStencilBitRealtimeLit = 0x40;
// Bit 5: the object lies entirely beyond the shadow distance.
constexpr uint8_t kStencilBitBeyondShadows = 0x20;
// Bit 4: the light stage's scratch bit, marking a light volume.
constexpr uint8_t kStencilBitLightVolume = 0x10;
// The base passes write every bit but the light stage's scratch bit.
constexpr uint8_t kStencilBasePassWriteMask = 0xEF;
constexpr int kLayerStencilBitCount = 4;
constexpr int kLayerCount = 32;

struct LayerStencilMap
{
    // The first four layers of the mask get the indices 3, 2, 1 and 0;
    // every other layer -1.
    void Build(uint32_t mask);
    // The stencil bit of the layer, or 0 when it has none.
    uint8_t GetLayerBit(int layer) const;

    uint32_t mask = 0;
    int32_t indices[kLayerCount];
    int32_t count = 0;
};

// The layers that at least one light of the manager does not light (lights
// with an empty culling mask do not count); 0 without such a light.
uint32_t GetLayersExcludedByLights(LightManager& lights);
// The layer bits of the layers the culling mask leaves out; 0 for a mask
// that lights every layer.
uint8_t GetLightStencilMask(uint32_t cullingMask, const LayerStencilMap& map);
uint8_t GetLightStencilMask(const Light& light, const LayerStencilMap& map);
