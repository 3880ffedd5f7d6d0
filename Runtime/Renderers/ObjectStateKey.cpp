/*
 * Builds a draw's state key from its render data and compares two keys. Cheap exact fields are
 * compared first, then the fade by tolerance, then lightmaps. Equal keys let consecutive draws
 * share a batch.
 */
#include "Runtime/Renderers/ObjectStateKey.h"

#include <cmath>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Renderers/ForwardRenderLoop.h"
#include "Runtime/Renderers/RenderLoop.h"

namespace
{
constexpr float kStateKeyNegativeFadeTolerance = 1e-6f;
constexpr float kStateKeyFadeSteps = 16.0f;
}  // namespace

bool ObjectStateKey::LODFadesDiffer(float a, float b)
{
    if ((a < 0.0f) != (b < 0.0f))
        return true;
    // The signs agree by now, so testing one is enough.
    if (a < 0.0f)
        return std::fabs(a - b) > kStateKeyNegativeFadeTolerance;
    // 0.50 and 0.55 both fall in step 8 and match; 0.57 falls in step 9 and differs.
    return std::floor(a * kStateKeyFadeSteps) != std::floor(b * kStateKeyFadeSteps);
}

ObjectStateKey ObjectStateKey::Make(const RenderObjectData& data)
{
    ObjectStateKey key;
    key.material = data.material;
    key.shader = data.shader;
    key.propertiesHash = RendererPropertiesHash(*data.node->renderer);
    key.subShader = data.subShaderIndex;
    key.lodFade = data.node->lodFade;
    key.lightmapIndices = data.lightmapIndices;
    return key;
}

bool ObjectStateKey::Differs(const ObjectStateKey& a, const ObjectStateKey& b)
{
    if (a.material != b.material || a.shader != b.shader || a.propertiesHash != b.propertiesHash ||
        a.subShader != b.subShader)
        return true;
    if (LODFadesDiffer(a.lodFade, b.lodFade))
        return true;
    return a.lightmapIndices != b.lightmapIndices;
}
