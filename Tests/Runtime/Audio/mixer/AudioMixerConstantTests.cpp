// The mixer constant: its stored form in every read (plain, byte-swapped,
// converting) and the type tree, the exact bytes of small records, the
// lookups, its release through the allocator, and the check that refuses a
// malformed constant.
#include "Runtime/Audio/mixer/AudioMixerConstant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Runtime/Serialize/Writer/StoredByteOrder.h"
#include "Tests/Runtime/Audio/mixer/MixerConstantFixtures.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
using namespace audiomixer;
using namespace mixertests;

// Takes a mixer constant through its whole life with an allocator that counts: built, written,
// read back in four ways, searched, checked and destroyed. Reads fill a freshly created empty
// constant and allocate its arrays from the allocator handed to the transfer, so each constant
// must be destroyed with that same allocator. The leak tests rely on this by comparing the
// allocator's counts at the end. CheckAudioMixerConstant returns null for a sound constant and
// otherwise the text of the broken rule, which the tests compare word for word. Reading does not
// apply these rules, so a malformed constant can be read and then refused.
template <class Transfer> AudioMixerConstant* Read(const DynamicArray<uint8_t>& bytes, CountingAllocator& allocator)
{
    AudioMixerConstant* constant = CreateAudioMixerConstant(allocator);
    MemoryCacheReader reader(bytes);
    Transfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
    transfer.SetAllocator(&allocator);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    transfer.Transfer(*constant, "Base");
    EXPECT_FALSE(transfer.GetCachedReader().IsOutOfBounds());
    EXPECT_EQ(bytes.size(), transfer.GetCachedReader().End());
    return constant;
}

// bigEndian must match the byte order the form was stored in. The caller owns the result and
// destroys it with the same allocator.
AudioMixerConstant* ReadConvertingForm(const StoredForm& form, bool bigEndian, CountingAllocator& allocator)
{
    AudioMixerConstant* constant = CreateAudioMixerConstant(allocator);
    ReadConvertingWithAllocator(form, *constant, allocator, bigEndian);
    return constant;
}

// Compares one element or more from most arrays with the fixture's values. The function returns
// void because ASSERT needs that, and a failed ASSERT leaves only this function, so the caller
// still destroys the constant.
void ExpectWellFormed(const AudioMixerConstant& read)
{
    EXPECT_EQ(nullptr, CheckAudioMixerConstant(read));
    // The counts are asserted before the arrays are indexed, so a short read fails here instead of
    // reading past an array.
    ASSERT_EQ(3u, read.groups.count);
    ASSERT_EQ(3u, read.groupGUIDs.count);
    EXPECT_EQ(0, read.groups[2].parentConstantIndex);
    EXPECT_EQ(3u, read.groups[2].volumeIndex);
    EXPECT_TRUE(read.groups[2].mute);
    EXPECT_FALSE(read.groups[1].mute);
    EXPECT_EQ(11u, read.groupGUIDs[2].data[2]);
    ASSERT_EQ(3u, read.effects.count);
    EXPECT_EQ(kEffectSend, read.effects[1].type);
    // Effect 1 sends to effect 0, while its unused link must come back as kNoIndex and not as 0,
    // which would name a real effect.
    EXPECT_EQ(0u, read.effects[1].sendTargetEffectIndex);
    EXPECT_EQ(kNoIndex, read.effects[1].prevEffectIndex);
    ASSERT_EQ(1u, read.effects[0].parameterIndices.count);
    EXPECT_EQ(3u, read.effects[0].parameterIndices[0]);
    EXPECT_EQ(1u, read.numSideChainBuffers);
    ASSERT_EQ(2u, read.snapshots.count);
    ASSERT_EQ(4u, read.snapshots[1].values.count);
    EXPECT_EQ(-80.0f, read.snapshots[1].values[2]);
    ASSERT_EQ(1u, read.snapshots[1].transitionIndices.count);
    EXPECT_EQ(4u, read.snapshots[1].transitionTypes[0]);
    EXPECT_EQ(32u, read.snapshotGUIDs[1].data[0]);
    EXPECT_STREQ("Effects", GetGroupName(read, 2));
    // Plug-in types count up from kEffectFirstPlugin in the order of the names, so plus 1 is the
    // second name.
    EXPECT_STREQ("Flange", GetPluginEffectName(read, kEffectFirstPlugin + 1));
    // The count includes the terminators: "Paused" and its zero take the last 7 of the 14 bytes,
    // so the final zero is at index 13.
    EXPECT_EQ(14u, read.snapshotNameBuffer.count);
    EXPECT_EQ(2u, read.exposedParameterIndices[0]);
}

