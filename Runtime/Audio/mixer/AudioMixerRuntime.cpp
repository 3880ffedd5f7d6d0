// Building and releasing a mixer's kit graph, silencing, bypass, routing
// and suspension.
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include <cstring>
#include <new>

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Runtime/Audio/AudioEffectPlugin.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"

// Yields true on FMOD_OK, so it can stand in a condition as well as alone. A failure is printed
// with the line of the call and execution goes on, so callers must cope with what the failed call
// left behind.
#define MIXER_CHECK(call) CheckMixerKitResult((call), __LINE__)

namespace audiomixer
{
namespace
{
// What the kit's software format falls back to when it cannot be asked.
constexpr int kFallbackSampleRate = 48000;
constexpr int kFallbackOutputChannels = 8;
// The first update applies every value and never suspends for level.
constexpr float kBuildSuspendThreshold = 10000.0f;

// No constructors run: T must be a type for which all-zero bytes are a valid empty value. A count
// of 0 gives null, which Free accepts.
template <class T> T* AllocateZeroed(kinetra::memory::Allocator& allocator, size_t count, size_t alignment)
{
    if (count == 0)
        return nullptr;
    void* memory = allocator.Allocate(sizeof(T) * count, alignment);
    MOXEL_ASSERT(memory != nullptr);
    // The zeros matter later: a null unit or channel group marks something that was not created,
    // and the build, bypass and release loops skip it.
    std::memset(memory, 0, sizeof(T) * count);
    return static_cast<T*>(memory);
}

void Free(kinetra::memory::Allocator& allocator, void* pointer)
{
    if (pointer != nullptr)
        allocator.Deallocate(pointer);
}

bool IsPluginType(int32_t type) { return type == 0 || type >= kEffectFirstPlugin; }

// Covers kinds -5 to -2. The default type -1 is not among them and takes the built-in path of
// CreateEffectUnit.
bool IsOwnUnitType(int32_t type)
{
    return type == kEffectDuckVolume || type == kEffectReceive || type == kEffectSend || type == kEffectEmbeddedFader;
}

// `effectData` points into one of the runtime's arrays, to an effect record or a fader state.
// Those arrays must stay in place while the unit exists, which is why they are freed only after
// the units are released.
FMOD::DSP* CreateOwnUnit(AudioMixerRuntime& runtime, FMOD::System* system, MixerUnitKind kind, void* effectData,
                         float* sideChainBuffer)
{
    AudioEffectPlugin* plugin = runtime.units[static_cast<int>(kind)];
    return plugin->CreateDSP(system, effectData, sideChainBuffer, runtime.sideChainSamples);
}

// Bypassed and added to its group, as every unit is before the graph is complete.
void InsertBypassed(FMOD::ChannelGroup* group, FMOD::DSP* unit)
{
    MIXER_CHECK(unit->setBypass(true));
    MIXER_CHECK(group->addDSP(unit, nullptr));
}

void LogPluginNotFound(const char* name)
{
    LogError(FormatString("Audio effect %s could not be found. Check that the project contains the correct native "
                          "audio plugin libraries and that the importer settings are set up correctly.",
                          name)
                 .c_str());
}

// Creates the unit of one effect and adds it to its group, whose channel group the caller has
// found not to be null. Side-chain buffers must already be assigned to all effects. On failure the
// record's unit stays null and the rest of the mixer is still built.
void CreateEffectUnit(AudioMixerRuntime& runtime, FMOD::System* system, uint32_t effectIndex, uint32_t sampleRate)
{
    const AudioMixerConstant& constant = *runtime.constant;
    const EffectConstant& effect = constant.effects[effectIndex];
    MixerEffectRecord& record = runtime.effectRecords[effectIndex];
    FMOD::ChannelGroup* group = runtime.groupChannelGroups[effect.groupConstantIndex];
    int kitType = effect.type;
    switch (effect.type)
    {
    case kEffectDuckVolume:
    case kEffectReceive:
        record.unit = CreateOwnUnit(
            runtime, system, effect.type == kEffectDuckVolume ? MixerUnitKind::kDuckVolume : MixerUnitKind::kReceive,
            &record, record.sideChainBuffer);
        if (record.unit != nullptr)
            InsertBypassed(group, record.unit);
        // For the runtime's own units this number serves only the error message at the end.
        kitType = 1;
        break;
    case kEffectSend: {
        // A send without a target, or aimed at an effect without a buffer,
        // has nothing to feed.
        if (effect.sendTargetEffectIndex == kNoIndex ||
            runtime.effectRecords[effect.sendTargetEffectIndex].sideChainBuffer == nullptr)
            return;
        // A send owns no buffer but shares its target's. Because buffers are handed out before the
        // first unit is created, effect 2 can send to effect 7 although the unit of effect 7 does
        // not exist yet.
        record.sideChainBuffer = runtime.effectRecords[effect.sendTargetEffectIndex].sideChainBuffer;
        record.unit = CreateOwnUnit(runtime, system, MixerUnitKind::kSend, &record, record.sideChainBuffer);
        if (record.unit != nullptr)
            InsertBypassed(group, record.unit);
        kitType = 1;
        break;
    }
    case kEffectEmbeddedFader: {
        // The embedded fader works on the group's fader state, not on the effect record, since it
        // applies the gain of the whole group.
        GroupFaderState& fader = runtime.faderStates[effect.groupConstantIndex];
        record.unit = CreateOwnUnit(runtime, system, MixerUnitKind::kEmbeddedFader, &fader, nullptr);
        fader.levelCoefficient = FaderLevelCoefficient(sampleRate);
        fader.flags |= GroupFaderState::kApplyGainFlag;
        // Moves the gain from the "VUFader" to this fader. The later loop over the groups sees the
        // cleared flag and creates no "VUFader" here; with both in the chain the group's gain
        // would be applied twice.
        runtime.vuStates[effect.groupConstantIndex].flags &= ~GroupFaderState::kApplyGainFlag;
        if (record.unit != nullptr)
            InsertBypassed(group, record.unit);
        kitType = 1;
        break;
    }
    default:
        if (IsPluginType(effect.type))
        {
            kitType = 0;
            // The plug-in is found by name at build time, so a mixer can name an effect that is
            // not installed; that effect is logged and left out.
            AudioEffectPlugin* plugin = FindPluginEffectDefinition(constant, effect.type);
            if (plugin == nullptr)
            {
                LogPluginNotFound(GetPluginEffectName(constant, effect.type));
                return;
            }
            record.unit = plugin->CreateDSP(system, nullptr, record.sideChainBuffer, runtime.sideChainSamples);
            if (record.unit == nullptr)
            {
                LogPluginNotFound(plugin->GetDefinition().name);
                return;
            }
            MIXER_CHECK(group->addDSP(record.unit, nullptr));
        }
        else
        {
            // Types 1 to 999 go to the kit unchanged, while a negative type that no case above
            // took, such as -1, becomes 1.
            kitType = effect.type < 0 ? 1 : effect.type;
            if (system->createDSPByType(static_cast<FMOD_DSP_TYPE>(kitType), &record.unit) != FMOD_OK)
            {
                // Keeps null as the one mark of a unit that could not be created, whatever the
                // failed call wrote.
                record.unit = nullptr;
                LogError("Could not initialise internal audio effect");
            }
            else
                MIXER_CHECK(group->addDSP(record.unit, nullptr));
        }
        break;
    }
    // Plug-in failures and sends with nothing to feed have returned before this point. A failed
    // built-in unit is reported here in addition to its own message.
    if (record.unit == nullptr)
        LogError(FormatString("AudioMixer: Instantiation of DSP effect of type %d failed. The target platform does "
                              "not seem to support it.\n",
                              kitType)
                     .c_str());
}

// Gives an effect with a wet mix level a second path around its unit: the unit's input is also
// connected straight to the unit's output, and both connections are kept in the record. It must
// run after the last unit is inserted, because it takes the neighbours from the finished chain.
void ConnectWetAndDry(AudioMixerRuntime& runtime, uint32_t effectIndex)
{
    const EffectConstant& effect = runtime.constant->effects[effectIndex];
    MixerEffectRecord& record = runtime.effectRecords[effectIndex];
    record.wetConnection = nullptr;
    record.dryConnection = nullptr;
    // A missing unit gets wet level 0 and an existing one 1, also for effects that return below
    // without a dry path.
    record.wetLevel = record.unit != nullptr ? 1.0f : 0.0f;
    if (IsOwnUnitType(effect.type) || record.unit == nullptr || effect.wetMixLevelIndex == kNoIndex)
        return;
    FMOD::DSP* input = nullptr;
    FMOD::DSP* output = nullptr;
    if (!MIXER_CHECK(record.unit->getInput(0, &input, nullptr)) ||
        !MIXER_CHECK(record.unit->getOutput(0, &output, &record.wetConnection)))
        return;
    // The same signal now reaches `output` twice, through the unit over wetConnection and directly
    // over dryConnection, so the balance of the two sets the mix.
    MIXER_CHECK(output->addInput(input, &record.dryConnection));
}
}  // namespace

bool CheckMixerKitResult(FMOD_RESULT result, int line)
{
    if (result == FMOD_OK)
        return true;
    PrintConsole("FMOD error in %s line %d: code=%s (%d)\n", kAudioMixerRuntimeSourcePath, line,
                 FMOD_ErrorString(result), static_cast<int>(result));
    return false;
}

// Types below kEffectFirstPlugin return before the name buffer is read, as they have no entry
// there. Among plug-ins of equal name the first one listed wins, and names are compared over at
// most kNameLength characters.
AudioEffectPlugin* FindPluginEffectDefinition(const AudioMixerConstant& constant, int32_t type)
{
    if (type < kEffectFirstPlugin)
        return nullptr;
    const char* name = GetPluginEffectName(constant, type);
    int count = 0;
    AudioEffectPlugin** plugins = GetAudioEffectPlugins(count);
    for (int i = 0; i < count; ++i)
        if (std::strncmp(plugins[i]->GetDefinition().name, name, AudioEffectDefinition::kNameLength) == 0)
            return plugins[i];
    return nullptr;
}

// Builds in a fixed order: channel groups, side-chain buffers, effect units, group faders, wet and
// dry connections, start values, and last the lifting of the bypass. Each stage reads what the
// earlier ones stored. The runtime keeps a pointer to `constant`, which must outlive it, and must
// be destroyed with the same allocator.
AudioMixerRuntime* CreateAudioMixerRuntime(const AudioMixerConstant& constant, FMOD::System* system,
                                           kinetra::memory::Allocator& allocator, int startSnapshotIndex,
                                           bool suspendEnabled)
{
    MOXEL_ASSERT(system != nullptr && constant.snapshots.count > 0);
    const int lastSnapshot = static_cast<int>(constant.snapshots.count) - 1;
    // With 3 snapshots, -1 starts at 0, 1 stays 1 and 7 is held to 2. The assertion above matters
    // here, as without snapshots the last index would be -1.
    const int startSnapshot = startSnapshotIndex < 0 ? 0 : std::min(startSnapshotIndex, lastSnapshot);
    const uint32_t groupCount = constant.groups.count;
    const uint32_t effectCount = constant.effects.count;

    auto* runtime = new (allocator.Allocate(sizeof(AudioMixerRuntime), 8)) AudioMixerRuntime();
    runtime->constant = &constant;
    runtime->groupChannelGroups = AllocateZeroed<FMOD::ChannelGroup*>(allocator, groupCount, 8);
    runtime->groupFaderUnits = AllocateZeroed<FMOD::DSP*>(allocator, groupCount, 8);
    runtime->faderStates = AllocateZeroed<GroupFaderState>(allocator, groupCount, 4);
    runtime->vuStates = AllocateZeroed<GroupFaderState>(allocator, groupCount, 4);
    runtime->effectRecords = AllocateZeroed<MixerEffectRecord>(allocator, effectCount, 8);
    runtime->silencedFlags = AllocateZeroed<uint8_t>(allocator, groupCount, 1);
    // One definition per kind, shared by all units of that kind in this mixer, so it has to
    // outlive them.
    for (int kind = 0; kind < kMixerUnitKindCount; ++kind)
        runtime->units[kind] = LabelNewObject<AudioEffectPlugin>(
            kMemAudioId, MixerUnitDefinition(static_cast<MixerUnitKind>(kind)), false);

    // Serves two purposes: it is the first parent of the root group, and
    // GetGroupOutputChannelGroup hands it out in place of a silenced group.
    MIXER_CHECK(system->createChannelGroup("MuteGroup", &runtime->muteGroup));
    if (runtime->muteGroup != nullptr)
        MIXER_CHECK(runtime->muteGroup->setMute(true));

    int sampleRate = kFallbackSampleRate;
    int outputChannels = kFallbackOutputChannels;
    if (!MIXER_CHECK(system->getSoftwareFormat(&sampleRate, nullptr, &outputChannels, nullptr, nullptr, nullptr)))
    {
        // Sets both values again, so that a failed query cannot leave one of them half written.
        sampleRate = kFallbackSampleRate;
        outputChannels = kFallbackOutputChannels;
    }
    unsigned int blockLength = 0;
    // A block length of 0 makes sideChainSamples 0 and the buffer allocation null. No effect then
    // gets a buffer, and sends are left out for want of one.
    if (!MIXER_CHECK(system->getDSPBufferSize(&blockLength, nullptr)))
        blockLength = 0;

    for (uint32_t g = 0; g < groupCount; ++g)
    {
        // Every group starts with its gain on the "VUFader"; creating an embedded fader takes the
        // flag away again.
        runtime->vuStates[g].flags |= GroupFaderState::kApplyGainFlag;
        // Every group's "VUFader" measures with the embedded fader's coefficient,
        // so a tail still sounding keeps the level up.
        runtime->vuStates[g].levelCoefficient = FaderLevelCoefficient(uint32_t(sampleRate));
        MIXER_CHECK(system->createChannelGroup(GetGroupName(constant, g), &runtime->groupChannelGroups[g]));
    }
    // Until ConnectMixerOutput gives the root another parent, the whole mixer hangs below a muted
    // group and is silent.
    if (groupCount > 0 && runtime->muteGroup != nullptr && runtime->groupChannelGroups[0] != nullptr)
        MIXER_CHECK(runtime->muteGroup->addGroup(runtime->groupChannelGroups[0]));
    // Starts at 1 because group 0 is the root and its parent index is no valid position. All
    // channel groups exist by now, so the parent can be looked up directly.
    for (uint32_t g = 1; g < groupCount; ++g)
    {
        FMOD::ChannelGroup* parent = runtime->groupChannelGroups[constant.groups[g].parentConstantIndex];
        if (parent != nullptr && runtime->groupChannelGroups[g] != nullptr)
            MIXER_CHECK(parent->addGroup(runtime->groupChannelGroups[g]));
    }

    // A block of 1024 samples with 8 channels takes 8192 floats. Three buffers then share one
    // allocation of 24576 floats, with buffer 2 starting at float 16384.
    runtime->sideChainSamples = blockLength * uint32_t(std::max(outputChannels, 0));
    runtime->sideChainBuffers =
        AllocateZeroed<float>(allocator, size_t(runtime->sideChainSamples) * constant.numSideChainBuffers, 16);
    // Buffers go out in effect order and must all be assigned before the unit loop below, since
    // units receive their buffer pointer when they are created.
    uint32_t nextBuffer = 0;
    for (uint32_t e = 0; e < effectCount; ++e)
    {
        const int32_t type = constant.effects[e].type;
        const AudioEffectPlugin* plugin = IsPluginType(type) ? FindPluginEffectDefinition(constant, type) : nullptr;
        const bool needsBuffer =
            EffectNeedsSideChainBuffer(type) ||
            (plugin != nullptr && (plugin->GetDefinition().flags & AudioEffectDefinition::kSideChainTargetFlag) != 0);
        // The check made the buffer count equal to the effects that need one.
        if (needsBuffer && nextBuffer < constant.numSideChainBuffers && runtime->sideChainBuffers != nullptr)
            runtime->effectRecords[e].sideChainBuffer =
                runtime->sideChainBuffers + size_t(nextBuffer++) * runtime->sideChainSamples;
    }

    // Effects of a group whose channel group could not be created are passed over and keep a null
    // unit.
    for (uint32_t e = 0; e < effectCount; ++e)
        if (runtime->groupChannelGroups[constant.effects[e].groupConstantIndex] != nullptr)
            CreateEffectUnit(*runtime, system, e, uint32_t(sampleRate));

    // Runs after the effects, because only then is it settled which groups have an embedded fader
    // and so need no unit here.
    for (uint32_t g = 0; g < groupCount; ++g)
    {
        if ((runtime->vuStates[g].flags & GroupFaderState::kApplyGainFlag) == 0 ||
            runtime->groupChannelGroups[g] == nullptr)
            continue;
        runtime->groupFaderUnits[g] =
            CreateOwnUnit(*runtime, system, MixerUnitKind::kVUFader, &runtime->vuStates[g], nullptr);
        if (runtime->groupFaderUnits[g] != nullptr)
            InsertBypassed(runtime->groupChannelGroups[g], runtime->groupFaderUnits[g]);
    }

    for (uint32_t e = 0; e < effectCount; ++e)
        ConnectWetAndDry(*runtime, e);

    // Fills in the values of the start snapshot before the units leave bypass and before the first
    // update reads them.
    InitializeAudioMixerValues(constant, startSnapshot, runtime->values);

    // The wiring is complete at this point. The first update or a later ApplyEffectBypassStates
    // may bypass an effect again.
    for (uint32_t e = 0; e < effectCount; ++e)
        if (runtime->effectRecords[e].unit != nullptr)
            MIXER_CHECK(runtime->effectRecords[e].unit->setBypass(false));
    for (uint32_t g = 0; g < groupCount; ++g)
        if (runtime->groupFaderUnits[g] != nullptr)
            MIXER_CHECK(runtime->groupFaderUnits[g]->setBypass(false));

    // The state that carries group 0's gain is known only once the effect units are created, so
    // this cannot move up to where the flags are first set.
    if (suspendEnabled && groupCount > 0)
        SuspendDetectionState(*runtime).flags |= GroupFaderState::kSuspendDetectionFlag;

    UpdateAudioMixerRuntime(*runtime, 0.0f, kBuildSuspendThreshold);
    return runtime;
}

// Takes things down in the reverse of their dependence: units, channel groups, definitions, then
// memory. The constant must still be alive, since its counts bound the loops. A null runtime is
// ignored.
void DestroyAudioMixerRuntime(AudioMixerRuntime* runtime, FMOD::System* system, kinetra::memory::Allocator& allocator)
{
    if (runtime == nullptr)
        return;
    const AudioMixerConstant& constant = *runtime->constant;
    for (uint32_t e = 0; e < constant.effects.count; ++e)
        if (runtime->effectRecords[e].unit != nullptr)
            MIXER_CHECK(runtime->effectRecords[e].unit->release());
    for (uint32_t g = 0; g < constant.groups.count; ++g)
    {
        if (runtime->groupFaderUnits[g] != nullptr)
            MIXER_CHECK(runtime->groupFaderUnits[g]->release());
        if (runtime->groupChannelGroups[g] != nullptr)
            MIXER_CHECK(runtime->groupChannelGroups[g]->release());
    }
    if (runtime->muteGroup != nullptr)
        MIXER_CHECK(runtime->muteGroup->release());
    // The kit gets one update after the releases and before the definitions, states and side-chain
    // buffers used by the units are freed.
    if (system != nullptr)
        MIXER_CHECK(system->update());
    for (AudioEffectPlugin* plugin : runtime->units)
        LabelDeleteObject(plugin, kMemAudioId);
    Free(allocator, runtime->silencedFlags);
    Free(allocator, runtime->vuStates);
    Free(allocator, runtime->faderStates);
    Free(allocator, runtime->groupChannelGroups);
    Free(allocator, runtime->groupFaderUnits);
    Free(allocator, runtime->effectRecords);
    Free(allocator, runtime->sideChainBuffers);
    // The record was built by placement new in allocator memory, so its destructor is called by
    // hand before the memory goes back.
    runtime->~AudioMixerRuntime();
    allocator.Deallocate(runtime);
}

// Null for an unknown GUID, and also when the kit object behind the answer could not be created.
// The choice is made at the time of the call, so a source routed earlier has to ask again after
// the silenced flags change.
FMOD::ChannelGroup* GetGroupOutputChannelGroup(const AudioMixerRuntime& runtime, const GUID& guid)
{
    const uint32_t index = FindGroupByGUID(*runtime.constant, guid);
    if (index == kNoIndex)
        return nullptr;
    return runtime.silencedFlags[index] != 0 ? runtime.muteGroup : runtime.groupChannelGroups[index];
}

// Only the root is attached, as the other groups hang below it. This takes it out of the mute
// group, where the build put it.
void ConnectMixerOutput(AudioMixerRuntime& runtime, FMOD::ChannelGroup* parent)
{
    if (parent == nullptr || runtime.constant->groups.count == 0 || runtime.groupChannelGroups[0] == nullptr)
        return;
    MIXER_CHECK(parent->addGroup(runtime.groupChannelGroups[0]));
}

// Writes one flag per group into `silenced`, which must hold groups.count entries. As soon as one
// group is soloed, mute settings are not read at all. Example: groups 1 and 2 are children of root
// 0, group 3 is a child of 1, and 1 is soloed. The flags become 1, 0, 1, 0: group 3 inherits the
// solo, while the root is silenced for its own sources.
void ComputeSilencedGroups(const AudioMixerConstant& constant, uint8_t* silenced)
{
    const uint32_t count = constant.groups.count;
    bool anySolo = false;
    for (const GroupConstant& group : constant.groups)
        anySolo = anySolo || group.solo;
    // Parents come before their children, so each group inherits in one pass.
    for (uint32_t g = 0; g < count; ++g)
    {
        const GroupConstant& group = constant.groups[g];
        const int32_t parent = group.parentConstantIndex;
        if (anySolo)
        {
            // Here the flag first means "has or descends from a solo".
            const bool soloed = group.solo || (g > 0 && parent >= 0 && silenced[parent] == 0);
            // Stored inverted, so that a child finding 0 at its parent knows that it lies below a
            // solo.
            silenced[g] = soloed ? 0 : 1;
        }
        else
            silenced[g] = (group.mute || (g > 0 && parent >= 0 && silenced[parent] != 0)) ? 1 : 0;
    }
}

// Changes this group alone. Inheritance is worked out by ComputeSilencedGroups, so a caller
// silencing a subtree must call this for each group in it. The stored flag steers routing, and the
// loop passes the state on to the group's plug-in units.
void SetGroupSilenced(AudioMixerRuntime& runtime, uint32_t groupIndex, bool silenced)
{
    const AudioMixerConstant& constant = *runtime.constant;
    MOXEL_ASSERT(groupIndex < constant.groups.count);
    runtime.silencedFlags[groupIndex] = silenced ? 1 : 0;
    for (uint32_t e = 0; e < constant.effects.count; ++e)
    {
        const EffectConstant& effect = constant.effects[e];
        FMOD::DSP* unit = runtime.effectRecords[e].unit;
        // Only plug-in units carry an engine effect state as their user data.
        if (effect.groupConstantIndex != groupIndex || unit == nullptr || !IsPluginType(effect.type))
            continue;
        void* userData = nullptr;
        // A unit that cannot give its state is skipped, and the remaining units are still told.
        if (unit->getUserData(&userData) != FMOD_OK || userData == nullptr)
            continue;
        auto* state = static_cast<AudioEffectState*>(userData);
        if (silenced)
            state->flags |= AudioEffectState::kSilencedFlag;
        else
            state->flags &= ~AudioEffectState::kSilencedFlag;
    }
}

void ApplyEffectBypassState(AudioMixerRuntime& runtime, uint32_t effectIndex)
{
    const AudioMixerConstant& constant = *runtime.constant;
    const EffectConstant& effect = constant.effects[effectIndex];
    const MixerEffectRecord& record = runtime.effectRecords[effectIndex];
    if (record.unit == nullptr)
        return;
    const float w = record.wetLevel;
    const int32_t t = effect.type;
    // Types from 0 up are bypassed at wet level 0 or when the group or the effect asks for it. A
    // send is bypassed at wet level 0 only: at 0.5 it keeps running even with both bypass flags
    // set. Duck volume, receive and embedded fader are never bypassed here.
    const bool bypassed = (t >= 0 || (w == 0.0f && t == kEffectSend)) &&
                          (w == 0.0f || constant.groups[effect.groupConstantIndex].bypassEffects || effect.bypass);
    bool current = false;
    // The kit is touched only on a change; if the current state cannot be read, the unit stays as
    // it is.
    if (!MIXER_CHECK(record.unit->getBypass(&current)) || current == bypassed)
        return;
    MIXER_CHECK(record.unit->setBypass(bypassed));
}

void ApplyEffectBypassStates(AudioMixerRuntime& runtime)
{
    for (uint32_t e = 0; e < runtime.constant->effects.count; ++e)
        ApplyEffectBypassState(runtime, e);
}

// Looks at the group's own channels first and then descends into its child groups, stopping at the
// first channel that plays. Queries that fail count as not playing, and a failed channel count
// still lets the children be searched.
bool IsChannelGroupTreePlaying(FMOD::ChannelGroup* group)
{
    if (group == nullptr)
        return false;
    int channels = 0;
    if (group->getNumChannels(&channels) == FMOD_OK)
        for (int i = 0; i < channels; ++i)
        {
            FMOD::Channel* channel = nullptr;
            bool playing = false;
            if (group->getChannel(i, &channel) == FMOD_OK && channel != nullptr &&
                channel->isPlaying(&playing) == FMOD_OK && playing)
                return true;
        }
    int groups = 0;
    if (group->getNumGroups(&groups) != FMOD_OK)
        return false;
    for (int i = 0; i < groups; ++i)
    {
        FMOD::ChannelGroup* child = nullptr;
        if (group->getGroup(i, &child) == FMOD_OK && IsChannelGroupTreePlaying(child))
            return true;
    }
    return false;
}

// Returns whichever state applies the gain of group 0, told by the flag that CreateEffectUnit
// moves to the embedded fader. The build and SetMixerSuspended both come through here, so the
// detection flag and the countdown land in the same state.
GroupFaderState& SuspendDetectionState(AudioMixerRuntime& runtime)
{
    MOXEL_ASSERT(runtime.constant->groups.count > 0);
    GroupFaderState& embedded = runtime.faderStates[0];
    return (embedded.flags & GroupFaderState::kApplyGainFlag) != 0 ? embedded : runtime.vuStates[0];
}

// Suspends by making the head unit of the root group inactive, which stops the processing of
// everything below it. Without a root group or head unit nothing changes.
void SetMixerSuspended(AudioMixerRuntime& runtime, bool suspend)
{
    if (runtime.constant->groups.count == 0 || runtime.groupChannelGroups[0] == nullptr)
        return;
    FMOD::DSP* head = nullptr;
    if (runtime.groupChannelGroups[0]->getDSPHead(&head) != FMOD_OK || head == nullptr)
        return;
    // Every wake restarts the second of grace, from suspension too: a mixer
    // woken by a source that stops before the next update still counts down
    // to its next suspension.
    if (!suspend)
    {
        FMOD::System* system = nullptr;
        int sampleRate = kFallbackSampleRate;
        if (head->getSystemObject(&system) == FMOD_OK && system != nullptr)
            system->getSoftwareFormat(&sampleRate, nullptr, nullptr, nullptr, nullptr, nullptr);
        // The countdown is in samples: at 48000 Hz it is set to 48000, one second of sound. The
        // fallback rate stands in when the system cannot be reached.
        SuspendDetectionState(runtime).countdown = sampleRate;
    }
    head->setActive(!suspend);
}

// The state is read from the kit's head unit and not kept in the runtime, so there is no second
// copy to fall out of step. Whenever the head cannot be reached, `active` keeps its initial true
// and the mixer counts as running.
bool IsMixerSuspended(const AudioMixerRuntime& runtime)
{
    if (runtime.constant->groups.count == 0 || runtime.groupChannelGroups[0] == nullptr)
        return false;
    FMOD::DSP* head = nullptr;
    bool active = true;
    if (runtime.groupChannelGroups[0]->getDSPHead(&head) == FMOD_OK && head != nullptr)
        head->getActive(&active);
    return !active;
}
}  // namespace audiomixer
