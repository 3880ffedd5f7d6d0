// Value sets: how a constant's kinds fill the six slots and the masks, the
// copies between arrays (by position, by mask and by entry maps), the mask
// operations, the lookup by ID and makes that an allocator refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "Tests/Runtime/Animation/Kinetra/ValueSetFixtures.h"

namespace
{
using namespace kinetra;
using valuesets::RecordedAllocator;
using valuesets::ValueSet;

// One value of every kind, the two kinds without a slot and a second float.
ValueSet EveryKind(memory::Allocator& allocator)
{
    // Indices count within a slot and not within a kind: trigger 19 takes index 1 because bool 14
    // holds index 0 of the bool slot they share. Entries 12, 15 and 20 reserve nothing, so 11
    // entries give 8 stored values.
    return ValueSet({{11, kFloatValueType, 0},
                     {12, 2, 0},
                     {13, kIntValueType, 0},
                     {14, kBoolValueType, 0},
                     {15, 5, 0},
                     {16, kPositionValueType, 0},
                     {17, kRotationValueType, 0},
                     {18, kScaleValueType, 0},
                     {19, kTriggerValueType, 1},
                     {20, kNoValueType, 0},
                     {21, kFloatValueType, 1}},
                    allocator);
}

bool Equal(const math::float4& a, const math::float4& b)
{
    // An exact comparison is enough because the tests compare values that were set or copied,
    // never computed. A tolerance would hide a copy that mixes up lanes slightly.
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

TEST(ValueArrays, KindsFillTheirSlotsWithTheirInitialValues)
{
    RecordedAllocator allocator;
    ValueSet set = EveryKind(allocator);
    ValueArray& values = set.Values();
    // The size is 2 for one bool entry and one trigger entry, since triggers are stored as bools.
    EXPECT_EQ(2u, values.m_BoolValues.size());
    EXPECT_EQ(1u, values.m_IntValues.size());
    EXPECT_EQ(2u, values.m_FloatValues.size());
    EXPECT_EQ(1u, values.m_PositionValues.size());
    EXPECT_EQ(1u, values.m_QuaternionValues.size());
    EXPECT_EQ(1u, values.m_ScaleValues.size());
    EXPECT_FALSE(values.m_BoolValues[0] || values.m_BoolValues[1]);
    EXPECT_EQ(0, values.m_IntValues[0]);
    EXPECT_EQ(0.0f, values.m_FloatValues[1]);
    EXPECT_TRUE(Equal({0, 0, 0, 0}, values.m_PositionValues[0]));
    // Zero is no neutral value for every slot: a rotation starts as the identity quaternion, with
    // w = 1, and a scale starts as ones.
    EXPECT_TRUE(Equal({0, 0, 0, 1}, values.m_QuaternionValues[0]));
    EXPECT_TRUE(Equal({1, 1, 1, 1}, values.m_ScaleValues[0]));
    // The vector slots must start on 16-byte boundaries even though they follow bools, ints and
    // floats of odd sizes. This set has 2 bools, so a slot placed without padding would show here.
    for (const math::float4* lanes :
         {values.m_PositionValues.begin(), values.m_QuaternionValues.begin(), values.m_ScaleValues.begin()})
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(lanes) % 16);

    // Masks leave bools and triggers out.
    ValueArrayMask& mask = set.Mask(0);
    // Indexed by slot, beginning with bools, ints and floats. The leading 0 stands beside a bool
    // slot of size 2 in the array, so mask counts and array sizes must not be used for one
    // another.
    const uint32_t expected[kValueArraySlotCount] = {0, 1, 2, 1, 1, 1};
    for (uint32_t slot = 0; slot < kValueArraySlotCount; ++slot)
        EXPECT_EQ(expected[slot], mask.counts[slot]) << slot;
    EXPECT_EQ(nullptr, mask.masks[kBoolValues]);
}

TEST(ValueArrays, AnEmptyConstantMakesOnlyHeadersAndEveryOperationDoesNothing)
{
    RecordedAllocator allocator;
    {
        ValueSet set({}, allocator);
        EXPECT_EQ(0u, set.constant->m_ValueArray.size());
        EXPECT_EQ(nullptr, set.constant->m_ValueArray.begin());
        // Taken after the constant is made, so the difference covers the two arrays and the mask
        // alone. One request apiece means no block is asked for when there are no values.
        const int before = allocator.requests;
        ValueArray& a = set.Values();
        ValueArray& b = set.Values();
        ValueArrayMask& mask = set.Mask();
        EXPECT_EQ(before + 3, allocator.requests);
        CopyAllValues(a, b);
        CopyMaskedValues(a, b, mask);
        CopyUnmaskedValues(a, b, mask);
        // The same mask serves as destination and source. With no flags to visit, the combining
        // calls have nothing to read or write.
        UniteValueArrayMask(mask, mask);
        IntersectValueArrayMask(mask, mask);
        FlipValueArrayMask(mask);
        CopyValueArrayMask(mask, mask);
        EXPECT_EQ(-1, FindValueByID(set.constant, 0));
    }
    // A null constant is accepted by the lookup and answers like an ID that is not there.
    EXPECT_EQ(-1, FindValueByID(nullptr, 0));
}

TEST(ValueArrays, BoolsAndTriggersAloneGiveAMaskOfNoFlags)
{
    RecordedAllocator allocator;
    ValueSet set({{1, kBoolValueType, 0}, {2, kTriggerValueType, 1}}, allocator);
    // The flag to fill with is 1 here, yet there is nothing to fill: the mask has no flags
    // although the array made from the same constant holds two bools.
    ValueArrayMask& mask = set.Mask();
    for (uint32_t slot = 0; slot < kValueArraySlotCount; ++slot)
        EXPECT_EQ(0u, mask.counts[slot]) << slot;
    EXPECT_EQ(2u, set.Values().m_BoolValues.size());
}

TEST(ValueArrays, MakeAndCloneOfAConstant)
{
    RecordedAllocator allocator;
    // A new constant numbers its entries 0, 1, 2 and gives them one kind. That suits a single
    // slot; a constant of mixed kinds has to overwrite the kind and index of its entries, as the
    // fixture does.
    ValueArrayConstant* made = MakeValueArrayConstant(kRotationValueType, 3, allocator);
    ASSERT_NE(nullptr, made);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(0u, made->m_ValueArray[i].m_ID);
        EXPECT_EQ(0u, made->m_ValueArray[i].m_TypeID);
        EXPECT_EQ(uint32_t(kRotationValueType), made->m_ValueArray[i].m_Type);
        EXPECT_EQ(i, made->m_ValueArray[i].m_Index);
    }
    // A marked ID in the last entry that the shorter clone keeps shows that contents are copied,
    // not just the count.
    made->m_ValueArray[1].m_ID = 77;
    ValueArrayConstant* clone = CloneValueArrayConstant(*made, 2, allocator);
    ASSERT_EQ(2u, clone->m_ValueArray.size());
    EXPECT_EQ(77u, clone->m_ValueArray[1].m_ID);
    // Cloning no entries still gives a constant of its own, with a null entry pointer, and it has
    // to be freed like the others.
    ValueArrayConstant* none = CloneValueArrayConstant(*made, 0, allocator);
    EXPECT_EQ(nullptr, none->m_ValueArray.begin());
    FreeValueArrayConstant(none, allocator);
    FreeValueArrayConstant(clone, allocator);
    FreeValueArrayConstant(made, allocator);
    // The free functions take null. The refusal test at the end of this file depends on it,
    // because it frees whatever a make returned.
    FreeValueArrayConstant(nullptr, allocator);
    FreeValueArray(nullptr, allocator);
    FreeValueArrayMask(nullptr, allocator);
}

