// The engine-defined units the mixer runtime places in the kit's graph.
// The group fader scales its group toward the gain the update sets, ramping
// across each block, and on the master measures the level that decides
// when a silent mixer may suspend. "Duck Volume" compresses its input by
// the level of its side-chain; "Send" adds its input into another unit's
// side-chain buffer and "Receive" mixes its own buffer in.
#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioEffectDefinition.h"

namespace FMOD
{
class DSP;
class DSPConnection;
}  // namespace FMOD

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
// One effect of a mixer's runtime, in effect index order.
struct MixerEffectRecord
{
    FMOD::DSP* unit = nullptr;
    // From the unit to the unit it feeds.
    FMOD::DSPConnection* wetConnection = nullptr;
    // From the unit's input to that same output unit, beside the effect.
    FMOD::DSPConnection* dryConnection = nullptr;
    // Linear; for a "Send" its send level.
    float wetLevel = 1.0f;
    // The unit's own buffer for a side-chain target; for a "Send" the
    // buffer of the effect it feeds.
    float* sideChainBuffer = nullptr;
};

// The state of one "Duck Volume" unit: the detector's smoothed power, the
// last gain, then its parameters in index order.
struct DuckVolumeState
{
    float envelope;
    float gain;
    float threshold;
    float ratio;
    float attackTime;
    float releaseTime;
    float makeUpGain;
    float knee;
    float sideChainMix;
};

constexpr int kDuckVolumeParameterCount = 7;
// "Threshold", "Ratio", "Attack Time", "Release Time", "Make-up Gain",
// "Knee" and "Sidechain Mix" with their units, ranges and defaults.
extern const AudioEffectParameterDefinition kDuckVolumeParameters[kDuckVolumeParameterCount];

int DuckVolumeCreate(AudioEffectState* state);
int DuckVolumeRelease(AudioEffectState* state);
// Stores parameters 0 to 6; any other index, or an instance without
// state, is ignored.
int DuckVolumeSetFloatParameter(AudioEffectState* state, int index, float value);
int DuckVolumeProcess(AudioEffectState* state, float* in, float* out, unsigned int frames, int inChannels,
                      int outChannels);

// The effect data of both is the effect's MixerEffectRecord.
// The five kinds of unit the runtime makes, each from its own definition.
enum class MixerUnitKind
{
    kEmbeddedFader,
    kVUFader,
    kDuckVolume,
    kSend,
    kReceive,
    kCount,
};
constexpr int kMixerUnitKindCount = static_cast<int>(MixerUnitKind::kCount);

// The definition units of `kind` are made from: "EmbeddedFader", "VUFader",
// "Duck Volume" (seven parameters, a side-chain target), "Send" and
// "Receive" (a side-chain target).
AudioEffectDefinition MixerUnitDefinition(MixerUnitKind kind);

int SendProcess(AudioEffectState* state, float* in, float* out, unsigned int frames, int inChannels, int outChannels);
int ReceiveProcess(AudioEffectState* state, float* in, float* out, unsigned int frames, int inChannels,
                   int outChannels);
}  // namespace audiomixer
