// The mixer constant's lookups, its release and the check that keeps a
// malformed constant out of the runtime.
#include "Runtime/Audio/mixer/AudioMixerConstant.h"

#include <zlib.h>

#include <cstring>

#include "Runtime/Core/Assert.h"

namespace audiomixer
{
namespace
{
// Runs no element destructors, so arrays nested inside the elements must be freed beforehand.
// Resetting pointer and count makes a second call harmless.
template <class T> void FreeArray(OffsetPtrArray<T>& array, kinetra::memory::Allocator& allocator)
{
    if (T* elements = array.data.Get())
        allocator.Deallocate(elements);
    array.data = nullptr;
    array.count = 0;
}

// The number of NUL-terminated names in `buffer`; false when its last name
// has no terminator.
bool CountNames(const OffsetPtrArray<char>& buffer, uint32_t& names)
{
    names = 0;
    // Counts terminators, so "Master\0Music\0" holds 2 names, while "Master\0Mus" counts 1 and
    // fails the test below. An empty buffer is valid and has 0 names.
    for (uint32_t i = 0; i < buffer.count; ++i)
        names += buffer[i] == '\0' ? 1u : 0u;
    return buffer.count == 0 || buffer[buffer.count - 1] == '\0';
}

// The start of name `index` of a checked buffer.
const char* NthName(const OffsetPtrArray<char>& buffer, uint32_t index)
{
    const char* name = buffer.begin();
    // For "Master\0Music\0SFX\0" and index 2, this skips 7 and then 6 bytes and lands on "SFX" at
    // offset 13. Nothing here stops at the buffer's end, so index must be below the count from
    // CountNames.
    for (uint32_t skipped = 0; skipped < index; ++skipped)
        name += std::strlen(name) + 1;
    return name;
}

bool IsValueIndex(uint32_t index, uint32_t valueCount) { return index < valueCount; }
bool IsNoneOrBelow(uint32_t index, uint32_t count) { return index == kNoIndex || index < count; }

// These arrays run in parallel: an index found in one is used in its partner, as when
// FindGroupByGUID searches the GUIDs to identify a group. Equal counts keep such an index in
// range.
const char* CheckCounts(const AudioMixerConstant& constant)
{
    if (constant.groups.count != constant.groupGUIDs.count)
        return "the group GUIDs differ in count from the groups";
    if (constant.effects.count != constant.effectGUIDs.count)
        return "the effect GUIDs differ in count from the effects";
    if (constant.snapshots.count != constant.snapshotGUIDs.count)
        return "the snapshot GUIDs differ in count from the snapshots";
    if (constant.exposedParameterNames.count != constant.exposedParameterIndices.count)
        return "the exposed parameter indices differ in count from their names";
    return nullptr;
}

const char* CheckGroups(const AudioMixerConstant& constant, uint32_t valueCount)
{
    if (constant.groups.count == 0)
        return "there is no master group";
    if (constant.groups[0].parentConstantIndex != -1)
        return "group 0 is not the root";
    for (uint32_t i = 0; i < constant.groups.count; ++i)
    {
        const GroupConstant& group = constant.groups[i];
        // A parent earlier in the list makes the groups a tree.
        if (i > 0 && (group.parentConstantIndex < 0 || uint32_t(group.parentConstantIndex) >= i))
            return "a group's parent is not an earlier group";
        if (!IsValueIndex(group.volumeIndex, valueCount) || !IsValueIndex(group.pitchIndex, valueCount))
            return "a group's value index is out of range";
    }
    return nullptr;
}

const char* CheckEffects(const AudioMixerConstant& constant, uint32_t valueCount, uint32_t pluginNames,
                         PluginSideChainQuery pluginIsSideChainTarget)
{
    // Counts the built-in and plug-in effects that take a side-chain buffer, to compare with the
    // stored number. Two receives and one duck volume need exactly 3; both too few and too many
    // are refused.
    uint32_t sideChainUsers = 0;
    for (const EffectConstant& effect : constant.effects)
    {
        if (effect.type == 0)
            return "an effect has type 0";
        if (effect.groupConstantIndex >= constant.groups.count)
            return "an effect's group index is out of range";
        if (!IsNoneOrBelow(effect.sendTargetEffectIndex, constant.effects.count) ||
            !IsNoneOrBelow(effect.prevEffectIndex, constant.effects.count))
            return "an effect's effect index is out of range";
        if (!IsNoneOrBelow(effect.wetMixLevelIndex, valueCount))
            return "an effect's value index is out of range";
        for (uint32_t parameter : effect.parameterIndices)
            if (!IsValueIndex(parameter, valueCount))
                return "an effect's value index is out of range";
        if (effect.type >= kEffectFirstPlugin)
        {
            // Must precede the query below, because GetPluginEffectName walks the name buffer
            // without checking its end.
            if (uint32_t(effect.type - kEffectFirstPlugin) >= pluginNames)
                return "a plug-in effect has no name";
            // Without a query function, plug-in effects are not counted as side-chain users.
            if (pluginIsSideChainTarget != nullptr &&
                pluginIsSideChainTarget(GetPluginEffectName(constant, effect.type)))
                ++sideChainUsers;
        }
        else if (EffectNeedsSideChainBuffer(effect.type))
            ++sideChainUsers;
    }
    if (sideChainUsers != constant.numSideChainBuffers)
        return "the side-chain buffer count differs from the effects that need one";
    return nullptr;
}

const char* CheckSnapshots(const AudioMixerConstant& constant, uint32_t valueCount)
{
    for (const SnapshotConstant& snapshot : constant.snapshots)
    {
        // One value index serves all snapshots, so their value arrays must be equally long.
        if (snapshot.values.count != valueCount)
            return "the snapshots differ in value count";
        if (snapshot.transitionTypes.count != snapshot.transitionIndices.count)
            return "a snapshot's transition types differ in count from their indices";
        for (uint32_t index : snapshot.transitionIndices)
            if (!IsValueIndex(index, valueCount))
                return "a snapshot's transition index is out of range";
    }
    return nullptr;
}
}  // namespace

// The standard CRC-32 over the name's bytes, so upper and lower case differ; "123456789" gives
// 0xCBF43926. Stored name hashes must be made the same way for the lookups to match.
uint32_t MixerNameHash(std::string_view name)
{
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size())));
}

