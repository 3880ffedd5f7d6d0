// State machines for the runtime's tests, written as plain lists of states,
// transitions, conditions and entry or exit nodes, and materialised into an
// arena as the controller data holds them: every state plays one clip (a
// leaf tree) in one motion set. A Machine owns the constant, the clips,
// the parameters, the three run-time records, the goto record and a
// recording behaviour sender, and evaluates frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Tests/Runtime/Animation/Kinetra/ValueSetFixtures.h"

namespace statemachines
{
using namespace kinetra;

// The parameter is named by its ID, not its index. The threshold matters to the comparing modes;
// the tests leave it at 0 for kConditionIf and kConditionIfNot.
struct ConditionSpec
{
    uint32_t mode;
    uint32_t parameter;
    float threshold = 0.0f;
};

// The tests fill this by position, as in {1, {{kConditionIf, kFlag}}, 1.0f} for destination,
// conditions and duration, so a field added or moved among the first three changes what those
// lists mean.
struct TransitionSpec
{
    // An index into MachineSpec::states, not a state ID. Values from kSelectorDestinationBase on
    // name an entry or exit node instead: base + 1 is selectors[1].
    uint32_t destination;
    std::vector<ConditionSpec> conditions = {};
    // In lengths of the source state, not seconds: 0.5 from a 2 s state takes 1 s. At 0 the
    // transition ends in the frame that takes it.
    float duration = 0.0f;
    bool hasExitTime = false;
    // Has no effect until hasExitTime is set, so the default of 0.9 does not make a plain
    // transition fire.
    float exitTime = 0.9f;
    int32_t interruption = kInterruptionNone;
    bool canTransitionToSelf = false;
    float offset = 0.0f;
};

struct StateSpec
{
    // The full path ID; the path ID is id + kPathOffset, the name id + kNameOffset.
    uint32_t id;
    std::vector<TransitionSpec> transitions = {};
    // Becomes the stop time of the state's clip, in seconds. The leaf's own duration stays 1, so
    // the clip is what sets how long the state lasts.
    float clipLength = 1.0f;
    float speed = 1.0f;
    uint32_t speedParameter = 0;
    uint32_t mirrorParameter = 0;
    // The clip index the state's leaf names, relative to the state's own.
    uint32_t extraIndexOffset = 0;
};

// Each pair holds a destination and its conditions. An empty condition list passes here, unlike on
// a state's transition, which without conditions or an exit time does not fire.
struct SelectorSpec
{
    bool entry;
    uint32_t fullPath;
    std::vector<std::pair<uint32_t, std::vector<ConditionSpec>>> transitions = {};
};

struct ParameterSpec
{
    uint32_t id;
    uint32_t type;
};

// A state's position in `states` is the index that destinations, defaultState and the clip list go
// by, so reordering the states means renumbering all three.
struct MachineSpec
{
    std::vector<StateSpec> states;
    std::vector<TransitionSpec> anyState = {};
    std::vector<SelectorSpec> selectors = {};
    std::vector<ParameterSpec> parameters = {};
    uint32_t defaultState = 0;
};

// With state IDs below 100 the three kinds of ID cannot collide: state 3 has full path 3, path 103
// and name 203, so a lookup by one of them cannot match through another.
constexpr uint32_t kPathOffset = 100;
constexpr uint32_t kNameOffset = 200;
// Handed to both the output and the workspace so that the two agree. A state here has one leaf,
// which leaves room to spare.
constexpr uint32_t kLeafCapacity = 4;

// Records the state-machine messages and can turn invalid on one of them
// or after a number of them.
class RecordingSender : public IStateMachineBehaviourSender
{
public:
    bool IsValid() const override { return valid; }
    const std::vector<int32_t>& GetBehaviourInstances() const override { return instances; }
    const StateMachineBehaviourVectorDescription* GetBehaviourDescription() const override { return nullptr; }
    Object* GetOwner() override { return nullptr; }
    uint32_t GetBindingGeneration() const override { return 0; }
    void SendStateMachineMessage(uint32_t fullPathID, uint32_t message) override
    {
        // Recorded before the check, so the message that turns the sender invalid is still in
        // `sent`, and the count compared with invalidAfter includes it.
        sent.emplace_back(fullPathID, message);
        if (message == invalidOn || sent.size() >= invalidAfter)
            valid = false;
    }

