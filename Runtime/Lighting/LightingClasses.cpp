// The lighting module's classes: lights, reflection probes and light probes.
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/ReflectionProbe.h"
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
// Registers the lighting module by handing one table of its four classes to the module macro;
// Light is the only entry that also supplies a class initializer.
const ClassListEntry kLightingClasses[] = {
    MOXEL_BUILT_CLASS(Light, &Light::InitializeClass, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ReflectionProbe, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(LightProbeGroup, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(LightProbes, nullptr, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_lighting, kLightingClasses, nullptr);