AudioMixerConstant* CreateAudioMixerConstant(kinetra::memory::Allocator& allocator)
{
    return NewInArena<AudioMixerConstant>(allocator);
}

// Must get the allocator that the constant and its arrays came from. Null is accepted.
void DestroyAudioMixerConstant(AudioMixerConstant* constant, kinetra::memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // The arrays inside effects and snapshots go before the arrays that hold their owners, since
    // the pointers to them are lost with those.
    for (EffectConstant& effect : constant->effects)
        FreeArray(effect.parameterIndices, allocator);
    for (SnapshotConstant& snapshot : constant->snapshots)
    {
        FreeArray(snapshot.values, allocator);
        FreeArray(snapshot.transitionTypes, allocator);
        FreeArray(snapshot.transitionIndices, allocator);
    }
    FreeArray(constant->groups, allocator);
    FreeArray(constant->effects, allocator);
    FreeArray(constant->effectGUIDs, allocator);
    FreeArray(constant->groupGUIDs, allocator);
    FreeArray(constant->snapshots, allocator);
    FreeArray(constant->snapshotGUIDs, allocator);
    FreeArray(constant->groupNameBuffer, allocator);
    FreeArray(constant->snapshotNameBuffer, allocator);
    FreeArray(constant->pluginEffectNameBuffer, allocator);
    FreeArray(constant->exposedParameterNames, allocator);
    FreeArray(constant->exposedParameterIndices, allocator);
    // The object was constructed in arena memory, so its destructor is called by hand before the
    // memory is returned.
    constant->~AudioMixerConstant();
    allocator.Deallocate(constant);
}

