// Reading and writing legacy animation states for the network.
#include "Runtime/Animation/AnimationStateNetworkProvider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// Copies the enabled flag, weight and time of an Animation component's states to and from flat
// records. Records and states are matched by index alone, so both peers must hold the same states
// in the same order. Each entry point casts the object first and clamps the count to the states
// present; an object that is no Animation counts as having none.
Animation* AsAnimation(Object& object)
{
    return DynamicObjectCast<Animation>(&object);
}

int ClampCount(Animation* animation, int count)
{
    return animation != nullptr ? std::clamp(count, 0, animation->GetStateCount()) : 0;
}
}  // namespace

int AnimationStateNetworkProvider::GetNetworkAnimationStateCount(Object& object)
{
    return ClampCount(AsAnimation(object), std::numeric_limits<int>::max());
}

void AnimationStateNetworkProvider::GetNetworkAnimationStates(Object& object, AnimationStateNetworkRecord* records,
                                                              int count)
{
    Animation* animation = AsAnimation(object);
    // Clamping protects the state list, not the buffer: with 3 states, a count of 5 becomes 3 and
    // -2 becomes 0, while the caller must supply as many records as it asks for.
    count = ClampCount(animation, count);
    for (int i = 0; i < count; ++i)
    {
        const AnimationState& state = animation->GetStateAtIndex(i);
        records[i].enabled = state.IsEnabled() ? 1 : 0;
        records[i].weight = state.GetWeight();
        records[i].time = static_cast<float>(state.GetTime());
    }
}

void AnimationStateNetworkProvider::SetNetworkAnimationStates(Object& object,
                                                              const AnimationStateNetworkRecord* records, int count)
{
    Animation* animation = AsAnimation(object);
    count = ClampCount(animation, count);
    for (int i = 0; i < count; ++i)
    {
        const AnimationStateNetworkRecord& record = records[i];
        // A peer's NaN or infinity would reach the wrap formulas and the
        // float-to-integer conversions of the state's time.
        if (!std::isfinite(record.weight) || !std::isfinite(record.time))
            continue;
        AnimationState& state = animation->GetStateAtIndex(i);
        // Enabling a disabled state starts its time from the time manager's now, so the record's
        // time is set after it.
        state.SetEnabled(record.enabled != 0);
        state.SetWeight(std::clamp(record.weight, 0.0f, 1.0f));
        state.SetTime(record.time);
    }
}

void CreateAnimationStateNetworkProvider()
{
    // A provider already in the slot is kept, so a repeated call allocates nothing.
    if (GetIAnimationStateNetworkProvider() == nullptr)
        SetIAnimationStateNetworkProvider(LabelNewObject<AnimationStateNetworkProvider>(kMemAnimationId));
}

void DestroyAnimationStateNetworkProvider()
{
    auto* provider = static_cast<AnimationStateNetworkProvider*>(GetIAnimationStateNetworkProvider());
    // The slot is emptied before the delete so that it does not hold a dangling pointer.
    SetIAnimationStateNetworkProvider(nullptr);
    if (provider != nullptr)
        LabelDeleteObject(provider, kMemAnimationId);
}
