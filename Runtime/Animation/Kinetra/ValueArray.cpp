// Making, copying and freeing value sets, their constants and masks.
#include "Runtime/Animation/Kinetra/ValueArray.h"

#include <algorithm>

#include "Runtime/Core/Assert.h"

namespace kinetra
{
// Bools and triggers share one slot. A type without a slot gives the slot count, which equals no
// real slot, so such values are counted nowhere and the mapped copies pass over them.
ValueArraySlot SlotOfValueType(uint32_t type)
{
    switch (type)
    {
        case kBoolValueType:
        case kTriggerValueType:
            return kBoolValues;
        case kIntValueType:
            return kIntValues;
        case kFloatValueType:
            return kFloatValues;
        case kPositionValueType:
            return kPositionValues;
        case kRotationValueType:
            return kRotationValues;
        case kScaleValueType:
            return kScaleValues;
        default:
            return kValueArraySlotCount;
    }
}

// Builds a table whose entries all have one type.
ValueArrayConstant* MakeValueArrayConstant(ValueType kind, uint32_t count, memory::Allocator& allocator)
{
    auto* constant = NewInArena<ValueArrayConstant>(allocator);
    if (constant == nullptr)
        return nullptr;
    if (!constant->m_ValueArray.Resize(allocator, count))
    {
        // Only the table itself is released, as the resize that failed left no entries to free.
        allocator.Deallocate(constant);
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        constant->m_ValueArray[i].m_Type = kind;
        // With a single type all entries share one slot, so the position in the table is also the
        // index within the slot.
        constant->m_ValueArray[i].m_Index = i;
    }
    return constant;
}

// Takes the first `count` entries whole, so each keeps the slot index it had in the source.
ValueArrayConstant* CloneValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                            memory::Allocator& allocator)
{
    MOXEL_ASSERT_MSG(count <= source.m_ValueArray.size(), "a clone takes at most the source's entries");
    // The assert reports a count that is too large; the clamp keeps the copy inside the source
    // where asserts are compiled out.
    count = std::min(count, source.m_ValueArray.size());
    // The type is a placeholder that the copy below overwrites.
    ValueArrayConstant* copy = MakeValueArrayConstant(kNoValueType, count, allocator);
    if (copy != nullptr)
        std::copy(source.m_ValueArray.begin(), source.m_ValueArray.begin() + count, copy->m_ValueArray.begin());
    return copy;
}

void FreeValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // The entries go first, because their pointer is stored in the table.
    DeallocateIfAny(allocator, constant->m_ValueArray.begin());
    allocator.Deallocate(constant);
}

// Linear search that returns the first match when an ID occurs twice. The result is a position in
// the table; the place of the value in its slot is that entry's m_Index.
int32_t FindValueByID(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return -1;
    // Resolved once: an element access through the offset pointer is not
    // hoisted out of the loop.
    const ValueConstant* const begin = constant->m_ValueArray.begin();
    const ValueConstant* const end = constant->m_ValueArray.end();
    for (const ValueConstant* value = begin; value != end; ++value)
        if (value->m_ID == id)
            return static_cast<int32_t>(value - begin);
    return -1;
}

// Counts the exact type, so triggers are not among the bools. For the size of a slot use
// CountSlotValues: with 2 bools and 1 trigger this gives 2 for bools, while the bool slot holds 3.
uint32_t CountValues(const ValueArrayConstant& constant, ValueType type)
{
    return static_cast<uint32_t>(std::count_if(constant.m_ValueArray.begin(), constant.m_ValueArray.end(),
                                               [&](const ValueConstant& value) { return value.m_Type == type; }));
}

// Gives the array sizes for MakeValueArray and MakeValueArrayMask; because both use it, a set and
// a mask made from one constant agree in every slot the mask covers.
uint32_t CountSlotValues(const ValueArrayConstant& constant, ValueArraySlot slot)
{
    return static_cast<uint32_t>(
        std::count_if(constant.m_ValueArray.begin(), constant.m_ValueArray.end(),
                      [&](const ValueConstant& value) { return SlotOfValueType(value.m_Type) == slot; }));
}

