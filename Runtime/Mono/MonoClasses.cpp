// The script object module's classes and MonoBehaviour's internal calls.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Mono/CoroutineBindings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"

namespace
{
const ClassListEntry kMonoClasses[] = {
    MOXEL_BUILT_CLASS(MonoScript, &MonoScript::InitializeClass, nullptr, &MonoScript::CleanupClass),
    MOXEL_BUILT_CLASS(MonoManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(MonoBehaviour, &MonoBehaviour::InitializeClass, nullptr, &MonoBehaviour::CleanupClass),
};
}  // namespace

MOXEL_MODULE(moxel_mono, kMonoClasses, nullptr, &RegisterMonoBehaviourBindings);
