// The engine's effect interface as plug-ins fill it in: an effect
// definition with its callbacks and parameter definitions, and the state
// the host hands every callback. The layouts are binary contracts
// (little-endian, 8-byte pointers).
#pragma once

#include <cstddef>
#include <cstdint>

struct AudioEffectState;
struct GlobalDSPClock;

using AudioEffectCallback = int (*)(AudioEffectState* state);
using AudioEffectProcessCallback = int (*)(AudioEffectState* state, float* in, float* out, unsigned int frames,
                                           int inChannels, int outChannels);
using AudioEffectSetPositionCallback = int (*)(AudioEffectState* state, unsigned int position);
using AudioEffectSetFloatParameterCallback = int (*)(AudioEffectState* state, int index, float value);
using AudioEffectGetFloatParameterCallback = int (*)(AudioEffectState* state, int index, float* value, char* text);

struct AudioEffectParameterDefinition
{
    static constexpr size_t kNameLength = 16;
    char name[kNameLength];
    char unit[kNameLength];
    const char* description;
    float min;
    float max;
    float defaultval;
    // Read by the plug-ins' side only.
    uint8_t reserved[12] = {};
};
static_assert(sizeof(AudioEffectParameterDefinition) == 64);
static_assert(offsetof(AudioEffectParameterDefinition, description) == 32);
static_assert(offsetof(AudioEffectParameterDefinition, min) == 40);
static_assert(offsetof(AudioEffectParameterDefinition, defaultval) == 48);

struct AudioEffectDefinition
{
    static constexpr uint32_t kStructureSize = 136;
    static constexpr uint32_t kParameterStructureSize = 64;
    static constexpr size_t kNameLength = 32;
    // Flag bit 0: the effect is a side-chain target.
    static constexpr uint64_t kSideChainTargetFlag = 1u << 0;

    uint32_t structsize;
    uint32_t paramstructsize;
    uint32_t apiversion;
    uint32_t pluginversion;
    uint32_t channels;
    uint32_t numparameters;
    uint64_t flags;
    char name[kNameLength];
    AudioEffectCallback create;
    AudioEffectCallback release;
    AudioEffectCallback reset;
    AudioEffectProcessCallback process;
    AudioEffectSetPositionCallback setposition;
    AudioEffectParameterDefinition* paramdefs;
    AudioEffectSetFloatParameterCallback setfloatparameter;
    AudioEffectGetFloatParameterCallback getfloatparameter;
    void* reserved;
};
static_assert(sizeof(AudioEffectDefinition) == AudioEffectDefinition::kStructureSize);
static_assert(offsetof(AudioEffectDefinition, numparameters) == 20);
static_assert(offsetof(AudioEffectDefinition, flags) == 24);
static_assert(offsetof(AudioEffectDefinition, name) == 32);
static_assert(offsetof(AudioEffectDefinition, create) == 64);
static_assert(offsetof(AudioEffectDefinition, process) == 88);
static_assert(offsetof(AudioEffectDefinition, paramdefs) == 104);
static_assert(offsetof(AudioEffectDefinition, getfloatparameter) == 120);

class AudioEffectDescription;

// The links of a plug-in's instance list; a state not in a list links to itself.
struct AudioEffectInstanceLink
{
    AudioEffectInstanceLink* prev;
    AudioEffectInstanceLink* next;
};

struct AudioEffectState
{
    static constexpr uint32_t kEffectViewSize = 64;
    // Bits 0-1 follow the global sample clock's state flags.
    static constexpr uint32_t kClockFlagsMask = 0x3;
    // Set and cleared by the mixer runtime while the effect's group is silenced.
    static constexpr uint32_t kSilencedFlag = 1u << 2;
    static constexpr uint32_t kSideChainTargetFlag = 1u << 3;

    uint32_t structsize;
    uint32_t samplerate;
    uint64_t currdsptick;
    uint64_t prevdsptick;
    float* sidechainbuffer;
    void* effectdata;
    uint32_t flags;
    // The host's: how many samples the side-chain buffer holds; a block
    // larger than that passes through unprocessed.
    uint32_t sidechainsamples;
    GlobalDSPClock* clock;
    uint64_t zero;
    // The host's bookkeeping.
    AudioEffectInstanceLink link;
    AudioEffectDescription* description;
    void* dsp;
};
static_assert(sizeof(AudioEffectState) == 96);
static_assert(offsetof(AudioEffectState, currdsptick) == 8);
static_assert(offsetof(AudioEffectState, sidechainbuffer) == 24);
static_assert(offsetof(AudioEffectState, flags) == 40);
static_assert(offsetof(AudioEffectState, clock) == 48);
static_assert(offsetof(AudioEffectState, link) == 64);
