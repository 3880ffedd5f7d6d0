// Fuzz target: a state machine's stored memory read by the plain, the
// byte-swapped or the converting reader (bits 5 and 6 of the first byte
// pick), the input XORed over the memory a fresh machine starts with so that
// mutations move its indices and times, then ten evaluations against a fixed
// machine of six states: a transition chain on a trigger, any-state
// transitions with interruption sources, an entry and exit node leading to
// each other, and a goto whose target the selector's low bits pick. The
// fourth pick reads the machine itself from fuzzed bytes instead: the fixed
// machine's controller stored as a file, the input laid over it, read
// through the controller's transfer and woken; a constant that passes the
// validation is evaluated ten times from a fresh memory, without checks.
// Whatever was read, every evaluation keeps the memory's indices inside the
// machine and writes no more clips than a list holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredSeeds.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/Animation/StoredControllerLayout.h"

namespace
{
constexpr uint32_t kStateCount = 6;
// Sizes the clip lists for the fixed machine and is also the limit EvaluateFrames checks them
// against; a controller read from bytes gets its own figure from LeafCapacity instead.
constexpr uint32_t kLeafCapacity = 2;
constexpr int kFrames = 10;
constexpr float kStateMachineMemoryFrameSeconds = 0.1f;

// Ignores the alignment asked for and gives 16 bytes throughout, so a request for a stricter one
// would not be honoured. Out of memory throws, as operator new does, and never returns null. It
// holds no state.
class HeapAllocator : public kinetra::memory::Allocator
{
public:
    void* Allocate(uint64_t size, uint64_t) override { return ::operator new(size_t(size), std::align_val_t(16)); }
    // The alignment passed here has to equal the one in Allocate: memory from the aligned operator
    // new must go back through the matching aligned delete.
    void Deallocate(void* pointer) override { ::operator delete(pointer, std::align_val_t(16)); }
};

struct FixedMachine
{
    FixedMachine() : built(kStateCount)
    {
        using namespace kinetra;
        // Value entry 1 takes ID 7, and the same number goes into the condition of every chain
        // transition below; change both together or the conditions no longer name this parameter.
        const uint32_t trigger = built.constant.m_Values->m_ValueArray[1].m_ID = 7;
        for (uint32_t s = 0; s < kStateCount; ++s)
        {
            built.State(s).m_FullPathID = 100 + s;
            // Transition 10 + s leads from state s to the next one, and the modulo closes the
            // ring: state 5 leads back to state 0.
            TransitionConstant& next =
                built.AddTransition(built.State(s).m_TransitionConstantArray, 10 + s, (s + 1) % kStateCount);
            // The settings vary with s so that one ring covers many cases: odd states have an exit
            // time, durations run from 0 to 1.25, and the interruption sources are 0, 1, 2, 3, 4
            // and, for state 5, 0 again.
            next.m_HasExitTime = (s & 1) != 0;
            next.m_TransitionDuration = 0.25f * float(s);
            next.m_InterruptionSource = int32_t(s % 5);
            controller_fixtures::Add(next.m_ConditionConstantArray, built.arena, 1)->m_EventID = trigger;
        }
        // A destination of kSelectorDestinationBase + n names selector n rather than a state, so
        // this transition leads to selector 0, marked as the entry below. No condition is added to
        // it here, only an exit time.
        TransitionConstant& toEntry =
            built.AddTransition(built.Machine().m_AnyStateTransitionConstantArray, 98, kSelectorDestinationBase);
        toEntry.m_HasExitTime = true;
        toEntry.m_ExitTime = 2.5f;
        built.AddSelectors(2);
        built.Machine().m_SelectorStateConstantArray[0]->m_IsEntry = true;
        // Selector 0 leads to selector 1 and selector 1 back to selector 0, a cycle with no state
        // in it, so the evaluation has to stop following it by itself.
        built.LeadSelector(0, kSelectorDestinationBase + 1);
        built.LeadSelector(1, kSelectorDestinationBase);
        for (uint32_t s = 0; s < kStateCount; ++s)
        {
            clips[s].m_StopTime = 1.5f;
            clipPointers.push_back(&clips[s]);
        }
    }

