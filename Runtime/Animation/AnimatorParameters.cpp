// The animator's bool and trigger parameters in its controller memory, and
// the state queries of its layers.
#include "Runtime/Animation/Animator.h"

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/ClipBindingSet.h"
#include "Runtime/Animation/Kinetra/AvatarMemory.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

// Sets and reads bool and trigger parameters by name hash and reports the states a layer is in.
// Parameter access looks the hash up in the controller constant, then uses the entry's own index
// into the bool values of the evaluation memory. State queries go through LayerStateMachine, which
// turns a layer into a state machine's memory, and combine that memory with the constant's
// description of the state. Without evaluation memory there is nothing to read, so these calls
// fail or give false.
bool Animator::IsPlayingBack() const
{
    return m_RecorderMode == kRecorderPlayback || (m_RecorderMode == kRecorderRecording && m_Speed < 0.0f);
}

// The status names the first obstacle met, and nothing is written unless it is kParameterOK.
// Playback is tested first, so while it lasts the result is the same for an unknown parameter as
// for a known one.
Animator::ParameterStatus Animator::SetBoolParameter(int32_t id, bool value)
{
    if (IsPlayingBack())
        return kParameterPlayingBack;
    if (!HasEvaluationMemory())
        return kParameterNoEvaluationMemory;
    const kinetra::ValueArrayConstant* parameters = m_Evaluation.controllerConstant->m_Values.Get();
    const int32_t index = kinetra::FindValueByID(parameters, static_cast<uint32_t>(id));
    if (index < 0)
        return kParameterDoesNotExist;
    // A float index other than -1 means that a clip's curve drives this parameter, so a value set
    // by hand is refused.
    const kinetra::ControllerClipBindings* clips = m_Evaluation.clipBindings->clipBindings;
    if (clips != nullptr && static_cast<uint32_t>(index) < clips->parameterCount &&
        clips->parameterFloatIndex[index] != -1)
        return kParameterControlledByCurve;
    const kinetra::ValueConstant& parameter = parameters->m_ValueArray[static_cast<uint32_t>(index)];
    if (parameter.m_Type != kinetra::kBoolValueType && parameter.m_Type != kinetra::kTriggerValueType)
        return kParameterMismatchType;
    kinetra::ValueArray& values = *m_Evaluation.memory->m_ControllerMemory->m_Values;
    // The position found above counts parameters of all types, while m_Index counts within the
    // bool values. For a float followed by a bool, the bool is found at 1 but may have m_Index 0.
    if (parameter.m_Index >= values.m_BoolValues.size())
        return kParameterDoesNotExist;
    values.m_BoolValues[parameter.m_Index] = value;
    return kParameterOK;
}

// Unlike the setter this has no playback or curve test, so a parameter that cannot be set now can
// still be read. Every failure gives false, the same as a parameter that is off.
bool Animator::GetTrigger(int32_t id) const
{
    if (!HasEvaluationMemory())
        return false;
    const kinetra::ValueArrayConstant* parameters = m_Evaluation.controllerConstant->m_Values.Get();
    const int32_t index = kinetra::FindValueByID(parameters, static_cast<uint32_t>(id));
    if (index < 0)
        return false;
    const kinetra::ValueConstant& parameter = parameters->m_ValueArray[static_cast<uint32_t>(index)];
    const kinetra::ValueArray& values = *m_Evaluation.memory->m_ControllerMemory->m_Values;
    if (parameter.m_Type != kinetra::kBoolValueType && parameter.m_Type != kinetra::kTriggerValueType)
        return false;
    return parameter.m_Index < values.m_BoolValues.size() && values.m_BoolValues[parameter.m_Index];
}

// The caller supplies the name because the parameter calls know the hash alone. Statuses without a
// message here, such as playing back or no evaluation memory, are passed over in silence.
void Animator::ReportParameterError(int32_t status, const std::string& parameterName) const
{
    const char* format = nullptr;
    switch (status)
    {
        case kParameterMismatchType:
            format = "Parameter type '%s' does not match.";
            break;
        case kParameterDoesNotExist:
            format = "Parameter '%s' does not exist.";
            break;
        case kParameterControlledByCurve:
            format = "Parameter '%s' is controlled by a curve.";
            break;
        default:
            return;
    }
    LogWarning(FormatString(format, parameterName.c_str()).c_str(), 0, GetInstanceID());
}