// Four reads of one constant must give equal results: plain, byte-swapped, and converting from
// each byte order. All of them share one allocator, so a leak in any read shows in the last check.
TEST(AudioMixerConstant, RoundTripsThroughEveryRead)
{
    CountingAllocator allocator;
    AudioMixerConstant* stored = MakeWellFormed(allocator);
    ASSERT_EQ(nullptr, CheckAudioMixerConstant(*stored));
    const DynamicArray<uint8_t> bytes = WriteToBytes(*stored);
    const StoredForm little = Store(*stored, false);
    const StoredForm big = Store(*stored, true);
    // Only the sizes are compared here; the contents are compared through the reads.
    EXPECT_EQ(bytes.size(), little.bytes.size());

    std::vector<AudioMixerConstant*> reads;
    reads.push_back(Read<BinaryReadTransfer>(bytes, allocator));
    reads.push_back(Read<SwappedBinaryReadTransfer>(big.bytes, allocator));
    reads.push_back(ReadConvertingForm(little, false, allocator));
    reads.push_back(ReadConvertingForm(big, true, allocator));
    for (size_t i = 0; i < reads.size(); ++i)
    {
        // The trace gives the position in the list: 0 plain, 1 swapped, 2 converting from
        // little-endian, 3 converting from big-endian.
        SCOPED_TRACE(i);
        ExpectWellFormed(*reads[i]);
        DestroyAudioMixerConstant(reads[i], allocator);
    }
    DestroyAudioMixerConstant(stored, allocator);
    EXPECT_TRUE(allocator.live.empty());
}

// The stored form has 12 fields, eleven arrays and numSideChainBuffers. An empty array stores just
// its 4-byte count, so the size is 11 * 4 + 4 = 48.
TEST(AudioMixerConstant, EmptyConstantIsElevenZeroCountsAndZeroSideChainCount)
{
    CountingAllocator allocator;
    AudioMixerConstant* empty = CreateAudioMixerConstant(allocator);
    const DynamicArray<uint8_t> bytes = WriteToBytes(*empty);
    ASSERT_EQ(48u, bytes.size());
    for (uint8_t byte : bytes)
        EXPECT_EQ(0, byte);
    DestroyAudioMixerConstant(empty, allocator);
    // Only the record was ever allocated and freed.
    EXPECT_EQ(1, allocator.allocated);
    EXPECT_EQ(1, allocator.freed);
}

TEST(AudioMixerConstant, GroupWithOnlyMuteIsSixteenBytesInFieldOrder)
{
    CountingAllocator allocator;
    AudioMixerConstant* constant = CreateAudioMixerConstant(allocator);
    // The values differ so that swapped fields would show. Parent 7 names no group here, which is
    // fine because writing does not check the constant.
    Fill(constant->groups, allocator, {GroupConstant{7, 8, 9, true}});
    const DynamicArray<uint8_t> bytes = WriteToBytes(*constant);
    // The group count, then the group's 16 bytes.
    ASSERT_GE(bytes.size(), 20u);
    // Count 1, then 7, 8 and 9 as 4-byte little-endian words, then mute as a single byte 1 with
    // three zero bytes filling the group up to 16.
    const uint8_t expected[] = {1, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(expected, bytes.data(), sizeof(expected)));
    // The one group adds its 16 bytes to the 48 of an empty constant, because its count word was
    // already there.
    EXPECT_EQ(48u + 16u, bytes.size());
    DestroyAudioMixerConstant(constant, allocator);
}

