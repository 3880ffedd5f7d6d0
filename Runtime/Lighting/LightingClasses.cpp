// The lighting module's classes.
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
const ClassListEntry kLightingClasses[] = {
    MOXEL_BUILT_CLASS(LightProbeGroup, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(LightProbes, nullptr, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_lighting, kLightingClasses, nullptr);