namespace
{
// Calls visit(slot, a's array, b's array) for the six slots in stored order.
template <class A, class B, class Visit>
void VisitValueSlots(A& a, B& b, Visit&& visit)
{
    // The slot constant and the member must stay paired in each line, as callers use the slot to
    // pick the mask or to match a type. The visitor has to be generic, since the element types
    // differ.
    visit(kBoolValues, a.m_BoolValues, b.m_BoolValues);
    visit(kIntValues, a.m_IntValues, b.m_IntValues);
    visit(kFloatValues, a.m_FloatValues, b.m_FloatValues);
    visit(kPositionValues, a.m_PositionValues, b.m_PositionValues);
    visit(kRotationValues, a.m_QuaternionValues, b.m_QuaternionValues);
    visit(kScaleValues, a.m_ScaleValues, b.m_ScaleValues);
}

template <class T>
bool FillSlot(OffsetPtrArray<T>& array, memory::Allocator& allocator, uint32_t count, const T& initial)
{
    // The initial value is written to the whole array, so no element is left over from before the
    // resize.
    if (!array.Resize(allocator, count))
        return false;
    std::fill(array.begin(), array.end(), initial);
    return true;
}

// The masked copy of one slot: element i where the flag's being set equals `copyWhereSet`.
template <class T>
void CopySlotByFlags(const OffsetPtrArray<T>& source, OffsetPtrArray<T>& destination, const uint8_t* flags,
                     uint32_t flagCount, bool copyWhereSet)
{
    MOXEL_ASSERT(source.size() >= destination.size() && flagCount >= destination.size());
    // The shortest of the three lengths bounds the loop, so mismatched layouts copy the part they
    // share.
    const uint32_t count = std::min({source.size(), destination.size(), flagCount});
    // Any nonzero flag counts as set, not just 1.
    for (uint32_t i = 0; i < count; ++i)
        if ((flags[i] != 0) == copyWhereSet)
            destination[i] = source[i];
}

void CopyValuesByFlags(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask, bool copyWhereSet)
{
    VisitValueSlots(source, destination, [&](ValueArraySlot slot, const auto& from, auto& to) {
        if (slot == kBoolValues)
        {
            // No layer writes bools, so every bool is unwritten.
            if (copyWhereSet)
                std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
            return;
        }
        // From here on the slot has flags of its own, and the mask's count is passed along as a
        // bound on them.
        CopySlotByFlags(from, to, mask.masks[slot], mask.counts[slot], copyWhereSet);
    });
}

// The value of `from`'s entry at sourceIndex into `to`'s entry at
// destinationIndex when both are of one kind.
void CopyMappedValue(const ValueConstant& from, const ValueArray& source, const ValueConstant& to,
                     ValueArray& destination)
{
    // Compares types, not slots: a bool is not copied into a trigger although both live in the
    // same slot.
    if (from.m_Type != to.m_Type)
        return;
    const ValueArraySlot slot = SlotOfValueType(to.m_Type);
    // The element type depends on the slot, which is known only at run time, so the code visits
    // all six and acts on the one that matches. No slot matches a type without one, and nothing is
    // copied.
    VisitValueSlots(source, destination, [&](ValueArraySlot visited, const auto& values, auto& into) {
        if (visited != slot)
            return;
        MOXEL_ASSERT(from.m_Index < values.size() && to.m_Index < into.size());
        // Repeats the assert as a test, so an index outside its slot skips the copy instead of
        // reading or writing past the array.
        if (from.m_Index < values.size() && to.m_Index < into.size())
            into[to.m_Index] = values[from.m_Index];
    });
}

// The flags of one slot of `destination` combined with `source`'s.
template <class Combine>
void CombineMasks(ValueArrayMask& destination, const ValueArrayMask& source, Combine combine)
{
    // The bool slot is included but has a count of 0 in masks from MakeValueArrayMask, so its loop
    // does nothing.
    for (uint32_t slot = 0; slot < kValueArraySlotCount; ++slot)
    {
        MOXEL_ASSERT(source.counts[slot] >= destination.counts[slot]);
        // Destination flags past the source's count keep their value.
        const uint32_t count = std::min(source.counts[slot], destination.counts[slot]);
        for (uint32_t i = 0; i < count; ++i)
            destination.masks[slot][i] = combine(destination.masks[slot][i], source.masks[slot][i]);
    }
}
}  // namespace

ValueArray* MakeValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    auto* values = NewInArena<ValueArray>(allocator);
    if (values == nullptr)
        return nullptr;
    // The chain stops at the first array the allocator refuses. The arrays not reached are still
    // in their initial state, which the free call below has to accept.
    const bool filled =
        FillSlot(values->m_BoolValues, allocator, CountSlotValues(constant, kBoolValues), false) &&
        FillSlot<int32_t>(values->m_IntValues, allocator, CountSlotValues(constant, kIntValues), 0) &&
        FillSlot(values->m_FloatValues, allocator, CountSlotValues(constant, kFloatValues), 0.0f) &&
        FillSlot(values->m_PositionValues, allocator, CountSlotValues(constant, kPositionValues),
                 math::float4{0, 0, 0, 0}) &&
        FillSlot(values->m_QuaternionValues, allocator, CountSlotValues(constant, kRotationValues),
                 math::float4{0, 0, 0, 1}) &&
        FillSlot(values->m_ScaleValues, allocator, CountSlotValues(constant, kScaleValues), math::float4{1, 1, 1, 1});
    if (!filled)
    {
        FreeValueArray(values, allocator);
        return nullptr;
    }
    return values;
}

