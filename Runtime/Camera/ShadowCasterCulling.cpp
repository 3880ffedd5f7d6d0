// The shadow-caster culling steps. No shadow map is rendered from a shadow
// entry, so no caster list is asked for and the steps schedule nothing.
#include "Runtime/Camera/ShadowCasterCulling.h"

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Core/Assert.h"

void CullShadowCastersWithOcclusion(int count, const SceneCullingParameters& /*parameters*/, CullResults& results)
{
    MOXEL_ASSERT(count >= 0 && count <= static_cast<int>(results.shadowEntries.size()));
}

void CullShadowCastersOffscreen(int first, int end, const SceneCullingParameters& /*parameters*/, CullResults& results)
{
    MOXEL_ASSERT(first >= 0 && first <= end && end <= static_cast<int>(results.shadowEntries.size()));
}