// Pins the order, names and types of the top-level fields. The fields inside the array elements
// are not looked at.
TEST(AudioMixerConstant, TypeTreeNamesTheRecordsAndFields)
{
    CountingAllocator allocator;
    AudioMixerConstant* constant = CreateAudioMixerConstant(allocator);
    TypeTree tree;
    GenerateTypeTree(*constant, tree, kNoTransferInstructionFlags);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("AudioMixerConstant", root.Type());
    std::vector<std::string> children;
    // Siblings are walked with Next until the null iterator; each entry is put together as name,
    // colon, type.
    for (TypeTreeIterator child = root.Children(); !child.IsNull(); child = child.Next())
        children.push_back(std::string(child.Name()) + ":" + child.Type());
    const std::vector<std::string> expected = {"groups:vector",
                                               "groupGUIDs:vector",
                                               "effects:vector",
                                               "effectGUIDs:vector",
                                               "numSideChainBuffers:unsigned int",
                                               "snapshots:vector",
                                               "snapshotGUIDs:vector",
                                               "groupNameBuffer:vector",
                                               "snapshotNameBuffer:vector",
                                               "pluginEffectNameBuffer:vector",
                                               "exposedParameterNames:vector",
                                               "exposedParameterIndices:vector"};
    EXPECT_EQ(expected, children);
    DestroyAudioMixerConstant(constant, allocator);
}

TEST(AudioMixerConstant, LookupsByNameGuidAndPluginType)
{
    CountingAllocator allocator;
    AudioMixerConstant* constant = MakeWellFormed(allocator);
    EXPECT_EQ(1u, FindSnapshotByName(*constant, "Paused"));
    EXPECT_EQ(kNoIndex, FindSnapshotByName(*constant, "Missing"));
    // Two equal hashes: the lower index wins; the empty name is hash 0.
    constant->snapshots[0].nameHash = MixerNameHash("Paused");
    EXPECT_EQ(0u, FindSnapshotByName(*constant, "Paused"));
    // Neither snapshot has hash 0 yet, so the empty name finds nothing. Once snapshot 1 gets hash
    // 0 it is found like any other.
    EXPECT_EQ(kNoIndex, FindSnapshotByName(*constant, ""));
    constant->snapshots[1].nameHash = 0;
    EXPECT_EQ(1u, FindSnapshotByName(*constant, ""));
    // The exposed position, not the value index 2 it overrides.
    EXPECT_EQ(0u, FindExposedParameter(*constant, "MusicVolume"));
    EXPECT_EQ(kNoIndex, FindExposedParameter(*constant, "EffectsVolume"));
    // The second GUID differs from the first in its last word only, so a comparison that skipped
    // that word would find group 1 again.
    EXPECT_EQ(1u, FindGroupByGUID(*constant, GUID{{5, 6, 7, 8}}));
    EXPECT_EQ(kNoIndex, FindGroupByGUID(*constant, GUID{{5, 6, 7, 9}}));
    // Type 1000 is the first plug-in name and 1002 the third.
    EXPECT_STREQ("Echo", GetPluginEffectName(*constant, 1000));
    EXPECT_STREQ("Pitch", GetPluginEffectName(*constant, 1002));
    DestroyAudioMixerConstant(constant, allocator);
}

TEST(AudioMixerConstant, DestroyFreesEveryArrayOnceThenTheRecord)
{
    CountingAllocator allocator;
    AudioMixerConstant* constant = MakeWellFormed(allocator);
    // Taken before the destroy, so it counts the record and all its arrays. An equal number of
    // frees together with an empty live set means that nothing leaked.
    const int allocated = allocator.allocated;
    DestroyAudioMixerConstant(constant, allocator);
    EXPECT_EQ(allocated, allocator.freed);
    EXPECT_TRUE(allocator.live.empty());
}

// Stored bytes of the well-formed constant with one 4-byte word replaced.
DynamicArray<uint8_t> WithWord(const DynamicArray<uint8_t>& bytes, size_t wordOffset, uint32_t value)
{
    // Works on a copy, so the caller's bytes can be used again. The word at wordOffset must lie
    // wholly inside the bytes.
    DynamicArray<uint8_t> changed = bytes;
    std::memcpy(changed.data() + wordOffset, &value, 4);
    return changed;
}

