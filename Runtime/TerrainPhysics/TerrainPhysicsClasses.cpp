// The terrain-physics module's class and its module callbacks.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/TerrainPhysics/TerrainCollider.h"
#include "Runtime/TerrainPhysics/TerrainPhysicsModule.h"

namespace
{
const ClassListEntry kTerrainPhysicsClasses[] = {
    MOXEL_BUILT_CLASS(TerrainCollider, &TerrainCollider::InitializeClass, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_terrainphysics, kTerrainPhysicsClasses, &InstallTerrainPhysicsModule);
