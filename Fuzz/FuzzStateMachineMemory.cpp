// Fuzz target: a state machine's stored memory read by the plain or the
// byte-swapped binary reader (the top bit of the first byte), the input
// XORed over the memory a fresh machine starts with so that mutations move
// its indices and times, then ten evaluations against a fixed machine of six
// states: a transition chain on a trigger, any-state transitions with
// interruption sources, an entry and exit node leading to each other, and a
// goto whose target the selector's low bits pick. Whatever was read, every
// evaluation keeps the memory's indices inside the machine and writes no
// more clips than a list holds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamedBinaryRead.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/Animation/StoredControllerLayout.h"

namespace
{
constexpr uint32_t kStateCount = 6;
constexpr uint32_t kLeafCapacity = 2;
constexpr int kFrames = 10;
constexpr float kStateMachineMemoryFrameSeconds = 0.1f;

class HeapAllocator : public kinetra::memory::Allocator
{
public:
    void* Allocate(uint64_t size, uint64_t) override { return ::operator new(size_t(size), std::align_val_t(16)); }
    void Deallocate(void* pointer) override { ::operator delete(pointer, std::align_val_t(16)); }
};

struct FixedMachine
{
    FixedMachine() : built(kStateCount)
    {
        using namespace kinetra;
        const uint32_t trigger = built.constant.m_Values->m_ValueArray[1].m_ID = 7;
        for (uint32_t s = 0; s < kStateCount; ++s)
        {
            built.State(s).m_FullPathID = 100 + s;
            TransitionConstant& next =
                built.AddTransition(built.State(s).m_TransitionConstantArray, 10 + s, (s + 1) % kStateCount);
            next.m_HasExitTime = (s & 1) != 0;
            next.m_TransitionDuration = 0.25f * float(s);
            next.m_InterruptionSource = int32_t(s % 5);
            controller_fixtures::Add(next.m_ConditionConstantArray, built.arena, 1)->m_EventID = trigger;
        }
        TransitionConstant& toEntry =
            built.AddTransition(built.Machine().m_AnyStateTransitionConstantArray, 98, kSelectorDestinationBase);
        toEntry.m_HasExitTime = true;
        toEntry.m_ExitTime = 2.5f;
        built.AddSelectors(2);
        built.Machine().m_SelectorStateConstantArray[0]->m_IsEntry = true;
        built.LeadSelector(0, kSelectorDestinationBase + 1);
        built.LeadSelector(1, kSelectorDestinationBase);
        for (uint32_t s = 0; s < kStateCount; ++s)
        {
            clips[s].m_StopTime = 1.5f;
            clipPointers.push_back(&clips[s]);
        }
    }

    controller_fixtures::OneLayerController built;
    std::unique_ptr<kinetra::ClipMuscleConstant[]> clips{new kinetra::ClipMuscleConstant[kStateCount]};
    std::vector<const kinetra::ClipMuscleConstant*> clipPointers;
};

FixedMachine* g_Machine = nullptr;
DynamicArray<uint8_t>* g_FreshMemory = nullptr;

template <class Transfer>
void ReadMemory(const DynamicArray<uint8_t>& bytes, kinetra::StateMachineMemory& memory,
                kinetra::memory::Allocator& allocator)
{
    MemoryCacheReader reader(bytes);
    Transfer transfer(kNoTransferInstructionFlags, kMemSerializationId);
    transfer.SetAllocator(&allocator);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    transfer.Transfer(memory, "Base");
    transfer.GetCachedReader().End();
}

void EvaluateFrames(kinetra::StateMachineMemory& memory, uint8_t selector, HeapAllocator& allocator)
{
    using namespace kinetra;
    const StateMachineConstant& machine = g_Machine->built.Machine();
    StateMachineOutput* output = CreateStateMachineOutput(machine, kLeafCapacity, allocator);
    StateMachineWorkspace* workspace = CreateStateMachineWorkspace(machine, kLeafCapacity, allocator);
    ValueArray* values = MakeValueArray(*g_Machine->built.constant.m_Values, allocator);
    uint8_t consumed[1] = {};
    workspace->valuesConstant = g_Machine->built.constant.m_Values.Get();
    workspace->consumedTriggers = consumed;
    workspace->consumedTriggerCount = 1;
    GotoStateInfo gotoState;
    gotoState.stateID = 100 + (selector & 7);
    const float weights[] = {1.0f};
    StateMachineInput input;
    input.values = values;
    input.motionSetWeights = weights;
    input.gotoState = &gotoState;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        input.deltaTime = kStateMachineMemoryFrameSeconds * float(frame & 3);
        input.firstEvaluation = frame == 0 ? 1 : 0;
        values->m_BoolValues[0] = (frame & 1) != 0;
        EvaluateStateMachine(machine, input, *output, memory, *workspace, g_Machine->clipPointers.data(), kStateCount);
        FuzzCheck(memory.m_CurrentStateIndex < kStateCount);
        FuzzCheck(!memory.m_InTransition || memory.m_NextStateIndex < kStateCount);
        for (const StateOutput* side : {&output->current, &output->next})
            FuzzCheck(side->clipLists[0].count <= kLeafCapacity);
    }
    FreeValueArray(values, allocator);
    DestroyStateMachineWorkspace(workspace, allocator);
    DestroyStateMachineOutput(output, allocator);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    g_Machine = new FixedMachine();
    HeapAllocator allocator;
    kinetra::StateMachineMemory* fresh = kinetra::CreateStateMachineMemory(g_Machine->built.Machine(), allocator);
    g_FreshMemory = new DynamicArray<uint8_t>();
    MemoryCacheWriter writer(*g_FreshMemory);
    BinaryWriteTransfer transfer(kNoTransferInstructionFlags);
    transfer.GetCachedWriter().InitWrite(writer);
    transfer.Transfer(*fresh, "Base");
    transfer.GetCachedWriter().CompleteWriting();
    kinetra::DestroyStateMachineMemory(fresh, allocator);
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes = *g_FreshMemory;
    XorInputInto(bytes, input);
    kinetra::memory::ChainedAllocator arena(1024);
    kinetra::StateMachineMemory memory;
    if (input.selector & 0x80)
        ReadMemory<SwappedBinaryReadTransfer>(bytes, memory, arena);
    else
        ReadMemory<BinaryReadTransfer>(bytes, memory, arena);
    HeapAllocator allocator;
    EvaluateFrames(memory, input.selector, allocator);
}
