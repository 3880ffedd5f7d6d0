// AnimationStateNetworkProvider: the legacy Animation component's states as
// the networking side exchanges them. Records arrive from a peer, so a
// record with a weight or time that is not finite is skipped and weights
// are held to 0 … 1.
#pragma once

#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"

class AnimationStateNetworkProvider final : public IAnimationStateNetworkProvider
{
public:
    int GetNetworkAnimationStateCount(Object& object) override;
    void GetNetworkAnimationStates(Object& object, AnimationStateNetworkRecord* records, int count) override;
    void SetNetworkAnimationStates(Object& object, const AnimationStateNetworkRecord* records, int count) override;
};

// The Animation class's set-up and clean-up: the provider in its engine slot.
void CreateAnimationStateNetworkProvider();
void DestroyAnimationStateNetworkProvider();
