// MoxelEngine.AnimationState, by internal call.
#include "Managed/Engine/AnimationState.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
void AnimationState::set_wrapMode(WrapMode value)
{
    CallEngine<"MoxelEngine.AnimationState::set_wrapMode(MoxelEngine.WrapMode)", void>(AsReceiver(this),
                                                                                       static_cast<int32_t>(value));
}

float AnimationState::time() const { return CallEngine<"MoxelEngine.AnimationState::get_time()", float>(AsReceiver(this)); }

void AnimationState::set_time(float value)
{
    CallEngine<"MoxelEngine.AnimationState::set_time(System.Single)", void>(AsReceiver(this), value);
}

float AnimationState::speed() const
{
    return CallEngine<"MoxelEngine.AnimationState::get_speed()", float>(AsReceiver(this));
}

void AnimationState::set_speed(float value)
{
    CallEngine<"MoxelEngine.AnimationState::set_speed(System.Single)", void>(AsReceiver(this), value);
}

float AnimationState::length() const
{
    return CallEngine<"MoxelEngine.AnimationState::get_length()", float>(AsReceiver(this));
}

ostrac::Ref<ostrac::String> AnimationState::name() const
{
    return CallEngine<"MoxelEngine.AnimationState::get_name()", ostrac::Ref<ostrac::String>>(AsReceiver(this));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AnimationState, MoxelEngine::TrackedReference, "AnimationState") {}
