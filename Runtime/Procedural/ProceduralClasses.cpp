// The procedural texture module's classes.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Procedural/ProceduralTexture.h"
#include "Runtime/Procedural/SubstanceArchive.h"

namespace
{
// Only the archive has class callbacks, one run after initialization and one at clean-up; the
// material and the texture pass null for all three and need no class-wide state set up here.
const ClassListEntry kProceduralClasses[] = {
    MOXEL_BUILT_CLASS(SubstanceArchive, nullptr, &SubstanceArchive::PostInitializeClass,
                      &SubstanceArchive::CleanupClass),
    MOXEL_BUILT_CLASS(ProceduralMaterial, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ProceduralTexture, nullptr, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_procedural, kProceduralClasses, nullptr);
