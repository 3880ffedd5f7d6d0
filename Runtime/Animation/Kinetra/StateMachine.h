// One frame of a controller's state machine: the current state's time
// advances and its clips are collected per motion set; a goto left in the
// layer's record or a transition whose exit time and conditions hold (in
// list and interruption order) starts; a running transition advances, blends
// the next state in and ends when its time reaches 1; the two states'
// behaviour messages and the consumed triggers are reported. Every index
// that comes from stored memory or constants is checked before use.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/Kinetra/StateMachineRecords.h"

class Object;
struct StateMachineBehaviourVectorDescription;

namespace kinetra
{
// Behaviour message bits of a StateOutput; the state-machine ones are sent at once.
enum StateMachineMessage : uint32_t
{
    kOnStateEnter = 1,
    kOnStateExit = 2,
    kOnStateUpdate = 4,
    kOnStateMove = 8,
    kOnStateIK = 16,
    kOnStateMachineEnter = 32,
    kOnStateMachineExit = 64,
};
constexpr uint32_t kEnterStateMessages = kOnStateEnter | kOnStateMove | kOnStateIK;
constexpr uint32_t kExitStateMessages = kOnStateExit | kOnStateMove | kOnStateIK;
constexpr uint32_t kUpdateStateMessages = kOnStateUpdate | kOnStateMove | kOnStateIK;

// Bits of StateMachineMemory::m_TransitionType.
enum StateMachineTransitionType : uint32_t
{
    kTransitionTypeNormal = 1,
    kTransitionTypeEntry = 2,
    kTransitionTypeExit = 4,
};

// The layer's pending goto, or (stateID 0) the hand-over of a transition
// taken this frame.
struct GotoStateInfo
{
    uint32_t stateID = 0;
    float normalizedTime = 0.0f;
    float transitionDuration = 0.0f;
    float transitionTime = 0.0f;
    // Seconds added to the destination's start; consumed when applied.
    float timeOffset = 0.0f;
    bool fixedDuration = false;
};

// The animator's side of the behaviour messages. A message may destroy or
// rebuild the animator's evaluation data; IsValid then answers false and
// the evaluation stops at once.
class IStateMachineBehaviourSender
{
public:
    virtual bool IsValid() const = 0;
    // The instance IDs of the behaviours the sender runs, in the order the
    // description's indices count them.
    virtual const std::vector<int32_t>& GetBehaviourInstances() const = 0;
    // Which behaviours run for which state; null without one.
    virtual const StateMachineBehaviourVectorDescription* GetBehaviourDescription() const = 0;
    // The object the messages come from; null for none.
    virtual Object* GetOwner() = 0;
    // Changes whenever the behaviour list is destroyed or rebuilt.
    virtual uint32_t GetBindingGeneration() const = 0;
    // kOnStateMachineEnter or kOnStateMachineExit for the sub-state machine of that full path.
    virtual void SendStateMachineMessage(uint32_t fullPathID, uint32_t message) = 0;

protected:
    ~IStateMachineBehaviourSender() = default;
};

struct StateMachineInput
{
    float deltaTime = 0.0f;
    const ValueArray* values = nullptr;
    // One per motion set.
    const float* motionSetWeights = nullptr;
    GotoStateInfo* gotoState = nullptr;
    uint32_t firstEvaluation = 0;
    IStateMachineBehaviourSender* sender = nullptr;
};

// The output, memory and workspace must be made for `constant`, the
// workspace's parameter table and trigger bytes set; `clips` holds
// `clipCount` clip constants by controller clip index.
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const ClipMuscleConstant* const* clips, uint32_t clipCount);

// Whether the sender reports that the evaluation data is gone.
bool IsEvaluationAborted(const StateMachineInput& input);
}  // namespace kinetra