    controller_fixtures::OneLayerController built;
    // clipPointers holds addresses into this array, which is allocated once and never resized, so
    // they stay valid as long as the machine does.
    std::unique_ptr<kinetra::ClipMuscleConstant[]> clips{new kinetra::ClipMuscleConstant[kStateCount]};
    std::vector<const kinetra::ClipMuscleConstant*> clipPointers;
};

FixedMachine* g_Machine = nullptr;
// The memory of a machine not yet evaluated, as bytes. FuzzOneInput copies it for each input and
// leaves this one unchanged, so no input affects the next.
DynamicArray<uint8_t>* g_FreshMemory = nullptr;
TypeTree* g_FreshMemoryTree = nullptr;
std::vector<DynamicArray<uint8_t>>* g_ControllerSeeds = nullptr;

// The values are the bit patterns of selector bits 5 and 6, so their order matters: 0x00 is the
// plain read, 0x20 the swapped, 0x40 the converting and 0x60 the controller.
enum ReadPick
{
    kPlainRead,
    kSwappedRead,
    kConvertingRead,
    kControllerRead,
};

template <class Transfer>
void ReadMemoryWith(Transfer& transfer, const DynamicArray<uint8_t>& bytes, kinetra::StateMachineMemory& memory,
                    kinetra::memory::Allocator& allocator)
{
    MemoryCacheReader reader(bytes);
    // Set before the transfer runs, so that storage the read needs comes from this allocator; it
    // must therefore outlive the memory being filled.
    transfer.SetAllocator(&allocator);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    transfer.Transfer(memory, "Base");
    transfer.GetCachedReader().End();
}

// The machine evaluated, its parameters and the clips its leaves index.
struct EvaluatedMachine
{
    const kinetra::StateMachineConstant& machine;
    const kinetra::ValueArrayConstant& parameters;
    const kinetra::ClipMuscleConstant* const* clips;
    uint32_t clipCount;
    uint32_t leafCapacity;
};

// Carries the caller's memory from frame to frame, while output, workspace and values are made and
// freed here with the one allocator.
void EvaluateFrames(const EvaluatedMachine& evaluated, kinetra::StateMachineMemory& memory, uint8_t selector,
                    HeapAllocator& allocator)
{
    using namespace kinetra;
    const StateMachineConstant& machine = evaluated.machine;
    const uint32_t stateCount = machine.m_StateConstantArray.size();
    StateMachineOutput* output = CreateStateMachineOutput(machine, evaluated.leafCapacity, allocator);
    StateMachineWorkspace* workspace = CreateStateMachineWorkspace(machine, evaluated.leafCapacity, allocator);
    ValueArray* values = MakeValueArray(evaluated.parameters, allocator);
    FuzzCheck(output != nullptr && workspace != nullptr && values != nullptr);
    // One element more than needed keeps data() non-null when the machine has no bool parameters;
    // the count handed over below stays the true one.
    std::vector<uint8_t> consumed(values->m_BoolValues.size() + 1);
    workspace->valuesConstant = &evaluated.parameters;
    workspace->consumedTriggers = consumed.data();
    workspace->consumedTriggerCount = values->m_BoolValues.size();
    GotoStateInfo gotoState;
    // Gives IDs 100 to 107. The fixed machine's states have 100 to 105, so low bits of 6 or 7 ask
    // for a state it does not have.
    gotoState.stateID = 100 + (selector & 7);
    const std::vector<float> weights(machine.m_MotionSetCount + 1, 1.0f);
    StateMachineInput input;
    input.values = values;
    input.motionSetWeights = weights.data();
    input.gotoState = &gotoState;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        // The steps repeat as 0, 0.1, 0.2 and 0.3 seconds, so frames in which no time passes are
        // covered too; ten frames add up to about 1.3 seconds.
        input.deltaTime = kStateMachineMemoryFrameSeconds * float(frame & 3);
        input.firstEvaluation = frame == 0 ? 1 : 0;
        // Off in even frames and on in odd ones, so the machine sees it change. A controller read
        // from bytes may declare no bools, hence the guard.
        if (values->m_BoolValues.size() != 0)
            values->m_BoolValues[0] = (frame & 1) != 0;
        EvaluateStateMachine(machine, input, *output, memory, *workspace, evaluated.clips, evaluated.clipCount);
        // With no states no index can be in range, so the current index is exempt then; the next
        // index counts only during a transition.
        FuzzCheck(stateCount == 0 || memory.m_CurrentStateIndex < stateCount);
        FuzzCheck(!memory.m_InTransition || memory.m_NextStateIndex < stateCount);
        for (const StateOutput* side : {&output->current, &output->next})
            for (uint32_t set = 0; set < machine.m_MotionSetCount; ++set)
                FuzzCheck(side->clipLists[set].count <= evaluated.leafCapacity);
    }
    FreeValueArray(values, allocator);
    DestroyStateMachineWorkspace(workspace, allocator);
    DestroyStateMachineOutput(output, allocator);
}
EvaluatedMachine FixedEvaluation()
{
    return {g_Machine->built.Machine(), *g_Machine->built.constant.m_Values, g_Machine->clipPointers.data(),
            kStateCount, kLeafCapacity};
}

