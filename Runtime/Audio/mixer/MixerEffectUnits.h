// The engine-defined units the mixer runtime places in the kit's graph.
// The group fader scales its group toward the gain the update sets, ramping
// across each block, and on the master measures the level that decides
// when a silent mixer may suspend.
#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioEffectDefinition.h"

namespace audiomixer
{
struct GroupFaderState
{
    // Bit 0: the unit applies the target gain.
    static constexpr uint32_t kApplyGainFlag = 1u << 0;
    // Bit 2: the unit measures the suspend level.
    static constexpr uint32_t kSuspendDetectionFlag = 1u << 2;
    // A countdown of this marks a suspended mixer.
    static constexpr int32_t kSuspendedCountdown = -1;

    float targetGain = 0.0f;
    float currentGain = 0.0f;
    float levelCoefficient = 0.0f;
    float suspendLevel = 0.0f;
    uint32_t flags = 0;
    int32_t countdown = 0;
};

// The level coefficient every fader state measures with: c(0.99, 0.3 x
// the sample rate), so the suspend level follows about 0.3 s of peaks.
float FaderLevelCoefficient(uint32_t sampleRate);

// The fader's processing; the state is the instance's effect data.
int GroupFaderProcess(AudioEffectState* state, float* in, float* out, unsigned int frames, int inChannels,
                      int outChannels);
}  // namespace audiomixer
