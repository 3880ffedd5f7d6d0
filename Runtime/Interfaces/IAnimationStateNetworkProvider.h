// IAnimationStateNetworkProvider: how the networking side reads and writes
// the states of a legacy Animation component, one record per state in the
// component's state order.
#pragma once

#include <cstdint>

class Animation;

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
    virtual int GetNetworkAnimationStateCount(Animation& animation) = 0;
    // Fills records for states 0 .. count - 1.
    virtual void GetNetworkAnimationStates(Animation& animation, AnimationStateNetworkRecord* records, int count) = 0;
    // Applies records to states 0 .. count - 1.
    virtual void SetNetworkAnimationStates(Animation& animation, const AnimationStateNetworkRecord* records,
                                           int count) = 0;

protected:
    ~IAnimationStateNetworkProvider() = default;
};
