// The kit-side graph of one mixer: a channel group per mixer group arranged
// as the group tree under a muted "MuteGroup", each group's effect chain
// with its wet and dry paths, a fader per group, the side-chain buffers its
// sends and receivers share, and the parameter values that the per-frame
// update moves along snapshot transitions. The runtime is built from a
// constant that passed its check and that outlives it. Main thread only;
// the kit's mixer thread reads the fader states, effect records and
// side-chain buffers without locks.
#pragma once

#include <cstdint>

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/mixer/AudioMixerValues.h"
#include "Runtime/Audio/mixer/MixerEffectUnits.h"
#include "Runtime/Support/Guid.h"

class AudioEffectPlugin;
namespace FMOD
{
class ChannelGroup;
class System;
}  // namespace FMOD
namespace kinetra::memory
{
class Allocator;
}

namespace audiomixer
{
struct AudioMixerConstant;

struct AudioMixerRuntime
{
    // Index = group index; group 0 is the master.
    FMOD::ChannelGroup** groupChannelGroups = nullptr;
    // The group's "VUFader", when it has one.
    FMOD::DSP** groupFaderUnits = nullptr;
    // The state of each group's "EmbeddedFader".
    GroupFaderState* faderStates = nullptr;
    // The state of each group's "VUFader".
    GroupFaderState* vuStates = nullptr;
    MixerEffectRecord* effectRecords = nullptr;
    AudioMixerValues values;
    uint8_t* silencedFlags = nullptr;
    FMOD::ChannelGroup* muteGroup = nullptr;
    float* sideChainBuffers = nullptr;
    // Samples of one side-chain buffer: block length x output channels.
    uint32_t sideChainSamples = 0;
    const AudioMixerConstant* constant = nullptr;
    // The definitions the runtime's own units are made from.
    AudioEffectPlugin* units[kMixerUnitKindCount] = {};
};

// The source path the runtime's kit failures name.
constexpr const char* kAudioMixerRuntimeSourcePath = "Runtime/Audio/mixer/audiomixerruntime";

// Prints a failed kit result in the runtime's console form; true for FMOD_OK.
bool CheckMixerKitResult(FMOD_RESULT result, int line);

// Builds the whole graph and runs the first update; single kit failures
// are printed and building goes on. The constant must have passed its check.
AudioMixerRuntime* CreateAudioMixerRuntime(const AudioMixerConstant& constant, FMOD::System* system,
                                           kinetra::memory::Allocator& allocator, int startSnapshotIndex,
                                           bool suspendEnabled);
// Releases every unit and channel group once and frees the runtime; the
// constant stays.
void DestroyAudioMixerRuntime(AudioMixerRuntime* runtime, FMOD::System* system, kinetra::memory::Allocator& allocator);

// Null for a GUID none of the groups has; "MuteGroup" for a silenced group.
FMOD::ChannelGroup* GetGroupOutputChannelGroup(const AudioMixerRuntime& runtime, const GUID& guid);
// The master group becomes a child of `parent`.
void ConnectMixerOutput(AudioMixerRuntime& runtime, FMOD::ChannelGroup* parent);

// Per group, whether mute and solo silence it: with any solo set, every
// group that neither has solo nor descends from one; otherwise every group
// that has mute or descends from one. `silenced` holds a flag per group.
void ComputeSilencedGroups(const AudioMixerConstant& constant, uint8_t* silenced);
void SetGroupSilenced(AudioMixerRuntime& runtime, uint32_t groupIndex, bool silenced);

// Bypasses kit and plug-in effects at wet level 0 or by their flags, a
// "Send" at level 0; never the mixer's own other units.
void ApplyEffectBypassState(AudioMixerRuntime& runtime, uint32_t effectIndex);
void ApplyEffectBypassStates(AudioMixerRuntime& runtime);

// Whether a channel plays in the group or any group below it; failing kit
// calls count as not playing.
bool IsChannelGroupTreePlaying(FMOD::ChannelGroup* group);
// Stops or resumes processing of the whole group tree; resuming an active
// one restarts the suspend countdown at one second.
void SetMixerSuspended(AudioMixerRuntime& runtime, bool suspend);
bool IsMixerSuspended(const AudioMixerRuntime& runtime);
// The state that carries suspend detection: the master's embedded fader
// when it has one, else its "VUFader".
GroupFaderState& SuspendDetectionState(AudioMixerRuntime& runtime);

// The registered plug-in whose name the effect of `type` (1000 and above)
// names; null when none is registered.
AudioEffectPlugin* FindPluginEffectDefinition(const AudioMixerConstant& constant, int32_t type);

// One frame: values move along the transition, overrides replace them, and
// what changed reaches the kit; then the mixer suspends when it is silent
// below `suspendThreshold` (a power ratio; 0 never suspends).
void UpdateAudioMixerRuntime(AudioMixerRuntime& runtime, float deltaTime, float suspendThreshold);
}  // namespace audiomixer