    // Nothing in the class sets this back to true; a test that wants to go on has to do so itself
    // or detach the sender.
    bool valid = true;
    // Compared with every message, so the default of 0 relies on no message having that value.
    uint32_t invalidOn = 0;
    // Turns invalid after this many messages, so that a loop of them ends.
    size_t invalidAfter = 64;
    std::vector<std::pair<uint32_t, uint32_t>> sent;
    std::vector<int32_t> instances;
};

// The constant and the parameters live in the arena for the machine's whole life, while the three
// records come from m_Records and can be rebuilt. Keeping the two apart lets a test edit the
// constant and call MakeRecords() without building a new machine.
class Machine
{
public:
    explicit Machine(const MachineSpec& spec) : m_Arena(4096)
    {
        MakeParameters(spec.parameters);
        m_Constant = NewInArena<StateMachineConstant>(m_Arena);
        m_Constant->m_DefaultState = spec.defaultState;
        // One motion set means one clip list per side, the one Clips() reads at index 0.
        m_Constant->m_MotionSetCount = 1;
        Fill(m_Constant->m_StateConstantArray, spec.states.size(),
             [&](uint32_t i) { return State(spec.states[i], i); });
        Fill(m_Constant->m_AnyStateTransitionConstantArray, spec.anyState.size(),
             [&](uint32_t i) { return Transition(spec.anyState[i]); });
        Fill(m_Constant->m_SelectorStateConstantArray, spec.selectors.size(),
             [&](uint32_t i) { return Selector(spec.selectors[i]); });
        // One clip per state, at the state's own index, which is what State() writes as the leaf's
        // index offset. The clips are separate heap objects, so the raw pointers stay good while
        // m_Clips grows.
        for (const StateSpec& state : spec.states)
        {
            m_Clips.push_back(std::make_unique<ClipMuscleConstant>());
            m_Clips.back()->m_StopTime = state.clipLength;
            m_ClipPointers.push_back(m_Clips.back().get());
        }
        // Has to come last: the records are sized and initialised from the finished constant,
        // including its default state and its largest tree.
        MakeRecords();
    }
    // The body runs before the members are destroyed, so m_Records is still there to take the
    // records back.
    ~Machine() { FreeRecords(); }
    // A copy would hold the same raw record pointers and free them a second time.
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // One frame of `deltaTime` seconds; the consumed triggers are marked in Consumed().
    void Evaluate(float deltaTime, uint32_t firstEvaluation = 0)
    {
        // Cleared each frame, so Consumed() speaks of the latest Evaluate() alone. The trigger's
        // value is not reset here: it stays set until the test clears it.
        std::fill(m_Consumed.begin(), m_Consumed.end(), uint8_t(0));
        // Attached anew each frame because MakeRecords() may have replaced the workspace since the
        // last one.
        workspace->valuesConstant = m_Parameters;
        workspace->consumedTriggers = m_Consumed.data();
        workspace->consumedTriggerCount = static_cast<uint32_t>(m_Consumed.size());
        input.deltaTime = deltaTime;
        input.values = m_Values;
        input.motionSetWeights = &m_MotionSetWeight;
        // Passed in whether or not a goto is wanted; Goto() marks one as pending in the memory
        // record.
        input.gotoState = &gotoState;
        input.firstEvaluation = firstEvaluation;
        EvaluateStateMachine(*m_Constant, input, *output, *memory, *workspace, m_ClipPointers.data(),
                             static_cast<uint32_t>(m_ClipPointers.size()));
    }

