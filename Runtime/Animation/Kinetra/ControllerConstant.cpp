// The one validation pass over a controller constant: transitions that lead
// nowhere are dropped, every other bad index refuses the constant.
#include "Runtime/Animation/Kinetra/ControllerConstant.h"

#include <algorithm>
#include <iterator>

#include "Runtime/Core/StringFormat.h"

namespace kinetra
{
namespace
{
// States and selectors share one number range, split at the selector base of 30000. With 4 states
// and 2 selectors, 3 and 30001 lead somewhere, while 4 and 30002 do not.
bool LeadsSomewhere(uint32_t destination, const StateMachineConstant& stateMachine)
{
    if (destination < kSelectorDestinationBase)
        return destination < stateMachine.m_StateConstantArray.size();
    // Smaller values have returned above, so the subtraction cannot wrap.
    return destination - kSelectorDestinationBase < stateMachine.m_SelectorStateConstantArray.size();
}

// Keeps the records `keep` accepts, in order; a missing record is kept for the checks that follow.
template <class T, class Keep>
void KeepRecords(OffsetPtrArray<OffsetPtr<T>>& records, Keep keep)
{
    // Compacts in place: `kept` never passes `i`, so a write only lands on a slot already read. Of
    // records A, B, C with B refused, C moves to slot 1 and the count becomes 2.
    uint32_t kept = 0;
    for (uint32_t i = 0; i < records.size(); ++i)
    {
        T* record = records[i].Get();
        if (record != nullptr && !keep(*record))
            continue;
        records[kept++] = record;
    }
    // Only the count shrinks; a dropped record is not freed here.
    records.count = kept;
}

// Runs before the presence checks, so it steps over null states and selectors instead of refusing
// them. The state and selector arrays keep their sizes, so every destination is tested against the
// same tables and the order of the passes affects only the order of `dropped`.
void DropTransitionsLeadingNowhere(StateMachineConstant& stateMachine, std::vector<uint32_t>& dropped)
{
    const auto keepTransition = [&](const TransitionConstant& transition) {
        if (LeadsSomewhere(transition.m_DestinationState, stateMachine))
            return true;
        dropped.push_back(transition.m_ID);
        return false;
    };
    KeepRecords(stateMachine.m_AnyStateTransitionConstantArray, keepTransition);
    for (OffsetPtr<StateConstant>& state : stateMachine.m_StateConstantArray)
    {
        if (state.Get() != nullptr)
            KeepRecords(state->m_TransitionConstantArray, keepTransition);
    }
    for (uint32_t s = 0; s < stateMachine.m_SelectorStateConstantArray.size(); ++s)
    {
        SelectorStateConstant* selector = stateMachine.m_SelectorStateConstantArray[s].Get();
        if (selector == nullptr)
            continue;
        KeepRecords(selector->m_TransitionConstantArray, [&](const SelectorTransitionConstant& transition) {
            if (LeadsSomewhere(transition.m_Destination, stateMachine))
                return true;
            // Records the selector the transition leaves, not where it led, so a selector that
            // loses two transitions is listed twice.
            dropped.push_back(kSelectorDestinationBase + s);
            return false;
        });
    }
}

// True for an empty array too. The checks below call this before they dereference the records of
// an array.
template <class T>
bool AllPresent(const OffsetPtrArray<OffsetPtr<T>>& records)
{
    return std::all_of(records.begin(), records.end(), [](const OffsetPtr<T>& record) { return !record.IsNull(); });
}

// Whether following selector transitions from some selector reaches it again.
bool SelectorsFormACycle(const StateMachineConstant& stateMachine)
{
    const uint32_t count = stateMachine.m_SelectorStateConstantArray.size();
    // A selector is on the path while its transitions are being followed and done once they all
    // are. Reaching a done one is no cycle: two selectors may lead to the same third.
    enum Mark : uint8_t
    {
        kUnvisited,
        kOnPath,
        kDone,
    };
    std::vector<Mark> marks(count, kUnvisited);
    // Depth-first, with an explicit stack of (selector, next transition).
    std::vector<std::pair<uint32_t, uint32_t>> path;
    // Every selector gets a turn as start, because some may not be reachable from the first.
    for (uint32_t start = 0; start < count; ++start)
    {
        if (marks[start] != kUnvisited)
            continue;
        marks[start] = kOnPath;
        path.push_back({start, 0});
        while (!path.empty())
        {
            // These are references into `path`, so `next++` below advances the stored entry. The
            // push_back at the end of the loop may move the stack and leave them dangling, so
            // nothing may use them after it; the next round binds them afresh.
            auto& [selector, next] = path.back();
            const auto& transitions = stateMachine.m_SelectorStateConstantArray[selector]->m_TransitionConstantArray;
            if (next == transitions.size())
            {
                marks[selector] = kDone;
                path.pop_back();
                continue;
            }
            // The position moves on before the descent, so when the target is popped this selector
            // resumes with its following transition.
            const uint32_t destination = transitions[next++]->m_Destination;
            // A state ends the route, so it cannot be part of a selector cycle.
            if (destination < kSelectorDestinationBase)
                continue;
            const uint32_t target = destination - kSelectorDestinationBase;
            // The index is in range because transitions leading nowhere were dropped first. With 0
            // leading to 1 and 1 back to 0, the path holds both when 0 is met again. A selector
            // leading to itself is caught the same way.
            if (marks[target] == kOnPath)
                return true;
            if (marks[target] == kUnvisited)
            {
                marks[target] = kOnPath;
                path.push_back({target, 0});
            }
        }
    }
    return false;
}

std::string CheckConditions(const OffsetPtrArray<OffsetPtr<ConditionConstant>>& conditions)
{
    return AllPresent(conditions) ? std::string() : std::string("a condition is missing");
}

// Returns the first fault as a phrase without the state's number, which the caller puts in front.
// The count and presence checks come before the steps that rely on them.
std::string CheckState(const StateConstant& state, uint32_t motionSetCount, uint32_t clipCount)
{
    if (!AllPresent(state.m_TransitionConstantArray))
        return "a transition is missing";
    for (const OffsetPtr<TransitionConstant>& transition : state.m_TransitionConstantArray)
    {
        std::string fault = CheckConditions(transition->m_ConditionConstantArray);
        if (!fault.empty())
            return fault;
    }
    if (state.m_BlendTreeConstantIndexArray.size() != state.m_LeafInfoArray.size())
        return FormatString("its %u blend tree indices and %u leaf tables differ in length",
                            state.m_BlendTreeConstantIndexArray.size(), state.m_LeafInfoArray.size());
    // The two arrays are known to be equally long here, so this one comparison ties both to the
    // motion set count.
    if (state.m_BlendTreeConstantIndexArray.size() != motionSetCount)
        return FormatString("it has %u motion sets where its state machine has %u",
                            state.m_BlendTreeConstantIndexArray.size(), motionSetCount);
    // Signed and wider than the index, so −1 compares as −1. Against an unsigned 32-bit count it
    // would turn into 4294967295 and be refused, though −1 is an accepted entry here.
    const int64_t treeCount = state.m_BlendTreeConstantArray.size();
    for (int32_t index : state.m_BlendTreeConstantIndexArray)
    {
        if (index < -1 || index >= treeCount)
            return FormatString("blend tree index %d names no blend tree", index);
    }
    for (const LeafInfoConstant& leaves : state.m_LeafInfoArray)
    {
        // The sum is taken in 64 bits, since an offset of 4294967295 plus 2 leaves would wrap to 1
        // in 32 bits and pass. A range may end exactly at the clip count: offset 3 with 2 leaves
        // fits 5 clips.
        if (uint64_t(leaves.m_IndexOffset) + leaves.m_IDArray.size() > clipCount)
            return FormatString("its leaves from clip %u pass the %u clips of the controller", leaves.m_IndexOffset,
                                clipCount);
    }
    if (!AllPresent(state.m_BlendTreeConstantArray))
        return "a blend tree is missing";
    for (uint32_t t = 0; t < state.m_BlendTreeConstantArray.size(); ++t)
    {
        const std::string fault = CheckBlendTree(*state.m_BlendTreeConstantArray[t]);
        if (!fault.empty())
            return FormatString("blend tree %u %s", t, fault.c_str());
    }
    return std::string();
}

// Each array is checked for missing records before its elements are followed, so the order of the
// steps matters. Faults nest as they are passed up, as in "state machine 0 state 2: blend tree 1
// ...".
std::string CheckStateMachine(const StateMachineConstant& stateMachine, uint32_t clipCount)
{
    const uint32_t stateCount = stateMachine.m_StateConstantArray.size();
    // A machine without states passes whatever its default state says, as there is nothing it
    // could name.
    if (stateCount != 0 && stateMachine.m_DefaultState >= stateCount)
        return FormatString("its default state %u names no state", stateMachine.m_DefaultState);
    if (!AllPresent(stateMachine.m_StateConstantArray))
        return "a state is missing";
    if (!AllPresent(stateMachine.m_AnyStateTransitionConstantArray))
        return "an any-state transition is missing";
    for (const OffsetPtr<TransitionConstant>& transition : stateMachine.m_AnyStateTransitionConstantArray)
    {
        std::string fault = CheckConditions(transition->m_ConditionConstantArray);
        if (!fault.empty())
            return fault;
    }
    if (!AllPresent(stateMachine.m_SelectorStateConstantArray))
        return "a selector is missing";
    for (const OffsetPtr<SelectorStateConstant>& selector : stateMachine.m_SelectorStateConstantArray)
    {
        if (!AllPresent(selector->m_TransitionConstantArray))
            return "a selector transition is missing";
        for (const OffsetPtr<SelectorTransitionConstant>& transition : selector->m_TransitionConstantArray)
        {
            std::string fault = CheckConditions(transition->m_ConditionConstantArray);
            if (!fault.empty())
                return fault;
        }
    }
    // Must follow the loop above, because the search dereferences every selector and selector
    // transition.
    if (SelectorsFormACycle(stateMachine))
        return "its selectors lead back to themselves";
    for (uint32_t s = 0; s < stateCount; ++s)
    {
        const std::string fault =
            CheckState(*stateMachine.m_StateConstantArray[s], stateMachine.m_MotionSetCount, clipCount);
        if (!fault.empty())
            return FormatString("state %u: %s", s, fault.c_str());
    }
    return std::string();
}

// Checks the layout against itself first, then the defaults against the layout.
std::string CheckValues(const ControllerConstant& controller)
{
    const ValueArrayConstant* values = controller.m_Values.Get();
    if (values == nullptr)
        return "its value layout is missing";
    for (uint32_t v = 0; v < values->m_ValueArray.size(); ++v)
    {
        const ValueConstant& value = values->m_ValueArray[v];
        const ValueArraySlot slot = SlotOfValueType(value.m_Type);
        // A type that belongs to no slot has no array to index, so its index is not checked.
        if (slot == kValueArraySlotCount)
            continue;
        // Bools and triggers share one slot.
        const uint32_t typed = CountSlotValues(*values, slot);
        // The index counts within the value's slot, not within the whole list: with 2 floats and 3
        // bools, a float at index 2 is refused although the layout has 5 values.
        if (value.m_Index >= typed)
            return FormatString("value %u has index %u among %u values of its type", v, value.m_Index, typed);
    }
    const ValueArray* defaults = controller.m_DefaultValues.Get();
    // Default values are optional; a controller without them passes.
    if (defaults == nullptr)
        return std::string();
    // The entries must stand in the order of ValueArraySlot, because the loop below turns its
    // position into a slot. The static_assert catches a wrong number of entries but not a wrong
    // order.
    const uint32_t stored[] = {
        defaults->m_BoolValues.size(),     defaults->m_IntValues.size(),        defaults->m_FloatValues.size(),
        defaults->m_PositionValues.size(), defaults->m_QuaternionValues.size(), defaults->m_ScaleValues.size(),
    };
    constexpr const char* kArrayNames[] = {"bool", "int", "float", "position", "quaternion", "scale"};
    static_assert(std::size(stored) == kValueArraySlotCount && std::size(kArrayNames) == kValueArraySlotCount);
    for (uint32_t slot = 0; slot < kValueArraySlotCount; ++slot)
    {
        const uint32_t expected = CountSlotValues(*values, static_cast<ValueArraySlot>(slot));
        if (expected != stored[slot])
            return FormatString("its default values hold %u %s values where the layout has %u", stored[slot],
                                kArrayNames[slot], expected);
    }
    return std::string();
}
}  // namespace

// Changes the constant even when it ends in a fault, since dropping comes first.
// `droppedTransitions` is appended to, not cleared.
std::string ValidateControllerConstant(ControllerConstant& controller, uint32_t clipCount,
                                       std::vector<uint32_t>& droppedTransitions)
{
    // Dropping has to come before the checks: the cycle search indexes its marks by selector
    // destination without a bounds test.
    for (OffsetPtr<StateMachineConstant>& stateMachine : controller.m_StateMachineArray)
    {
        if (stateMachine.Get() != nullptr)
            DropTransitionsLeadingNowhere(*stateMachine, droppedTransitions);
    }
    std::string fault = CheckValues(controller);
    if (!fault.empty())
        return fault;
    const uint32_t stateMachineCount = controller.m_StateMachineArray.size();
    if (!AllPresent(controller.m_StateMachineArray))
        return "a state machine is missing";
    for (uint32_t m = 0; m < stateMachineCount; ++m)
    {
        fault = CheckStateMachine(*controller.m_StateMachineArray[m], clipCount);
        if (!fault.empty())
            return FormatString("state machine %u %s", m, fault.c_str());
    }
    for (uint32_t l = 0; l < controller.m_LayerArray.size(); ++l)
    {
        const LayerConstant* layer = controller.m_LayerArray[l].Get();
        if (layer == nullptr)
            return FormatString("layer %u is missing", l);
        // For a layer that runs no state machine the motion set index is not looked at either.
        if (layer->m_StateMachineIndex == kNoStateMachine)
            continue;
        if (layer->m_StateMachineIndex >= stateMachineCount)
            return FormatString("layer %u names state machine %u of %u", l, layer->m_StateMachineIndex,
                                stateMachineCount);
        // CheckState has made each state's motion set arrays exactly this long, so a layer index
        // below it is valid for every state of the machine. A machine with 0 motion sets refuses
        // any layer that names it.
        const uint32_t motionSets = controller.m_StateMachineArray[layer->m_StateMachineIndex]->m_MotionSetCount;
        if (layer->m_StateMachineMotionSetIndex >= motionSets)
            return FormatString("layer %u plays motion set %u of %u", l, layer->m_StateMachineMotionSetIndex,
                                motionSets);
    }
    return std::string();
}
}  // namespace kinetra
