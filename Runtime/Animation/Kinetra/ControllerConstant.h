// The compiled animator controller: its layers (each running one state
// machine, or none at 0xFFFFFFFF, with masks and a blending mode), its state
// machines, and its parameters as a value array constant with their default
// values. Its indices come from files: ValidateControllerConstant checks
// every one before the constant is used, and readers index it without checks
// afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/Kinetra/StateMachineConstant.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
// A layer's state machine index when it runs none.
constexpr uint32_t kNoStateMachine = 0xFFFFFFFFu;

enum LayerBlendingMode : int32_t
{
    kLayerBlendingOverride = 0,
    kLayerBlendingAdditive = 1,
};

// One bit per humanoid pose element the layer animates.
struct HumanPoseMask
{
    DECLARE_SERIALIZE(HumanPoseMask)

    uint32_t word0 = 0;
    uint32_t word1 = 0;
};

struct SkeletonMaskElement
{
    DECLARE_SERIALIZE(SkeletonMaskElement)

    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;
};

struct SkeletonMask
{
    DECLARE_SERIALIZE(SkeletonMask)

    OffsetPtrArray<SkeletonMaskElement> m_Data;
};

struct LayerConstant
{
    DECLARE_SERIALIZE(LayerConstant)

    uint32_t m_StateMachineIndex = kNoStateMachine;
    uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    int32_t m_LayerBlendingMode = kLayerBlendingOverride;
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;

    // Every mode but additive blends as override.
    bool IsAdditive() const { return m_LayerBlendingMode == kLayerBlendingAdditive; }
};

struct ControllerConstant
{
    DECLARE_SERIALIZE(ControllerConstant)

    OffsetPtrArray<OffsetPtr<LayerConstant>> m_LayerArray;
    OffsetPtrArray<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;
};

// Drops every transition whose destination names neither a state nor a
// selector of its state machine (its ID, or for a selector transition
// 30000 + its selector, added to `droppedTransitions`), then checks every
// other index against the table it indexes, `clipCount` for the leaves'
// clip list. Empty when the constant may be used, else its first fault:
// a missing record, an index outside its table, two per-motion-set arrays
// of one state that differ in length, or selectors that lead back to
// themselves.
std::string ValidateControllerConstant(ControllerConstant& controller, uint32_t clipCount,
                                       std::vector<uint32_t>& droppedTransitions);

// The layer's mask elements; none for a layer without mask.
inline const OffsetPtrArray<SkeletonMaskElement>* LayerMaskElements(const ControllerConstant& controller,
                                                                    uint32_t layer)
{
    const LayerConstant* constant = controller.m_LayerArray[layer].Get();
    const SkeletonMask* mask = constant != nullptr ? constant->m_SkeletonMask.Get() : nullptr;
    return mask != nullptr ? &mask->m_Data : nullptr;
}

template <class TransferFunction>
void ControllerConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_LayerArray);
    TRANSFER(m_StateMachineArray);
    TRANSFER(m_Values);
    TRANSFER(m_DefaultValues);
}

template <class TransferFunction>
void HumanPoseMask::Transfer(TransferFunction& transfer)
{
    TRANSFER(word0);
    TRANSFER(word1);
}

template <class TransferFunction>
void SkeletonMaskElement::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_PathHash);
    TRANSFER(m_Weight);
}

template <class TransferFunction>
void SkeletonMask::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Data);
}

template <class TransferFunction>
void LayerConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_StateMachineIndex);
    TRANSFER(m_StateMachineMotionSetIndex);
    TRANSFER(m_BodyMask);
    TRANSFER(m_SkeletonMask);
    TRANSFER(m_Binding);
    transfer.Transfer(m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
    TRANSFER(m_DefaultWeight);
    TRANSFER(m_IKPass);
    TRANSFER(m_SyncedLayerAffectsTiming);
    transfer.Align();
}
}  // namespace kinetra