// Null means no answer, and `machine` may then be untouched or out of range; use it only with a
// non-null result. An invalid layer is logged, a layer without its own machine is not.
const kinetra::StateMachineMemory* Animator::LayerStateMachine(int32_t layer, uint32_t& machine) const
{
    if (!HasEvaluationMemory())
        return nullptr;
    const kinetra::ControllerConstant& constant = *m_Evaluation.controllerConstant;
    if (layer < 0 || static_cast<uint32_t>(layer) >= constant.m_LayerArray.size())
    {
        LogError("Invalid Layer Index", 0, GetInstanceID());
        return nullptr;
    }
    // A layer that follows another layer's state machine has no states to tell.
    machine = constant.m_LayerArray[static_cast<uint32_t>(layer)]->m_StateMachineIndex;
    const kinetra::ControllerMemory& memory = *m_Evaluation.memory->m_ControllerMemory;
    if (machine >= memory.m_StateMachineMemory.size() || machine >= constant.m_StateMachineArray.size())
        return nullptr;
    return memory.m_StateMachineMemory[machine].Get();
}

bool Animator::GetStateInfo(int32_t layer, int32_t side, AnimatorStateInfo& info) const
{
    uint32_t machine = 0;
    const kinetra::StateMachineMemory* memory = LayerStateMachine(layer, machine);
    if (memory == nullptr)
        return false;
    uint32_t state = 0;
    // This start value stays for the exit state, for which no time is read: it is reported as
    // played once to its end.
    float time = 1.0f;
    float length = 0.0f;
    switch (side)
    {
        case kCurrentState:
            state = memory->m_CurrentStateIndex;
            time = memory->m_CurrentStatePreviousTime;
            length = memory->m_CurrentStateDuration;
            break;
        case kNextState:
            // Outside a transition the next state's fields describe no state in play.
            if (!memory->m_InTransition)
                return false;
            state = memory->m_NextStateIndex;
            time = memory->m_NextStatePreviousTime;
            length = memory->m_NextStateDuration;
            break;
        case kExitState:
            state = memory->m_ExitStateIndex;
            length = memory->m_ExitStateDuration;
            break;
        default:
            return false;
    }
    const kinetra::StateMachineConstant& constant = *m_Evaluation.controllerConstant->m_StateMachineArray[machine];
    if (state >= constant.m_StateConstantArray.size())
        return false;
    const kinetra::StateConstant& stateConstant = *constant.m_StateConstantArray[state];
    info.m_Name = static_cast<int32_t>(stateConstant.m_NameID);
    info.m_Path = static_cast<int32_t>(stateConstant.m_PathID);
    info.m_FullPath = static_cast<int32_t>(stateConstant.m_FullPathID);
    info.m_NormalizedTime = time;
    info.m_Length = length;
    info.m_Tag = static_cast<int32_t>(stateConstant.m_TagID);
    info.m_Loop = stateConstant.m_Loop ? 1 : 0;
    return true;
}

// When the layer holds the same state on two sides, the current one wins over the next, and the
// next over the exit state. `info` is overwritten by each side tried, so after a false result it
// may hold a state that did not match.
bool Animator::FindStateInfo(int32_t layer, int32_t fullPathHash, AnimatorStateInfo& info) const
{
    for (int32_t side : {kCurrentState, kNextState, kExitState})
        if (GetStateInfo(layer, side, info) && info.m_FullPath == fullPathHash)
            return true;
    return false;
}

bool Animator::IsInTransition(int32_t layer) const
{
    uint32_t machine = 0;
    const kinetra::StateMachineMemory* memory = LayerStateMachine(layer, machine);
    return memory != nullptr && memory->m_InTransition;
}