// Also frees a set that MakeValueArray filled only partly.
void FreeValueArray(ValueArray* values, memory::Allocator& allocator)
{
    if (values == nullptr)
        return;
    // The visitor takes two sets, so the same one is passed twice and the second array is ignored;
    // freeing through both would release each array twice.
    VisitValueSlots(*values, *values,
                    [&](ValueArraySlot, auto& array, auto&) { DeallocateIfAny(allocator, array.begin()); });
    allocator.Deallocate(values);
}

// Copies slot by slot without regard to flags. Where the sizes differ the shorter one counts, and
// the rest of a longer destination stays unchanged.
void CopyAllValues(const ValueArray& source, ValueArray& destination)
{
    VisitValueSlots(source, destination, [](ValueArraySlot, const auto& from, auto& to) {
        std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
    });
}

void CopyMaskedValues(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    CopyValuesByFlags(source, destination, mask, true);
}

void CopyUnmaskedValues(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    CopyValuesByFlags(source, destination, mask, false);
}

// The map has one entry per destination value, naming the source value to read. With map = {2,
// −1}, destination 0 takes source 2 and destination 1 keeps what it had.
void CopyValuesByDestinationMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                                const ValueArrayConstant& destinationConstant, ValueArray& destination,
                                const int32_t* map)
{
    for (uint32_t i = 0; i < destinationConstant.m_ValueArray.size(); ++i)
    {
        // Only −1 means unmapped; any other entry must be a valid position in the source table.
        if (map[i] == -1)
            continue;
        MOXEL_ASSERT(static_cast<uint32_t>(map[i]) < sourceConstant.m_ValueArray.size());
        CopyMappedValue(sourceConstant.m_ValueArray[static_cast<uint32_t>(map[i])], source,
                        destinationConstant.m_ValueArray[i], destination);
    }
}

// The same copy with the map turned round: one entry per source value, naming the destination to
// write. If two sources name one destination, the later one wins.
void CopyValuesBySourceMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                           const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map)
{
    for (uint32_t i = 0; i < sourceConstant.m_ValueArray.size(); ++i)
    {
        if (map[i] == -1)
            continue;
        MOXEL_ASSERT(static_cast<uint32_t>(map[i]) < destinationConstant.m_ValueArray.size());
        CopyMappedValue(sourceConstant.m_ValueArray[i], source,
                        destinationConstant.m_ValueArray[static_cast<uint32_t>(map[i])], destination);
    }
}

// Makes a mask with one byte per value, all clear, in the layout of the sets made from the same
// constant.
ValueArrayMask* MakeValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    auto* mask = NewInArena<ValueArrayMask>(allocator);
    if (mask == nullptr)
        return nullptr;
    // The bool slot stays empty: bools and triggers are never masked.
    for (uint32_t slot = kIntValues; slot < kValueArraySlotCount; ++slot)
    {
        const uint32_t count = CountSlotValues(constant, static_cast<ValueArraySlot>(slot));
        mask->masks[slot] = NewArrayInArena<uint8_t>(allocator, count, 0);
        // A slot without values may have a null array; only a missing array for a nonzero count is
        // a failure.
        if (count != 0 && mask->masks[slot] == nullptr)
        {
            FreeValueArrayMask(mask, allocator);
            return nullptr;
        }
        // Stored once the array exists, so a nonzero count means there are flags behind it.
        mask->counts[slot] = count;
    }
    return mask;
}

void FreeValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    if (mask == nullptr)
        return;
    // Covers masks that were made only partly, and the bool slot, whose array is never allocated
    // by MakeValueArrayMask.
    for (uint8_t* flags : mask->masks)
        DeallocateIfAny(allocator, flags);
    allocator.Deallocate(mask);
}

// Sets the whole mask to one flag, for instance 0 to clear it before clips are united into it.
void FillValueArrayMask(ValueArrayMask& mask, uint8_t flag)
{
    for (uint32_t slot = 0; slot < kValueArraySlotCount; ++slot)
        std::fill_n(mask.masks[slot].Get(), mask.counts[slot], flag);
}

void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CombineMasks(destination, source, [](uint8_t, uint8_t from) { return from; });
}

// A flag already set becomes 1, and a clear one takes the source's flag as it is.
// EvaluateStateSide uses this to gather in the layer's mask what any of its sources wrote.
void UniteValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CombineMasks(destination, source, [](uint8_t to, uint8_t from) { return to != 0 ? uint8_t(1) : from; });
}

// The destination flag survives only where the source is set too, and then holds the source's
// value.
void IntersectValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CombineMasks(destination, source, [](uint8_t to, uint8_t from) { return to != 0 ? from : uint8_t(0); });
}

// Flips the lowest bit only, so the flags have to be 0 or 1: a flag of 2 would become 3 and still
// count as set.
void FlipValueArrayMask(ValueArrayMask& mask)
{
    for (uint32_t slot = 0; slot < kValueArraySlotCount; ++slot)
        for (uint32_t i = 0; i < mask.counts[slot]; ++i)
            mask.masks[slot][i] ^= 1;
}
}  // namespace kinetra
