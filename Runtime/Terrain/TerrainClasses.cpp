// The terrain and wind module's classes and its terrain manager.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/WindZone.h"

namespace
{
const ClassListEntry kTerrainClasses[] = {
    MOXEL_BUILT_CLASS(WindZone, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(TerrainData, nullptr, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_terrain, kTerrainClasses, &InstallTerrainModule);