// Each array stores its own count, so a stream can hold three groups and two GUIDs and still be
// read to its end. Only the check notices the difference.
TEST(AudioMixerConstant, UnequalSharedCountsAreRejected)
{
    CountingAllocator allocator;
    AudioMixerConstant* stored = MakeWellFormed(allocator);
    const DynamicArray<uint8_t> bytes = WriteToBytes(*stored);
    // The group GUIDs' count follows the count and three 16-byte groups.
    const size_t guidCount = 4 + 3 * 16;
    uint32_t storedCount = 0;
    // Proves that the offset really hits the GUIDs' count; if the group layout changed, the test
    // would stop here and not damage some other field.
    std::memcpy(&storedCount, bytes.data() + guidCount, 4);
    ASSERT_EQ(3u, storedCount);
    // Two GUIDs only: the stream shrinks by one GUID.
    DynamicArray<uint8_t> shorter = WithWord(bytes, guidCount, 2);
    // Removes the first GUID, bytes 56 to 71, to match the lowered count. If it stayed, the third
    // GUID would be read as the start of the effects.
    shorter.erase(shorter.begin() + guidCount + 4, shorter.begin() + guidCount + 4 + 16);
    AudioMixerConstant* read = Read<BinaryReadTransfer>(shorter, allocator);
    EXPECT_EQ(3u, read->groups.count);
    EXPECT_EQ(2u, read->groupGUIDs.count);
    EXPECT_STREQ("the group GUIDs differ in count from the groups", CheckAudioMixerConstant(*read));
    DestroyAudioMixerConstant(read, allocator);
    DestroyAudioMixerConstant(stored, allocator);
}

