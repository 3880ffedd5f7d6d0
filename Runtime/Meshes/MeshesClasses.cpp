// The mesh module's classes.
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
// The table handed to MOXEL_MODULE below; a further class of the module gets its own entry here.
const ClassListEntry kMeshesClasses[] = {
    MOXEL_BUILT_CLASS(Mesh, nullptr, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_meshes, kMeshesClasses, nullptr);
