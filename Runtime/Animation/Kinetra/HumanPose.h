// The humanoid pose records of the animation runtime: a goal (an end
// effector's transform, its weights and hint), a hand pose (the grab
// transform and 20 finger degrees of freedom) and the body pose (root
// transform, look-at, four goals, two hands and 52 body degrees of
// freedom). The constants hold them inline; the transfers keep at most the
// fixed counts of a stored array.
#pragma once

#include <cstddef>

#include "Runtime/Animation/Kinetra/BlobTransfers.h"
#include "Runtime/Animation/Kinetra/MathRecords.h"

namespace kinetra
{
constexpr size_t kGoalCount = 4;
constexpr size_t kHandDoFCount = 20;
constexpr size_t kBodyDoFCount = 52;

struct HumanGoal
{
    DECLARE_SERIALIZE(HumanGoal)

    math::xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
    math::float4 m_HintT;
    float m_HintWeightT = 0.0f;
};

struct HandPose
{
    DECLARE_SERIALIZE(HandPose)

    math::xform m_GrabX;
    StaticArray<float, kHandDoFCount> m_DoFArray;
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;
};

struct HumanPose
{
    DECLARE_SERIALIZE(HumanPose)

    math::xform m_RootX;
    math::float4 m_LookAtPosition;
    math::float4 m_LookAtWeight;
    StaticArray<HumanGoal, kGoalCount> m_GoalArray;
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    StaticArray<float, kBodyDoFCount> m_DoFArray;
};

template <class TransferFunction> void HumanGoal::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_X);
    TRANSFER(m_WeightT);
    TRANSFER(m_WeightR);
    TRANSFER(m_HintT);
    TRANSFER(m_HintWeightT);
}

template <class TransferFunction> void HandPose::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_GrabX);
    TRANSFER(m_DoFArray);
    TRANSFER(m_Override);
    TRANSFER(m_CloseOpen);
    TRANSFER(m_InOut);
    TRANSFER(m_Grab);
}

template <class TransferFunction> void HumanPose::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_RootX);
    TRANSFER(m_LookAtPosition);
    TRANSFER(m_LookAtWeight);
    TRANSFER(m_GoalArray);
    TRANSFER(m_LeftHandPose);
    TRANSFER(m_RightHandPose);
    TRANSFER(m_DoFArray);
}
}  // namespace kinetra
