// MoxelEngine.AnimationState, by internal call.
#include "Managed/Engine/AnimationState.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/AnimationCalls.h"

namespace MoxelEngine
{
void AnimationState::set_wrapMode(WrapMode value)
{
    // The mode crosses as its integer value and isn't checked against the enum here.
    Calls::AnimationState::set_wrapMode(AsReceiver(this), static_cast<int32_t>(value));
}

// Nothing is cached on the script side: each read asks the engine, so two reads can differ when
// the state has moved on between them.
float AnimationState::time() const { return Calls::AnimationState::get_time(AsReceiver(this)); }

void AnimationState::set_time(float value)
{
    Calls::AnimationState::set_time(AsReceiver(this), value);
}

float AnimationState::speed() const
{
    return Calls::AnimationState::get_speed(AsReceiver(this));
}

void AnimationState::set_speed(float value)
{
    Calls::AnimationState::set_speed(AsReceiver(this), value);
}

float AnimationState::length() const
{
    return Calls::AnimationState::get_length(AsReceiver(this));
}

ostrac::Ref<ostrac::String> AnimationState::name() const
{
    return Calls::AnimationState::get_name(AsReceiver(this));
}
}  // namespace MoxelEngine

// The body is empty because the class has no fields of its own; registration supplies its name and
// its base, TrackedReference.
MOXEL_ENGINE_CLASS(MoxelEngine::AnimationState, MoxelEngine::TrackedReference) {}
