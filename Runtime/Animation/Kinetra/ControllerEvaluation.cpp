// The state machine and layer passes of a controller.
#include "Runtime/Animation/Kinetra/ControllerEvaluation.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/ValueArrayBlending.h"

namespace kinetra
{
namespace
{
// Runs a controller for one frame in two passes that share a ControllerWorkspace.
// EvaluateControllerStateMachines has to go first, because it leaves each machine's blend factor
// and its current and next state in the workspace's outputs. EvaluateControllerLayers then takes
// the layers in order: EvaluateLayer turns the two states into weighted sources and blends them,
// and the result is laid over the output under layerMask. The sources, layerValues and layerMask
// are reused by each layer, so a layer must be applied before the next one is evaluated. The
// unwritten mask runs through the whole layer pass and decides which slots end up with defaults.
const LayerConstant* LayerAt(const ControllerConstant& controller, uint32_t layer)
{
    return layer < controller.m_LayerArray.size() ? controller.m_LayerArray[layer].Get() : nullptr;
}

// An index past the array and an empty slot both come back as null, so callers need only one test
// before they skip the machine.
StateMachineMemory* MachineMemoryAt(ControllerMemory& memory, uint32_t machine)
{
    return machine < memory.m_StateMachineMemory.size() ? memory.m_StateMachineMemory[machine].Get() : nullptr;
}

// Whether the side plays no clip in the motion set.
bool SidePlaysNothing(const StateOutput& side, uint32_t motionSet)
{
    // The motion set is not bounded here: EvaluateLayer has already turned away sets at or above
    // the output's motionSetCount when it asks.
    return side.clipLists == nullptr || side.clipLists[motionSet].count == 0;
}
}  // namespace

uint32_t GetBlendSourceCapacity(const ControllerConstant& controller)
{
    uint32_t most = 0;
    for (uint32_t layer = 0; layer < controller.m_LayerArray.size(); ++layer)
    {
        const LayerConstant* constant = LayerAt(controller, layer);
        // A layer whose machine index lies outside the array, as for a layer without a state
        // machine, adds nothing to the maximum.
        if (constant == nullptr || constant->m_StateMachineIndex >= controller.m_StateMachineArray.size())
            continue;
        const StateMachineConstant* machine = controller.m_StateMachineArray[constant->m_StateMachineIndex].Get();
        if (machine == nullptr)
            continue;
        for (const OffsetPtr<StateConstant>& state : machine->m_StateConstantArray)
            if (state.Get() != nullptr)
                for (const OffsetPtr<BlendTreeConstant>& tree : state->m_BlendTreeConstantArray)
                    if (tree.Get() != nullptr)
                        most = std::max(most, GetMaxBlendedClipCount(*tree));
    }
    // Doubled because the sources of the current and the next state share one list during a
    // transition. A largest tree of 3 clips gives 6; a controller without trees gives 2, one
    // source for each state.
    return most == 0 ? 2 : 2 * most;
}

// Builds the workspace step by step, with `complete` carrying the first failure forward so that
// later steps are skipped. Each count is stored only together with its array, which lets
// DestroyControllerWorkspace take down a half-built workspace.
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller,
                                               const ValueArrayConstant& animatedValues, uint32_t sourceCapacity,
                                               memory::Allocator& allocator)
{
    auto* workspace = NewInArena<ControllerWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    const uint32_t machines = controller.m_StateMachineArray.size();
    bool complete = NewArraysInArena(allocator, machines, workspace->outputs, workspace->machineWorkspaces);
    // Stays 0 when the two arrays could not be made, so the destroy loop never indexes them. Once
    // set, it covers all slots, including those a failure in the loop below leaves unfilled.
    workspace->stateMachineCount = complete ? machines : 0;
    uint32_t motionSets = 0;
    for (uint32_t i = 0; complete && i < machines; ++i)
    {
        const StateMachineConstant& machine = *controller.m_StateMachineArray[i];
        // One weight buffer serves all machines in turn, so it needs the largest count, not the
        // sum: machines with 1 and 3 motion sets need 3 floats.
        motionSets = std::max(motionSets, machine.m_MotionSetCount);
        workspace->outputs[i] = CreateStateMachineOutput(machine, sourceCapacity, allocator);
        workspace->machineWorkspaces[i] = CreateStateMachineWorkspace(machine, sourceCapacity, allocator);
        complete = workspace->outputs[i] != nullptr && workspace->machineWorkspaces[i] != nullptr;
    }
    if (complete)
    {
        workspace->motionSetWeights = NewArrayInArena<float>(allocator, motionSets, 0.0f);
        workspace->motionSetCount = workspace->motionSetWeights != nullptr ? motionSets : 0;
        // A null array is a failure only if something was asked for; with zero motion sets it is
        // accepted. The checks on the other counted arrays below follow the same rule.
        complete = motionSets == 0 || workspace->motionSetWeights != nullptr;
    }
    // Ranges pile up over all layers of a pass, unlike the sources, which each layer starts
    // afresh. With 3 layers and a capacity of 6 there is room for 18.
    const uint32_t ranges = controller.m_LayerArray.size() * sourceCapacity;
    if (complete)
    {
        workspace->sources = CreateBlendSourceList(animatedValues, sourceCapacity, allocator);
        workspace->blendInputs = NewArrayInArena<const ValueArray*>(allocator, sourceCapacity, nullptr);
        workspace->layerValues = MakeValueArray(animatedValues, allocator);
        workspace->clipStart = MakeValueArray(animatedValues, allocator);
        workspace->clipStop = MakeValueArray(animatedValues, allocator);
        workspace->ranges = NewArrayInArena<ClipEventRange>(allocator, ranges);
        workspace->rangeCapacity = workspace->ranges != nullptr ? ranges : 0;
        workspace->layerMask = MakeValueArrayMask(animatedValues, allocator);
        workspace->unwrittenMask = MakeValueArrayMask(animatedValues, allocator);
        workspace->sourceMask = MakeValueArrayMask(animatedValues, allocator);
        const ValueArrayConstant* parameters = controller.m_Values.Get();
        const uint32_t triggers = parameters != nullptr ? CountSlotValues(*parameters, kBoolValues) : 0;
        workspace->consumedTriggers = NewArrayInArena<uint8_t>(allocator, triggers, 0);
        workspace->triggerCount = workspace->consumedTriggers != nullptr ? triggers : 0;
        const uint32_t layers = controller.m_LayerArray.size();
        workspace->layerGotos = NewArrayInArena<GotoStateInfo>(allocator, layers);
        workspace->layerCount = workspace->layerGotos != nullptr ? layers : 0;
        complete = workspace->sources != nullptr && (sourceCapacity == 0 || workspace->blendInputs != nullptr) &&
                   workspace->layerValues != nullptr && workspace->clipStart != nullptr &&
                   workspace->clipStop != nullptr && (ranges == 0 || workspace->ranges != nullptr) &&
                   workspace->layerMask != nullptr && workspace->unwrittenMask != nullptr &&
                   workspace->sourceMask != nullptr && (triggers == 0 || workspace->consumedTriggers != nullptr) &&
                   (layers == 0 || workspace->layerGotos != nullptr);
    }
    if (!complete)
    {
        DestroyControllerWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // What the slots point to goes before the arrays that hold the pointers, and the workspace
    // itself goes last, since every step reads its members.
    for (uint32_t i = 0; i < workspace->stateMachineCount; ++i)
    {
        DestroyStateMachineOutput(workspace->outputs[i], allocator);
        DestroyStateMachineWorkspace(workspace->machineWorkspaces[i], allocator);
    }
    DeallocateArrays(allocator, workspace->outputs, workspace->machineWorkspaces, workspace->motionSetWeights,
                     workspace->blendInputs, workspace->ranges, workspace->consumedTriggers, workspace->layerGotos);
    DestroyBlendSourceList(workspace->sources, allocator);
    for (ValueArray* values : {workspace->layerValues, workspace->clipStart, workspace->clipStop})
        if (values != nullptr)
            FreeValueArray(values, allocator);
    for (ValueArrayMask* mask : {workspace->layerMask, workspace->unwrittenMask, workspace->sourceMask})
        if (mask != nullptr)
            FreeValueArrayMask(mask, allocator);
    allocator.Deallocate(workspace);
}

// Advances each machine once, however many layers follow it. The layers are scanned only to
// collect the motion-set weights and the goto record for that machine's input. Consumed triggers
// are gathered over all machines and reset at the end.
void EvaluateControllerStateMachines(const ControllerConstant& controller, const ControllerInput& input,
                                     ControllerMemory& memory, ControllerWorkspace& workspace,
                                     const ClipMuscleConstant* const* clips, uint32_t clipCount)
{
    workspace.ikOnFeet = false;
    // Without this, a trigger consumed in an earlier pass would be reset again now, even if it had
    // been set anew since.
    std::fill_n(workspace.consumedTriggers, workspace.triggerCount, uint8_t(0));
    ValueArray* parameters = memory.m_Values.Get();
    const uint32_t machines = std::min(workspace.stateMachineCount, controller.m_StateMachineArray.size());
    for (uint32_t i = 0; i < machines; ++i)
    {
        StateMachineMemory* machineMemory = MachineMemoryAt(memory, i);
        if (machineMemory == nullptr)
            continue;
        StateMachineInput machineInput;
        // Stays in place unless a layer below drives this machine through motion set 0, so the
        // machine gets a record in either case.
        machineInput.gotoState = &workspace.spareGoto;
        GotoStateInfo* gotos = input.gotoStates != nullptr ? input.gotoStates : workspace.layerGotos;
        // The buffer still holds the previous machine's weights, and a set that no layer names
        // must count as 0.
        std::fill_n(workspace.motionSetWeights, workspace.motionSetCount, 0.0f);
        for (uint32_t j = 0; j < controller.m_LayerArray.size(); ++j)
        {
            const LayerConstant* layer = LayerAt(controller, j);
            if (layer == nullptr || layer->m_StateMachineIndex != i)
                continue;
            const uint32_t set = layer->m_StateMachineMotionSetIndex;
            if (set >= workspace.motionSetCount)
                continue;
            // Motion set 0 counts fully whatever its layer's weight is. Another set counts only if
            // its layer affects timing: with a layer weight of 0.4 it enters as 0.4, otherwise as
            // 0. If several layers name the same set of one machine, the last one decides.
            if (set == 0)
            {
                workspace.motionSetWeights[0] = 1.0f;
                // The bound concerns only the workspace's own records; an array brought by the
                // input is taken to have one record per layer.
                if (input.gotoStates != nullptr || j < workspace.layerCount)
                    machineInput.gotoState = &gotos[j];
            }
            else
                workspace.motionSetWeights[set] = layer->m_SyncedLayerAffectsTiming && j < memory.m_LayerWeights.size()
                                                      ? memory.m_LayerWeights[j]
                                                      : 0.0f;
        }
        machineInput.deltaTime = input.deltaTime;
        machineInput.values = parameters;
        machineInput.motionSetWeights = workspace.motionSetWeights;
        machineInput.firstEvaluation = memory.m_FirstEval;
        machineInput.sender = input.sender;
        StateMachineWorkspace& machineWorkspace = *workspace.machineWorkspaces[i];
        machineWorkspace.valuesConstant = controller.m_Values.Get();
        // All machines mark the same bytes, so one reset after the loop covers every trigger
        // consumed in this pass.
        machineWorkspace.consumedTriggers = workspace.consumedTriggers;
        machineWorkspace.consumedTriggerCount = workspace.triggerCount;
        StateMachineOutput& output = *workspace.outputs[i];
        EvaluateStateMachine(*controller.m_StateMachineArray[i], machineInput, output, *machineMemory, machineWorkspace,
                             clips, clipCount);
        // A behaviour took the animator's evaluation data: nothing more is advanced or reset.
        if (IsEvaluationAborted(machineInput))
            return;
        workspace.ikOnFeet = workspace.ikOnFeet || output.current.ikOnFeet || output.next.ikOnFeet;
    }
    if (parameters == nullptr)
        return;
    // Held back until the loop is done, so that a trigger consumed by machine 0 is not cleared
    // here before machine 1 has run.
    for (uint32_t b = 0; b < workspace.triggerCount && b < parameters->m_BoolValues.size(); ++b)
        if (workspace.consumedTriggers[b] != 0)
            parameters->m_BoolValues[b] = false;
}

// Does its work only while `persistent` still holds the result of the previous layer pass, so
// EvaluateLayer calls it before it overwrites that result.
void SnapshotInterruptedLayer(const BlendingState& persistent, BlendingState& interrupted)
{
    if (persistent.m_DynamicValuesBlending.Get() != nullptr && interrupted.m_DynamicValuesBlending.Get() != nullptr)
        CopyAllValues(*persistent.m_DynamicValuesBlending, *interrupted.m_DynamicValuesBlending);
    // Mind the argument order: CopyValueArrayMask takes the destination first, while CopyAllValues
    // above takes the source first.
    if (persistent.m_DynamicValuesBlendingMask.Get() != nullptr &&
        interrupted.m_DynamicValuesBlendingMask.Get() != nullptr)
        CopyValueArrayMask(*interrupted.m_DynamicValuesBlendingMask, *persistent.m_DynamicValuesBlendingMask);
}

// Ends in one of three ways: no sources leave layerValues untouched, a lone source at full weight
// is copied or left where it is, and anything else goes through the weighted blend. A caller must
// look at `inPlace` before reading layerValues, which is not written in that case.
void BlendLayerValues(const ControllerBindings& bindings, bool additive, ControllerWorkspace& workspace, uint32_t count,
                      ValueArray* output, bool& inPlace)
{
    inPlace = false;
    if (count == 0)
        return;
    // When an output is given, the first source's values are read from there and not from the
    // source list.
    auto valuesOf = [&](uint32_t source) -> const ValueArray* {
        return output != nullptr && source == 0 ? output : workspace.sources->values[source];
    };
    // The tolerance absorbs rounding in the weight. A lone source at 0.7 does not qualify and
    // still goes through the weighted blend.
    if (count == 1 && std::fabs(workspace.sources->weights[0] - 1.0f) <= 1e-6f)
    {
        if (output != nullptr)
            inPlace = true;
        else
            CopyMaskedValues(*valuesOf(0), *workspace.layerValues, *workspace.layerMask);
        return;
    }
    for (uint32_t s = 0; s < count; ++s)
        workspace.blendInputs[s] = valuesOf(s);
    // The result goes to layerValues even when source 0 lies in the output, so no source is
    // overwritten while the blend reads it.
    WeightedBlendValues(additive ? nullptr : bindings.defaults, *workspace.layerValues, workspace.blendInputs,
                        workspace.sources->weights, count, *workspace.layerMask);
}

// Needs a layer index that LayerAt resolves, because the result is dereferenced unchecked;
// EvaluateControllerLayers skips the others first. Both states go through the same StateSideInput,
// with only the state and its weight swapped between the calls.
uint32_t EvaluateLayer(const ControllerBindings& bindings, uint32_t layer, ControllerMemory& memory,
                       ControllerWorkspace& workspace, ValueArray* output, ClipSampleStateSet& samples, bool& inPlace)
{
    inPlace = false;
    // Cleared ahead of the early returns: the caller ignores the returned count and applies the
    // layer anyway, so an empty mask is what marks a layer without a result.
    FillValueArrayMask(*workspace.layerMask, 0);
    const LayerConstant& constant = *LayerAt(*bindings.controller, layer);
    const uint32_t machine = constant.m_StateMachineIndex;
    StateMachineMemory* machineMemory = MachineMemoryAt(memory, machine);
    if (machineMemory == nullptr || machine >= workspace.stateMachineCount ||
        layer >= memory.m_BlendingStateArray.size() || layer >= memory.m_InteruptedTransitionsBlendingStateArray.size())
        return 0;
    const StateMachineOutput& machineOutput = *workspace.outputs[machine];
    const uint32_t motionSet = constant.m_StateMachineMotionSetIndex;
    if (motionSet >= machineOutput.motionSetCount)
        return 0;
    BlendingState& persistent = memory.m_BlendingStateArray[layer];
    BlendingState& interrupted = memory.m_InteruptedTransitionsBlendingStateArray[layer];
    // Has to happen before the held values are rewritten at the end of this method; afterwards
    // they would already contain the new transition's blend.
    if (machineOutput.interrupted)
        SnapshotInterruptedLayer(persistent, interrupted);

    StateSideInput side;
    side.bindings = bindings.clips;
    side.defaults = bindings.defaults;
    side.layerIndex = layer;
    side.additive = constant.IsAdditive();
    side.motionSet = motionSet;
    side.machine = machineMemory;
    side.firstEvaluation = memory.m_FirstEval == kControllerAdvancingNow;
    side.output = output;
    side.held = &persistent;
    StateSideWorkspace sideWorkspace;
    sideWorkspace.sources = workspace.sources;
    sideWorkspace.layerMask = workspace.layerMask;
    sideWorkspace.sourceMask = workspace.sourceMask;
    sideWorkspace.clipStart = workspace.clipStart;
    sideWorkspace.clipStop = workspace.clipStop;
    sideWorkspace.ranges = workspace.ranges;
    // Carried in and handed back after both states, so this layer's ranges follow those of the
    // layers before it.
    sideWorkspace.rangeCount = workspace.rangeCount;
    sideWorkspace.rangeCapacity = workspace.rangeCapacity;
    sideWorkspace.samples = &samples;

    const float blend = machineOutput.blendFactor;
    const StateOutput& current = machineOutput.current;
    const StateOutput& next = machineOutput.next;
    // In an interrupted transition the snapshot stands in for the current state and takes its
    // share. With a blend factor of 0.25, the snapshot weighs 0.75 and the next state 0.25.
    if (machineMemory->m_InInterruptedTransition)
        AddInterruptedSource(interrupted, side, sideWorkspace, 1.0f - blend);
    else
    {
        side.side = &current;
        // If the next state writes defaults but has no clips in this motion set, the current state
        // is not faded against it: at a blend factor of 0.3 it gets 1 instead of 0.7.
        side.sideWeight = next.writeDefaultValues && SidePlaysNothing(next, motionSet) ? 1.0f : 1.0f - blend;
        EvaluateStateSide(side, sideWorkspace);
    }
    side.side = &next;
    // The mirror case, except during an interrupted transition: there the snapshot already holds
    // the share of 1 - blend, so the next state must stay at `blend`.
    side.sideWeight =
        current.writeDefaultValues && SidePlaysNothing(current, motionSet) && !machineMemory->m_InInterruptedTransition
            ? 1.0f
            : blend;
    EvaluateStateSide(side, sideWorkspace);
    workspace.rangeCount = sideWorkspace.rangeCount;

    const uint32_t count = sideWorkspace.sourceCount;
    BlendLayerValues(bindings, side.additive, workspace, count, output, inPlace);
    // The layer's last result: the blend inside its mask, the defaults outside.
    if (ValueArray* held = persistent.m_DynamicValuesBlending.Get())
    {
        // Defaults go in first so that slots outside the mask hold no stale values; without
        // sources the held result is all defaults. The caller applies the layer weight and the
        // binding's layer mask later, so neither is part of what is held.
        CopyAllValues(*bindings.defaults, *held);
        if (count != 0)
            CopyMaskedValues(inPlace ? *output : *workspace.layerValues, *held, *workspace.layerMask);
    }
    // All slots are marked because each was just given either a blended value or a default.
    if (ValueArrayMask* heldMask = persistent.m_DynamicValuesBlendingMask.Get())
        FillValueArrayMask(*heldMask, 1);
    return count;
}

// Two indices are at work: `slot` is the place among the output's floats, and m_Index the place
// among the parameters' floats. A parameter with slot 7 and m_Index 1 takes output float 7 into
// parameter float 1. A negative slot leaves the parameter as it is.
void CopyCurveDrivenParameters(const ControllerBindings& bindings, const ValueArray& output, ValueArray& parameters)
{
    const ValueArrayConstant* constant = bindings.controller->m_Values.Get();
    if (constant == nullptr || bindings.clips == nullptr)
        return;
    for (uint32_t p = 0; p < bindings.clips->parameterCount && p < constant->m_ValueArray.size(); ++p)
    {
        const int32_t slot = bindings.clips->parameterFloatIndex[p];
        const ValueConstant& parameter = constant->m_ValueArray[p];
        if (slot >= 0 && parameter.m_Type == kFloatValueType &&
            static_cast<uint32_t>(slot) < output.m_FloatValues.size() &&
            parameter.m_Index < parameters.m_FloatValues.size())
            parameters.m_FloatValues[parameter.m_Index] = output.m_FloatValues[static_cast<uint32_t>(slot)];
    }
}

void EvaluateControllerLayers(const ControllerBindings& bindings, ValueArray& output, ControllerMemory& memory,
                              ControllerWorkspace& workspace, ClipSampleStateSet& samples)
{
    // Set ahead of the early return, so a pass that evaluates nothing still leaves every slot
    // marked unwritten and no ranges; the output is then left untouched.
    FillValueArrayMask(*workspace.unwrittenMask, 1);
    workspace.rangeCount = 0;
    if (bindings.controller == nullptr || memory.m_StateMachineMemory.size() == 0)
        return;
    const uint32_t layers = std::min(bindings.controller->m_LayerArray.size(), memory.GetLayerCount());
    for (uint32_t i = 0; i < layers; ++i)
    {
        const LayerConstant* layer = LayerAt(*bindings.controller, i);
        if (layer == nullptr || layer->m_StateMachineIndex == kNoStateMachine)
            continue;
        float weight = 1.0f;
        // Layers above 0 scale their own weight by the machine's automatic weight for their motion
        // set: 0.5 and 0.8 give 0.4. If either is missing it counts as 0.
        if (i > 0)
        {
            const StateMachineMemory* machine = MachineMemoryAt(memory, layer->m_StateMachineIndex);
            const uint32_t set = layer->m_StateMachineMotionSetIndex;
            const float autoWeight = machine != nullptr && set < machine->m_MotionSetAutoWeightArray.size()
                                         ? machine->m_MotionSetAutoWeightArray[set]
                                         : 0.0f;
            weight = (i < memory.m_LayerWeights.size() ? memory.m_LayerWeights[i] : 0.0f) * autoWeight;
        }
        bool inPlace = false;
        EvaluateLayer(bindings, i, memory, workspace, i == 0 ? &output : nullptr, samples, inPlace);
        // Narrowed after the blend, so it limits what reaches the output but not the layer's held
        // result. A null mask restricts nothing.
        if (bindings.clips != nullptr && i < bindings.clips->layerCount && bindings.clips->layerMasks[i] != nullptr)
            IntersectValueArrayMask(*workspace.layerMask, *bindings.clips->layerMasks[i]);
        // The values already lie in the output, so only the bookkeeping remains: a layer mask of
        // 1, 1, 0 makes the unwritten mask 0, 0, 1. Replacing the mask outright is correct only
        // because layer 0 alone is given the output, and no earlier layer has written anything.
        if (inPlace)
        {
            CopyValueArrayMask(*workspace.unwrittenMask, *workspace.layerMask);
            FlipValueArrayMask(*workspace.unwrittenMask);
        }
        else
            ApplyLayerToValues(*bindings.defaults, *workspace.layerValues, *workspace.layerMask, layer->IsAdditive(),
                               output, *workspace.unwrittenMask, weight);
    }
    // Comes before the parameters are copied back, so a curve-driven parameter whose slot no layer
    // wrote receives the default and not a leftover value.
    CopyMaskedValues(*bindings.defaults, output, *workspace.unwrittenMask);
    if (ValueArray* parameters = memory.m_Values.Get())
        CopyCurveDrivenParameters(bindings, output, *parameters);
}
}  // namespace kinetra
