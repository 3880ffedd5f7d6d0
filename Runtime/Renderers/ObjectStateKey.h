// The per-object draw state of the deferred loops' queue entries: when two
// consecutive entries differ in it, the batch is flushed and the object's
// state set again.
#pragma once

#include <cstdint>

class Material;
class Shader;
struct RenderObjectData;

struct ObjectStateKey
{
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    uint32_t propertiesHash = 0;
    // The entry's sub-shader field: the index (15 bits) and the mirror bit.
    uint16_t subShader = 0;
    float lodFade = 0.0f;
    uint32_t lightmapIndices = 0;

    static ObjectStateKey Make(const RenderObjectData& data);
    static bool Differs(const ObjectStateKey& a, const ObjectStateKey& b);
    // LOD fades differ by sign; negative ones by more than 1e-6; others by
    // their sixteenth. The forward loops' keys compare fades by it too.
    static bool LODFadesDiffer(float a, float b);
};
