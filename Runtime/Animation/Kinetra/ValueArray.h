// Value arrays of the animation runtime: a ValueArrayConstant lists values
// by ID, type and index within their type; a ValueArray holds the values of
// such a constant in one array per type; a ValueArrayMask holds one flag
// per value of the five types bindings write. All are carved from an Allocator and freed
// through it.
#pragma once

#include <cstdint>
#include <new>

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/BlobTransfers.h"
#include "Runtime/Animation/Kinetra/MathRecords.h"

namespace kinetra
{
// The value types of a ValueConstant's m_Type.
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

// The per-type arrays of values and masks, in this order.
enum ValueArraySlot : uint32_t
{
    kFloatValues,
    kIntValues,
    kPositionValues,
    kRotationValues,
    kScaleValues,
    kValueArraySlotCount,
};
// The slot of a value type; kValueArraySlotCount for a type without one.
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

// One array per typed value, bools (and triggers) first; stored as a
// constant's default values and carved from an allocator at run time.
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

struct ValueArrayMask
{
    uint32_t counts[kValueArraySlotCount] = {};
    bool* masks[kValueArraySlotCount] = {};
};

// `count` float entries, each indexed by its position.
ValueArrayConstant* CreateValueArrayConstant(uint32_t count, memory::Allocator& allocator);
// The first `count` entries of `source` (at most all of them).
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);
// The position of the first entry whose m_ID is `id`; −1 for none.
int32_t FindValueIndex(const ValueArrayConstant& constant, uint32_t id);
// The number of entries of one value type.
uint32_t CountValues(const ValueArrayConstant& constant, ValueType type);

// Bools false, floats and integers zero, positions (0, 0, 0, 0), rotations
// identity, scales (1, 1, 1, 1); bools and triggers share the bool array.
ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);

// Every flag false.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);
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
