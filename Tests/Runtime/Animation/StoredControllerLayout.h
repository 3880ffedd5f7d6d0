// A controller constant built for tests (one layer over one state machine
// whose states each play a one-leaf tree) and a controller's fields laid out
// as a controller stores them, so tests and fuzz seeds make the bytes they
// read.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/StateMachineBehaviourVectorDescription.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialize/PPtr.h"

namespace controller_fixtures
{
using namespace kinetra;
using kinetra::memory::ChainedAllocator;

// Sizes the array to `count`, points every slot at its own new T in the arena and returns the
// first. It replaces what the slots held rather than appending, and `count` must be at least 1
// because slot 0 is read at the end.
template <class T>
T* Add(OffsetPtrArray<OffsetPtr<T>>& array, ChainedAllocator& arena, uint32_t count)
{
    array.Resize(arena, count);
    for (OffsetPtr<T>& element : array)
        element = NewInArena<T>(arena);
    return array[0].Get();
}

// A node of `type` over `children` (their data sized to match); a leaf of `clip` without children.
inline BlendTreeNodeConstant* MakeNode(ChainedAllocator& arena, uint32_t type, std::vector<uint32_t> children,
                                       uint32_t clip = kNoBlendID)
{
    auto* node = NewInArena<BlendTreeNodeConstant>(arena);
    node->m_BlendType = type;
    node->m_ClipID = clip;
    node->m_ChildIndices.Resize(arena, static_cast<uint32_t>(children.size()));
    std::copy(children.begin(), children.end(), node->m_ChildIndices.begin());
    const uint32_t n = static_cast<uint32_t>(children.size());
    // The data of all three blend kinds is made whatever `type` is, so a test can change the type
    // later and still find arrays of matching size. Only sizes are set; thresholds, positions and
    // event IDs are left to the caller.
    node->m_Blend1dData = NewInArena<Blend1dDataConstant>(arena);
    node->m_Blend1dData->m_ChildThresholdArray.Resize(arena, n);
    node->m_Blend2dData = NewInArena<Blend2dDataConstant>(arena);
    node->m_Blend2dData->m_ChildPositionArray.Resize(arena, n);
    node->m_Blend2dData->m_ChildMagnitudeArray.Resize(arena, n);
    // One entry for each ordered pair of children: 3 children give 9 entries, a leaf gives none.
    node->m_Blend2dData->m_ChildPairVectorArray.Resize(arena, n * n);
    node->m_Blend2dData->m_ChildPairAvgMagInvArray.Resize(arena, n * n);
    node->m_BlendDirectData = NewInArena<BlendDirectDataConstant>(arena);
    node->m_BlendDirectData->m_ChildBlendEventIDArray.Resize(arena, n);
    return node;
}

struct TreeNode
{
    uint32_t type;
    std::vector<uint32_t> children;
    // Decides alone whether the node gets a clip ID; it is not worked out from `children`.
    bool leaf;
};

// A node's place in `nodes` is its index in the tree, and a leaf's clip ID is 100 plus that index,
// inner nodes counted: a root followed by two leaves gives clips 101 and 102.
inline BlendTreeConstant* MakeTree(ChainedAllocator& arena, const std::vector<TreeNode>& nodes)
{
    auto* tree = NewInArena<BlendTreeConstant>(arena);
    tree->m_NodeArray.Resize(arena, static_cast<uint32_t>(nodes.size()));
    for (uint32_t i = 0; i < nodes.size(); ++i)
        tree->m_NodeArray[i] = MakeNode(arena, nodes[i].type, nodes[i].children, nodes[i].leaf ? 100 + i : kNoBlendID);
    return tree;
}

// A controller of one layer over one state machine of `states` states with
// one motion set, each state playing its one-leaf tree of clip i; the
// parameters are a float and a trigger.
struct OneLayerController
{
    // Owns what the methods below allocate. Being declared first, it is destroyed after the
    // constant that points into it.
    ChainedAllocator arena{4096};
    ControllerConstant constant;

    // Needs at least one state, since Add returns the first element.
    explicit OneLayerController(uint32_t states = 2)
    {
        LayerConstant* layer = Add(constant.m_LayerArray, arena, 1);
        layer->m_StateMachineIndex = 0;
        StateMachineConstant* machine = Add(constant.m_StateMachineArray, arena, 1);
        // Each state below gets arrays of one entry to go with this count.
        machine->m_MotionSetCount = 1;
        Add(machine->m_StateConstantArray, arena, states);
        for (OffsetPtr<StateConstant>& state : machine->m_StateConstantArray)
        {
            state->m_BlendTreeConstantIndexArray.Resize(arena, 1);
            state->m_LeafInfoArray.Resize(arena, 1);
            state->m_LeafInfoArray[0].m_IDArray.Resize(arena, 1);
            // The state's index, found from its slot's address: 0 for the first, 1 for the second.
            // This works only because the loop takes the slots by reference. It is what tells the
            // states' leaves apart, as each tree numbers its own single leaf 100.
            state->m_LeafInfoArray[0].m_IndexOffset =
                static_cast<uint32_t>(&state - machine->m_StateConstantArray.begin());
            state->m_BlendTreeConstantArray.Resize(arena, 1);
            state->m_BlendTreeConstantArray[0] = MakeTree(arena, {{kBlend1D, {}, true}});
        }
        constant.m_Values = MakeValueArrayConstant(kFloatValueType, 2, arena);
        constant.m_Values->m_ValueArray[1].m_Type = kTriggerValueType;
        // Both indices are 0 because each parameter is the first of its own type.
        constant.m_Values->m_ValueArray[1].m_Index = 0;
        constant.m_Values->m_ValueArray[0].m_Index = 0;
        // Built from the descriptions, so it has to follow the change of the second one to a
        // trigger.
        constant.m_DefaultValues = MakeValueArray(*constant.m_Values, arena);
    }

