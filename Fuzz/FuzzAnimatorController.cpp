// Fuzz target: the animator controller read from a stored file, in the
// plain, swapped and converting reads, then woken: the one validation pass
// and the clip binding set. Seeds are files of controllers with transitions,
// selectors and blend trees of every kind. Whatever was read, a constant the
// controller hands out is walked the way evaluation walks it, without
// checks: the blended clip count of every tree and the lookup of every
// state by each of its IDs.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredSeeds.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/Animation/StoredControllerLayout.h"

namespace
{
std::vector<DynamicArray<uint8_t>>* g_AnimatorControllerSeeds = nullptr;

void CheckAnimatorControllerLoaded(AnimatorController& controller)
{
    controller.AwakeFromLoad(0);
    const kinetra::ControllerConstant* constant = controller.GetControllerConstant();
    if (constant == nullptr)
        return;
    for (const OffsetPtr<kinetra::LayerConstant>& layer : constant->m_LayerArray)
    {
        if (layer->m_StateMachineIndex != kinetra::kNoStateMachine)
            FuzzCheck(layer->m_StateMachineMotionSetIndex <
                      constant->m_StateMachineArray[layer->m_StateMachineIndex]->m_MotionSetCount);
    }
    for (const OffsetPtr<kinetra::StateMachineConstant>& machine : constant->m_StateMachineArray)
    {
        for (const OffsetPtr<kinetra::StateConstant>& state : machine->m_StateConstantArray)
        {
            for (uint32_t id : {state->m_FullPathID, state->m_PathID, state->m_NameID})
                FuzzCheck(kinetra::FindStateIndex(*machine, id) >= 0);
            for (const OffsetPtr<kinetra::BlendTreeConstant>& tree : state->m_BlendTreeConstantArray)
                FuzzCheck(tree->m_NodeArray.size() != 0 || kinetra::GetMaxBlendedClipCount(*tree) == 0);
            for (const OffsetPtr<kinetra::TransitionConstant>& transition : state->m_TransitionConstantArray)
            {
                const uint32_t destination = transition->m_DestinationState;
                FuzzCheck(destination < kinetra::kSelectorDestinationBase
                              ? destination < machine->m_StateConstantArray.size()
                              : destination - kinetra::kSelectorDestinationBase <
                                    machine->m_SelectorStateConstantArray.size());
            }
        }
    }
}

// A controller of `states` states with a transition chain, a selector pair
// and, in each state, a tree of the given blend type over three leaves.
void AddControllerSeeds(uint32_t states, uint32_t blendType)
{
    using namespace controller_fixtures;
    OneLayerController built(states);
    built.AddSelectors(2);
    built.LeadSelector(0, kinetra::kSelectorDestinationBase + 1);
    built.LeadSelector(1, 0);
    for (uint32_t s = 0; s < states; ++s)
    {
        built.AddTransition(built.State(s).m_TransitionConstantArray, 10 + s, (s + 1) % states);
        built.State(s).m_NameID = 100 + s;
        built.State(s).m_BlendTreeConstantArray[0] =
            MakeTree(built.arena, {{blendType, {1, 2, 3}, false}, {0, {}, true}, {0, {}, true}, {0, {}, true}});
    }
    built.AddTransition(built.Machine().m_AnyStateTransitionConstantArray, 99, kinetra::kSelectorDestinationBase);
    StoredController stored;
    stored.constant = &built.constant;
    stored.controllerSize = 4096;
    stored.clips.resize(states);
    stored.tos = {{100, "Idle"}, {101, "Serve"}};
    AddStoredSeeds<AnimatorController>(*g_AnimatorControllerSeeds, stored);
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
    g_AnimatorControllerSeeds = new std::vector<DynamicArray<uint8_t>>();
    AddControllerSeeds(2, kinetra::kBlend1D);
    AddControllerSeeds(3, kinetra::kBlendFreeformCartesian2D);
    AddControllerSeeds(2, kinetra::kBlendDirect);
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes = PickSeed(*g_AnimatorControllerSeeds, input);
    AnimatorController controller(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(bytes, controller, [&controller] { CheckAnimatorControllerLoaded(controller); });
}
