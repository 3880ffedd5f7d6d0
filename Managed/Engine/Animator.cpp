// MoxelEngine.Animator, by internal call.
#include "Managed/Engine/Animator.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
int32_t Animator::StringToHash(const ostrac::Ref<ostrac::String>& name)
{
    return CallEngine<"MoxelEngine.Animator::StringToHash(System.String)", int32_t>(name.Get());
}

void Animator::SetTrigger(const ostrac::Ref<ostrac::String>& name)
{
    CallEngine<"MoxelEngine.Animator::SetTriggerString(System.String)", void>(AsReceiver(this), name.Get());
}

void Animator::ResetTrigger(const ostrac::Ref<ostrac::String>& name)
{
    CallEngine<"MoxelEngine.Animator::ResetTriggerString(System.String)", void>(AsReceiver(this), name.Get());
}

ostrac::Ref<RuntimeAnimatorController> Animator::runtimeAnimatorController() const
{
    return ostrac::CastTo<RuntimeAnimatorController>(
        CallEngine<"MoxelEngine.Animator::get_runtimeAnimatorController()", ostrac::Ref<ostrac::Object>>(
            AsReceiver(this)));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Animator, MoxelEngine::Behaviour, "Animator")
{
    OSTRAC_METHOD(StringToHash);
}
