// MoxelEngine.AudioMixerGroup: one group of a mixer, the output a source plays into.
#pragma once

#include "Managed/Engine/AudioMixer.h"
#include "Managed/Engine/Object.h"

namespace MoxelEngine
{
class AudioMixerGroup : public Object
{
public:
    // The mixer the group belongs to.
    ostrac::Ref<AudioMixer> audioMixer() const;
};
}  // namespace MoxelEngine