    // The setters do not check the parameter's type: the index counts within one kind, so the ID
    // must belong to a parameter of the setter's kind. Triggers are stored with the bools and go
    // through SetBool().
    void SetFloat(uint32_t id, float value) { m_Values->m_FloatValues[IndexOf(id)] = value; }
    void SetInt(uint32_t id, int32_t value) { m_Values->m_IntValues[IndexOf(id)] = value; }
    void SetBool(uint32_t id, bool value) { m_Values->m_BoolValues[IndexOf(id)] = value; }
    bool Consumed(uint32_t id) const { return m_Consumed[IndexOf(id)] != 0; }
    // Gives the position among values of the same kind, not in the parameter list. The ID has to
    // be declared in the spec, as the search result is used unchecked.
    uint32_t IndexOf(uint32_t id) const
    {
        return m_Parameters->m_ValueArray[static_cast<uint32_t>(FindValueByID(m_Parameters, id))].m_Index;
    }
    ValueArrayConstant& Parameters() { return *m_Parameters; }
    // The goto a script asks for: the state named by `id`.
    void Goto(uint32_t id, float duration = 0.0f)
    {
        // Starts from a fresh record so that no field of an earlier goto lingers.
        gotoState = GotoStateInfo{};
        gotoState.stateID = id;
        gotoState.transitionDuration = duration;
        // The flag lives in the memory record, so MakeRecords() drops a pending goto.
        memory->m_ActiveGotoState = true;
    }
    StateMachineConstant& Constant() { return *m_Constant; }
    // The clip list of a side; count 0 when it plays nothing.
    const StateClipList& Clips(const StateOutput& side) const { return side.clipLists[0]; }
    // Frees and makes the records again, from the current constant.
    void MakeRecords()
    {
        // On the constructor's call the three pointers are still null, and the Destroy functions
        // get them as such.
        FreeRecords();
        memory = CreateStateMachineMemory(*m_Constant, m_Records);
        output = CreateStateMachineOutput(*m_Constant, kLeafCapacity, m_Records);
        workspace = CreateStateMachineWorkspace(*m_Constant, kLeafCapacity, m_Records);
    }

