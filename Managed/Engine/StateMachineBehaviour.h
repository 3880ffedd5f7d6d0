// MoxelEngine.StateMachineBehaviour: the base of script classes that the
// animator calls as its states and state machines are entered, updated,
// left, moved and given inverse kinematics. Every message does nothing here;
// script classes override the ones they need.
#pragma once

#include <cstdint>

#include "Managed/Engine/AnimatorStateInfo.h"
#include "Managed/Engine/ScriptableObject.h"
#include "Platform/ScriptRuntime/CoreLibrary.h"

namespace MoxelEngine
{
class Animator;

class StateMachineBehaviour : public ScriptableObject
{
public:
    virtual void OnStateEnter(Animator* animator, AnimatorStateInfo stateInfo, int32_t layerIndex);
    virtual void OnStateUpdate(Animator* animator, AnimatorStateInfo stateInfo, int32_t layerIndex);
    virtual void OnStateExit(Animator* animator, AnimatorStateInfo stateInfo, int32_t layerIndex);
    virtual void OnStateMove(Animator* animator, AnimatorStateInfo stateInfo, int32_t layerIndex);
    virtual void OnStateIK(Animator* animator, AnimatorStateInfo stateInfo, int32_t layerIndex);
    virtual void OnStateMachineEnter(Animator* animator, int32_t stateMachinePathHash);
    virtual void OnStateMachineExit(Animator* animator, int32_t stateMachinePathHash);

protected:
    StateMachineBehaviour() = default;
};

// Marks a state-machine behaviour class whose instance the animators share;
// the animator runtime decides what that means.
class SharedBetweenAnimatorsAttribute : public ostrac::Attribute
{
};
}  // namespace MoxelEngine
