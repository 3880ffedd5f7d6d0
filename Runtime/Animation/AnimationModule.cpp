// Creating and releasing the animation module.
#include "Runtime/Animation/AnimationModule.h"

#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"

namespace
{
void NoAnimationModuleWork() {}
}  // namespace

// Only records the registration function; nothing is created until the registry runs the create
// callback.
void InstallAnimationModule() { SetBuiltinModuleRegistration(BuiltinModule::kAnimation, &RegisterAnimationModule); }

void RegisterAnimationModule(RuntimeCallbackRegistry& registry)
{
    registry.RegisterModule(&NoAnimationModuleWork, &CreateAnimationModule, &ReleaseAnimationModule);
}

void CreateAnimationModule()
{
    // A second creation would replace the engine's pointer to the first module, and
    // ReleaseAnimationModule could then no longer delete it.
    MOXEL_ASSERT_MSG(GetIAnimation() == nullptr, "The animation module is created twice");
    // Binders register through the module, which hands them to the cache.
    CreatePropertyBindingCache();
    SetSkinningPoseHook(&KinetraAnimation::RunSkinPoseJob);
    SetIAnimation(LabelNewObject<KinetraAnimation>(kMemAnimationId));
}

void ReleaseAnimationModule()
{
    // The hook and the engine's pointer are cleared before the module is deleted, so neither leads
    // to a dead object. The cache goes last, as it was made first. The null checks allow a release
    // with nothing created.
    SetSkinningPoseHook(nullptr);
    auto* module = static_cast<KinetraAnimation*>(GetIAnimation());
    SetIAnimation(nullptr);
    if (module != nullptr)
        LabelDeleteObject(module, kMemAnimationId);
    if (GetPropertyBindingCache() != nullptr)
        DestroyPropertyBindingCache();
}
