// The parts of an animator controller's constant that binding reads: its
// layers, each with the skeleton mask that weights transform paths, and its
// parameters as a value array constant with their default values.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
struct SkeletonMaskElement
{
    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;
};

struct SkeletonMask
{
    OffsetPtrArray<SkeletonMaskElement> m_Data;
};

struct LayerConstant
{
    OffsetPtr<SkeletonMask> m_SkeletonMask;
};

struct ControllerConstant
{
    OffsetPtrArray<OffsetPtr<LayerConstant>> m_LayerArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;
};

// The layer's mask elements; none for a layer without mask.
inline const OffsetPtrArray<SkeletonMaskElement>* LayerMaskElements(const ControllerConstant& controller,
                                                                    uint32_t layer)
{
    const LayerConstant* constant = controller.m_LayerArray[layer].Get();
    const SkeletonMask* mask = constant != nullptr ? constant->m_SkeletonMask.Get() : nullptr;
    return mask != nullptr ? &mask->m_Data : nullptr;
}
}  // namespace kinetra
