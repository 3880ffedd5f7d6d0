// Creating, copying and freeing value arrays, their constants and masks.
#include "Runtime/Animation/Kinetra/ValueArray.h"

#include <algorithm>

namespace kinetra
{
ValueArraySlot SlotOfValueType(uint32_t type)
{
    switch (type)
    {
    case kFloatValueType:
        return kFloatValues;
    case kIntValueType:
        return kIntValues;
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

ValueArrayConstant* CreateValueArrayConstant(uint32_t count, memory::Allocator& allocator)
{
    auto* constant = NewInArena<ValueArrayConstant>(allocator);
    if (constant == nullptr || !constant->m_ValueArray.Resize(allocator, count))
        return constant;
    for (uint32_t i = 0; i < count; ++i)
    {
        constant->m_ValueArray[i].m_Type = kFloatValueType;
        constant->m_ValueArray[i].m_Index = i;
    }
    return constant;
}

ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator)
{
    count = std::min(count, source.m_ValueArray.size());
    ValueArrayConstant* copy = CreateValueArrayConstant(count, allocator);
    if (copy != nullptr && copy->m_ValueArray.size() == count)
        std::copy(source.m_ValueArray.begin(), source.m_ValueArray.begin() + count, copy->m_ValueArray.begin());
    return copy;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    DeallocateIfAny(allocator, constant->m_ValueArray.begin());
    allocator.Deallocate(constant);
}

int32_t FindValueIndex(const ValueArrayConstant& constant, uint32_t id)
{
    for (uint32_t i = 0; i < constant.m_ValueArray.size(); ++i)
        if (constant.m_ValueArray[i].m_ID == id)
            return static_cast<int32_t>(i);
    return -1;
}

uint32_t CountValues(const ValueArrayConstant& constant, ValueType type)
{
    return static_cast<uint32_t>(std::count_if(constant.m_ValueArray.begin(), constant.m_ValueArray.end(),
                                               [&](const ValueConstant& value) { return value.m_Type == type; }));
}

namespace
{
template <class T>
bool FillArray(OffsetPtrArray<T>& array, memory::Allocator& allocator, uint32_t count, const T& initial)
{
    if (!array.Resize(allocator, count))
        return false;
    std::fill(array.begin(), array.end(), initial);
    return true;
}
}  // namespace

ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    auto* values = NewInArena<ValueArray>(allocator);
    if (values == nullptr)
        return nullptr;
    const bool filled =
        FillArray(values->m_BoolValues, allocator,
                  CountValues(constant, kBoolValueType) + CountValues(constant, kTriggerValueType), false) &&
        FillArray<int32_t>(values->m_IntValues, allocator, CountValues(constant, kIntValueType), 0) &&
        FillArray(values->m_FloatValues, allocator, CountValues(constant, kFloatValueType), 0.0f) &&
        FillArray(values->m_PositionValues, allocator, CountValues(constant, kPositionValueType),
                  math::float4{0, 0, 0, 0}) &&
        FillArray(values->m_QuaternionValues, allocator, CountValues(constant, kRotationValueType),
                  math::float4{0, 0, 0, 1}) &&
        FillArray(values->m_ScaleValues, allocator, CountValues(constant, kScaleValueType), math::float4{1, 1, 1, 1});
    if (!filled)
    {
        DestroyValueArray(values, allocator);
        return nullptr;
    }
    return values;
}

void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
{
    if (values == nullptr)
        return;
    DeallocateIfAny(allocator, values->m_BoolValues.begin());
    DeallocateIfAny(allocator, values->m_IntValues.begin());
    DeallocateIfAny(allocator, values->m_FloatValues.begin());
    DeallocateIfAny(allocator, values->m_PositionValues.begin());
    DeallocateIfAny(allocator, values->m_QuaternionValues.begin());
    DeallocateIfAny(allocator, values->m_ScaleValues.begin());
    allocator.Deallocate(values);
}

ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    auto* mask = NewInArena<ValueArrayMask>(allocator);
    if (mask == nullptr)
        return nullptr;
    constexpr ValueType kTypes[kValueArraySlotCount] = {kFloatValueType, kIntValueType, kPositionValueType,
                                                        kRotationValueType, kScaleValueType};
    for (uint32_t slot = 0; slot < kValueArraySlotCount; ++slot)
    {
        mask->counts[slot] = CountValues(constant, kTypes[slot]);
        mask->masks[slot] = NewArrayInArena(allocator, mask->counts[slot], false);
    }
    return mask;
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    if (mask == nullptr)
        return;
    for (bool* flags : mask->masks)
        DeallocateIfAny(allocator, flags);
    allocator.Deallocate(mask);
}
}  // namespace kinetra
