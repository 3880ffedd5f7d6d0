// The terrain and wind module's classes.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Terrain/WindZone.h"

namespace
{
const ClassListEntry kTerrainClasses[] = {
    MOXEL_BUILT_CLASS(WindZone, nullptr, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_terrain, kTerrainClasses, nullptr);
