// The script object module's classes and its internal calls: transforms,
// the math value types and MonoBehaviour's coroutines.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBindings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"

namespace
{
const ClassListEntry kMonoClasses[] = {
    MOXEL_BUILT_CLASS(MonoScript, &MonoScript::InitializeClass, nullptr, &MonoScript::CleanupClass),
    MOXEL_BUILT_CLASS(MonoManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(MonoBehaviour, &MonoBehaviour::InitializeClass, nullptr, &MonoBehaviour::CleanupClass),
};

void RegisterMonoBindings()
{
    RegisterTransformBindings();
    RegisterMathBindings();
    RegisterMonoBehaviourBindings();
}
}  // namespace

MOXEL_MODULE(moxel_mono, kMonoClasses, nullptr, &RegisterMonoBindings);
