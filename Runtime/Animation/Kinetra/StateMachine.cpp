// Evaluating a state machine for one frame.
#include "Runtime/Animation/Kinetra/StateMachine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Assert.h"

namespace kinetra
{
// Without a sender nothing can stop an evaluation. With one, the answer may change after a message
// is sent, which is why the code asks again after each step that can send one.
bool IsEvaluationAborted(const StateMachineInput& input) { return input.sender != nullptr && !input.sender->IsValid(); }

namespace
{
// Ends a chain of destinations at once; ResolveDestinationState then falls back to state 0.
constexpr uint32_t kNoDestination = 0xFFFFFFFFu;

enum class StateSide
{
    kCurrent,
    kNext,
};

// Which transition lists may interrupt a running transition, by its source.
int32_t InterruptionListCount(int32_t source)
{
    switch (source)
    {
        case kInterruptionSource:
        case kInterruptionDestination:
            return 2;
        case kInterruptionSourceThenDestination:
        case kInterruptionDestinationThenSource:
            return 3;
        default:
            return 0;
    }
}

// Truncates toward zero, so the sign is kept: 2.25 gives 0.25 and -0.25 stays -0.25.
float FractionalPart(float value) { return value - std::trunc(value); }

// One call of EvaluateStateMachine: the constant and the records it reads
// and rewrites.
class StateMachineFrame
{
public:
    // Only references and pointers are kept, so everything passed in must outlive the frame. The
    // motion set count is the smallest of the three, so that one index fits the constant, the
    // output and the stored weights alike: 3, 2 and 3 give 2 sets.
    StateMachineFrame(const StateMachineConstant& constant, const StateMachineInput& input, StateMachineOutput& output,
                      StateMachineMemory& memory, StateMachineWorkspace& workspace,
                      const ClipMuscleConstant* const* clips, uint32_t clipCount)
        : m_Constant(constant), m_Input(input), m_Output(output), m_Memory(memory), m_Workspace(workspace),
          m_Clips(clips), m_ClipCount(clipCount),
          m_MotionSetCount(
              std::min({constant.m_MotionSetCount, output.motionSetCount, memory.m_MotionSetAutoWeightArray.size()}))
    {}

    void Run();

private:
    uint32_t StateCount() const { return m_Constant.m_StateConstantArray.size(); }
    // Null both for an index past the array and for an empty slot inside it, so callers need a
    // single test.
    const StateConstant* State(uint32_t index) const
    {
        return index < StateCount() ? m_Constant.m_StateConstantArray[index].Get() : nullptr;
    }
    bool Aborted() const { return IsEvaluationAborted(m_Input); }
    StateOutput& Side(StateSide side) { return side == StateSide::kCurrent ? m_Output.current : m_Output.next; }
    void ClearClipCounts();

    // A parameter through the slot of its own kind; false when the table
    // lacks it or its index lies outside its slot.
    const ValueConstant* FindParameter(uint32_t id) const;
    bool ReadParameterAsFloat(uint32_t id, float& value) const;
    bool ReadParameterAsBool(uint32_t id, bool& value) const;

    bool KeepStoredIndicesInRange();
    float ComputeStateDuration(const StateConstant& state, StateSide side);
    void EvaluateState(uint32_t stateIndex, StateSide side, bool startFromGoto);

    bool EvaluateCondition(const ConditionConstant& condition) const;
    bool AllConditionsHold(const OffsetPtrArray<OffsetPtr<ConditionConstant>>& conditions) const;
    bool EvaluateTransitionConditions(const TransitionConstant& transition, float& overshoot) const;
    void ConsumeTriggers(const OffsetPtrArray<OffsetPtr<ConditionConstant>>& conditions);
    uint32_t ResolveDestinationState(uint32_t destination);
    const OffsetPtrArray<OffsetPtr<TransitionConstant>>* TransitionList(int32_t sourceStateIndex) const;
    const TransitionConstant* GetCurrentTransition() const;
    bool EvaluateTransitionList(const OffsetPtrArray<OffsetPtr<TransitionConstant>>& list, uint32_t limit,
                                int32_t sourceStateIndex);
    void StartGoto(bool inTransitionAtStart, bool& gotoStarted);
    bool SearchTransitions(const TransitionConstant* currentTransition, bool inTransitionAtStart);
    void AdvanceTransition(const TransitionConstant* currentTransition, bool taken, bool gotoStarted);

