// Value arrays of the animation runtime: a ValueArrayConstant lists values
// by ID, type and index within their type; a ValueArray holds the values of
// such a constant in one array per type; a ValueArrayMask holds one flag
// per value in the same shape. All are carved from an Allocator and freed
// through it.
#pragma once

#include <cstdint>
#include <new>

#include "Runtime/Animation/ClipMuscleConstant.h"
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

struct ValueArray
{
    uint32_t floatCount = 0;
    float* floatValues = nullptr;
    uint32_t intCount = 0;
    int32_t* intValues = nullptr;
    uint32_t positionCount = 0;
    math::float4* positionValues = nullptr;
    uint32_t rotationCount = 0;
    math::float4* rotationValues = nullptr;
    uint32_t scaleCount = 0;
    math::float4* scaleValues = nullptr;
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

// Floats and integers zero, positions (0, 0, 0, 0), rotations identity,
// scales (1, 1, 1, 1).
ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);

// Every flag false.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);
}  // namespace kinetra
