// IAnimationStateNetworkProvider: how the networking side reads and writes
// the states of a legacy Animation component, one record per state in the
// component's state order. The component is passed as the object a network
// view observes, so the networking side never names the animation module's
// class; an object that is not an Animation has no states.
#pragma once

#include <cstdint>

class Object;

struct AnimationStateNetworkRecord
{
    uint8_t enabled = 0;
    float weight = 0.0f;
    float time = 0.0f;
};

class IAnimationStateNetworkProvider
{
public:
    // The number of states, queued clones included.
    virtual int GetNetworkAnimationStateCount(Object& animation) = 0;
    // Fills records for states 0 .. count - 1.
    virtual void GetNetworkAnimationStates(Object& animation, AnimationStateNetworkRecord* records, int count) = 0;
    // Applies records to states 0 .. count - 1.
    virtual void SetNetworkAnimationStates(Object& animation, const AnimationStateNetworkRecord* records,
                                           int count) = 0;

protected:
    ~IAnimationStateNetworkProvider() = default;
};
