// The per-frame update of a mixer's runtime: what changed among its values
// reaches the kit, then the mixer suspends itself when it is silent.
#include <cstring>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerLevels.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

// A macro rather than a function, so that __LINE__ is the line of the failed call. The result is
// printed and then dropped, so one failing kit call doesn't keep the later values from being
// applied.
#define MIXER_CHECK(call) CheckMixerKitResult((call), __LINE__)

namespace audiomixer
{
namespace
{
// The dry path carries the unit's input, in which an earlier effect's
// level already is, so it takes no further factor.
constexpr float kDryFactor = 1.0f;

void ApplyGroupValues(AudioMixerRuntime& runtime)
{
    const AudioMixerConstant& constant = *runtime.constant;
    const AudioMixerValues& values = runtime.values;
    for (uint32_t g = 0; g < constant.groups.count; ++g)
    {
        const GroupConstant& group = constant.groups[g];
        FMOD::ChannelGroup* channelGroup = runtime.groupChannelGroups[g];
        if (values.changedFlags[group.volumeIndex] != 0)
        {
            const float gain = DecibelToLinear(values.currentValues[group.volumeIndex]);
            // kApplyGainFlag tells which of the two states carries the group's volume. With
            // neither flagged, the new volume reaches neither a fader nor the channel group.
            for (GroupFaderState* state : {&runtime.vuStates[g], &runtime.faderStates[g]})
            {
                if ((state->flags & GroupFaderState::kApplyGainFlag) == 0)
                    continue;
                // GroupFaderProcess reads this on the kit's mixer thread and ramps to it over one
                // block. Going from 1.0 to 0.5 in 1000 frames lowers the gain by 0.0005 a frame.
                state->targetGain = gain;
                if (channelGroup != nullptr)
                    MIXER_CHECK(channelGroup->setMixerVolume(gain));
            }
        }
        if (values.changedFlags[group.pitchIndex] != 0 && channelGroup != nullptr)
            channelGroup->setPitch(values.currentValues[group.pitchIndex]);
    }
}

void ApplyEffectValues(AudioMixerRuntime& runtime)
{
    const AudioMixerConstant& constant = *runtime.constant;
    const AudioMixerValues& values = runtime.values;
    for (uint32_t e = 0; e < constant.effects.count; ++e)
    {
        const EffectConstant& effect = constant.effects[e];
        MixerEffectRecord& record = runtime.effectRecords[e];
        if (record.unit == nullptr)
            continue;
        if (effect.wetMixLevelIndex != kNoIndex && values.changedFlags[effect.wetMixLevelIndex] != 0)
        {
            const float wet = DecibelToLinear(values.currentValues[effect.wetMixLevelIndex]);
            // Stored even without a wet connection, because SendProcess scales what it adds to the
            // side-chain buffer by this level. It has to be current before the bypass state is
            // worked out below.
            record.wetLevel = wet;
            if (record.wetConnection != nullptr)
            {
                MIXER_CHECK(record.wetConnection->setMix(wet));
                // The dry path gets what the wet path leaves: a wet gain of 0.25 gives 0.75 here.
                if (record.dryConnection != nullptr)
                    MIXER_CHECK(record.dryConnection->setMix((1.0f - wet) * kDryFactor));
            }
            ApplyEffectBypassState(runtime, e);
        }
        for (uint32_t j = 0; j < effect.parameterIndices.count; ++j)
        {
            const uint32_t index = effect.parameterIndices[j];
            // The kit numbers parameters by their place in the effect's own list, while the value
            // sits at `index` in the mixer-wide arrays. With indices {12, 7}, value 7 goes to
            // parameter 1.
            if (values.changedFlags[index] != 0)
                MIXER_CHECK(record.unit->setParameter(int(j), values.currentValues[index]));
        }
    }
}

void UpdateSuspension(AudioMixerRuntime& runtime, float suspendThreshold)
{
    if (runtime.constant->groups.count == 0)
        return;
    // Runs every frame while something plays, which also keeps restarting the countdown, so
    // suspending needs an unbroken stretch without channels.
    if (IsChannelGroupTreePlaying(runtime.groupChannelGroups[0]))
    {
        SetMixerSuspended(runtime, false);
        return;
    }
    GroupFaderState& detection = SuspendDetectionState(runtime);
    // The level may still hold an effect's tail after the last channel ends, so both it and the
    // countdown must run out. GroupFaderProcess lowers the countdown by the frames it processes
    // and stops at 0.
    if ((detection.flags & GroupFaderState::kSuspendDetectionFlag) != 0 && detection.suspendLevel < suspendThreshold &&
        detection.countdown == 0)
    {
        detection.countdown = GroupFaderState::kSuspendedCountdown;
        SetMixerSuspended(runtime, true);
    }
}
}  // namespace

void UpdateAudioMixerRuntime(AudioMixerRuntime& runtime, float deltaTime, float suspendThreshold)
{
    // Rewrites every changed flag, so a flag lasts one frame: both apply steps must run after this
    // call and before the next one.
    AdvanceAudioMixerValues(*runtime.constant, runtime.values, deltaTime);
    ApplyGroupValues(runtime);
    ApplyEffectValues(runtime);
    UpdateSuspension(runtime, suspendThreshold);
}
}  // namespace audiomixer
