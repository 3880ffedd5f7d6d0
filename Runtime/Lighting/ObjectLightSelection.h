// Per-object light selection: turns a node's ranked light entries into its
// ObjectLightBlock (main directional light, per-pixel lights, up to four
// vertex lights and SH, cross-faded at the last pixel and last vertex light),
// and the light list's brightest-light queries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Numerics/SphericalHarmonicsL2.h"

class Light;

enum ForwardLightFlags : uint32_t
{
    kForwardLightLightmapped = 1 << 0,
    kForwardLightVertexLit = 1 << 2,
    kForwardLightNoAdditive = 1 << 3,
};

struct ForwardLightSettings
{
    uint32_t flags = 0;
    int pixelLightCount = 0;
    SphericalHarmonicsL2 ambientSH{};
    // The scene's light-probe facts the probe-lit test needs.
    bool hasLightProbeTetrahedra = false;
    bool hasLightProbes = false;
    // A probe-lit node's probe lighting, added to its block's SH; false when
    // the lookup fails. Without it probe-lit blocks get none.
    bool (*probeLighting)(const VisibleNode& node, SphericalHarmonicsL2& out) = nullptr;
};

// The block's light references (pixel lights, then vertex lights) follow it
// in the buffer.
struct ObjectLightBlock
{
    SphericalHarmonicsL2 sh;
    const VisibleLight* mainLight;
    int32_t pixelLightCount;
    int32_t vertexLightCount;
    float lastPixelLightFade;
    float lastVertexLightFade;

    const VisibleLight* const* GetLights() const { return reinterpret_cast<const VisibleLight* const*>(this + 1); }
};
static_assert(sizeof(ObjectLightBlock) % alignof(const VisibleLight*) == 0, "references follow the block aligned");

// The blocks of one render loop, appended one after another.
using ObjectLightBuffer = std::vector<uint8_t>;

inline const ObjectLightBlock& GetObjectLightBlock(const ObjectLightBuffer& buffer, size_t offset)
{
    return *reinterpret_cast<const ObjectLightBlock*>(buffer.data() + offset);
}

// Lightmap indices from this value on are not lightmap positions.
constexpr uint16_t kFirstNonLightmapIndex = 0xFFFE;

// The renderer has no lightmap and takes its lighting from light probes
// (usage 1 with probe tetrahedra, or usage 2 with light probes).
bool RendererUsesLightProbes(const BaseRenderer& renderer, bool hasLightProbeTetrahedra, bool hasLightProbes);

// Appends the node's block; answers its offset in the buffer.
size_t SelectObjectLights(ObjectLightBuffer& buffer, const ObjectLightEntry* entries, int entryCount,
                          const VisibleLightSet& lights, const VisibleNode& node, bool litByOffScreenLights,
                          const ForwardLightSettings& settings);

// Folds one light into the SH at the weight.
void AddLightToObjectSH(const VisibleNode& node, const VisibleLight& light, SphericalHarmonicsL2& sh, float weight);

// Appends an int32 count n and n references: the first entries, at most the
// device's fixed-function light count and 8. Answers the list's offset.
size_t SelectVertexLitLights(ObjectLightBuffer& buffer, const ObjectLightEntry* entries, int entryCount,
                             const VisibleLightSet& lights);

// The brightest light that is not "not important", shadowed lights counting
// sixteen-fold; ties keep the earlier light. -1 for none.
int FindBrightestLightIndex(Light* const* lights, int count);
Light* FindBrightestDirectionalLight();