// Each case breaks one rule in a fresh well-formed constant and expects exactly that rule's text.
// A case must not break an earlier rule as well, or the check would report that one instead.
TEST(AudioMixerConstant, CheckNamesTheFirstRuleBroken)
{
    struct Case
    {
        const char* rule;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*breakIt)(AudioMixerConstant&, CountingAllocator&);
    } cases[] = {
        {"there is no snapshot",
         [](AudioMixerConstant& c, CountingAllocator&) {
             // Both counts go to 0 together, so the snapshots and their GUIDs still agree and only
             // the missing snapshot is left to report.
             c.snapshots.count = 0;
             c.snapshotGUIDs.count = 0;
         }},
        {"the snapshots differ in value count",
         [](AudioMixerConstant& c, CountingAllocator&) {
             c.snapshots[1].values.count = 3;
         }},
        {"a snapshot's transition index is out of range",
         [](AudioMixerConstant& c, CountingAllocator&) {
             // Each snapshot has four values, indices 0 to 3, so 4 is the first index out of
             // range. The pitch, wet-level and exposed cases use the same bound.
             c.snapshots[1].transitionIndices[0] = 4;
         }},
        {"group 0 is not the root",
         [](AudioMixerConstant& c, CountingAllocator&) {
             c.groups[0].parentConstantIndex = 1;
         }},
        // A later parent could close a cycle.
        {"a group's parent is not an earlier group",
         [](AudioMixerConstant& c, CountingAllocator&) {
             c.groups[1].parentConstantIndex = 2;
         }},
        {"a group's parent is not an earlier group",
         [](AudioMixerConstant& c, CountingAllocator&) {
             // A group must come after its parent, so naming itself is refused just like naming a
             // later group.
             c.groups[1].parentConstantIndex = 1;
         }},
        {"a group's value index is out of range",
         [](AudioMixerConstant& c, CountingAllocator&) {
             c.groups[1].pitchIndex = 4;
         }},
        {"an effect has type 0",
         [](AudioMixerConstant& c, CountingAllocator&) {
             c.effects[2].type = 0;
         }},
        {"an effect's group index is out of range",
         [](AudioMixerConstant& c, CountingAllocator&) {
             // With three groups and three effects, 3 is one past the end for this index and for
             // the send target in the next case.
             c.effects[0].groupConstantIndex = 3;
         }},
        {"an effect's effect index is out of range",
         [](AudioMixerConstant& c, CountingAllocator&) {
             c.effects[1].sendTargetEffectIndex = 3;
         }},
        {"an effect's value index is out of range",
         [](AudioMixerConstant& c, CountingAllocator&) {
             c.effects[0].parameterIndices[0] = 9;
         }},
        {"an effect's value index is out of range",
         [](AudioMixerConstant& c, CountingAllocator&) {
             c.effects[1].wetMixLevelIndex = 4;
         }},
        {"a plug-in effect has no name",
         [](AudioMixerConstant& c, CountingAllocator&) {
             // The names cover types 1000 to 1002, so 1003 is the first plug-in type without one.
             c.effects[2].type = 1003;
         }},
        {"the side-chain buffer count differs from the effects that need one",
         [](AudioMixerConstant& c, CountingAllocator&) {
             // Turning the send into a receive changes how many effects need a buffer, while the
             // stored count stays 1.
             c.effects[1].type = kEffectReceive;
         }},
        {"the side-chain buffer count differs from the effects that need one",
         [](AudioMixerConstant& c, CountingAllocator&) {
             c.numSideChainBuffers = 0;
         }},
        {"an exposed parameter's value index is out of range",
         [](AudioMixerConstant& c, CountingAllocator&) {
             c.exposedParameterIndices[0] = 4;
         }},
        {"the exposed parameter indices differ in count from their names",
         [](AudioMixerConstant& c, CountingAllocator&) {
             c.exposedParameterIndices.count = 0;
         }},
        {"a name buffer is not terminated",
         [](AudioMixerConstant& c, CountingAllocator&) {
             // Overwrites the last byte of the buffer, the zero that ends "Paused".
             c.snapshotNameBuffer[13] = 'x';
         }},
        {"the group name buffer has fewer names than groups",
         [](AudioMixerConstant& c, CountingAllocator&) {
             // The text is untouched; the shorter count alone leaves fewer than three names for
             // three groups.
             c.groupNameBuffer.count = 13;
         }},
    };
    for (const Case& test : cases)
    {
        // Two rules appear twice or more in the table, so the trace narrows a failure down to the
        // rule, not always to the case.
        SCOPED_TRACE(test.rule);
        CountingAllocator allocator;
        AudioMixerConstant* constant = MakeWellFormed(allocator);
        // Counts cut by a case are put back so every array is freed.
        const uint32_t snapshots = constant->snapshots.count;
        const uint32_t values = constant->snapshots[1].values.count;
        const uint32_t exposed = constant->exposedParameterIndices.count;
        const uint32_t groupNames = constant->groupNameBuffer.count;
        test.breakIt(*constant, allocator);
        EXPECT_STREQ(test.rule, CheckAudioMixerConstant(*constant));
        constant->snapshots.count = snapshots;
        constant->snapshots[1].values.count = values;
        constant->exposedParameterIndices.count = exposed;
        constant->groupNameBuffer.count = groupNames;
        DestroyAudioMixerConstant(constant, allocator);
    }
}

// The check takes an optional function that says, by plug-in name, whether an effect is a
// side-chain target. With Flange named as one, two effects need a buffer, so the stored 1 is
// refused and 2 is accepted.
TEST(AudioMixerConstant, PluginSideChainTargetsCountTowardTheBuffers)
{
    CountingAllocator allocator;
    AudioMixerConstant* constant = MakeWellFormed(allocator);
    const auto flangeIsTarget = [](const char* name) {
        return std::strcmp(name, "Flange") == 0;
    };
    EXPECT_STREQ("the side-chain buffer count differs from the effects that need one",
                 CheckAudioMixerConstant(*constant, flangeIsTarget));
    constant->numSideChainBuffers = 2;
    EXPECT_EQ(nullptr, CheckAudioMixerConstant(*constant, flangeIsTarget));
    DestroyAudioMixerConstant(constant, allocator);
}
}  // namespace