TEST(ValueArrays, FindValueByIDGivesTheFirstEntryPosition)
{
    RecordedAllocator allocator;
    // ID 9 appears twice, at positions 1 and 2, and the lower position wins. The result is a
    // position in the constant, not an index in a slot: the entry found at 1 has slot index 0.
    ValueSet set({{5, kFloatValueType, 0}, {9, kIntValueType, 0}, {9, kFloatValueType, 1}}, allocator);
    EXPECT_EQ(1, FindValueByID(set.constant, 9));
    EXPECT_EQ(0, FindValueByID(set.constant, 5));
    EXPECT_EQ(-1, FindValueByID(set.constant, 4));
}

TEST(ValueArrays, CopyAllValuesCopiesEachSlotsCommonPrefix)
{
    RecordedAllocator allocator;
    // The layouts differ in both directions: two floats and one int against one float and two
    // ints. The common part is therefore one float and one int.
    ValueSet longer({{1, kFloatValueType, 0}, {2, kFloatValueType, 1}, {3, kIntValueType, 0}}, allocator);
    ValueSet shorter({{1, kFloatValueType, 0}, {3, kIntValueType, 0}, {4, kIntValueType, 1}}, allocator);
    ValueArray& from = longer.Values();
    ValueArray& to = shorter.Values();
    from.m_FloatValues[0] = 1.5f;
    from.m_FloatValues[1] = 2.5f;
    from.m_IntValues[0] = 7;
    // This value lies past the source's single int, so it must survive the copy. The source's 2.5
    // has no place in the destination and is dropped.
    to.m_IntValues[1] = 9;
    CopyAllValues(from, to);
    EXPECT_EQ(1.5f, to.m_FloatValues[0]);
    EXPECT_EQ(7, to.m_IntValues[0]);
    EXPECT_EQ(9, to.m_IntValues[1]);
}

