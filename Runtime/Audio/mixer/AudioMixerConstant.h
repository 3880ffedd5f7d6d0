// The compiled form of an audio mixer: its group tree, every group's effect
// chain, the parameter values of every snapshot with their transition
// curves, the name buffers and the exposed-parameter table. It is read from
// the mixer asset, checked once, and never changed by the runtime. Every
// array is a separate allocation of the mixer's allocator.
//
// Arrays that belong together (groups and their GUIDs, effects and theirs,
// snapshots and theirs, exposed names and their value indices) each keep
// their own count, so every array holds exactly as many elements as it
// says; a stored pair of unequal counts fails the check.
#pragma once

#include <cstdint>
#include <string_view>

#include "Runtime/Animation/Kinetra/BlobTransfers.h"
#include "Runtime/Serialize/GuidSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

namespace audiomixer
{
// An index of none (all bits set).
constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

// Effect kinds below 1; 1 to 999 name the kit's own units, 1000 and above
// the plug-in effects of the plug-in name buffer.
enum EffectType : int32_t
{
    kEffectDuckVolume = -5,
    kEffectReceive = -4,
    kEffectSend = -3,
    kEffectEmbeddedFader = -2,
    kEffectFirstPlugin = 1000,
};

struct GroupConstant
{
    DECLARE_SERIALIZE(GroupConstant)

    int32_t parentConstantIndex = -1;
    uint32_t volumeIndex = 0;
    uint32_t pitchIndex = 0;
    bool mute = false;
    bool solo = false;
    bool bypassEffects = false;
};

struct alignas(8) EffectConstant
{
    DECLARE_SERIALIZE(EffectConstant)

    int32_t type = -1;
    uint32_t groupConstantIndex = kNoIndex;
    uint32_t sendTargetEffectIndex = kNoIndex;
    uint32_t wetMixLevelIndex = kNoIndex;
    uint32_t prevEffectIndex = kNoIndex;
    bool bypass = false;
    OffsetPtrArray<uint32_t> parameterIndices;
};

struct alignas(8) SnapshotConstant
{
    DECLARE_SERIALIZE(SnapshotConstant)

    uint32_t nameHash = 0;
    OffsetPtrArray<float> values;
    // The curve of every value not listed in transitionIndices; not stored.
    int32_t defaultTransitionType = 0;
    OffsetPtrArray<uint32_t> transitionTypes;
    OffsetPtrArray<uint32_t> transitionIndices;
};

struct alignas(8) AudioMixerConstant
{
    DECLARE_SERIALIZE(AudioMixerConstant)

    OffsetPtrArray<GroupConstant> groups;
    OffsetPtrArray<GUID> groupGUIDs;
    OffsetPtrArray<EffectConstant> effects;
    OffsetPtrArray<GUID> effectGUIDs;
    uint32_t numSideChainBuffers = 0;
    OffsetPtrArray<SnapshotConstant> snapshots;
    OffsetPtrArray<GUID> snapshotGUIDs;
    OffsetPtrArray<char> groupNameBuffer;
    OffsetPtrArray<char> snapshotNameBuffer;
    OffsetPtrArray<char> pluginEffectNameBuffer;
    OffsetPtrArray<uint32_t> exposedParameterNames;
    OffsetPtrArray<uint32_t> exposedParameterIndices;
};

// The hash names are matched by: the common CRC-32 of the name's bytes.
uint32_t MixerNameHash(std::string_view name);

// An empty constant in `allocator`; null when the allocator refuses.
AudioMixerConstant* CreateAudioMixerConstant(kinetra::memory::Allocator& allocator);

// Frees every array of the constant once, then the record.
void DestroyAudioMixerConstant(AudioMixerConstant* constant, kinetra::memory::Allocator& allocator);

// The first snapshot whose name hash is that of `name`; kNoIndex for none.
uint32_t FindSnapshotByName(const AudioMixerConstant& constant, std::string_view name);

// The position of `name` in the exposed table (not the value index it
// overrides); kNoIndex for none.
uint32_t FindExposedParameter(const AudioMixerConstant& constant, std::string_view name);

// The group whose GUID equals `guid` in all four words; kNoIndex for none.
uint32_t FindGroupByGUID(const AudioMixerConstant& constant, const GUID& guid);

// The name of plug-in effect `type` (at least kEffectFirstPlugin) in the
// plug-in name buffer; the constant must have passed the check.
const char* GetPluginEffectName(const AudioMixerConstant& constant, int32_t type);

// The name of group `groupIndex` in the group name buffer; the constant
// must have passed the check.
const char* GetGroupName(const AudioMixerConstant& constant, uint32_t groupIndex);

// Whether an effect of this kind takes a side-chain buffer of its own.
// Plug-in effects that are side-chain targets count as well; the caller
// that knows their definitions adds them.
bool EffectNeedsSideChainBuffer(int32_t type);

// The first rule a constant breaks that the runtime relies on, or null when
// it keeps them all. `pluginIsSideChainTarget` tells, for a plug-in effect
// name, whether its definition takes a side-chain buffer; null counts none.
using PluginSideChainQuery = bool (*)(const char* pluginName);
const char* CheckAudioMixerConstant(const AudioMixerConstant& constant,
                                    PluginSideChainQuery pluginIsSideChainTarget = nullptr);

template <class TransferFunction> void GroupConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(parentConstantIndex);
    TRANSFER(volumeIndex);
    TRANSFER(pitchIndex);
    TRANSFER(mute);
    TRANSFER(solo);
    TRANSFER(bypassEffects);
    transfer.Align();
}

template <class TransferFunction> void EffectConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(type);
    TRANSFER(groupConstantIndex);
    TRANSFER(sendTargetEffectIndex);
    TRANSFER(wetMixLevelIndex);
    TRANSFER(prevEffectIndex);
    TRANSFER(bypass);
    transfer.Align();
    TRANSFER(parameterIndices);
}

template <class TransferFunction> void SnapshotConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(nameHash);
    TRANSFER(values);
    TRANSFER(transitionTypes);
    TRANSFER(transitionIndices);
}

template <class TransferFunction> void AudioMixerConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(groups);
    TRANSFER(groupGUIDs);
    TRANSFER(effects);
    TRANSFER(effectGUIDs);
    TRANSFER(numSideChainBuffers);
    TRANSFER(snapshots);
    TRANSFER(snapshotGUIDs);
    TRANSFER(groupNameBuffer);
    transfer.Align();
    TRANSFER(snapshotNameBuffer);
    transfer.Align();
    TRANSFER(pluginEffectNameBuffer);
    transfer.Align();
    TRANSFER(exposedParameterNames);
    TRANSFER(exposedParameterIndices);
}
}  // namespace audiomixer
