// The Animation, AnimationState and AnimationCurve bindings over the legacy
// animation component and the engine's float curve.
#include "Runtime/Animation/AnimationBindings.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/InternalCalls/AnimationCalls.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Numerics/AnimationCurve.h"

namespace
{
// Connects script calls to native animation objects. Most calls are small lambdas that turn the
// script object into its native component or state, convert a name to UTF-8 if there is one,
// forward the call and wrap a resulting state for the script. AnimationCurve works differently:
// its script object owns a native curve through a pointer slot, which Init fills and Cleanup
// frees. RegisterAnimationBindings installs the three groups.
constexpr char kStateOutOfBounds[] = "Animation State out of bounds!";

Animation& SelfAnimation(ScriptingObjectPtr self) { return ScriptingObjectToNative<Animation>(self); }
AnimationState& SelfState(ScriptingObjectPtr self) { return ScriptingOwnerToStructure<AnimationState>(self); }
std::string AnimationText(ScriptingStringPtr text) { return ICallString{text}.ToUTF8(); }

// Lets the lookups below pass on a missing state: a null pointer becomes a null script reference
// instead of being dereferenced.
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
            // Resolving self is a statement of its own, so whatever it raises comes before the
            // name is converted. The other calls that take a name keep the same order.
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
            // With three states, indices 0 to 2 pass, while −1 and 3 raise. The check has to come
            // first because GetStateAtIndex returns a reference, which cannot express that there
            // is no such state.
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
    // The binding's return type is deduced from the lambda, so the cast is what fixes it at float
    // whatever type GetTime has.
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
            // The name is bound by reference and handed over with its explicit length, so the
            // string's extent does not depend on a terminator.
            const std::string& name = SelfState(self).GetName();
            return CreateScriptingStringWithLength(name.data(), name.size());
        });
}

// --- AnimationCurve --------------------------------------------------------------------

// A second Init on one object gives the curve it has new keys rather than
// leaking it behind a new one.
void AnimationCurve_Init(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    // The slot is the place inside the script object that holds the native curve pointer. Working
    // on the slot rather than on the pointer lets this function store a new curve in it.
    void** slot = ScriptingObjectGetNativePointerSlot(self);
    if (slot == nullptr)
    {
        // Without a slot there is nowhere to keep a curve. That is an error for a script that
        // supplies keys, while a call without keys returns quietly.
        if (keys != nullptr)
            RaiseNullExceptionWithMessage("%s", kReleasedStructureMessage);
        return;
    }
    auto* curve = static_cast<AnimationCurve*>(*slot);
    if (curve == nullptr)
    {
        // The memory label has to match the one AnimationCurve_Cleanup passes when it deletes the
        // curve.
        curve = LabelNewObject<AnimationCurve>(kMemAnimationId);
        // Clamping at both ends is set just once, when the curve is created. A second Init
        // replaces the keys but leaves the wrap modes the curve has by then.
        curve->SetPreInfinity(kWrapClamp);
        curve->SetPostInfinity(kWrapClamp);
        *slot = curve;
    }
    const ScriptingManager* manager = GetScriptingManager();
    std::span<const Keyframe> given;
    // Null keys, or no scripting manager to supply the Keyframe class, leave the span empty, and
    // the curve then ends up without keys rather than keeping its old ones.
    if (keys != nullptr && manager != nullptr)
        given = ScriptingArrayInPlace<const Keyframe>(keys, manager->GetCommonClasses().keyframe);
    // Sorting works on a copy, so the script's own array keeps its order.
    const std::vector<Keyframe> sorted = SortScriptCurveKeys(given);
    curve->Assign(sorted.data(), sorted.data() + sorted.size());
    // On a second Init the curve may have cached something of its former keys, so the cache is
    // reset after the new ones are in place.
    curve->ResetCache();
}

// Runs from the finalizer too: a curve is freed once and its slot cleared.
void AnimationCurve_Cleanup(ScriptingObjectPtr self)
{
    void** slot = ScriptingObjectGetNativePointerSlot(self);
    // Covers an object whose Init did not run as well as a repeated call, which finds the slot
    // already cleared.
    if (slot == nullptr || *slot == nullptr)
        return;
    LabelDeleteObject(static_cast<AnimationCurve*>(*slot), kMemAnimationId);
    *slot = nullptr;
}
}  // namespace

std::vector<Keyframe> SortScriptCurveKeys(std::span<const Keyframe> given)
{
    std::vector<Keyframe> keys;
    keys.reserve(given.size());
    // A NaN compares as not less than any number, which would make it equivalent to every key and
    // break the strict weak ordering the sort below requires. Infinite times do order properly, so
    // they are kept.
    for (const Keyframe& key : given)
        if (!std::isnan(key.time))
            keys.push_back(key);
    // The difference in size is the number of keys left out: five given and three kept reports 2.
    if (keys.size() != given.size())
        LogError(FormatString("AnimationCurve: %zu key(s) with a time that is not a number left out",
                              given.size() - keys.size())
                     .c_str());
    // Times 1, 0, 1 become 0, 1, 1 with the two keys at 1 in their given order. A plain sort could
    // swap them, and with them the values on either side of a step.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return keys;
}

void RegisterAnimationBindings()
{
    RegisterAnimationComponentBindings();
    RegisterAnimationStateBindings();
    // Init and Cleanup belong together: the curve that one allocates into the slot is released by
    // the other.
    RegisterBinding(Calls::AnimationCurve::Init, &AnimationCurve_Init);
    RegisterBinding(Calls::AnimationCurve::Cleanup, &AnimationCurve_Cleanup);
}
