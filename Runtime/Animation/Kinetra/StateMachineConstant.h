// The state machines of a controller: states with their outgoing
// transitions, their blend trees per motion set and their playback
// settings; transitions from any state; and the selector nodes at the entry
// and exit of nested state machines, whose own transitions lead on. A
// destination below 30000 is a state, 30000 + i the selector node i. The
// state record is stored with version 2, which renamed "m_ID" to
// "m_PathID"; version 1 had no meaningful cycle offset.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "Runtime/Animation/Kinetra/BlendTreeConstant.h"

class ConvertingReadTransfer;

namespace kinetra
{
constexpr uint32_t kSelectorDestinationBase = 30000;

enum ConditionMode : uint32_t
{
    kConditionIf = 1,
    kConditionIfNot = 2,
    kConditionGreater = 3,
    kConditionLess = 4,
    kConditionEquals = 6,
    kConditionNotEqual = 7,
};

enum InterruptionSource : int32_t
{
    kInterruptionNone = 0,
    kInterruptionSource = 1,
    kInterruptionDestination = 2,
    kInterruptionSourceThenDestination = 3,
    kInterruptionDestinationThenSource = 4,
};

struct ConditionConstant
{
    DECLARE_SERIALIZE(ConditionConstant)

    uint32_t m_ConditionMode = kConditionIf;
    // The m_ID of the value tested.
    uint32_t m_EventID = 0;
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f;
};

struct TransitionConstant
{
    DECLARE_SERIALIZE(TransitionConstant)

    OffsetPtrArray<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    uint32_t m_DestinationState = 0;
    uint32_t m_FullPathID = 0;
    uint32_t m_ID = 0;
    uint32_t m_UserID = 0;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    float m_ExitTime = 0.9f;
    bool m_HasExitTime = false;
    bool m_HasFixedDuration = false;
    int32_t m_InterruptionSource = kInterruptionNone;
    bool m_OrderedInterruption = true;
    bool m_CanTransitionToSelf = false;
};

struct SelectorTransitionConstant
{
    DECLARE_SERIALIZE(SelectorTransitionConstant)

    uint32_t m_Destination = 0;
    OffsetPtrArray<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
};

struct SelectorStateConstant
{
    DECLARE_SERIALIZE(SelectorStateConstant)

    OffsetPtrArray<OffsetPtr<SelectorTransitionConstant>> m_TransitionConstantArray;
    uint32_t m_FullPathID = 0;
    bool m_IsEntry = false;
};

// m_BlendTreeConstantIndexArray and m_LeafInfoArray are one entry per motion
// set; each keeps the count it was read with, and validation requires the two
// to agree.
struct StateConstant
{
    DECLARE_SERIALIZE(StateConstant)

    OffsetPtrArray<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    OffsetPtrArray<int32_t> m_BlendTreeConstantIndexArray;
    OffsetPtrArray<LeafInfoConstant> m_LeafInfoArray;
    OffsetPtrArray<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_FullPathID = 0;
    uint32_t m_TagID = 0;
    uint32_t m_SpeedParamID = 0;
    uint32_t m_MirrorParamID = 0;
    uint32_t m_CycleOffsetParamID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = true;
    bool m_WriteDefaultValues = true;
    bool m_Loop = false;
    bool m_Mirror = false;
};

struct StateMachineConstant
{
    DECLARE_SERIALIZE(StateMachineConstant)

    OffsetPtrArray<OffsetPtr<StateConstant>> m_StateConstantArray;
    OffsetPtrArray<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    OffsetPtrArray<OffsetPtr<SelectorStateConstant>> m_SelectorStateConstantArray;
    uint32_t m_DefaultState = 0;
    uint32_t m_MotionSetCount = 0;
};

// The first state whose full path, path or name ID (tested in that order) is `id`; −1 for none.
int32_t FindStateIndex(const StateMachineConstant& stateMachine, uint32_t id);

template <class TransferFunction>
void ConditionConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ConditionMode);
    TRANSFER(m_EventID);
    TRANSFER(m_EventThreshold);
    TRANSFER(m_ExitTime);
}

template <class TransferFunction>
void TransitionConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ConditionConstantArray);
    TRANSFER(m_DestinationState);
    TRANSFER(m_FullPathID);
    TRANSFER(m_ID);
    TRANSFER(m_UserID);
    TRANSFER(m_TransitionDuration);
    TRANSFER(m_TransitionOffset);
    TRANSFER(m_ExitTime);
    TRANSFER(m_HasExitTime);
    TRANSFER(m_HasFixedDuration);
    transfer.Align();
    TRANSFER(m_InterruptionSource);
    TRANSFER(m_OrderedInterruption);
    TRANSFER(m_CanTransitionToSelf);
    transfer.Align();
}

template <class TransferFunction>
void SelectorTransitionConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Destination);
    TRANSFER(m_ConditionConstantArray);
}

template <class TransferFunction>
void SelectorStateConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_TransitionConstantArray);
    TRANSFER(m_FullPathID);
    TRANSFER(m_IsEntry);
    transfer.Align();
}

template <class TransferFunction>
void StateConstant::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TRANSFER(m_TransitionConstantArray);
    TRANSFER(m_BlendTreeConstantIndexArray);
    TRANSFER(m_LeafInfoArray);
    TRANSFER(m_BlendTreeConstantArray);
    TRANSFER(m_NameID);
    TRANSFER(m_PathID);
    TRANSFER(m_FullPathID);
    TRANSFER(m_TagID);
    TRANSFER(m_SpeedParamID);
    TRANSFER(m_MirrorParamID);
    TRANSFER(m_CycleOffsetParamID);
    TRANSFER(m_Speed);
    TRANSFER(m_CycleOffset);
    TRANSFER(m_IKOnFeet);
    TRANSFER(m_WriteDefaultValues);
    TRANSFER(m_Loop);
    TRANSFER(m_Mirror);
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (transfer.IsStoredVersionAtMost(1))
            m_CycleOffset = 0.0f;
    }
}

template <class TransferFunction>
void StateMachineConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_StateConstantArray);
    TRANSFER(m_AnyStateTransitionConstantArray);
    TRANSFER(m_SelectorStateConstantArray);
    TRANSFER(m_DefaultState);
    TRANSFER(m_MotionSetCount);
}
}  // namespace kinetra
