// MoxelEngine.AudioMixer: a mixer asset, whose snapshots scripts find by name.
#pragma once

#include "Managed/Engine/AudioMixerSnapshot.h"
#include "Managed/Engine/Object.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
class AudioMixer : public Object
{
public:
    // The snapshot of that name; null for none.
    ostrac::Ref<AudioMixerSnapshot> FindSnapshot(const ostrac::Ref<ostrac::String>& name) const;
};
}  // namespace MoxelEngine
