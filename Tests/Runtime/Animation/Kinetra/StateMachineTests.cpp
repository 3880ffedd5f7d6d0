// State machines frame by frame: exit times and conditions, transition
// timing, trigger consumption, self-transitions, interruption order, gotos,
// entry and exit nodes, behaviour messages and the sender's validity, and
// stored memory whose indices the constant does not have.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "Runtime/Threading/JobScheduling.h"
#include "Tests/Runtime/Animation/Kinetra/StateMachineFixtures.h"
#include "Tests/Runtime/Threading/JobQueueTestSupport.h"

namespace
{
using namespace statemachines;

// State IDs are one more than the state indices: walk has ID 2 but index 1. Destinations,
// defaultState and the memory record use the index, fullPathID and Goto() the ID.
constexpr uint32_t kIdle = 1;
constexpr uint32_t kWalk = 2;
constexpr uint32_t kRun = 3;
constexpr uint32_t kOpen = 50;
constexpr uint32_t kFlag = 51;
constexpr uint32_t kSpeed = 52;
constexpr uint32_t kCount = 53;
// For values that come out of float subtractions such as 1.05 - 0.9, which are not exact.
constexpr float kTimeTolerance = 1e-5f;

// The order matters: kOpen is entry 0, which a test below damages by position, and it takes bool
// index 0, leaving index 1 to kFlag.
const std::vector<ParameterSpec> kParameters = {
    {kOpen, kTriggerValueType}, {kFlag, kBoolValueType}, {kSpeed, kFloatValueType}, {kCount, kIntValueType}};

// Idle, walk and run of one second each; idle's transitions as given.
MachineSpec ThreeStates(std::vector<TransitionSpec> idleTransitions)
{
    // The states' order fixes indices 0, 1 and 2. The two empty lists are the any-state
    // transitions and the selectors, which tests fill in afterwards.
    return MachineSpec{{{kIdle, std::move(idleTransitions)}, {kWalk}, {kRun}}, {}, {}, kParameters};
}

// Looks at the records as they were created, with no Evaluate() in between. The default state is 2
// so that it differs from a zeroed index.
TEST(StateMachines, ANewMachineStartsInItsDefaultStateWithNoMessages)
{
    MachineSpec spec = ThreeStates({});
    spec.defaultState = 2;
    Machine machine(spec);
    const StateMachineMemory& memory = *machine.memory;
    EXPECT_EQ(2u, memory.m_CurrentStateIndex);
    EXPECT_FALSE(memory.m_InTransition);
    EXPECT_EQ(-1, memory.m_TransitionIndex);
    EXPECT_EQ(-1, memory.m_TransitionSourceStateIndex);
    EXPECT_EQ(1u, memory.m_TransitionType);
    ASSERT_EQ(1u, memory.m_MotionSetAutoWeightArray.size());
    EXPECT_EQ(kNoStateMessages, machine.output->current.messages);
    EXPECT_EQ(kNoStateMessages, machine.output->next.messages);
    EXPECT_TRUE(machine.output->current.writeDefaultValues);
    EXPECT_FALSE(machine.output->current.ikOnFeet);
}

TEST(StateMachines, TheCurrentStatePlaysItsClipAndAdvances)
{
    Machine machine(ThreeStates({}));
    machine.Evaluate(0.25f, 1);
    // The reference holds across both frames, since Evaluate() writes into the same output record.
    const StateOutput& current = machine.output->current;
    EXPECT_EQ(kEnterStateMessages, current.messages);
    // The number is pinned beside the constant so that a change to the constant's bits shows up
    // here too.
    EXPECT_EQ(25u, current.messages);
    EXPECT_FLOAT_EQ(0.25f, current.normalizedTime);
    EXPECT_FLOAT_EQ(0.0f, current.previousNormalizedTime);
    EXPECT_EQ(kIdle, current.fullPathID);
    ASSERT_EQ(1u, machine.Clips(current).count);
    EXPECT_EQ(0, machine.Clips(current).clipIndex[0]);
    EXPECT_FLOAT_EQ(1.0f, machine.Clips(current).weight[0]);
    EXPECT_EQ(1.0f, machine.memory->m_MotionSetAutoWeightArray[0]);
    machine.Evaluate(0.25f);
    // A frame that neither enters nor leaves: 28 is 24 + 4, where entering gives 25 = 24 + 1 and
    // leaving 26 = 24 + 2.
    EXPECT_EQ(28u, current.messages);
    EXPECT_FLOAT_EQ(0.5f, current.normalizedTime);
    EXPECT_FLOAT_EQ(1.0f, machine.memory->m_CurrentStateDuration);
}

TEST(StateMachines, ATransitionWithoutExitTimeOrConditionsNeverFires)
{
    // Thirty frames of 0.1 s pass the default exit time of 0.9 three times over, so an exit time
    // that was tested despite hasExitTime being false would show.
    Machine machine(ThreeStates({{1}}));
    for (int frame = 0; frame < 30; ++frame)
        machine.Evaluate(0.1f);
    EXPECT_FALSE(machine.memory->m_InTransition);
    EXPECT_EQ(0u, machine.memory->m_CurrentStateIndex);
}

// Exit times up to 1 are tested on the fractional time, with wrapping;
// later ones on the time itself, in the one frame that passes them.
TEST(StateMachines, ExitTimesFireInTheFrameThatPassesThem)
{
    struct Case
    {
        float exitTime;
        float previous;
        float now;
        bool fires;
        float overshoot;
    };
    // From 1.85 to 1.95 the fraction goes from 0.85 to 0.95 and passes 0.9 by 0.05. For 2.5 the
    // step from 1.4 to 1.6 does not count, although its fraction passes 0.5. The last two cases
    // fix the ends of the interval: a frame that starts on the exit time does not fire, one that
    // ends on it does.
    const Case cases[] = {
        {0.9f, 0.85f, 1.05f, true, 0.15f}, {0.9f, 0.5f, 0.8f, false, 0.0f}, {0.9f, 1.85f, 1.95f, true, 0.05f},
        {2.5f, 2.4f, 2.6f, true, 0.1f},    {2.5f, 1.4f, 1.6f, false, 0.0f}, {2.5f, 2.5f, 2.7f, false, 0.0f},
        {2.5f, 2.3f, 2.5f, true, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "exit " << c.exitTime << " from " << c.previous << " to " << c.now);
        TransitionSpec toWalk{1};
        toWalk.hasExitTime = true;
        toWalk.exitTime = c.exitTime;
        toWalk.duration = 0.5f;
        Machine machine(ThreeStates({toWalk}));
        // Seeding the previous time puts the state anywhere in its life with one call. State
        // length and speed are 1, so the delta in seconds is also the step in normalized time.
        machine.memory->m_CurrentStatePreviousTime = c.previous;
        machine.Evaluate(c.now - c.previous);
        ASSERT_EQ(c.fires, machine.memory->m_InTransition);
        if (!c.fires)
            continue;
        // The overshoot starts the transition and the next state on.
        EXPECT_NEAR(c.overshoot / 0.5f, machine.memory->m_TransitionTime, kTimeTolerance);
        // Both states last one second, so the same 0.15 that is 0.3 of a 0.5 transition is 0.15 of
        // the next state.
        EXPECT_NEAR(c.overshoot, machine.output->next.normalizedTime, kTimeTolerance);
        // The start is the exit time as given, not the moment the frame ended or the loop it fell
        // in: from 1.85 to 1.95 it is 0.9, not 1.9.
        EXPECT_FLOAT_EQ(c.exitTime, machine.memory->m_TransitionStartTime);
    }
}

TEST(StateMachines, AZeroDurationEndsTheTransitionInItsFirstFrame)
{
    Machine machine(ThreeStates({{1, {{kConditionIf, kFlag}}}}));
    // A frame with the flag down first, so that the transition is seen to fire on the change and
    // not on the first evaluation.
    machine.Evaluate(0.1f);
    machine.SetBool(kFlag, true);
    machine.Evaluate(0.1f);
    EXPECT_FALSE(machine.memory->m_InTransition);
    EXPECT_EQ(1u, machine.memory->m_CurrentStateIndex);
    // By now the memory has moved on to walk, and this index keeps the state that was left.
    EXPECT_EQ(0u, machine.memory->m_ExitStateIndex);
    EXPECT_EQ(1.0f, machine.output->blendFactor);
    // The output still shows the frame as a full blend from idle to walk: `current` is the state
    // being left and `next` the one entered, although the memory already names walk as current.
    EXPECT_EQ(kExitStateMessages, machine.output->current.messages);
    EXPECT_EQ(26u, machine.output->current.messages);
    EXPECT_EQ(kEnterStateMessages, machine.output->next.messages);
    EXPECT_EQ(kWalk, machine.output->next.fullPathID);
    EXPECT_EQ(-1, machine.memory->m_TransitionIndex);
}

TEST(StateMachines, ATransitionBlendsOverItsDurationInSourceLengths)
{
    TransitionSpec toWalk{1, {{kConditionIf, kFlag}}};
    toWalk.duration = 0.5f;
    MachineSpec spec = ThreeStates({toWalk});
    // A length other than 1 tells seconds and state lengths apart: 0.5 of 2 s makes the transition
    // last 1 s.
    spec.states[0].clipLength = 2.0f;
    Machine machine(spec);
    machine.SetBool(kFlag, true);
    machine.Evaluate(0.2f);
    ASSERT_TRUE(machine.memory->m_InTransition);
    // Taken this frame: no advance yet.
    EXPECT_EQ(0.0f, machine.output->blendFactor);
    machine.Evaluate(0.5f);
    // 0.5 s of a 2 s state is a quarter of its length, half the duration.
    EXPECT_FLOAT_EQ(0.5f, machine.output->blendFactor);
    EXPECT_EQ(1u, machine.Clips(machine.output->next).count);
    // The second half second brings the blend to 1, which ends the transition and makes walk the
    // current state.
    machine.Evaluate(0.5f);
    EXPECT_EQ(1u, machine.memory->m_CurrentStateIndex);
}

// At speed 0 a state lasts forever: its time stands and a transition
// taken from it starts the next state without an offset of infinity.
TEST(StateMachines, ASpeedOfZeroStopsTheStateAndStartsTheNextAtItsOffset)
{
    for (bool byParameter : {false, true})
    {
        SCOPED_TRACE(byParameter ? "speed parameter 0" : "state speed 0");
        TransitionSpec toWalk{1, {{kConditionIf, kFlag}}};
        toWalk.offset = 0.25f;
        toWalk.duration = 0.5f;
        MachineSpec spec = ThreeStates({toWalk});
        // Zero speed is reached in two ways. In the parameter case kSpeed is not set by the test
        // and stays at its initial 0, while the state's own speed is 1.
        spec.states[0].speed = byParameter ? 1.0f : 0.0f;
        spec.states[0].speedParameter = byParameter ? kSpeed : 0;
        Machine machine(spec);
        machine.Evaluate(0.5f);
        EXPECT_EQ(0.0f, machine.output->current.normalizedTime);
        // The duration is the clip length divided by the speed, so a speed of 0 makes it infinite,
        // and the code that uses it has to allow for that.
        EXPECT_TRUE(std::isinf(machine.memory->m_CurrentStateDuration));
        machine.SetBool(kFlag, true);
        machine.Evaluate(0.5f);
        ASSERT_TRUE(machine.memory->m_InTransition);
        // Just the transition's own offset; a share computed from the infinite duration would show
        // up here as infinity or NaN.
        EXPECT_FLOAT_EQ(0.25f, machine.output->next.normalizedTime);
        EXPECT_EQ(0.0f, machine.gotoState.timeOffset);
        machine.Evaluate(0.5f);
        // The transition's duration is in source lengths, and half a second of an infinite length
        // is 0, so the blend stands still and the transition stays open.
        EXPECT_EQ(0.0f, machine.output->blendFactor);
    }
}

TEST(StateMachines, OnlyATrueTestOfATriggerConsumesIt)
{
    struct Case
    {
        uint32_t mode;
        bool triggerSet;
        bool consumed;
    };
    // The second case takes its transition because the trigger is not set. There is nothing to use
    // up then, so it must not be marked.
    const Case cases[] = {{kConditionIf, true, true}, {kConditionIfNot, false, false}};
    for (const Case& c : cases)
    {
        Machine machine(ThreeStates({{1, {{c.mode, kOpen}}}}));
        machine.SetBool(kOpen, c.triggerSet);
        machine.Evaluate(0.1f);
        EXPECT_EQ(1u, machine.memory->m_CurrentStateIndex) << c.mode;
        EXPECT_EQ(c.consumed, machine.Consumed(kOpen)) << c.mode;
    }
}

// Each case uses a transition of zero duration, so a condition that holds shows after a single
// frame as current state 1.
TEST(StateMachines, ConditionsCompareParametersOfTheirKindOnly)
{
    struct Case
    {
        ConditionSpec condition;
        bool holds;
    };
    // Flag true, speed 2.5, count 3.
    const Case cases[] = {
        {{kConditionIf, kFlag}, true},
        {{kConditionIfNot, kFlag}, false},
        {{kConditionIf, kSpeed}, false},
        {{kConditionGreater, kSpeed, 2.0f}, true},
        {{kConditionLess, kSpeed, 2.0f}, false},
        {{kConditionGreater, kCount, 2.5f}, true},
        {{kConditionGreater, kFlag, 0.5f}, false},
        {{kConditionEquals, kCount, 3.0f}, true},
        {{kConditionNotEqual, kCount, 3.0f}, false},
        {{kConditionEquals, kSpeed, 2.5f}, false},
        {{5, kCount, 3.0f}, false},
        {{kConditionIf, 999}, false},
    };
    // A condition that does not fit its parameter fails instead of converting it: kConditionIf on
    // a float, greater on a bool and equals on a float are all false, even where the value would
    // satisfy them. The unknown mode 5 and the undeclared ID 999 fail as well.
    for (const Case& c : cases)
    {
        Machine machine(ThreeStates({{1, {c.condition}}}));
        machine.SetBool(kFlag, true);
        machine.SetFloat(kSpeed, 2.5f);
        machine.SetInt(kCount, 3);
        machine.Evaluate(0.1f);
        EXPECT_EQ(c.holds, machine.memory->m_CurrentStateIndex == 1)
            << "mode " << c.condition.mode << " on " << c.condition.parameter;
    }
}

TEST(StateMachines, ATransitionToItselfNeedsLeaveUnlessOneIsRunning)
{
    for (bool allowed : {false, true})
    {
        TransitionSpec toSelf{0, {{kConditionIf, kFlag}}};
        toSelf.canTransitionToSelf = allowed;
        Machine machine(ThreeStates({toSelf}));
        machine.SetBool(kFlag, true);
        machine.Evaluate(0.1f);
        // Idle to idle leaves the state index at 0 either way, so the blend factor tells: 1 when
        // the transition was taken and ended in this frame. The index of -1 shows that none is
        // left running.
        EXPECT_EQ(allowed, machine.memory->m_TransitionIndex == -1 && machine.output->blendFactor == 1.0f) << allowed;
    }
    // Back to the current state from the any-state list: refused while idle,
    // taken while the transition to walk runs.
    TransitionSpec toWalk{1, {{kConditionIf, kFlag}}, 1.0f};
    // Lets the running transition be interrupted; with no interruption source the any-state entry
    // would have no chance while walk blends in.
    toWalk.interruption = kInterruptionSource;
    MachineSpec spec = ThreeStates({toWalk});
    spec.anyState = {{0, {{kConditionIf, kOpen}}, 1.0f}};
    Machine machine(spec);
    // Set from the first frame on, so the refusal while idle is tested with the condition already
    // true.
    machine.SetBool(kOpen, true);
    machine.Evaluate(0.1f);
    EXPECT_FALSE(machine.memory->m_InTransition);
    machine.SetBool(kFlag, true);
    machine.Evaluate(0.1f);
    ASSERT_TRUE(machine.memory->m_InTransition);
    // 0 says that the transition came from idle's own list; the -1 after the interruption stands
    // for the any-state list.
    EXPECT_EQ(0, machine.memory->m_TransitionSourceStateIndex);
    // Taken down so that idle's transition to walk cannot pass again and the any-state entry alone
    // is left to fire.
    machine.SetBool(kFlag, false);
    machine.Evaluate(0.1f);
    EXPECT_TRUE(machine.output->interrupted);
    EXPECT_EQ(-1, machine.memory->m_TransitionSourceStateIndex);
    // The next state is idle, the current one: a self-transition without canTransitionToSelf,
    // accepted because another transition was running.
    EXPECT_EQ(0u, machine.memory->m_NextStateIndex);
    // kOpen is a trigger, consumed by every frame that takes its transition.
    EXPECT_TRUE(machine.Consumed(kOpen));
}

// A transition from the any-state list with ordered interruption yields
// only to any-state transitions before it; a source of 0 yields to none.
TEST(StateMachines, InterruptionFollowsTheSourceAndTheListOrder)
{
    auto anyTo = [](uint32_t destination, uint32_t parameter, int32_t interruption) {
        TransitionSpec transition{destination, {{kConditionIf, parameter}}, 1.0f};
        transition.interruption = interruption;
        return transition;
    };
    struct Case
    {
        const char* name;
        int32_t interruption;
        uint32_t interruptingParameter;
        bool interrupted;
    };
    // The running transition is any-state entry 1 (to walk, on kFlag);
    // entry 0 goes to run on kOpen, entry 2 to idle on kCount > 0, and idle
    // (the current state) goes to run on kSpeed > 0.
    const Case cases[] = {
        {"an earlier any-state transition", kInterruptionSource, kOpen, true},
        {"a later any-state transition", kInterruptionSource, kCount, false},
        {"the current state's list", kInterruptionSource, kSpeed, false},
        {"no interruption source", kInterruptionNone, kOpen, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Idle's own list has one entry, to run on kSpeed. It must not interrupt a transition that
        // came from the any-state list.
        MachineSpec spec = ThreeStates({{2, {{kConditionGreater, kSpeed, 0.0f}}, 1.0f}});
        // The position in the list is what is under test, so the entries must keep this order.
        // Each lasts a whole source length, which keeps whichever is taken running at the checks;
        // a zero duration would reset the index to -1.
        spec.anyState = {anyTo(2, kOpen, kInterruptionNone),
                         anyTo(1, kFlag, c.interruption),
                         {0, {{kConditionGreater, kCount, 0.0f}}, 1.0f}};
        Machine machine(spec);
        machine.SetBool(kFlag, true);
        machine.Evaluate(0.1f);
        ASSERT_EQ(1, machine.memory->m_TransitionIndex);
        // Cleared so that the interrupting parameter set below is the one condition that holds.
        machine.SetBool(kFlag, false);
        if (c.interruptingParameter == kOpen)
            machine.SetBool(kOpen, true);
        else if (c.interruptingParameter == kCount)
            machine.SetInt(kCount, 1);
        else
            machine.SetFloat(kSpeed, 1.0f);
        machine.Evaluate(0.1f);
        EXPECT_EQ(c.interrupted, machine.output->interrupted);
        // An index into the any-state list: 0 after an interruption by the first entry, or still 1
        // for the transition that was running.
        EXPECT_EQ(c.interrupted ? 0 : 1, machine.memory->m_TransitionIndex);
    }
}

TEST(StateMachines, AGotoToAMissingStateStaysPendingUntilOneMatches)
{
    Machine machine(ThreeStates({}));
    // No state has 77 as full path, path or name. The request is neither dropped nor sent to a
    // fallback state, so it can match on a later frame.
    machine.Goto(77);
    for (int call = 0; call < 3; ++call)
    {
        machine.Evaluate(0.1f);
        EXPECT_TRUE(machine.memory->m_ActiveGotoState) << call;
        EXPECT_FALSE(machine.memory->m_InTransition) << call;
    }
    // By full path, path and name.
    for (uint32_t id : {kRun, kRun + kPathOffset, kRun + kNameOffset})
    {
        Machine found(ThreeStates({}));
        // A duration of 0.5 keeps the transition running after one frame of 0.1 s, so the next
        // state can still be read. The IDs 3, 103 and 203 all lead to index 2.
        found.Goto(id, 0.5f);
        found.Evaluate(0.1f);
        EXPECT_FALSE(found.memory->m_ActiveGotoState) << id;
        EXPECT_TRUE(found.memory->m_InDynamicTransition) << id;
        EXPECT_EQ(2u, found.memory->m_NextStateIndex) << id;
        EXPECT_EQ(kRun, found.output->next.fullPathID) << id;
    }
}

// An entry node whose transition leads to an exit node that leads back:
// the chain ends at state 0 instead of looping forever (the sender would
// stop an endless chain after its 64th message, and show it).
TEST(StateMachines, AnEntryExitCycleResolvesToStateZero)
{
    MachineSpec spec = ThreeStates({});
    // Starts in walk so that ending in state 0 is a visible change and cannot come from having
    // stayed put.
    spec.defaultState = 1;
    spec.states[1].transitions = {{kSelectorDestinationBase, {{kConditionIf, kFlag}}}};
    // Selector 0 is the entry node and leads to selector 1, the exit node, which leads back to
    // selector 0. Neither has conditions, so nothing but the evaluation itself can end the chain.
    spec.selectors = {{true, 70, {{kSelectorDestinationBase + 1, {}}}}, {false, 71, {{kSelectorDestinationBase, {}}}}};
    Machine machine(spec);
    machine.input.sender = &machine.sender;
    machine.SetBool(kFlag, true);
    machine.Evaluate(0.1f);
    EXPECT_EQ(0u, machine.memory->m_CurrentStateIndex);
    // The type gathers a flag for each kind of node on the way, on top of the normal transition
    // that began it.
    EXPECT_EQ(kTransitionTypeNormal | kTransitionTypeEntry | kTransitionTypeExit, machine.memory->m_TransitionType);
    // One message per node in the order of the walk. Coming back to the entry node sends no second
    // one.
    const std::vector<std::pair<uint32_t, uint32_t>> sent = {{70, kOnStateMachineEnter}, {71, kOnStateMachineExit}};
    EXPECT_EQ(sent, machine.sender.sent);
}

TEST(StateMachines, AnEntryNodeTakesItsFirstPassingTransition)
{
    MachineSpec spec = ThreeStates({{kSelectorDestinationBase, {{kConditionIf, kOpen}}}});
    // The first transition needs kFlag, which is not set, so the second, without conditions, is
    // taken and leads to state 2.
    spec.selectors = {{true, 70, {{1, {{kConditionIf, kFlag}}}, {2, {}}}}};
    Machine machine(spec);
    machine.SetBool(kOpen, true);
    machine.Evaluate(0.1f);
    EXPECT_EQ(2u, machine.memory->m_CurrentStateIndex);
    // The trigger belongs to the state's transition, and it counts as used although the way led
    // through an entry node.
    EXPECT_TRUE(machine.Consumed(kOpen));
}

TEST(StateMachines, ASenderThatTurnsInvalidStopsTheCall)
{
    // The 0.5 duration would leave the transition running after this frame, so the index of -1
    // below shows that it was not begun, rather than begun and finished.
    MachineSpec spec = ThreeStates({{kSelectorDestinationBase, {{kConditionIf, kOpen}}, 0.5f}});
    spec.selectors = {{true, 70, {{2, {}}}}};
    Machine machine(spec);
    machine.input.sender = &machine.sender;
    machine.sender.invalidOn = kOnStateMachineEnter;
    machine.SetBool(kOpen, true);
    machine.Evaluate(0.1f);
    EXPECT_TRUE(IsEvaluationAborted(machine.input));
    EXPECT_EQ(-1, machine.memory->m_TransitionIndex);
    EXPECT_EQ(0.0f, machine.output->blendFactor);
    EXPECT_EQ(0u, machine.memory->m_CurrentStateIndex);
    // Just the message that turned the sender invalid; no other follows it.
    EXPECT_EQ(1u, machine.sender.sent.size());
    // Without a sender nothing can invalidate the call, so null counts as not aborted.
    machine.input.sender = nullptr;
    EXPECT_FALSE(IsEvaluationAborted(machine.input));
}

// Mirror and speed parameters are read through the slot of their own kind.
TEST(StateMachines, ParametersOfAnyKindServeAsMirrorAndSpeed)
{
    MachineSpec spec = ThreeStates({});
    // Crossed on purpose: a float drives the mirror and a bool the speed. kFlag has index 1 among
    // the bools while there is a single float, so reading it from the float values would go past
    // their end.
    spec.states[0].mirrorParameter = kSpeed;
    spec.states[0].speedParameter = kFlag;
    Machine machine(spec);
    machine.SetFloat(kSpeed, 2.0f);
    machine.SetBool(kFlag, true);
    machine.Evaluate(0.25f);
    // Any non-zero value mirrors, here 2.0.
    EXPECT_TRUE(machine.Clips(machine.output->current).mirror[0]);
    // Mirroring also shifts the clip by half a cycle, hence 0.5 where no offset was given.
    EXPECT_FLOAT_EQ(0.5f, machine.Clips(machine.output->current).cycleOffset[0]);
    // A true bool counts as a speed of 1, so the 0.25 s frame moves the one-second state by 0.25.
    EXPECT_FLOAT_EQ(1.0f, machine.output->current.speedMultiplier);
    EXPECT_FLOAT_EQ(0.25f, machine.output->current.normalizedTime);
}

// Stored memory and constants come from files: each index they hold is
// checked before use.
TEST(StateMachines, DamagedIndicesFallBackToSafeStates)
{
    {
        Machine machine(ThreeStates({}));
        // The machine has three states, so 99 names none and the evaluation goes on from state 0.
        machine.memory->m_CurrentStateIndex = 99;
        machine.Evaluate(0.1f);
        EXPECT_EQ(0u, machine.memory->m_CurrentStateIndex);
        EXPECT_EQ(1u, machine.Clips(machine.output->current).count);
    }
    {
        MachineSpec spec = ThreeStates({});
        // With the default state out of range as well there is no state to play: the frame ends
        // with no clips and no messages.
        spec.defaultState = 7;
        Machine machine(spec);
        // Set to something other than 0 so that the 0 below is known to have been written by the
        // frame.
        machine.memory->m_MotionSetAutoWeightArray[0] = 0.5f;
        machine.Evaluate(0.1f);
        EXPECT_EQ(0u, machine.Clips(machine.output->current).count);
        EXPECT_EQ(0.0f, machine.memory->m_MotionSetAutoWeightArray[0]);
        EXPECT_EQ(kNoStateMessages, machine.output->current.messages);
    }
    {
        Machine machine(ThreeStates({{1, {{kConditionIf, kFlag}}, 1.0f}}));
        // A stored transition in which the next state, the transition index and the source state
        // are all out of range. It is dropped and the machine stays in its current state.
        machine.memory->m_InTransition = true;
        machine.memory->m_NextStateIndex = 40000;
        machine.memory->m_TransitionIndex = 12;
        machine.memory->m_TransitionSourceStateIndex = 55;
        machine.Evaluate(0.1f);
        EXPECT_FALSE(machine.memory->m_InTransition);
        EXPECT_EQ(0u, machine.memory->m_CurrentStateIndex);
    }
    {
        // Destinations past the states and the selectors.
        for (uint32_t destination : {9u, kSelectorDestinationBase + 5, 0xFFFFFFFFu})
        {
            MachineSpec spec = ThreeStates({});
            // Starting in state 2 makes the fallback visible. The destinations are a state index
            // past the three states, a selector where the machine has none, and the largest
            // uint32_t.
            spec.defaultState = 2;
            spec.states[2].transitions = {{destination, {{kConditionIf, kFlag}}}};
            Machine machine(spec);
            machine.SetBool(kFlag, true);
            machine.Evaluate(0.1f);
            EXPECT_EQ(0u, machine.memory->m_CurrentStateIndex) << destination;
        }
    }
    {
        MachineSpec spec = ThreeStates({});
        // The leaf's clip index becomes 0 + 10 with three clips in the list, so the leaf is left
        // out while the state itself still runs.
        spec.states[0].extraIndexOffset = 10;
        Machine machine(spec);
        machine.Evaluate(0.1f);
        EXPECT_EQ(0u, machine.Clips(machine.output->current).count);
    }
    {
        Machine machine(ThreeStates({{1, {{kConditionIf, kOpen}}}}));
        // Entry 0 is kOpen, and 9 lies past the two bool values, so the condition fails and idle
        // stays. SetBool(kOpen) must not follow this, as IndexOf() would return the 9.
        machine.Parameters().m_ValueArray[0].m_Index = 9;
        machine.Evaluate(0.1f);
        EXPECT_EQ(0u, machine.memory->m_CurrentStateIndex);
    }
}

TEST(StateMachines, AMachineWithoutStatesOrMotionSetsHasEmptyRecords)
{
    Machine machine(MachineSpec{{}, {}, {}, kParameters});
    // The fixture gives every machine one motion set, so the count is changed afterwards and the
    // records are made again to match it.
    machine.Constant().m_MotionSetCount = 0;
    machine.MakeRecords();
    EXPECT_EQ(0u, machine.memory->m_MotionSetAutoWeightArray.size());
    // Empty arrays are null pointers, not blocks of size zero, so code that walks the records has
    // to go by the counts.
    EXPECT_EQ(nullptr, machine.memory->m_MotionSetAutoWeightArray.begin());
    EXPECT_EQ(nullptr, machine.output->current.clipLists);
    EXPECT_EQ(nullptr, machine.output->next.clipLists);
    EXPECT_EQ(nullptr, machine.workspace->blendTrees->parameters);
    EXPECT_EQ(nullptr, machine.workspace->blendTrees->scratches);
    // With nothing to evaluate the call still has to return and leave a defined blend factor.
    machine.Evaluate(0.1f);
    EXPECT_EQ(0.0f, machine.output->blendFactor);
}

TEST(StateMachines, TheWorkspaceHoldsTheLargestTree)
{
    Machine machine(ThreeStates({}));
    // Each state of the fixture has a tree of one node, which is the value to expect again
    // whenever the enlarged tree below does not count.
    EXPECT_EQ(1u, GetLargestBlendTreeNodeCount(machine.Constant()));
    StateConstant& walk = *machine.Constant().m_StateConstantArray[1];
    BlendTreeConstant& tree = *walk.m_BlendTreeConstantArray[0];
    BlendTreeNodeConstant* root = tree.m_NodeArray[0].Get();
    // The machine's own arena is private. This one goes before the machine does, which is fine
    // because the machine's destructor frees its records and does not read the trees.
    memory::ChainedAllocator arena(1024);
    ASSERT_TRUE(tree.m_NodeArray.Resize(arena, 5));
    // The root is put back after the resize. The other four nodes are not filled in: the count
    // goes by the array's size, and this tree is not evaluated.
    tree.m_NodeArray[0] = root;
    EXPECT_EQ(5u, GetLargestBlendTreeNodeCount(machine.Constant()));
    // A set index of -1 or past the trees names none.
    walk.m_BlendTreeConstantIndexArray[0] = -1;
    EXPECT_EQ(1u, GetLargestBlendTreeNodeCount(machine.Constant()));
    walk.m_BlendTreeConstantIndexArray[0] = 0;
    // The workspace made by the constructor was sized for one node, so it has to be rebuilt to
    // show the new size.
    machine.MakeRecords();
    EXPECT_EQ(5u, machine.workspace->blendTrees->scratches[0]->nodeCount);
    // The state has a single tree, so 3 is past the end and walk's five nodes do not count.
    walk.m_BlendTreeConstantIndexArray[0] = 3;
    EXPECT_EQ(1u, GetLargestBlendTreeNodeCount(machine.Constant()));
}

TEST(StateMachines, RecordsThatAreRefusedABlockFreeWhatTheyHad)
{
    Machine machine(ThreeStates({}));
    const StateMachineConstant& constant = machine.Constant();
    // Each entry creates a record and destroys it through the same allocator, then reports whether
    // it was made. Destroy is called on the null of a failed creation too.
    const std::pair<const char*, std::function<bool(memory::Allocator&)>> creates[] = {
        {"memory",
         [&](memory::Allocator& a) {
             StateMachineMemory* made = CreateStateMachineMemory(constant, a);
             DestroyStateMachineMemory(made, a);
             return made != nullptr;
         }},
        {"output",
         [&](memory::Allocator& a) {
             StateMachineOutput* made = CreateStateMachineOutput(constant, kLeafCapacity, a);
             DestroyStateMachineOutput(made, a);
             return made != nullptr;
         }},
        {"workspace",
         [&](memory::Allocator& a) {
             StateMachineWorkspace* made = CreateStateMachineWorkspace(constant, kLeafCapacity, a);
             DestroyStateMachineWorkspace(made, a);
             return made != nullptr;
         }},
    };
    for (const auto& [name, create] : creates)
    {
        // A first run with nothing refused counts the requests of a full creation. The loop below
        // then refuses each of them in turn, so every point at which a creation can fail is
        // reached once.
        valuesets::RecordedAllocator counting;
        ASSERT_TRUE(create(counting)) << name;
        for (int refused = 1; refused <= counting.requests; ++refused)
        {
            valuesets::RecordedAllocator refusing(refused);
            EXPECT_FALSE(create(refusing)) << name << " refused at " << refused;
        }
    }
}
// The runtime takes no lock and shares nothing between animators: machines
// evaluated as jobs on the queue's workers end as the same machines
// evaluated one after another on this thread.
TEST(StateMachines, AnimatorsEvaluatedOnJobWorkersMatchTheMainThread)
{
    constexpr int kAnimators = 8;
    // 40 frames of 0.05 s make 2 s, enough for idle to pass its exit time of 0.9 and for the later
    // transitions to follow.
    constexpr int kFrames = 40;
    TransitionSpec toWalk{1, {{kConditionGreater, kSpeed, 0.5f}}, 0.3f};
    toWalk.hasExitTime = true;
    MachineSpec spec = ThreeStates({toWalk});
    spec.states[1].transitions = {{2, {{kConditionIf, kOpen}}, 0.2f}};
    spec.anyState = {{0, {{kConditionEquals, kCount, 3.0f}}, 0.1f}};
    struct Crowd
    {
        std::vector<std::unique_ptr<Machine>> machines;
        explicit Crowd(const MachineSpec& spec)
        {
            for (int i = 0; i < kAnimators; ++i)
            {
                machines.push_back(std::make_unique<Machine>(spec));
                // Speeds run from 0 to 1.4, so animators 3 to 7 pass the 0.5 needed to walk. The
                // counts repeat 0 to 3, and 3, on animators 3 and 7, holds the any-state
                // condition. The crowd thus takes different paths instead of repeating one.
                machines.back()->SetFloat(kSpeed, 0.2f * float(i));
                machines.back()->SetInt(kCount, i % 4);
            }
        }
        static void RunFrames(Machine& machine)
        {
            for (int frame = 0; frame < kFrames; ++frame)
            {
                // Raised on frames 0, 7, 14 and so on, and lowered on the others, as the fixture
                // does not reset a consumed trigger.
                machine.SetBool(kOpen, frame % 7 == 0);
                machine.Evaluate(0.05f, frame == 0 ? 1 : 0);
            }
        }
    };
    Crowd alone(spec);
    for (auto& machine : alone.machines)
        Crowd::RunFrames(*machine);
    Crowd onWorkers(spec);
    {
        // The inner scope ends the queue before the results are compared.
        ScopedJobQueue queue(3);
        JobFence fence;
        // The lambda captures nothing and gets the crowd through the pointer. Each index touches
        // its own machine alone, so the jobs need no lock between them.
        ScheduleJobForEach(
            fence, [](void* crowd, unsigned index) { Crowd::RunFrames(*static_cast<Crowd*>(crowd)->machines[index]); },
            &onWorkers, kAnimators);
        // The jobs write into onWorkers, so they have to be finished before the queue goes away
        // and the records are read.
        SyncJobFence(fence);
    }
    for (int i = 0; i < kAnimators; ++i)
    {
        const StateMachineMemory& expected = *alone.machines[size_t(i)]->memory;
        const StateMachineMemory& actual = *onWorkers.machines[size_t(i)]->memory;
        EXPECT_EQ(expected.m_CurrentStateIndex, actual.m_CurrentStateIndex) << i;
        EXPECT_EQ(expected.m_InTransition, actual.m_InTransition) << i;
        // Compared exactly, without a tolerance: the same steps in the same order must give the
        // same floats on any thread.
        EXPECT_EQ(expected.m_CurrentStatePreviousTime, actual.m_CurrentStatePreviousTime) << i;
        EXPECT_EQ(expected.m_TransitionTime, actual.m_TransitionTime) << i;
    }
}
}  // namespace
