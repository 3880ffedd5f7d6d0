// The placeholders of the modules this build does not have (terrain, wind),
// so that stored data naming their classes still reads.
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
const ClassListEntry kUnbuiltModuleClasses[] = {
    MOXEL_BEHAVIOUR(Terrain, 218, 8),
    MOXEL_COMPONENT(Tree, 193, 2),
    MOXEL_ASSET(SpeedTreeWindAsset, 228, 130),
};
}  // namespace

MOXEL_MODULE(moxel_modules, kUnbuiltModuleClasses, nullptr);
