// MoxelEngine.Animator, by internal call.
#include "Managed/Engine/Animator.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/AnimatorCalls.h"

namespace MoxelEngine
{
int32_t Animator::StringToHash(const ostrac::Ref<ostrac::String>& name)
{
    // It needs no receiver, so the state and transition structs can hash a name without having an
    // Animator.
    return Calls::Animator::StringToHash(name.Get());
}

void Animator::SetTrigger(const ostrac::Ref<ostrac::String>& name)
{
    // The name goes over as text; callers don't hash it first.
    Calls::Animator::SetTriggerString(AsReceiver(this), name.Get());
}

void Animator::ResetTrigger(const ostrac::Ref<ostrac::String>& name)
{
    Calls::Animator::ResetTriggerString(AsReceiver(this), name.Get());
}

ostrac::Ref<RuntimeAnimatorController> Animator::runtimeAnimatorController() const
{
    // The call returns a plain object, which the cast turns into the controller type.
    return ostrac::CastTo<RuntimeAnimatorController>(Calls::Animator::get_runtimeAnimatorController(AsReceiver(this)));
}
}  // namespace MoxelEngine

// StringToHash is the one method registered by name.
MOXEL_ENGINE_CLASS(MoxelEngine::Animator, MoxelEngine::Behaviour) { OSTRAC_METHOD(StringToHash); }
