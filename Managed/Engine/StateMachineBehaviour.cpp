// MoxelEngine.StateMachineBehaviour's empty messages and the marker attribute.
#include "Managed/Engine/StateMachineBehaviour.h"

#include "Managed/Engine/Animator.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Gives every animator message an empty body, so a script class overrides just those it needs, and
// registers the class with its seven messages. The state messages carry state info and a layer
// index, the two state machine messages a path hash instead.
void StateMachineBehaviour::OnStateEnter(Animator*, AnimatorStateInfo, int32_t) {}
void StateMachineBehaviour::OnStateUpdate(Animator*, AnimatorStateInfo, int32_t) {}
void StateMachineBehaviour::OnStateExit(Animator*, AnimatorStateInfo, int32_t) {}
void StateMachineBehaviour::OnStateMove(Animator*, AnimatorStateInfo, int32_t) {}
void StateMachineBehaviour::OnStateIK(Animator*, AnimatorStateInfo, int32_t) {}
void StateMachineBehaviour::OnStateMachineEnter(Animator*, int32_t) {}
void StateMachineBehaviour::OnStateMachineExit(Animator*, int32_t) {}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::StateMachineBehaviour, MoxelEngine::ScriptableObject)
{
    // Matches the protected constructor: instances come from derived script classes.
    klass.Abstract();
    OSTRAC_METHOD(OnStateEnter);
    OSTRAC_METHOD(OnStateUpdate);
    OSTRAC_METHOD(OnStateExit);
    OSTRAC_METHOD(OnStateMove);
    OSTRAC_METHOD(OnStateIK);
    OSTRAC_METHOD(OnStateMachineEnter);
    OSTRAC_METHOD(OnStateMachineExit);
}
// Registered without members, since it carries no data.
MOXEL_ENGINE_CLASS(MoxelEngine::SharedBetweenAnimatorsAttribute, ostrac::Attribute) {}
