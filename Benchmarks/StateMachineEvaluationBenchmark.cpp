// EvaluateStateMachine for 1,000 animators of one controller: six states
// playing one clip each, eight transitions (a chain of six on conditions,
// two from any state with exit times) and four parameters, each animator
// with its own records and values, one frame of a thirtieth of a second per
// animator per iteration. The floor row runs only the condition tests of the
// same transitions (parameter lookups and comparisons) for every animator.
// After the table, prints the evaluation's time per animator and as a ratio
// of the floor's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Tests/Runtime/Animation/StoredControllerLayout.h"

namespace
{
using namespace kinetra;

// Builds one controller and a crowd of animators that share it, each holding its own memory,
// output, workspace and parameter values. The evaluation row advances every animator by a frame
// per iteration, and the state it reaches stays in the animator's memory for the next one. The
// floor row reads that memory to pick which transitions to test but changes nothing. Since the
// crowd is static, both rows see the same animators, and the floor starts from wherever earlier
// evaluation left them.
constexpr uint32_t kAnimatorCount = 1000;
constexpr uint32_t kStateCount = 6;
constexpr uint32_t kLeafCapacity = 2;
constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr uint32_t kSpeedID = 11;
constexpr uint32_t kStepsID = 12;
constexpr uint32_t kGroundedID = 13;
constexpr uint32_t kJumpID = 14;
// Lookup keys for the reporter, so they have to match the names of the registered functions.
const char* const kOurs = "BM_EvaluateStateMachine";
const char* const kFloor = "BM_ConditionTestsOnly";

// Gives 16-byte alignment whatever alignment is asked for. Memory from the aligned operator new
// must be returned through operator delete with the same alignment, so the two constants have to
// change together.
class HeapAllocator : public memory::Allocator
{
public:
    void* Allocate(uint64_t size, uint64_t) override { return ::operator new(size_t(size), std::align_val_t(16)); }
    void Deallocate(void* pointer) override { ::operator delete(pointer, std::align_val_t(16)); }
};

// Appends one condition to a transition, with storage from the controller's arena, so it lives as
// long as the controller and is never freed singly. A transition needs all of its conditions to
// hold.
void AddCondition(controller_fixtures::OneLayerController& built, TransitionConstant& transition, uint32_t mode,
                  uint32_t parameter, float threshold)
{
    ConditionConstant* condition = controller_fixtures::Add(transition.m_ConditionConstantArray, built.arena, 1);
    condition->m_ConditionMode = mode;
    condition->m_EventID = parameter;
    condition->m_EventThreshold = threshold;
}

// Per-animator state as raw pointers, which Crowd creates and destroys. The workspace keeps a
// pointer to consumed, so an Animator must not be moved or copied once it is set up.
struct Animator
{
    StateMachineMemory* memory;
    StateMachineOutput* output;
    StateMachineWorkspace* workspace;
    ValueArray* values;
    uint8_t consumed[2];
    GotoStateInfo gotoState;
};

struct Crowd
{
    Crowd() : built(kStateCount)
    {
        ValueArrayConstant* parameters = MakeValueArrayConstant(kNoValueType, 4, built.arena);
        const uint32_t ids[] = {kSpeedID, kStepsID, kGroundedID, kJumpID};
        const uint32_t types[] = {kFloatValueType, kIntValueType, kBoolValueType, kTriggerValueType};
        // Indices count within the storage of each type, not across the list. The trigger lives
        // among the bools, so grounded takes bool 0 and jump takes bool 1.
        const uint32_t indices[] = {0, 0, 0, 1};
        for (uint32_t i = 0; i < 4; ++i)
            parameters->m_ValueArray[i] = {ids[i], 0, types[i], indices[i]};
        built.constant.m_Values = parameters;
        for (uint32_t s = 0; s < kStateCount; ++s)
        {
            built.State(s).m_FullPathID = 100 + s;
            // State s leads to s + 1 and the last one back to state 0, forming a ring, so an
            // animator that keeps passing the conditions never reaches a dead end.
            TransitionConstant& next =
                built.AddTransition(built.State(s).m_TransitionConstantArray, 10 + s, (s + 1) % kStateCount);
            next.m_TransitionDuration = 0.2f;
            next.m_InterruptionSource = kInterruptionSource;
            // The threshold grows with the state: 0 for state 0, up to 0.5 for state 5. An
            // animator with speed 0.3 passes in states 0 to 2 and fails in state 3, because the
            // comparison is strict.
            AddCondition(built, next, kConditionGreater, kSpeedID, float(s) * 0.1f);
            AddCondition(built, next, kConditionIf, kGroundedID, 0.0f);
        }
        for (uint32_t a = 0; a < 2; ++a)
        {
            // These lead to states 0 and 3 with exit times 0.75 and 0.85. They require steps to
            // equal 0 and 1 in turn, so at most one has its conditions met for a given animator.
            TransitionConstant& any =
                built.AddTransition(built.Machine().m_AnyStateTransitionConstantArray, 20 + a, a * 3);
            any.m_HasExitTime = true;
            any.m_ExitTime = 0.75f + 0.1f * float(a);
            any.m_TransitionDuration = 0.1f;
            AddCondition(built, any, kConditionIf, kJumpID, 0.0f);
            AddCondition(built, any, kConditionEquals, kStepsID, float(a));
        }
        for (uint32_t s = 0; s < kStateCount; ++s)
        {
            // Lengths run from 1 second to 2.25, so states reach a given exit time after different
            // numbers of frames.
            clips[s].m_StopTime = 1.0f + 0.25f * float(s);
            clipPointers[s] = &clips[s];
        }
        // Taken after all the transitions are in place, because the records below are created from
        // the finished machine.
        const StateMachineConstant& machine = built.Machine();
        for (uint32_t i = 0; i < kAnimatorCount; ++i)
        {
            Animator& animator = animators[i];
            animator.memory = CreateStateMachineMemory(machine, allocator);
            animator.output = CreateStateMachineOutput(machine, kLeafCapacity, allocator);
            animator.workspace = CreateStateMachineWorkspace(machine, kLeafCapacity, allocator);
            animator.values = MakeValueArray(*parameters, allocator);
            // Different periods spread the crowd over many combinations. Animator 10 gets speed
            // 0.3, steps 1, not grounded, jump set; every odd one is grounded and every fifth has
            // jump set.
            animator.values->m_FloatValues[0] = float(i % 7) * 0.1f;
            animator.values->m_IntValues[0] = int32_t(i % 3);
            animator.values->m_BoolValues[0] = (i & 1) != 0;
            animator.values->m_BoolValues[1] = (i % 5) == 0;
            animator.workspace->valuesConstant = parameters;
            // Points into the animators vector, which is given its full size up front and never
            // grows. The count on the next line must equal the size of that array.
            animator.workspace->consumedTriggers = animator.consumed;
            animator.workspace->consumedTriggerCount = 2;
        }
    }
    // The records are freed in the body, while the allocator and the controller are still alive;
    // members are destroyed only afterwards.
    ~Crowd()
    {
        for (Animator& animator : animators)
        {
            DestroyStateMachineMemory(animator.memory, allocator);
            DestroyStateMachineOutput(animator.output, allocator);
            DestroyStateMachineWorkspace(animator.workspace, allocator);
            FreeValueArray(animator.values, allocator);
        }
    }

