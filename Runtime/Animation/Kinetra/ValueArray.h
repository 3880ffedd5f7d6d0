// Value sets of the animation runtime: a ValueArrayConstant lists values by
// ID, kind and index within their kind's slot; a ValueArray holds the
// values of such a constant in six slots (bools with triggers, ints, floats,
// positions, quaternions, scales); a ValueArrayMask holds one flag byte per
// value in the same slots, its bool slot always empty because no layer
// writes bools. All are carved from an Allocator and freed through it; the
// copies and mask operations allocate nothing.
#pragma once

#include <cstdint>
#include <new>

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/BlobTransfers.h"
#include "Runtime/Animation/Kinetra/MathRecords.h"

namespace kinetra
{
// The value kinds of a ValueConstant's m_Type; codes 2, 5 and 10 take no slot.
enum ValueType : uint32_t
{
    kFloatValueType = 1,
    kIntValueType = 3,
    kBoolValueType = 4,
    kPositionValueType = 6,
    kRotationValueType = 7,
    kScaleValueType = 8,
    kTriggerValueType = 9,
    kNoValueType = 10,
};

// The slots of a ValueArray and a ValueArrayMask, in their stored order.
enum ValueArraySlot : uint32_t
{
    kBoolValues,
    kIntValues,
    kFloatValues,
    kPositionValues,
    kRotationValues,
    kScaleValues,
    kValueArraySlotCount,
};
// The slot of a value kind (bools and triggers share one); kValueArraySlotCount
// for a kind without one.
ValueArraySlot SlotOfValueType(uint32_t type);

// `count` copies of `initial` in the allocator; null for 0 or when refused.
template <class T> T* NewArrayInArena(memory::Allocator& allocator, uint32_t count, const T& initial = T())
{
    if (count == 0)
        return nullptr;
    auto* elements = static_cast<T*>(allocator.Allocate(uint64_t(count) * sizeof(T), alignof(T)));
    for (uint32_t i = 0; elements != nullptr && i < count; ++i)
        new (elements + i) T(initial);
    return elements;
}
inline void DeallocateIfAny(memory::Allocator& allocator, void* pointer)
{
    if (pointer != nullptr)
        allocator.Deallocate(pointer);
}
// Parallel arrays of `count` default elements each; false when any was
// refused (those that were had stay for the owner's free).
template <class... T>
bool NewArraysInArena(memory::Allocator& allocator, uint32_t count, T*&... arrays)
{
    ((arrays = NewArrayInArena<T>(allocator, count)), ...);
    return count == 0 || ((arrays != nullptr) && ...);
}
template <class... T>
void DeallocateArrays(memory::Allocator& allocator, T*... arrays)
{
    (DeallocateIfAny(allocator, arrays), ...);
}

// One array per slot; stored as a constant's default values and carved from
// an allocator at run time. Four-float elements are 16-byte aligned, and
// positions and scales use their first three lanes.
struct ValueArray
{
    DECLARE_SERIALIZE(ValueArray)

    OffsetPtrArray<bool> m_BoolValues;
    OffsetPtrArray<int32_t> m_IntValues;
    OffsetPtrArray<float> m_FloatValues;
    OffsetPtrArray<math::float4> m_PositionValues;
    OffsetPtrArray<math::float4> m_QuaternionValues;
    OffsetPtrArray<math::float4> m_ScaleValues;
};

// A slot's flag bytes, self-relative so that a mask held in an animator's
// memory stays valid in the memory's flat copy; it reads as a plain pointer.
struct MaskFlags : OffsetPtr<uint8_t>
{
    using OffsetPtr<uint8_t>::operator=;
    operator uint8_t*() const { return Get(); }
};

// A flag byte per value: 0 clear, anything else set (the raw byte is kept).
struct ValueArrayMask
{
    uint32_t counts[kValueArraySlotCount] = {};
    MaskFlags masks[kValueArraySlotCount];
};

// --- Constants ---------------------------------------------------------------

// `count` entries of one kind, m_Index 0 to count − 1, IDs 0; no entry array
// for 0. Null when the allocator refuses (nothing is left allocated).
ValueArrayConstant* MakeValueArrayConstant(ValueType kind, uint32_t count, memory::Allocator& allocator);
// The first `count` entries of `source`, which must hold that many.
ValueArrayConstant* CloneValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                            memory::Allocator& allocator);
void FreeValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);
// The entry position (not its m_Index) of the first entry whose m_ID is
// `id`; −1 for none or a null constant.
int32_t FindValueByID(const ValueArrayConstant* constant, uint32_t id);
// The number of entries of one value kind.
uint32_t CountValues(const ValueArrayConstant& constant, ValueType type);
// The number of entries a slot holds (bools and triggers both in kBoolValues).
uint32_t CountSlotValues(const ValueArrayConstant& constant, ValueArraySlot slot);

// --- Arrays ----------------------------------------------------------------------

// Bools false, floats and integers zero, positions (0, 0, 0, 0), rotations
// identity, scales (1, 1, 1, 1). Null when the allocator refuses.
ValueArray* MakeValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator);
void FreeValueArray(ValueArray* values, memory::Allocator& allocator);

// Every slot's common prefix.
void CopyAllValues(const ValueArray& source, ValueArray& destination);
// The destination's ints, floats, positions, quaternions and scales where
// the mask is set (Masked) or clear (Unmasked). Bools are never masked:
// they count as unwritten, so the masked copy takes the source's bools and
// the unmasked copy leaves them. Source and mask hold at least the
// destination's counts.
void CopyMaskedValues(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);
void CopyUnmaskedValues(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);
// map[i] is the source entry of destination entry i (−1 for none); entries of
// different kinds are skipped. The arrays must be made from their constants.
void CopyValuesByDestinationMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                                const ValueArrayConstant& destinationConstant, ValueArray& destination,
                                const int32_t* map);
// map[i] is the destination entry of source entry i (−1 for none).
void CopyValuesBySourceMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                           const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map);

// --- Masks -----------------------------------------------------------------------

// Every flag clear. Null when the allocator refuses.
ValueArrayMask* MakeValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator);
void FreeValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);
void FillValueArrayMask(ValueArrayMask& mask, uint8_t flag);
// Over the destination's counts; the source holds at least as many flags.
void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
// A set destination flag becomes 1, a clear one takes the source's byte.
void UniteValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
// A set destination flag takes the source's byte, a clear one stays 0.
void IntersectValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
// Every flag exclusive-or 1.
void FlipValueArrayMask(ValueArrayMask& mask);

template <class TransferFunction>
void ValueArray::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_BoolValues);
    transfer.Align();
    TRANSFER(m_IntValues);
    TRANSFER(m_FloatValues);
    TRANSFER(m_PositionValues);
    TRANSFER(m_QuaternionValues);
    TRANSFER(m_ScaleValues);
}
}  // namespace kinetra