// The masked and unmasked copies split every masked slot between them; bools
// count as unwritten, so only the masked copy takes them.
TEST(ValueArrays, MaskedCopiesSplitTheValuesAndTheMaskedOneTakesTheBools)
{
    RecordedAllocator allocator;
    ValueSet set = EveryKind(allocator);
    ValueArray& source = set.Values();
    // Each value set here differs from its slot's initial value, so a value that was copied can be
    // told from one left alone.
    source.m_BoolValues[0] = true;
    source.m_IntValues[0] = 4;
    source.m_FloatValues[0] = 1.0f;
    source.m_FloatValues[1] = 2.0f;
    source.m_PositionValues[0] = {1, 2, 3, 0};
    source.m_QuaternionValues[0] = {0, 1, 0, 0};
    source.m_ScaleValues[0] = {2, 2, 2, 1};
    ValueArrayMask& mask = set.Mask(0);
    mask.masks[kFloatValues][1] = 1;
    // The flag 3 selects the position just as 1 selects the float, so callers need not store
    // exactly 1.
    mask.masks[kPositionValues][0] = 3;

    // A fresh array holds the initial values, so whatever the masked copy skips reads as 0 or as
    // the identity. Earlier references stay valid, since the set keeps pointers and not the arrays
    // themselves.
    ValueArray& masked = set.Values();
    CopyMaskedValues(source, masked, mask);
    EXPECT_TRUE(masked.m_BoolValues[0]);
    EXPECT_EQ(0.0f, masked.m_FloatValues[0]);
    EXPECT_EQ(2.0f, masked.m_FloatValues[1]);
    EXPECT_TRUE(Equal({1, 2, 3, 0}, masked.m_PositionValues[0]));
    EXPECT_EQ(0, masked.m_IntValues[0]);
    EXPECT_TRUE(Equal({0, 0, 0, 1}, masked.m_QuaternionValues[0]));

    ValueArray& unmasked = set.Values();
    CopyUnmaskedValues(source, unmasked, mask);
    EXPECT_FALSE(unmasked.m_BoolValues[0]);
    EXPECT_EQ(1.0f, unmasked.m_FloatValues[0]);
    EXPECT_EQ(0.0f, unmasked.m_FloatValues[1]);
    EXPECT_TRUE(Equal({0, 0, 0, 0}, unmasked.m_PositionValues[0]));
    EXPECT_EQ(4, unmasked.m_IntValues[0]);
    EXPECT_TRUE(Equal({0, 1, 0, 0}, unmasked.m_QuaternionValues[0]));
    EXPECT_TRUE(Equal({2, 2, 2, 1}, unmasked.m_ScaleValues[0]));
}

// Source entries: float 0, int 0, trigger 0, position 0. Destination entries:
// int 0 (from the float: kinds differ), float 0 (unmapped), bool 0 (from the
// trigger: kinds differ), trigger 1 (from the trigger), position 0.
TEST(ValueArrays, MapCopiesSkipUnmappedEntriesAndDifferentKinds)
{
    RecordedAllocator allocator;
    ValueSet source(
        {{1, kFloatValueType, 0}, {2, kIntValueType, 0}, {3, kTriggerValueType, 0}, {4, kPositionValueType, 0}},
        allocator);
    ValueSet destination({{1, kIntValueType, 0},
                          {2, kFloatValueType, 0},
                          {3, kBoolValueType, 0},
                          {4, kTriggerValueType, 1},
                          {5, kPositionValueType, 0}},
                         allocator);
    ValueArray& from = source.Values();
    from.m_FloatValues[0] = 3.0f;
    from.m_IntValues[0] = 6;
    from.m_BoolValues[0] = true;
    from.m_PositionValues[0] = {7, 8, 9, 0};

    // One element per destination entry, naming the source entry to read or -1. Two destinations
    // may name the same source: entries 2 and 3 both read the trigger at source entry 2, and just
    // the one of equal kind receives it.
    const int32_t destinationMap[] = {0, -1, 2, 2, 3};
    ValueArray& byDestination = destination.Values();
    CopyValuesByDestinationMap(*source.constant, from, *destination.constant, byDestination, destinationMap);
    // One element per source entry, naming the destination entry to write or -1. The trigger can
    // have one target here, so the bool stays false because nothing maps to it, not because the
    // kinds differ.
    const int32_t sourceMap[] = {0, -1, 3, 4};
    ValueArray& bySource = destination.Values();
    CopyValuesBySourceMap(*source.constant, from, *destination.constant, bySource, sourceMap);
    for (const ValueArray* copied : {&byDestination, &bySource})
    {
        EXPECT_EQ(0, copied->m_IntValues[0]);
        EXPECT_EQ(0.0f, copied->m_FloatValues[0]);
        EXPECT_FALSE(copied->m_BoolValues[0]);
        // The value moves from bool index 0 to bool index 1: the slot index is taken from the
        // entry on either side, and the map holds entry positions alone.
        EXPECT_TRUE(copied->m_BoolValues[1]);
        EXPECT_TRUE(Equal({7, 8, 9, 0}, copied->m_PositionValues[0]));
    }
}