    HeapAllocator allocator;
    controller_fixtures::OneLayerController built;
    std::unique_ptr<ClipMuscleConstant[]> clips{new ClipMuscleConstant[kStateCount]};
    const ClipMuscleConstant* clipPointers[kStateCount] = {};
    std::vector<Animator> animators = std::vector<Animator>(kAnimatorCount);
};

Crowd& TheCrowd()
{
    static Crowd crowd;
    return crowd;
}

void BM_EvaluateStateMachine(benchmark::State& state)
{
    Crowd& crowd = TheCrowd();
    const StateMachineConstant& machine = crowd.built.Machine();
    const float weights[] = {1.0f};
    for (auto _ : state)
    {
        for (Animator& animator : crowd.animators)
        {
            // A fresh input per animator, so nothing carries over through it; what persists is in
            // the animator's own records. The single weight belongs to the controller's one layer.
            StateMachineInput input;
            input.deltaTime = kFrameSeconds;
            input.values = animator.values;
            input.motionSetWeights = weights;
            input.gotoState = &animator.gotoState;
            EvaluateStateMachine(machine, input, *animator.output, *animator.memory, *animator.workspace,
                                 crowd.clipPointers, kStateCount);
        }
        benchmark::ClobberMemory();
    }
    state.counters["animators"] = kAnimatorCount;
}

// The same transitions' conditions, tested as the evaluation tests them.
bool ConditionHolds(const ConditionConstant& condition, const ValueArrayConstant& parameters, const ValueArray& values)
{
    const int32_t found = FindValueByID(&parameters, condition.m_EventID);
    // An unknown parameter fails the condition, so the transition is not counted.
    if (found < 0)
        return false;
    const ValueConstant& parameter = parameters.m_ValueArray[uint32_t(found)];
    // The type picks the array to read and the one mode accepted for it: greater for floats,
    // equals for ints, if for bools and triggers. Another mode gives false. Ints are converted to
    // float because thresholds are stored as floats.
    switch (parameter.m_Type)
    {
        case kFloatValueType:
            return condition.m_ConditionMode == kConditionGreater &&
                   values.m_FloatValues[parameter.m_Index] > condition.m_EventThreshold;
        case kIntValueType:
            return condition.m_ConditionMode == kConditionEquals &&
                   float(values.m_IntValues[parameter.m_Index]) == condition.m_EventThreshold;
        default:
            return condition.m_ConditionMode == kConditionIf && values.m_BoolValues[parameter.m_Index];
    }
}

void BM_ConditionTestsOnly(benchmark::State& state)
{
    Crowd& crowd = TheCrowd();
    const StateMachineConstant& machine = crowd.built.Machine();
    const ValueArrayConstant& parameters = *crowd.built.constant.m_Values;
    for (auto _ : state)
    {
        uint32_t passed = 0;
        for (const Animator& animator : crowd.animators)
        {
            auto testList = [&](const OffsetPtrArray<OffsetPtr<TransitionConstant>>& list) {
                for (const OffsetPtr<TransitionConstant>& transition : list)
                {
                    bool holds = true;
                    for (const OffsetPtr<ConditionConstant>& condition : transition->m_ConditionConstantArray)
                        holds = holds && ConditionHolds(*condition, parameters, *animator.values);
                    passed += holds ? 1 : 0;
                }
            };
            // Each animator tests the two any-state transitions plus the one leaving its current
            // state: three transitions and at most six conditions.
            testList(machine.m_AnyStateTransitionConstantArray);
            testList(machine.m_StateConstantArray[animator.memory->m_CurrentStateIndex]->m_TransitionConstantArray);
        }
        // Keeps the count observable, since otherwise the compiler could remove the tests.
        benchmark::DoNotOptimize(passed);
    }
    state.counters["animators"] = kAnimatorCount;
}

BENCHMARK(BM_EvaluateStateMachine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConditionTestsOnly)->Unit(benchmark::kMicrosecond);

void PrintRatios(const RatioReporter& reporter)
{
    const double ours = reporter.Time(kOurs);
    const double floor = reporter.Time(kFloor);
    // One iteration covers the whole crowd, so the time is divided by the animator count: 50 us
    // per iteration would print as 0.050. The ratio needs no such step, as both rows cover the
    // same crowd.
    if (ours > 0 && floor > 0)
        std::printf("%s: %.3f us per animator; / condition tests floor: %.2f\n", kOurs, ours / kAnimatorCount,
                    ours / floor);
}
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintRatios(reporter); });
}