    const StateMachineConstant& m_Constant;
    const StateMachineInput& m_Input;
    StateMachineOutput& m_Output;
    StateMachineMemory& m_Memory;
    StateMachineWorkspace& m_Workspace;
    const ClipMuscleConstant* const* m_Clips;
    uint32_t m_ClipCount;
    uint32_t m_MotionSetCount;
    // The current state's times of this frame, for the exit-time tests.
    float m_Now = 0.0f;
    // These two are copied from the current side's output in Run before any transition is tested;
    // the exit-time tests look for a crossing between them.
    float m_Previous = 0.0f;
    // The exit overshoot of the transition taken this frame.
    float m_TakenOvershoot = 0.0f;
};

// Clears the sets of the output, which may be more than m_MotionSetCount, so that sets this
// machine does not evaluate carry no clips from an earlier frame.
void StateMachineFrame::ClearClipCounts()
{
    for (StateOutput* side : {&m_Output.current, &m_Output.next})
        for (uint32_t set = 0; side->clipLists != nullptr && set < m_Output.motionSetCount; ++set)
            side->clipLists[set].count = 0;
}

// The index found belongs to the table of parameters; where the value itself lies is given by the
// entry's m_Index, which counts within the array of its own type.
const ValueConstant* StateMachineFrame::FindParameter(uint32_t id) const
{
    const ValueArrayConstant* table = m_Workspace.valuesConstant;
    const int32_t found = FindValueByID(table, id);
    return found < 0 ? nullptr : &table->m_ValueArray[static_cast<uint32_t>(found)];
}

// Gives any kind of parameter as a float, with bools and triggers as 1 or 0. When it returns false
// `value` is left untouched, and callers use that to keep a default they have set beforehand.
bool StateMachineFrame::ReadParameterAsFloat(uint32_t id, float& value) const
{
    const ValueConstant* parameter = FindParameter(id);
    const ValueArray* values = m_Input.values;
    if (parameter == nullptr || values == nullptr)
        return false;
    const uint32_t at = parameter->m_Index;
    switch (parameter->m_Type)
    {
        case kFloatValueType:
            if (at >= values->m_FloatValues.size())
                return false;
            value = values->m_FloatValues[at];
            return true;
        case kIntValueType:
            if (at >= values->m_IntValues.size())
                return false;
            value = static_cast<float>(values->m_IntValues[at]);
            return true;
        case kBoolValueType:
        case kTriggerValueType:
            if (at >= values->m_BoolValues.size())
                return false;
            value = values->m_BoolValues[at] ? 1.0f : 0.0f;
            return true;
        default:
            return false;
    }
}

bool StateMachineFrame::ReadParameterAsBool(uint32_t id, bool& value) const
{
    float number = 0.0f;
    if (!ReadParameterAsFloat(id, number))
        return false;
    value = number != 0.0f;
    return true;
}

// Stored memory may name states and transitions the constant lacks.
bool StateMachineFrame::KeepStoredIndicesInRange()
{
    const uint32_t count = StateCount();
    // An unusable current state falls back to the default state. The second test is needed because
    // the default may itself be out of range or empty, and then there is nothing to evaluate.
    if (m_Memory.m_CurrentStateIndex >= count || State(m_Memory.m_CurrentStateIndex) == nullptr)
        m_Memory.m_CurrentStateIndex = m_Constant.m_DefaultState;
    if (m_Memory.m_CurrentStateIndex >= count || State(m_Memory.m_CurrentStateIndex) == nullptr)
        return false;
    // The next state is repaired even outside a transition; it falls back to the default state, or
    // to the current one, known to be good by now, when the default is empty.
    if (m_Memory.m_NextStateIndex >= count || State(m_Memory.m_NextStateIndex) == nullptr)
        m_Memory.m_NextStateIndex =
            State(m_Constant.m_DefaultState) != nullptr ? m_Constant.m_DefaultState : m_Memory.m_CurrentStateIndex;
    if (m_Memory.m_TransitionIndex != -1 && GetCurrentTransition() == nullptr)
    {
        // A transition that cannot be found ends as if its time had run out.
        m_Memory.m_TransitionIndex = -1;
        m_Memory.m_TransitionSourceStateIndex = -1;
        // AdvanceTransition adds its step to this 1 and so finds the transition complete in this
        // frame, unless a newly taken transition resets the time first.
        if (m_Memory.m_InTransition)
            m_Memory.m_TransitionTime = 1.0f;
    }
    return true;
}

// Does two jobs in one pass: it evaluates the blend tree of each motion set, filling that side's
// clip lists, and returns the weighted sum of the tree durations. The clip lists must be empty on
// entry, because clips are appended at list.count; EvaluateState clears them just before the call.
float StateMachineFrame::ComputeStateDuration(const StateConstant& state, StateSide side)
{
    const float speed = state.m_Speed;
    // The state's own setting is the default: a parameter that cannot be read leaves it as it is.
    // The same holds for the cycle offset below.
    bool mirror = state.m_Mirror;
    if (state.m_MirrorParamID != 0)
        ReadParameterAsBool(state.m_MirrorParamID, mirror);
    float cycleOffset = state.m_CycleOffset;
    if (state.m_CycleOffsetParamID != 0)
        ReadParameterAsFloat(state.m_CycleOffsetParamID, cycleOffset);
    const uint32_t sets =
        std::min({m_MotionSetCount, state.m_BlendTreeConstantIndexArray.size(), state.m_LeafInfoArray.size()});
    if (state.m_BlendTreeConstantIndexArray.size() == 0)
        return 0.0f;
    // A mirrored state starts half a cycle later.
    const float mirrorOffset = mirror ? 0.5f : 0.0f;
    const BlendTreeWorkspaceSet* trees = m_Workspace.blendTrees;
    // Motion sets reach their trees through an index table, where a negative index means that the
    // set has no tree in this state.
    auto treeOf = [&](uint32_t set) -> const BlendTreeConstant* {
        const int32_t index = state.m_BlendTreeConstantIndexArray[set];
        if (index < 0 || static_cast<uint32_t>(index) >= state.m_BlendTreeConstantArray.size())
            return nullptr;
        return state.m_BlendTreeConstantArray[static_cast<uint32_t>(index)].Get();
    };

    float duration = 0.0f;
    for (uint32_t set = 0; set < sets; ++set)
    {
        const BlendTreeConstant* tree = treeOf(set);
        if (tree == nullptr || trees == nullptr || set >= trees->motionSetCount)
            continue;
        BlendTreeParameters& treeInput = *trees->parameters[set];
        BlendLeafList& treeOutput = *trees->leafLists[set];
        const LeafInfoConstant& leaves = state.m_LeafInfoArray[set];
        treeInput.valuesConstant = m_Workspace.valuesConstant;
        treeInput.values = m_Input.values;
        // The tree reads its parameters from treeInput, so the table and values must be set before
        // this call. The leaves, their weights and the duration used below come out of treeOutput.
        EvaluateBlendTreeLeaves(*tree, treeInput, treeOutput, *trees->scratches[set], m_Clips, m_ClipCount,
                                leaves.m_IndexOffset);

        StateClipList& list = Side(side).clipLists[set];
        uint32_t searchFrom = 0;
        // The leaf list ends at its capacity or at the first kNoBlendID, whichever comes first.
        for (uint32_t leaf = 0; leaf < treeOutput.capacity && treeOutput.clipID[leaf] != kNoBlendID; ++leaf)
        {
            const uint32_t* ids = leaves.m_IDArray.begin();
            // The search resumes behind the last match, so repeated IDs take successive places and
            // the leaves must come in the order of the ID array. With IDs {7, 9, 7} and leaves 7,
            // 7 the matches are places 0 and 2; with an index offset of 10 they are clips 10 and
            // 12.
            const uint32_t* found = std::find(ids + searchFrom, ids + leaves.m_IDArray.size(), treeOutput.clipID[leaf]);
            if (found == ids + leaves.m_IDArray.size())
                break;
            searchFrom = static_cast<uint32_t>(found - ids) + 1;
            // Added in 64 bits, so that a large offset cannot wrap round to a small index that
            // would pass the range test.
            const uint64_t clipIndex = uint64_t(found - ids) + leaves.m_IndexOffset;
            // A clip the controller does not have plays nothing.
            if (clipIndex >= m_ClipCount || list.count >= list.capacity)
                continue;
            list.clipIndex[list.count] = static_cast<int32_t>(clipIndex);
            list.weight[list.count] = treeOutput.weight[leaf];
            // The sign of the state's speed reaches the clips here, while EvaluateState advances
            // the state's time by its absolute value. A negative state speed therefore reverses
            // the clips and not the state's clock.
            list.timeScale[list.count] = speed * treeOutput.timeScale[leaf];
            // Two mirrors cancel: a mirrored leaf in a mirrored state plays unmirrored.
            list.mirror[list.count] = treeOutput.mirror[leaf] ? !mirror : mirror;
            // Only the state's own offset is clamped to 0..1; the mirror's half cycle and the
            // leaf's offset are added on top, so the sum may exceed 1.
            list.cycleOffset[list.count] =
                mirrorOffset + std::clamp(cycleOffset, 0.0f, 1.0f) + treeOutput.cycleOffset[leaf];
            ++list.count;
        }

        // A later synchronized layer takes over the timing by its weight.
        float weight = m_Input.motionSetWeights != nullptr ? m_Input.motionSetWeights[set] : 1.0f;
        // Only later sets that have a tree reduce the weight. With set weights 1 and 0.25 and
        // durations of 2 and 4 seconds, the first set counts 1 * 0.75 and the second 0.25, giving
        // 1.5 + 1 = 2.5 seconds.
        for (uint32_t later = set + 1; later < sets; ++later)
            if (treeOf(later) != nullptr && m_Input.motionSetWeights != nullptr)
                weight *= 1.0f - m_Input.motionSetWeights[later];
        duration += weight * treeOutput.duration;
    }
    return duration;
}

// Evaluates one side of the output: clips first, since they give the length, then the time of this
// frame. Times are normalized, 1 being one pass through the state; the new time is stored in the
// memory record as the starting point of the next frame.
void StateMachineFrame::EvaluateState(uint32_t stateIndex, StateSide side, bool startFromGoto)
{
    const StateConstant* found = State(stateIndex);
    if (found == nullptr)
        return;
    const StateConstant& state = *found;
    StateOutput& output = Side(side);
    for (uint32_t set = 0; output.clipLists != nullptr && set < m_MotionSetCount; ++set)
        output.clipLists[set].count = 0;
    output.ikOnFeet = state.m_IKOnFeet;
    output.writeDefaultValues = state.m_WriteDefaultValues;

    float length = ComputeStateDuration(state, side);
    // A state with no motion counts as one second long, which keeps the divisions by length below
    // defined.
    if (length == 0.0f)
        length = 1.0f;
    float speedMultiplier = 1.0f;
    // An unreadable speed parameter plays at normal speed.
    if (state.m_SpeedParamID != 0 && !ReadParameterAsFloat(state.m_SpeedParamID, speedMultiplier))
        speedMultiplier = 1.0f;
    const float speed = speedMultiplier * std::fabs(state.m_Speed);
    // The stored duration is in seconds at the effective speed, and infinite for a state that
    // stands still. Readers of it must allow for infinity, as EvaluateTransitionList does.
    const float seconds = speed == 0.0f ? std::numeric_limits<float>::infinity() : length / std::fabs(speed);
    // For a length of 2 seconds, a speed of 1.5 and a frame of 0.1 seconds the state advances by
    // 1.5 * 0.1 / 2 = 0.075. A negative multiplier makes the advance negative and runs the time
    // backwards.
    const float advance = speed * m_Input.deltaTime / length;

    GotoStateInfo& gotoState = *m_Input.gotoState;
    const bool current = side == StateSide::kCurrent;
    float time = 0.0f;
    float previous = 0.0f;
    // The first evaluation after EvaluateTransitionList took a transition, which marks its start
    // with the active flag and a state ID of 0. The state starts at the transition's offset plus
    // the seconds spent past the exit point, turned into this state's normalized time. The flag
    // and time offset are cleared so that this happens once.
    if (m_Memory.m_ActiveGotoState && gotoState.stateID == 0)
    {
        time = gotoState.normalizedTime + gotoState.timeOffset / length;
        previous = time - advance;
        m_Memory.m_ActiveGotoState = false;
        gotoState.timeOffset = 0.0f;
    }
    else if (startFromGoto)
    {
        time = m_Memory.m_NextStatePreviousTime + gotoState.timeOffset / length;
        previous = time - advance;
        gotoState.timeOffset = 0.0f;
    }
    else
    {
        // The ordinary case continues from the time stored by the last evaluation of this side.
        // The other two branches replace that time.
        previous = current ? m_Memory.m_CurrentStatePreviousTime : m_Memory.m_NextStatePreviousTime;
        time = previous + advance;
    }
    output.normalizedTime = time;
    output.previousNormalizedTime = previous;
    (current ? m_Memory.m_CurrentStatePreviousTime : m_Memory.m_NextStatePreviousTime) = time;
    (current ? m_Memory.m_CurrentStateDuration : m_Memory.m_NextStateDuration) = seconds;
    output.fullPathID = state.m_FullPathID;
    output.speedMultiplier = speedMultiplier;
    // An enter message set when a transition or goto started is kept; only a side with no message
    // yet gets one here.
    if (output.messages == kNoStateMessages)
        output.messages = m_Input.firstEvaluation == 1 ? kEnterStateMessages : kUpdateStateMessages;
}

// If and IfNot apply to bools and triggers, Greater and Less to floats and ints, Equals and
// NotEqual to ints alone. A mode used with another kind of parameter, or a parameter that cannot
// be read, makes the condition false, so IfNot on an absent parameter does not hold.
bool StateMachineFrame::EvaluateCondition(const ConditionConstant& condition) const
{
    const ValueConstant* parameter = FindParameter(condition.m_EventID);
    if (parameter == nullptr)
        return false;
    const bool flag = parameter->m_Type == kBoolValueType || parameter->m_Type == kTriggerValueType;
    const bool number = parameter->m_Type == kFloatValueType || parameter->m_Type == kIntValueType;
    float value = 0.0f;
    if ((!flag && !number) || !ReadParameterAsFloat(condition.m_EventID, value))
        return false;
    switch (condition.m_ConditionMode)
    {
        case kConditionIf:
            return flag && value != 0.0f;
        case kConditionIfNot:
            return flag && value == 0.0f;
        case kConditionGreater:
            return number && value > condition.m_EventThreshold;
        case kConditionLess:
            return number && value < condition.m_EventThreshold;
        case kConditionEquals:
            return parameter->m_Type == kIntValueType && value == condition.m_EventThreshold;
        case kConditionNotEqual:
            return parameter->m_Type == kIntValueType && value != condition.m_EventThreshold;
        default:
            return false;
    }
}

// An empty list holds, which a pure exit-time transition and an unconditional selector transition
// depend on. A null entry fails the whole list.
bool StateMachineFrame::AllConditionsHold(const OffsetPtrArray<OffsetPtr<ConditionConstant>>& conditions) const
{
    for (const OffsetPtr<ConditionConstant>& condition : conditions)
        if (condition.IsNull() || !EvaluateCondition(*condition))
            return false;
    return true;
}

bool StateMachineFrame::EvaluateTransitionConditions(const TransitionConstant& transition, float& overshoot) const
{
    overshoot = 0.0f;
    // A transition with neither conditions nor an exit time is never taken.
    bool passed = transition.m_ConditionConstantArray.size() != 0;
    if (transition.m_HasExitTime)
    {
        const float exit = transition.m_ExitTime;
        bool holds = false;
        // An exit time above 1 is compared with the full running time and is crossed once. One up
        // to 1 is compared with the fraction of the cycle, so it comes round again in each loop.
        if (exit > 1.0f)
        {
            // The interval is open at the start and closed at the end, so an exit time that falls
            // exactly on a frame counts in that frame and not again in the next.
            holds = m_Previous < exit && exit <= m_Now;
            overshoot = m_Now - exit;
        }
        else
        {
            const float fractionPrevious = FractionalPart(m_Previous);
            const float fractionNow = FractionalPart(m_Now);
            // The fraction dropping means that a cycle ended within the frame. From 1.9 to 2.1 the
            // fractions are 0.9 and 0.1, so low is -0.1 and high is 1.1.
            const bool wrapped = fractionPrevious > fractionNow;
            const float low = wrapped ? fractionPrevious - 1.0f : fractionPrevious;
            const float high = wrapped ? fractionNow + 1.0f : fractionNow;
            // The exit point lies in the new cycle: in the example an exit time of 0.05 is between
            // -0.1 and 0.1, with an overshoot of 0.05.
            if (low < exit && exit <= fractionNow)
            {
                holds = true;
                overshoot = fractionNow - exit;
            }
            else if (fractionPrevious < exit && exit <= high)
            {
                holds = true;
                overshoot = high - exit;
            }
        }
        if (!holds)
        {
            overshoot = 0.0f;
            return false;
        }
        passed = true;
    }
    // The exit time does not replace the conditions: both have to hold in the same frame.
    return passed && AllConditionsHold(transition.m_ConditionConstantArray);
}

// Only marks the triggers as used, in the caller's array, and leaves the parameter values alone.
// Conditions tested later in the same frame still read the trigger as set.
void StateMachineFrame::ConsumeTriggers(const OffsetPtrArray<OffsetPtr<ConditionConstant>>& conditions)
{
    for (const OffsetPtr<ConditionConstant>& condition : conditions)
    {
        // A trigger tested by another mode, such as IfNot, is not used up by the transition.
        if (condition.IsNull() || condition->m_ConditionMode != kConditionIf)
            continue;
        const ValueConstant* parameter = FindParameter(condition->m_EventID);
        if (parameter != nullptr && parameter->m_Type == kTriggerValueType &&
            parameter->m_Index < m_Workspace.consumedTriggerCount && m_Workspace.consumedTriggers != nullptr)
            m_Workspace.consumedTriggers[parameter->m_Index] = 1;
    }
}

// Entry and exit nodes lead on until a state is reached. A chain may lead
// back to a node it passed; it visits at most as many nodes as there are.
uint32_t StateMachineFrame::ResolveDestinationState(uint32_t destination)
{
    const uint32_t selectorCount = m_Constant.m_SelectorStateConstantArray.size();
    for (uint32_t visited = 0;; ++visited)
    {
        if (Aborted() || destination == kNoDestination)
            return 0;
        if (destination < kSelectorDestinationBase)
            return destination < StateCount() ? destination : 0;
        const uint32_t selectorIndex = destination - kSelectorDestinationBase;
        // With two selectors that lead to each other, visits 0 and 1 are followed and the third
        // ends the chain.
        if (selectorIndex >= selectorCount || visited >= selectorCount)
            return 0;
        const SelectorStateConstant* selector = m_Constant.m_SelectorStateConstantArray[selectorIndex].Get();
        if (selector == nullptr)
            return 0;
        // The flags are added to the type the caller set, so one transition can be marked as
        // passing through both entry and exit nodes.
        m_Memory.m_TransitionType |= selector->m_IsEntry ? kTransitionTypeEntry : kTransitionTypeExit;
        if (m_Input.sender != nullptr)
        {
            m_Input.sender->SendStateMachineMessage(selector->m_FullPathID,
                                                    selector->m_IsEntry ? kOnStateMachineEnter : kOnStateMachineExit);
            // The receiver of the message may have stopped the evaluation, in which case no
            // further triggers are consumed.
            if (Aborted())
                return 0;
        }
        const SelectorTransitionConstant* passing = nullptr;
        // The first passing transition wins, so the order of the array is the priority.
        for (const OffsetPtr<SelectorTransitionConstant>& transition : selector->m_TransitionConstantArray)
        {
            if (!transition.IsNull() && AllConditionsHold(transition->m_ConditionConstantArray))
            {
                passing = transition.Get();
                break;
            }
        }
        if (passing == nullptr)
            return 0;
        ConsumeTriggers(passing->m_ConditionConstantArray);
        destination = passing->m_Destination;
    }
}

const OffsetPtrArray<OffsetPtr<TransitionConstant>>* StateMachineFrame::TransitionList(int32_t sourceStateIndex) const
{
    // A source of -1 stands for the any-state list, both here and in the stored
    // m_TransitionSourceStateIndex.
    if (sourceStateIndex == -1)
        return &m_Constant.m_AnyStateTransitionConstantArray;
    const StateConstant* state = sourceStateIndex >= 0 ? State(static_cast<uint32_t>(sourceStateIndex)) : nullptr;
    return state != nullptr ? &state->m_TransitionConstantArray : nullptr;
}

// The running transition is stored as a source and an index into that source's list, not as a
// pointer. Null means that none runs, that the transition is a goto, or that the stored pair does
// not fit this constant.
const TransitionConstant* StateMachineFrame::GetCurrentTransition() const
{
    if (m_Memory.m_TransitionIndex < 0)
        return nullptr;
    const OffsetPtrArray<OffsetPtr<TransitionConstant>>* list = TransitionList(m_Memory.m_TransitionSourceStateIndex);
    const auto index = static_cast<uint32_t>(m_Memory.m_TransitionIndex);
    return list != nullptr && index < list->size() ? (*list)[index].Get() : nullptr;
}

// Takes the first transition among the first `limit` entries that passes, and writes it into the
// memory record as the running one. The time at which the destination starts is handed over
// through the goto record, which EvaluateState reads when AdvanceTransition evaluates the next
// side.
bool StateMachineFrame::EvaluateTransitionList(const OffsetPtrArray<OffsetPtr<TransitionConstant>>& list,
                                               uint32_t limit, int32_t sourceStateIndex)
{
    for (uint32_t i = 0; i < std::min(limit, list.size()); ++i)
    {
        const TransitionConstant* transition = list[i].Get();
        float overshoot = 0.0f;
        if (transition == nullptr || !EvaluateTransitionConditions(*transition, overshoot))
            continue;
        // Blocks a transition into the current state, but only when none is running. The
        // destination is compared as stored, before any selector is followed.
        if (!transition->m_CanTransitionToSelf && !m_Memory.m_InTransition &&
            transition->m_DestinationState == m_Memory.m_CurrentStateIndex)
            continue;
        ConsumeTriggers(transition->m_ConditionConstantArray);
        // Must come before the next line sets m_InTransition, or every transition would count as
        // an interruption.
        m_Memory.m_InInterruptedTransition = m_Memory.m_InTransition;
        m_Memory.m_InTransition = true;
        // Set before the destination is resolved, because ResolveDestinationState adds its entry
        // and exit flags to this value.
        m_Memory.m_TransitionType = kTransitionTypeNormal;
        m_Memory.m_NextStateIndex = ResolveDestinationState(transition->m_DestinationState);
        if (Aborted())
            return false;
        m_Memory.m_TransitionIndex = static_cast<int32_t>(i);
        m_Memory.m_TransitionSourceStateIndex = sourceStateIndex;
        m_Memory.m_TransitionDuration = transition->m_TransitionDuration;
        m_Memory.m_TransitionOffset = transition->m_TransitionOffset;
        m_Memory.m_TransitionTime = 0.0f;
        m_Memory.m_TransitionStartTime = transition->m_HasExitTime ? transition->m_ExitTime : m_Now;
        // Together with the state ID of 0 below, this tells EvaluateState to start the next state
        // from the goto record; StartGoto uses the same flag with a real state ID.
        m_Memory.m_ActiveGotoState = true;
        m_Memory.m_FixedTransition = transition->m_HasFixedDuration;

        GotoStateInfo& gotoState = *m_Input.gotoState;
        gotoState.stateID = 0;
        gotoState.normalizedTime = m_Memory.m_TransitionOffset;
        const float seconds = m_Memory.m_CurrentStateDuration;
        // Turns the overshoot from a fraction of the current state into seconds, so a destination
        // of another length can convert it back: 0.1 of a 2-second state is 0.2 seconds, which is
        // 0.4 of a 0.5-second state. A state standing still has an infinite duration, and 0 times
        // infinity would give NaN, so it counts as 0.
        gotoState.timeOffset = overshoot * (std::isinf(seconds) ? 0.0f : seconds);
        m_TakenOvershoot = overshoot;

        const StateConstant* destination = State(m_Memory.m_NextStateIndex);
        m_Output.next.fullPathID = destination != nullptr ? destination->m_FullPathID : 0;
        m_Output.next.messages = kEnterStateMessages;
        return true;
    }
    return false;
}

// Begins a transition requested through the goto record rather than found in a list. An ID that
// names no state changes nothing in the memory record, so the normal search goes ahead.
void StateMachineFrame::StartGoto(bool inTransitionAtStart, bool& gotoStarted)
{
    gotoStarted = false;
    if (!m_Memory.m_ActiveGotoState)
        return;
    const GotoStateInfo& gotoState = *m_Input.gotoState;
    const int32_t found = FindStateIndex(m_Constant, gotoState.stateID);
    if (found < 0)
        return;
    m_Memory.m_ActiveGotoState = false;
    m_Memory.m_InTransition = true;
    m_Memory.m_InDynamicTransition = true;
    m_Memory.m_NextStateIndex = static_cast<uint32_t>(found);
    // A goto has no entry in any list. With -1 here GetCurrentTransition gives null, so the timing
    // rests on m_FixedTransition alone.
    m_Memory.m_TransitionIndex = -1;
    m_Memory.m_TransitionSourceStateIndex = -1;
    m_Memory.m_TransitionDuration = gotoState.transitionDuration;
    m_Memory.m_TransitionOffset = gotoState.normalizedTime;
    m_Memory.m_TransitionTime = gotoState.transitionTime;
    m_Memory.m_FixedTransition = gotoState.fixedDuration;
    m_Memory.m_NextStatePreviousTime = gotoState.normalizedTime + gotoState.transitionTime;
    // The state at the start of the frame is needed, as m_InTransition has been set to true above.
    m_Memory.m_InInterruptedTransition = inTransitionAtStart;
    m_Output.interrupted = inTransitionAtStart;
    m_Output.next.fullPathID = gotoState.stateID;
    m_Output.next.messages = kEnterStateMessages;
    gotoStarted = true;
}

// The lists that may start a transition now, in order, each up to its
// limit; false also when the sender stopped the evaluation.
bool StateMachineFrame::SearchTransitions(const TransitionConstant* currentTransition, bool inTransitionAtStart)
{
    // With no listed transition running, the any-state list and the current state's list are
    // searched. With one running, its interruption source decides how many lists there are and in
    // which order.
    const int32_t source = currentTransition != nullptr ? currentTransition->m_InterruptionSource : kInterruptionNone;
    const int32_t listCount = currentTransition != nullptr ? InterruptionListCount(source) : 2;
    // Both indices are read before the search, since EvaluateTransitionList rewrites
    // m_NextStateIndex while the lists are still being named by them.
    const auto current = static_cast<int32_t>(m_Memory.m_CurrentStateIndex);
    const auto next = static_cast<int32_t>(m_Memory.m_NextStateIndex);
    auto sourceOfList = [&](int32_t k) -> int32_t {
        if (k == 0)
            return -1;
        if (currentTransition == nullptr || source == kInterruptionSource)
            return current;
        if (source == kInterruptionDestination)
            return next;
        if (source == kInterruptionSourceThenDestination)
            return k == 1 ? current : next;
        return k == 1 ? next : current;
    };

    constexpr int32_t kNoLimit = -1;
    int32_t limitPosition = kNoLimit;
    bool exempt = false;
    // Ordered interruption lets only transitions of higher priority interrupt. limitPosition is
    // the place of the list that ends the search; within that list only entries before the running
    // transition count. If the running one is entry 2 of the current state's list, entries 0 and 1
    // may interrupt it and the lists that follow may not.
    if (inTransitionAtStart && currentTransition != nullptr && currentTransition->m_OrderedInterruption)
    {
        const int32_t from = m_Memory.m_TransitionSourceStateIndex;
        const bool same = from == current;
        if (from == -1)
            limitPosition = 0;
        else
        {
            // When the running transition started from a state other than the current one, its
            // index says nothing about the lists searched here. The list at the limit is then
            // searched in full, and only later lists are shut out.
            exempt = !same;
            switch (source)
            {
                case kInterruptionSource:
                    limitPosition = same ? 1 : kNoLimit;
                    break;
                case kInterruptionDestination:
                    limitPosition = same ? kNoLimit : 1;
                    break;
                case kInterruptionSourceThenDestination:
                    // With the source first, a transition of the current state stops the search at
                    // place 1, so the destination's list is not reached. The opposite order below
                    // puts the current state's list at place 2, behind the full destination list.
                    limitPosition = same ? 1 : 2;
                    break;
                case kInterruptionDestinationThenSource:
                    limitPosition = same ? 2 : 1;
                    break;
                default:
                    break;
            }
        }
    }

    bool taken = false;
    // Stops at the first transition taken, so an earlier list takes priority over a later one.
    for (int32_t k = 0; k < listCount && !taken && !m_Memory.m_InDynamicTransition; ++k)
    {
        const OffsetPtrArray<OffsetPtr<TransitionConstant>>* list = TransitionList(sourceOfList(k));
        uint32_t limit = list != nullptr ? list->size() : 0;
        if (limitPosition != kNoLimit && k > limitPosition)
            limit = 0;
        else if (limitPosition == k && !exempt)
            limit = static_cast<uint32_t>(std::max(m_Memory.m_TransitionIndex, 0));
        if (list != nullptr)
            taken = EvaluateTransitionList(*list, limit, sourceOfList(k));
        if (Aborted())
            return false;
        m_Output.interrupted = taken && inTransitionAtStart;
    }
    return taken;
}

// Moves the running transition on by one frame, evaluates its next state, blends the weights and,
// once the time reaches 1, makes the next state the current one. The current side must have been
// evaluated already, since its duration and clip counts are used here.
void StateMachineFrame::AdvanceTransition(const TransitionConstant* currentTransition, bool taken, bool gotoStarted)
{
    float divisor = 1.0f;
    // A fixed transition measures its duration in seconds, any other in passes of the current
    // state. With a duration of 0.25, a 2-second state and a frame of 0.1 seconds, the step is 0.1
    // / 0.25 = 0.4 when fixed and 0.05 / 0.25 = 0.2 when not.
    if (!m_Memory.m_FixedTransition && !(currentTransition != nullptr && currentTransition->m_HasFixedDuration))
        divisor = m_Memory.m_CurrentStateDuration;
    if (divisor == 0.0f)
        divisor = 1.0f;
    // In the frame in which a transition is taken only its overshoot moves it on, not the whole
    // frame, because the time before the exit point belonged to the current state.
    const float advance = taken ? 0.0f : m_Input.deltaTime / divisor;
    // A duration of 0 completes the transition at once instead of dividing by zero.
    const float step = m_Memory.m_TransitionDuration == 0.0f
                           ? 1.0f
                           : (advance + (taken ? m_TakenOvershoot : 0.0f)) / m_Memory.m_TransitionDuration;
    m_Memory.m_TransitionTime += step;
    // The stored time may pass 1, but the blend factor may not.
    m_Output.blendFactor = std::clamp(m_Memory.m_TransitionTime, 0.0f, 1.0f);
    EvaluateState(m_Memory.m_NextStateIndex, StateSide::kNext,
                  m_Memory.m_InDynamicTransition && (taken || gotoStarted));

    float* autoWeights = m_Memory.m_MotionSetAutoWeightArray.begin();
    for (uint32_t set = 0; set < m_MotionSetCount; ++set)
    {
        const bool currentPlays = m_Output.current.clipLists[set].count != 0;
        const bool nextPlays = m_Output.next.clipLists[set].count != 0;
        // A set that plays in only one of the two states fades with the transition. One that plays
        // in both keeps the 1 that Run gave it, and one that plays in neither keeps 0.
        if (currentPlays && !nextPlays)
            autoWeights[set] = 1.0f - m_Output.blendFactor;
        else if (!currentPlays && nextPlays)
            autoWeights[set] = m_Output.blendFactor;
    }

    if (m_Memory.m_TransitionTime < 1.0f)
        return;
    // The exit record is taken before the current state's fields are overwritten below.
    m_Memory.m_ExitStateIndex = m_Memory.m_CurrentStateIndex;
    m_Memory.m_ExitStateDuration = m_Memory.m_CurrentStateDuration;
    // The output's current side still describes the state being left in this frame; only the
    // memory record has moved on. The next frame evaluates the new state as the current one.
    m_Output.current.messages = kExitStateMessages;
    m_Memory.m_InTransition = false;
    m_Memory.m_TransitionTime = 0.0f;
    m_Memory.m_TransitionIndex = -1;
    m_Memory.m_TransitionSourceStateIndex = -1;
    m_Memory.m_TransitionOffset = 0.0f;
    m_Memory.m_CurrentStateIndex = m_Memory.m_NextStateIndex;
    m_Memory.m_InInterruptedTransition = false;
    m_Memory.m_InDynamicTransition = false;
    // The time and duration move along with the index, so the new current state continues from
    // where it was as the next state.
    m_Memory.m_CurrentStatePreviousTime = m_Memory.m_NextStatePreviousTime;
    m_Memory.m_CurrentStateDuration = m_Memory.m_NextStateDuration;
    m_Output.blendFactor = 1.0f;
}

// The order is fixed: the current state is evaluated first, since exit times need its interval;
// then a goto, which takes precedence over listed transitions; then the search; last the running
// transition, whether old or just started. An aborted search returns before the next state is
// evaluated.
void StateMachineFrame::Run()
{
    m_Output.blendFactor = 0.0f;
    m_Output.interrupted = false;
    ClearClipCounts();
    if (StateCount() == 0 || m_Input.gotoState == nullptr || !KeepStoredIndicesInRange())
    {
        // With nothing to evaluate, the clip counts and all automatic weights are zero, so no set
        // plays.
        std::fill(m_Memory.m_MotionSetAutoWeightArray.begin(), m_Memory.m_MotionSetAutoWeightArray.end(), 0.0f);
        return;
    }
    // Both sides are reset before any evaluation, because EvaluateState keeps a message that is
    // already there.
    m_Output.current.messages = kNoStateMessages;
    m_Output.next.messages = kNoStateMessages;

    EvaluateState(m_Memory.m_CurrentStateIndex, StateSide::kCurrent, false);
    m_Now = m_Output.current.normalizedTime;
    m_Previous = m_Output.current.previousNormalizedTime;
    // Saved now, as StartGoto and the search set the flag themselves and need to know whether they
    // interrupt something.
    const bool inTransitionAtStart = m_Memory.m_InTransition;
    for (uint32_t set = 0; set < m_MotionSetCount; ++set)
        m_Memory.m_MotionSetAutoWeightArray[set] = m_Output.current.clipLists[set].count != 0 ? 1.0f : 0.0f;

    bool gotoStarted = false;
    StartGoto(inTransitionAtStart, gotoStarted);
    // Read after StartGoto, which drops the listed transition, and before the search, which may
    // store another. AdvanceTransition thus receives the transition that was running before the
    // search.
    const TransitionConstant* currentTransition = GetCurrentTransition();
    bool taken = false;
    // A goto cannot be interrupted by a listed transition, neither in its first frame nor while it
    // runs.
    if (!gotoStarted && !m_Memory.m_InDynamicTransition)
    {
        taken = SearchTransitions(currentTransition, inTransitionAtStart);
        if (Aborted())
            return;
    }
    if (m_Memory.m_InTransition)
        AdvanceTransition(currentTransition, taken, gotoStarted);
}
}  // namespace

// The frame object lives for this one call; what lasts between frames is in `memory` and in the
// goto record of `input`, which is written through its pointer although `input` is const.
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const ClipMuscleConstant* const* clips, uint32_t clipCount)
{
    MOXEL_ASSERT_MSG(input.gotoState != nullptr, "a state machine evaluates with its layer's goto record");
    StateMachineFrame(constant, input, output, memory, workspace, clips, clipCount).Run();
}
}  // namespace kinetra