    // MakeRecords() replaces all three, so a reference taken into a record must not be used after
    // it.
    StateMachineMemory* memory = nullptr;
    StateMachineOutput* output = nullptr;
    StateMachineWorkspace* workspace = nullptr;
    StateMachineInput input;
    GotoStateInfo gotoState;
    // Not connected by default: a test that wants messages points input.sender at it.
    RecordingSender sender;

private:
    void MakeParameters(const std::vector<ParameterSpec>& specs)
    {
        m_Parameters = MakeValueArrayConstant(kNoValueType, static_cast<uint32_t>(specs.size()), m_Arena);
        // One running count per kind. For a trigger, a bool, a float and an int in that order the
        // indices come out as 0, 1, 0, 0, since the trigger and the bool share a slot.
        uint32_t perSlot[kValueArraySlotCount] = {};
        for (uint32_t i = 0; i < specs.size(); ++i)
        {
            ValueConstant& entry = m_Parameters->m_ValueArray[i];
            entry.m_ID = specs[i].id;
            entry.m_Type = specs[i].type;
            entry.m_Index = perSlot[SlotOfValueType(specs[i].type)]++;
        }
        // Made after the loop because the value arrays are laid out from the finished entries.
        m_Values = MakeValueArray(*m_Parameters, m_Arena);
        // One byte per bool value, so a trigger's mark sits at the same index as its value.
        m_Consumed.assign(m_Values->m_BoolValues.size(), 0);
    }
    void FreeRecords()
    {
        DestroyStateMachineMemory(memory, m_Records);
        DestroyStateMachineOutput(output, m_Records);
        DestroyStateMachineWorkspace(workspace, m_Records);
        // Cleared so that a later call, from MakeRecords() or the destructor, does not free the
        // same records again.
        memory = nullptr;
        output = nullptr;
        workspace = nullptr;
    }
    template <class T, class Make>
    void Fill(OffsetPtrArray<OffsetPtr<T>>& array, size_t count, Make make)
    {
        // A failed ASSERT returns from Fill() alone; the caller carries on with the failure
        // recorded.
        ASSERT_TRUE(array.Resize(m_Arena, static_cast<uint32_t>(count)));
        for (uint32_t i = 0; i < count; ++i)
            array[i] = make(i);
    }
    template <class T>
    void FillValues(OffsetPtrArray<T>& array, const std::vector<T>& elements)
    {
        ASSERT_TRUE(array.Resize(m_Arena, static_cast<uint32_t>(elements.size())));
        std::copy(elements.begin(), elements.end(), array.begin());
    }
    ConditionConstant* Condition(const ConditionSpec& spec)
    {
        auto* condition = NewInArena<ConditionConstant>(m_Arena);
        condition->m_ConditionMode = spec.mode;
        condition->m_EventID = spec.parameter;
        condition->m_EventThreshold = spec.threshold;
        return condition;
    }
    void Conditions(OffsetPtrArray<OffsetPtr<ConditionConstant>>& array, const std::vector<ConditionSpec>& specs)
    {
        Fill(array, specs.size(), [&](uint32_t i) { return Condition(specs[i]); });
    }
    TransitionConstant* Transition(const TransitionSpec& spec)
    {
        auto* transition = NewInArena<TransitionConstant>(m_Arena);
        Conditions(transition->m_ConditionConstantArray, spec.conditions);
        transition->m_DestinationState = spec.destination;
        transition->m_TransitionDuration = spec.duration;
        transition->m_TransitionOffset = spec.offset;
        transition->m_HasExitTime = spec.hasExitTime;
        transition->m_ExitTime = spec.exitTime;
        transition->m_InterruptionSource = spec.interruption;
        transition->m_CanTransitionToSelf = spec.canTransitionToSelf;
        return transition;
    }
    SelectorStateConstant* Selector(const SelectorSpec& spec)
    {
        auto* selector = NewInArena<SelectorStateConstant>(m_Arena);
        selector->m_IsEntry = spec.entry;
        selector->m_FullPathID = spec.fullPath;
        Fill(selector->m_TransitionConstantArray, spec.transitions.size(), [&](uint32_t i) {
            auto* transition = NewInArena<SelectorTransitionConstant>(m_Arena);
            transition->m_Destination = spec.transitions[i].first;
            Conditions(transition->m_ConditionConstantArray, spec.transitions[i].second);
            return transition;
        });
        return selector;
    }
    StateConstant* State(const StateSpec& spec, uint32_t index)
    {
        auto* state = NewInArena<StateConstant>(m_Arena);
        state->m_FullPathID = spec.id;
        state->m_PathID = spec.id + kPathOffset;
        state->m_NameID = spec.id + kNameOffset;
        state->m_Speed = spec.speed;
        state->m_SpeedParamID = spec.speedParameter;
        state->m_MirrorParamID = spec.mirrorParameter;
        Fill(state->m_TransitionConstantArray, spec.transitions.size(),
             [&](uint32_t i) { return Transition(spec.transitions[i]); });
        // The single motion set uses tree 0.
        FillValues<int32_t>(state->m_BlendTreeConstantIndexArray, {0});
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(state->m_LeafInfoArray.Resize(m_Arena, 1));
        const uint32_t clipID = 1000 + index;
        FillValues<uint32_t>(state->m_LeafInfoArray[0].m_IDArray, {clipID});
        // Picks the clip in the machine's list. With three states, an extra offset of 10 on state
        // 0 gives 10, past the end, and the leaf then plays nothing.
        state->m_LeafInfoArray[0].m_IndexOffset = index + spec.extraIndexOffset;
        Fill(state->m_BlendTreeConstantArray, 1, [&](uint32_t) {
            auto* tree = NewInArena<BlendTreeConstant>(m_Arena);
            // With a single node the root is itself the leaf, so the tree needs no blending.
            Fill(tree->m_NodeArray, 1, [&](uint32_t) {
                auto* leaf = NewInArena<BlendTreeNodeConstant>(m_Arena);
                leaf->m_ClipID = clipID;
                leaf->m_Duration = 1.0f;
                return leaf;
            });
            return tree;
        });
        return state;
    }

    memory::ChainedAllocator m_Arena;
    valuesets::RecordedAllocator m_Records;
    StateMachineConstant* m_Constant = nullptr;
    std::vector<std::unique_ptr<ClipMuscleConstant>> m_Clips;
    std::vector<const ClipMuscleConstant*> m_ClipPointers;
    ValueArrayConstant* m_Parameters = nullptr;
    ValueArray* m_Values = nullptr;
    std::vector<uint8_t> m_Consumed;
    // A member rather than a local, because the input keeps a pointer to it after Evaluate()
    // returns.
    float m_MotionSetWeight = 1.0f;
};
}  // namespace statemachines