TEST(ValueArrays, MaskOperationsCombineFlagBytes)
{
    RecordedAllocator allocator;
    ValueSet set({{1, kFloatValueType, 0}, {2, kFloatValueType, 1}, {3, kFloatValueType, 2}, {4, kIntValueType, 0}},
                 allocator);
    ValueArrayMask& source = set.Mask(0);
    source.masks[kFloatValues][0] = 2;
    source.masks[kFloatValues][1] = 2;
    source.masks[kIntValues][0] = 1;
    struct Case
    {
        const char* operation;
        // A function object lets the flip, which takes one mask, run in the same table through a
        // lambda that ignores the source.
        std::function<void(ValueArrayMask&, const ValueArrayMask&)> apply;
        uint8_t floats[3];
        uint8_t ints;
    };
    // The destination before each operation: floats (5, 0, 0), int 0.
    const Case cases[] = {
        {"unite", &UniteValueArrayMask, {1, 2, 0}, 1},
        {"intersect", &IntersectValueArrayMask, {2, 0, 0}, 0},
        {"copy", &CopyValueArrayMask, {2, 2, 0}, 1},
        {"flip", [](ValueArrayMask& mask, const ValueArrayMask&) { FlipValueArrayMask(mask); }, {4, 1, 1}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.operation);
        // A new mask for every case, so no operation sees the result of the one before.
        ValueArrayMask& destination = set.Mask(0);
        destination.masks[kFloatValues][0] = 5;
        c.apply(destination, source);
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(c.floats[i], destination.masks[kFloatValues][i]) << i;
        EXPECT_EQ(c.ints, destination.masks[kIntValues][0]);
    }
}

// Whichever block the allocator refuses, the make gives null and leaves
// nothing allocated (the allocator checks at its end).
TEST(ValueArrays, AMakeThatIsRefusedABlockFreesWhatItHad)
{
    RecordedAllocator layout;
    // Made with an allocator that refuses nothing and that the makes below don't use, so the
    // constant's own blocks never enter their request counts. The allocator is declared first
    // because the set must release its blocks before the allocator checks for leaks.
    ValueSet set = EveryKind(layout);
    const std::pair<const char*, std::function<bool(memory::Allocator&)>> makes[] = {
        {"array",
         [&](memory::Allocator& a) {
             ValueArray* made = MakeValueArray(*set.constant, a);
             FreeValueArray(made, a);
             return made != nullptr;
         }},
        {"mask",
         [&](memory::Allocator& a) {
             ValueArrayMask* made = MakeValueArrayMask(*set.constant, a);
             FreeValueArrayMask(made, a);
             return made != nullptr;
         }},
        {"constant",
         [](memory::Allocator& a) {
             ValueArrayConstant* made = MakeValueArrayConstant(kFloatValueType, 4, a);
             FreeValueArrayConstant(made, a);
             return made != nullptr;
         }},
    };
    for (const auto& [name, make] : makes)
    {
        // A run without refusals tells how many requests the make needs. With n requests, the loop
        // then fails number 1 to n in turn, so every step of the make is interrupted once.
        RecordedAllocator counting;
        ASSERT_TRUE(make(counting)) << name;
        for (int refused = 1; refused <= counting.requests; ++refused)
        {
            // The allocator lives for one attempt, and its destructor reports any block the failed
            // make left behind.
            RecordedAllocator refusing(refused);
            EXPECT_FALSE(make(refusing)) << name << " refused at " << refused;
        }
    }
}
}  // namespace
