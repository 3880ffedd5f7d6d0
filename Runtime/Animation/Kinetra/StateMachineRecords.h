// The run-time records of one state machine beside its constant: the
// memory that persists between frames (and is stored with the controller
// memory, fields in the order below), the output each evaluation rewrites
// for the blend stage (per side, current and next, a clip list per motion
// set) and the workspace of the blend trees. Each create frees what it had
// and gives null when the allocator refuses; each destroy accepts null.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/BlendTreeWorkspace.h"
#include "Runtime/Animation/Kinetra/StateMachineConstant.h"

namespace kinetra
{
// A side's message bits before an evaluation chose any.
constexpr uint32_t kNoStateMessages = 128;

struct StateMachineMemory
{
    DECLARE_SERIALIZE(StateMachineMemory)

    uint32_t m_MotionSetCount = 0;
    // Per motion set 1, 0 or a blend of them; as many as m_MotionSetCount.
    OffsetPtrArray<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_ExitStateIndex = 0;
    // −1: no transition, or one started by a goto.
    int32_t m_TransitionIndex = -1;
    // −1: the any-state list.
    int32_t m_TransitionSourceStateIndex = -1;
    uint32_t m_TransitionType = 1;
    float m_CurrentStatePreviousTime = 0.0f;
    float m_NextStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f;
    float m_NextStateDuration = 0.0f;
    float m_ExitStateDuration = 0.0f;
    float m_TransitionStartTime = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_InDynamicTransition = false;
    bool m_ActiveGotoState = false;
    bool m_FixedTransition = false;
};

// The clips one state plays in one motion set; five arrays of `capacity`.
struct StateClipList
{
    uint32_t count = 0;
    uint32_t capacity = 0;
    int32_t* clipIndex = nullptr;
    float* weight = nullptr;
    float* timeScale = nullptr;
    bool* mirror = nullptr;
    float* cycleOffset = nullptr;
};

struct StateOutput
{
    StateClipList* clipLists = nullptr;
    float normalizedTime = 0.0f;
    float previousNormalizedTime = 0.0f;
    float speedMultiplier = 0.0f;
    uint32_t fullPathID = 0;
    uint32_t messages = kNoStateMessages;
    bool ikOnFeet = false;
    bool writeDefaultValues = true;
};

struct StateMachineOutput
{
    float blendFactor = 0.0f;
    StateOutput current;
    StateOutput next;
    uint32_t motionSetCount = 0;
    bool interrupted = false;
};

struct BlendTreeWorkspaceSet
{
    BlendTreeParameters** parameters = nullptr;
    BlendLeafList** leafLists = nullptr;
    BlendTreeScratch** scratches = nullptr;
    uint32_t motionSetCount = 0;
};

struct StateMachineWorkspace
{
    BlendTreeWorkspaceSet* blendTrees = nullptr;
    // Set by the caller before each evaluation: the parameter table, and a
    // byte per bool value in which the evaluation marks consumed triggers.
    const ValueArrayConstant* valuesConstant = nullptr;
    uint8_t* consumedTriggers = nullptr;
    uint32_t consumedTriggerCount = 0;
};

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);

// `capacity` is at least the most clips a state of the machine plays in one motion set.
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t capacity,
                                             memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);

// The node workspaces hold the largest node count of any tree a state names.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t capacity,
                                                   memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
// The largest node count of the trees the states name; 0 for none.
uint32_t GetLargestBlendTreeNodeCount(const StateMachineConstant& constant);

BlendTreeWorkspaceSet* CreateBlendTreeWorkspaceSet(uint32_t motionSetCount, uint32_t nodeCount, uint32_t capacity,
                                                   memory::Allocator& allocator);
void DestroyBlendTreeWorkspaceSet(BlendTreeWorkspaceSet* set, memory::Allocator& allocator);

template <class TransferFunction>
void StateMachineMemory::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_MotionSetCount);
    TRANSFER(m_MotionSetAutoWeightArray);
    TRANSFER(m_CurrentStateIndex);
    TRANSFER(m_NextStateIndex);
    TRANSFER(m_ExitStateIndex);
    TRANSFER(m_TransitionIndex);
    TRANSFER(m_TransitionSourceStateIndex);
    TRANSFER(m_TransitionType);
    TRANSFER(m_CurrentStatePreviousTime);
    TRANSFER(m_NextStatePreviousTime);
    TRANSFER(m_CurrentStateDuration);
    TRANSFER(m_NextStateDuration);
    TRANSFER(m_ExitStateDuration);
    TRANSFER(m_TransitionStartTime);
    TRANSFER(m_TransitionTime);
    TRANSFER(m_TransitionDuration);
    TRANSFER(m_TransitionOffset);
    TRANSFER(m_InInterruptedTransition);
    TRANSFER(m_InTransition);
    TRANSFER(m_InDynamicTransition);
    TRANSFER(m_ActiveGotoState);
    TRANSFER(m_FixedTransition);
    transfer.Align();
}
}  // namespace kinetra
