// MoxelEngine.AudioMixerSnapshot: one snapshot of a mixer's parameter
// values, which the mixer can move to.
#pragma once

#include "Managed/Engine/Object.h"

namespace MoxelEngine
{
class AudioMixerSnapshot : public Object
{
public:
    // The mixer's values move to this snapshot's over timeToReach seconds.
    void TransitionTo(float timeToReach);
};
}  // namespace MoxelEngine