    // `count` layers: the first as built, every later one `later`, or the
    // first again (over the same state machine) when none is given.
    void SetLayerCount(uint32_t count, LayerConstant* later = nullptr)
    {
        // Taken before the array is pointed elsewhere; the constant must still have a layer at
        // this point. Repeated slots share one object, so editing a layer through one slot shows
        // in the others.
        LayerConstant* first = constant.m_LayerArray[0].Get();
        OffsetPtrArray<OffsetPtr<LayerConstant>> layers;
        layers.Resize(arena, count);
        for (uint32_t i = 0; i < count; ++i)
            layers[i] = i == 0 || later == nullptr ? first : later;
        // The count is zero while the data pointer changes, so the old count never goes with the
        // new slots. These live in the arena and outlast the local array.
        constant.m_LayerArray.count = 0;
        constant.m_LayerArray.data = layers.begin();
        constant.m_LayerArray.count = count;
    }

    StateMachineConstant& Machine() { return *constant.m_StateMachineArray[0]; }
    StateConstant& State(uint32_t i) { return *Machine().m_StateConstantArray[i]; }
    // Appends by building a list one slot longer and pointing `list` at it: with 2 transitions
    // present, the new one lands at index 2. The transitions themselves do not move, so references
    // returned earlier stay valid, while references to the old slots no longer reach the list.
    TransitionConstant& AddTransition(OffsetPtrArray<OffsetPtr<TransitionConstant>>& list, uint32_t id,
                                      uint32_t destination)
    {
        const uint32_t at = list.size();
        OffsetPtrArray<OffsetPtr<TransitionConstant>> grown;
        grown.Resize(arena, at + 1);
        for (uint32_t i = 0; i < at; ++i)
            grown[i] = list[i].Get();
        grown[at] = NewInArena<TransitionConstant>(arena);
        grown[at]->m_ID = id;
        grown[at]->m_DestinationState = destination;
        list.count = 0;
        list.data = grown.begin();
        list.count = grown.size();
        return *list[at];
    }
    // Replaces any selectors made before and returns the first; `count` must be at least 1.
    SelectorStateConstant& AddSelectors(uint32_t count)
    {
        return *Add(Machine().m_SelectorStateConstantArray, arena, count);
    }
    // Call after AddSelectors, with an index below its count. The selector ends up with exactly
    // one transition, so a second call for it replaces the first.
    void LeadSelector(uint32_t selector, uint32_t destination)
    {
        SelectorStateConstant& node = *Machine().m_SelectorStateConstantArray[selector];
        Add(node.m_TransitionConstantArray, arena, 1)->m_Destination = destination;
    }
    // Passes 2 however many states were built, which agrees with the constructor's default.
    std::string Validate(std::vector<uint32_t>& dropped) { return ValidateControllerConstant(constant, 2, dropped); }
};

}  // namespace controller_fixtures

// The controller's fields under its class version 5.
struct StoredController
{
    static const char* GetTypeString() { return "AnimatorController"; }

    std::string name = "ClerkController";
    uint32_t controllerSize = 0;
    // Not owned, and dereferenced by Transfer without a check, so it must be set first and its
    // arena must live until the transfer is done.
    kinetra::ControllerConstant* constant = nullptr;
    std::vector<std::pair<uint32_t, std::string>> tos;
    // As many as the leaves of a OneLayerController of two states.
    std::vector<PPtr<AnimationClip>> clips = std::vector<PPtr<AnimationClip>>(2);
    StateMachineBehaviourVectorDescription description;
    std::vector<PPtr<MonoBehaviour>> behaviours;
    bool multiThreaded = true;
    // False omits the flag from the data, whatever multiThreaded holds; the closing alignment is
    // still made.
    bool withMultiThreadedFlag = true;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(5);
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(controllerSize, "m_ControllerSize");
        transfer.Transfer(*constant, "m_Controller");
        transfer.Transfer(tos, "m_TOS");
        transfer.Transfer(clips, "m_AnimationClips");
        transfer.Transfer(description, "m_StateMachineBehaviourVectorDescription");
        transfer.Transfer(behaviours, "m_StateMachineBehaviours");
        if (withMultiThreadedFlag)
            transfer.Transfer(multiThreaded, "m_MultiThreadedStateMachine", kMetaHidden);
        transfer.Align();
    }
};
