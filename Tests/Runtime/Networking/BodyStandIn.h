// Components of the rigid body's and the legacy animation's class IDs for
// the networking tests, whose states a recording physics module and a
// recording animation provider keep per object: what a view observing a body
// or an animation reads and applies goes through IPhysics or the provider
// alone.
#pragma once

#include <algorithm>
#include <map>
#include <vector>

#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Objects/Component.h"
#include "Tests/Support/PhysicsStandIn.h"

class BodyStandIn : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(BodyStandIn, Moxel::Component, 54, false)
public:
    BodyStandIn(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
};

class RecordingBodyPhysics : public PhysicsStandIn
{
public:
    void SetRigidbodyState(Object& body, const RigidbodyState& state) override
    {
        states[body.GetInstanceID()] = state;
        ++applied[body.GetInstanceID()];
    }
    void GetRigidbodyState(Object& body, RigidbodyState& state) override { state = states[body.GetInstanceID()]; }

    std::map<int32_t, RigidbodyState> states;
    std::map<int32_t, int> applied;
};

class AnimationStandIn : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(AnimationStandIn, Moxel::Component, 111, false)
public:
    AnimationStandIn(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
};

class RecordingAnimationProvider final : public IAnimationStateNetworkProvider
{
public:
    int GetNetworkAnimationStateCount(Object& animation) override
    {
        return static_cast<int>(states[animation.GetInstanceID()].size());
    }
    void GetNetworkAnimationStates(Object& animation, AnimationStateNetworkRecord* records, int count) override
    {
        const std::vector<AnimationStateNetworkRecord>& held = states[animation.GetInstanceID()];
        std::copy_n(held.begin(), std::min<size_t>(held.size(), static_cast<size_t>(count)), records);
    }
    void SetNetworkAnimationStates(Object& animation, const AnimationStateNetworkRecord* records, int count) override
    {
        std::vector<AnimationStateNetworkRecord>& held = states[animation.GetInstanceID()];
        std::copy_n(records, std::min<size_t>(held.size(), static_cast<size_t>(count)), held.begin());
        ++applied[animation.GetInstanceID()];
    }

    std::map<int32_t, std::vector<AnimationStateNetworkRecord>> states;
    std::map<int32_t, int> applied;
};
