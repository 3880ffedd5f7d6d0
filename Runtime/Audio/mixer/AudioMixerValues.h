// The parameter values of a mixer's runtime: where the running snapshot
// transition started, where it is this frame, what the kit last received,
// and the exposed overrides that scripts set. Each frame the values move
// along the target snapshot's curves, overrides replace them, and the
// values that differ from what the kit has are flagged for it.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"

namespace audiomixer
{
struct AudioMixerConstant;

struct AudioMixerValues
{
    DynamicArray<float> startValues;
    DynamicArray<float> currentValues;
    DynamicArray<float> appliedValues;
    DynamicArray<uint8_t> changedFlags;
    // One per exposed parameter; negative infinity for none.
    DynamicArray<float> exposedOverrides;
    float transitionProgress = 0.0f;
    float transitionTime = 0.0f;
    int32_t targetSnapshot = 0;
};

// Values of a checked constant at `startSnapshot`, with nothing yet given
// to the kit and no override, the transition to the start snapshot
// completing at the next advance.
void InitializeAudioMixerValues(const AudioMixerConstant& constant, int32_t startSnapshot, AudioMixerValues& values);

// Moves toward `snapshotIndex` over `time` seconds. A transition to the
// snapshot already targeted keeps its start and progress and takes only the
// new time; a time of 0 completes it at the next advance.
void BeginSnapshotTransition(AudioMixerValues& values, int32_t snapshotIndex, float time);

void SetExposedOverride(AudioMixerValues& values, uint32_t exposedIndex, float value);
void ClearExposedOverride(AudioMixerValues& values, uint32_t exposedIndex);
void ClearExposedOverrides(const AudioMixerConstant& constant, AudioMixerValues& values);

// One frame of `deltaTime` seconds: the progress advances, every value
// follows its curve, overrides replace values, and each value that differs
// from the applied one (a NaN always does) is flagged and becomes applied.
void AdvanceAudioMixerValues(const AudioMixerConstant& constant, AudioMixerValues& values, float deltaTime);
}  // namespace audiomixer