// Compares hashes only; if two snapshots share one, the first wins.
uint32_t FindSnapshotByName(const AudioMixerConstant& constant, std::string_view name)
{
    const uint32_t hash = MixerNameHash(name);
    for (uint32_t i = 0; i < constant.snapshots.count; ++i)
        if (constant.snapshots[i].nameHash == hash)
            return i;
    return kNoIndex;
}

// The result is a position in the exposed table, not a value index. The value index stands at the
// same position in exposedParameterIndices.
uint32_t FindExposedParameter(const AudioMixerConstant& constant, std::string_view name)
{
    const uint32_t hash = MixerNameHash(name);
    for (uint32_t i = 0; i < constant.exposedParameterNames.count; ++i)
        if (constant.exposedParameterNames[i] == hash)
            return i;
    return kNoIndex;
}

uint32_t FindGroupByGUID(const AudioMixerConstant& constant, const GUID& guid)
{
    for (uint32_t i = 0; i < constant.groupGUIDs.count; ++i)
        if (std::memcmp(constant.groupGUIDs[i].data, guid.data, sizeof(guid.data)) == 0)
            return i;
    return kNoIndex;
}

const char* GetPluginEffectName(const AudioMixerConstant& constant, int32_t type)
{
    MOXEL_ASSERT_MSG(type >= kEffectFirstPlugin, "only plug-in effects have names");
    // The first plug-in type maps to name 0 and the next to name 1. The type must have passed
    // CheckEffects, as the assertion covers just the lower bound.
    return NthName(constant.pluginEffectNameBuffer, uint32_t(type - kEffectFirstPlugin));
}

const char* GetGroupName(const AudioMixerConstant& constant, uint32_t groupIndex)
{
    MOXEL_ASSERT(groupIndex < constant.groups.count);
    return NthName(constant.groupNameBuffer, groupIndex);
}

bool EffectNeedsSideChainBuffer(int32_t type) { return type == kEffectDuckVolume || type == kEffectReceive; }

// Returns the first broken rule as a string literal, so callers may keep the pointer, or null when
// all rules hold. Later steps rely on earlier ones, so their order matters.
const char* CheckAudioMixerConstant(const AudioMixerConstant& constant, PluginSideChainQuery pluginIsSideChainTarget)
{
    if (const char* broken = CheckCounts(constant))
        return broken;
    // Must come before snapshot 0 is read for the value count, the range that every value index is
    // checked against.
    if (constant.snapshots.count == 0)
        return "there is no snapshot";
    const uint32_t valueCount = constant.snapshots[0].values.count;
    uint32_t groupNames = 0;
    uint32_t pluginNames = 0;
    uint32_t snapshotNames = 0;
    // Termination is checked before anything walks the names: CheckEffects reads plug-in names,
    // and strlen on an open last name would run past the buffer.
    if (!CountNames(constant.groupNameBuffer, groupNames) || !CountNames(constant.snapshotNameBuffer, snapshotNames) ||
        !CountNames(constant.pluginEffectNameBuffer, pluginNames))
        return "a name buffer is not terminated";
    if (groupNames < constant.groups.count)
        return "the group name buffer has fewer names than groups";
    if (const char* broken = CheckSnapshots(constant, valueCount))
        return broken;
    if (const char* broken = CheckGroups(constant, valueCount))
        return broken;
    if (const char* broken = CheckEffects(constant, valueCount, pluginNames, pluginIsSideChainTarget))
        return broken;
    for (uint32_t index : constant.exposedParameterIndices)
        if (!IsValueIndex(index, valueCount))
            return "an exposed parameter's value index is out of range";
    return nullptr;
}
}  // namespace audiomixer
