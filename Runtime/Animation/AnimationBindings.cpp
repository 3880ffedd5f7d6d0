// The Animation, AnimationState and AnimationCurve bindings over the legacy
// animation component and the engine's float curve.
#include "Runtime/Animation/AnimationBindings.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/InternalCalls/AnimationCalls.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Numerics/AnimationCurve.h"

namespace
{
constexpr char kStateOutOfBounds[] = "Animation State out of bounds!";

Animation& SelfAnimation(ScriptingObjectPtr self) { return ScriptingObjectToNative<Animation>(self); }
AnimationState& SelfState(ScriptingObjectPtr self) { return ScriptingOwnerToStructure<AnimationState>(self); }
std::string AnimationText(ScriptingStringPtr text) { return ICallString{text}.ToUTF8(); }

ScriptingObjectRef StateToScripting(AnimationState* state)
{
    return state != nullptr ? state->GetOrMakeScriptingObject() : nullptr;
}

// --- Animation -------------------------------------------------------------------

void RegisterAnimationComponentBindings()
{
    RegisterBinding(
        Calls::Animation::get_isPlaying, +[](ScriptingObjectPtr self) { return SelfAnimation(self).IsPlaying(); });
    RegisterBinding(
        Calls::Animation::IsPlaying, +[](ScriptingObjectPtr self, ScriptingStringPtr name) {
            Animation& animation = SelfAnimation(self);
            return animation.IsPlaying(AnimationText(name));
        });
    RegisterBinding(
        Calls::Animation::Play, +[](ScriptingObjectPtr self, ScriptingStringPtr name, int32_t mode) {
            Animation& animation = SelfAnimation(self);
            return animation.Play(AnimationText(name), mode);
        });
    RegisterBinding(
        Calls::Animation::PlayDefaultAnimation,
        +[](ScriptingObjectPtr self, int32_t mode) { return SelfAnimation(self).PlayDefaultAnimation(mode); });
    RegisterBinding(
        Calls::Animation::CrossFade,
        +[](ScriptingObjectPtr self, ScriptingStringPtr name, float fadeLength, int32_t mode) {
            Animation& animation = SelfAnimation(self);
            animation.CrossFade(AnimationText(name), fadeLength, mode);
        });
    RegisterBinding(
        Calls::Animation::CrossFadeQueued,
        +[](ScriptingObjectPtr self, ScriptingStringPtr name, float fadeLength, int32_t queue, int32_t mode) {
            Animation& animation = SelfAnimation(self);
            return StateToScripting(animation.CrossFadeQueued(AnimationText(name), fadeLength, queue, mode));
        });
    RegisterBinding(
        Calls::Animation::PlayQueued,
        +[](ScriptingObjectPtr self, ScriptingStringPtr name, int32_t queue, int32_t mode) {
            Animation& animation = SelfAnimation(self);
            return StateToScripting(animation.PlayQueued(AnimationText(name), queue, mode));
        });
    RegisterBinding(
        Calls::Animation::GetState, +[](ScriptingObjectPtr self, ScriptingStringPtr name) {
            Animation& animation = SelfAnimation(self);
            return StateToScripting(animation.GetState(AnimationText(name)));
        });
    RegisterBinding(
        Calls::Animation::GetStateAtIndex, +[](ScriptingObjectPtr self, int32_t index) {
            Animation& animation = SelfAnimation(self);
            if (index < 0 || index >= animation.GetStateCount())
                RaiseEngineException("%s", kStateOutOfBounds);
            return StateToScripting(&animation.GetStateAtIndex(index));
        });
    RegisterBinding(
        Calls::Animation::GetStateCount, +[](ScriptingObjectPtr self) { return SelfAnimation(self).GetStateCount(); });
    RegisterBinding(
        Calls::Animation::INTERNAL_CALL_Stop, +[](ScriptingObjectPtr self) { SelfAnimation(self).Stop(); });
    RegisterBinding(
        Calls::Animation::INTERNAL_CALL_Sample, +[](ScriptingObjectPtr self) { SelfAnimation(self).Sample(); });
}

// --- AnimationState -----------------------------------------------------------------

void RegisterAnimationStateBindings()
{
    RegisterBinding(
        Calls::AnimationState::set_wrapMode,
        +[](ScriptingObjectPtr self, int32_t mode) { SelfState(self).SetWrapMode(mode); });
    RegisterBinding(
        Calls::AnimationState::get_time,
        +[](ScriptingObjectPtr self) { return static_cast<float>(SelfState(self).GetTime()); });
    RegisterBinding(
        Calls::AnimationState::set_time, +[](ScriptingObjectPtr self, float time) { SelfState(self).SetTime(time); });
    RegisterBinding(
        Calls::AnimationState::get_speed, +[](ScriptingObjectPtr self) { return SelfState(self).GetSpeed(); });
    RegisterBinding(
        Calls::AnimationState::set_speed,
        +[](ScriptingObjectPtr self, float speed) { SelfState(self).SetSpeed(speed); });
    RegisterBinding(
        Calls::AnimationState::get_length, +[](ScriptingObjectPtr self) { return SelfState(self).GetLength(); });
    RegisterBinding(
        Calls::AnimationState::get_name, +[](ScriptingObjectPtr self) {
            const AnimationState& state = SelfState(self);
            return CreateScriptingString(state.GetName().c_str());
        });
}

// --- AnimationCurve --------------------------------------------------------------------

// The keys go in one by one, so script keys in any order come out sorted;
// a key whose time is not finite or repeats an earlier one is left out.
void AnimationCurve_Init(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    void** slot = ScriptingObjectGetNativePointerSlot(RequireScriptingArgument(self));
    if (slot == nullptr || *slot != nullptr)
        return;
    const ScriptingManager* manager = GetScriptingManager();
    std::span<const Keyframe> given;
    if (keys != nullptr && manager != nullptr)
        given = ScriptingArrayInPlace<const Keyframe>(keys, manager->GetCommonClasses().keyframe);
    AnimationCurve* curve = LabelNewObject<AnimationCurve>(kMemAnimationId);
    for (const Keyframe& key : given)
        curve->AddKey(key);
    *slot = curve;
}

// Runs from the finalizer too: a curve is freed once and its slot cleared.
void AnimationCurve_Cleanup(ScriptingObjectPtr self)
{
    void** slot = ScriptingObjectGetNativePointerSlot(self);
    if (slot == nullptr || *slot == nullptr)
        return;
    LabelDeleteObject(static_cast<AnimationCurve*>(*slot), kMemAnimationId);
    *slot = nullptr;
}
}  // namespace

void RegisterAnimationBindings()
{
    RegisterAnimationComponentBindings();
    RegisterAnimationStateBindings();
    RegisterBinding(Calls::AnimationCurve::Init, &AnimationCurve_Init);
    RegisterBinding(Calls::AnimationCurve::Cleanup, &AnimationCurve_Cleanup);
}