// The most clips one state plays in one motion set; at least 1.
uint32_t LeafCapacity(const kinetra::StateMachineConstant& machine)
{
    // Takes the largest tree, not the sum: trees of 3 and 5 clips give 5. Without states or trees
    // it stays 1.
    uint32_t capacity = 1;
    for (const OffsetPtr<kinetra::StateConstant>& state : machine.m_StateConstantArray)
        for (const OffsetPtr<kinetra::BlendTreeConstant>& tree : state->m_BlendTreeConstantArray)
            capacity = std::max(capacity, kinetra::GetMaxBlendedClipCount(*tree));
    return capacity;
}

void EvaluateReadController(AnimatorController& controller, uint8_t selector)
{
    // Waking comes before the constant is fetched; a null constant or one with no state machine
    // ends the run here. Only the first state machine is evaluated.
    controller.AwakeFromLoad(0);
    const kinetra::ControllerConstant* constant = controller.GetControllerConstant();
    if (constant == nullptr || constant->m_StateMachineArray.size() == 0)
        return;
    const kinetra::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    const auto clipCount = static_cast<uint32_t>(controller.GetAnimationClipList().size());
    // Each entry points to the same fixed clip, while the count is the controller's own, so clip
    // indices are bounded by what was read.
    std::vector<const kinetra::ClipMuscleConstant*> clips(clipCount, g_Machine->clipPointers[0]);
    HeapAllocator allocator;
    kinetra::StateMachineMemory* memory = kinetra::CreateStateMachineMemory(machine, allocator);
    FuzzCheck(memory != nullptr);
    EvaluateFrames({machine, *constant->m_Values, clips.data(), clipCount, LeafCapacity(machine)}, *memory, selector,
                   allocator);
    kinetra::DestroyStateMachineMemory(memory, allocator);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<AnimationClip>();
    RegisterClassCallbacksOf<AnimatorController>(&AnimatorController::InitializeClass);
    StartObjectModel();
    // Made before the other globals, since the fresh memory, its type tree and the controller
    // seeds all derive from it.
    g_Machine = new FixedMachine();
    HeapAllocator allocator;
    kinetra::StateMachineMemory* fresh = kinetra::CreateStateMachineMemory(g_Machine->built.Machine(), allocator);
    g_FreshMemory = new DynamicArray<uint8_t>();
    MemoryCacheWriter writer(*g_FreshMemory);
    BinaryWriteTransfer transfer(kNoTransferInstructionFlags);
    transfer.GetCachedWriter().InitWrite(writer);
    transfer.Transfer(*fresh, "Base");
    transfer.GetCachedWriter().CompleteWriting();
    g_FreshMemoryTree = new TypeTree();
    // Uses the same object and flags as the write above, so the tree describes those bytes; the
    // converting reader relies on that match.
    GenerateTypeTree(*fresh, *g_FreshMemoryTree, kNoTransferInstructionFlags);
    kinetra::DestroyStateMachineMemory(fresh, allocator);

    StoredController stored;
    stored.constant = &g_Machine->built.constant;
    stored.controllerSize = 4096;
    // One clip entry per state, the same number as the fixed machine's clip list.
    stored.clips.resize(kStateCount);
    g_ControllerSeeds = new std::vector<DynamicArray<uint8_t>>();
    AddStoredSeeds<AnimatorController>(*g_ControllerSeeds, stored);
}

void FuzzOneInput(const FuzzInput& input)
{
    const auto pick = static_cast<ReadPick>((input.selector >> 5) & 3);
    if (pick == kControllerRead)
    {
        const DynamicArray<uint8_t> bytes = PickSeed(*g_ControllerSeeds, input);
        AnimatorController controller(kMemBaseObjectId, kCreateAndRegister);
        ReadStoredFileInto(bytes, controller, [&] { EvaluateReadController(controller, input.selector); });
        return;
    }
    // XOR with a zero byte changes nothing, so zero input leaves the fresh memory intact, and 0x05
    // with input 0x01 becomes 0x04.
    DynamicArray<uint8_t> bytes = *g_FreshMemory;
    XorInputInto(bytes, input);
    // Declared before memory so that it is destroyed after it.
    kinetra::memory::ChainedAllocator arena(1024);
    kinetra::StateMachineMemory memory;
    if (pick == kSwappedRead)
    {
        // The bytes were written unswapped, so a stored four-byte 1 is read here as 16777216,
        // which gives large counts and indices even from unchanged bytes.
        SwappedBinaryReadTransfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
        ReadMemoryWith(transfer, bytes, memory, arena);
    }
    else if (pick == kConvertingRead)
    {
        ConvertingReadTransfer transfer(g_FreshMemoryTree->Root(), 0, kNoTransferInstructionFlags, kMemSerializationId);
        ReadMemoryWith(transfer, bytes, memory, arena);
    }
    else
    {
        BinaryReadTransfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
        ReadMemoryWith(transfer, bytes, memory, arena);
    }
    HeapAllocator allocator;
    EvaluateFrames(FixedEvaluation(), memory, input.selector, allocator);
}
