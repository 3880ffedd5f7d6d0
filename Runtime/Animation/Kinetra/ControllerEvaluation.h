// A controller's two passes of one frame. The state machine pass advances
// every state machine (the motion-set weights of the layers that follow it
// decide whose timing counts) and resets the triggers its transitions
// consumed; it stops when a behaviour leaves the animator without its
// evaluation data. The layer pass evaluates each layer's two state sides
// into blend sources, blends them into the layer's values (keeping them as
// the layer's last result), and lays the layers over the output in order:
// override or additive with the layer's weight, layer 0 always at full
// weight, only where the layer's mask admits. Slots no layer wrote take
// their defaults, and parameters that curves animate are copied back.
// Root motion and humanoid poses are not evaluated: the bindings this runs
// for have neither.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Animation/Kinetra/StateSideEvaluation.h"

namespace kinetra
{
// The scratch of one controller's evaluation, made with its binding.
struct ControllerWorkspace
{
    // Per state machine its output and its workspace.
    uint32_t stateMachineCount = 0;
    StateMachineOutput** outputs = nullptr;
    StateMachineWorkspace** machineWorkspaces = nullptr;
    // Sized by the largest motion-set count of the state machines.
    uint32_t motionSetCount = 0;
    float* motionSetWeights = nullptr;
    BlendSourceList* sources = nullptr;
    // The sources' values as one blend reads them.
    const ValueArray** blendInputs = nullptr;
    // The layer being blended.
    ValueArray* layerValues = nullptr;
    uint32_t rangeCapacity = 0;
    uint32_t rangeCount = 0;
    ClipEventRange* ranges = nullptr;
    ValueArray* clipStart = nullptr;
    ValueArray* clipStop = nullptr;
    ValueArrayMask* layerMask = nullptr;
    ValueArrayMask* unwrittenMask = nullptr;
    ValueArrayMask* sourceMask = nullptr;
    // One byte per bool or trigger parameter, in the order of the parameters' bool slot.
    uint32_t triggerCount = 0;
    uint8_t* consumedTriggers = nullptr;
    bool ikOnFeet = false;
    // Per layer its goto record, for an input that brings none; the spare
    // serves a state machine that no layer drives in its first motion set.
    uint32_t layerCount = 0;
    GotoStateInfo* layerGotos = nullptr;
    GotoStateInfo spareGoto;
};

// What the layer pass reads of the animator's binding.
struct ControllerBindings
{
    const ControllerConstant* controller = nullptr;
    const ControllerClipBindings* clips = nullptr;
    // The layout of the output values and the value each slot takes when nothing writes it.
    const ValueArrayConstant* animatedValues = nullptr;
    const ValueArray* defaults = nullptr;
};

struct ControllerInput
{
    float deltaTime = 0.0f;
    // One per layer; null for the workspace's own.
    GotoStateInfo* gotoStates = nullptr;
    IStateMachineBehaviourSender* sender = nullptr;
};

// Twice the most clips any blend tree of a layer's state machine blends at once; 2 at least.
uint32_t GetBlendSourceCapacity(const ControllerConstant& controller);

// Null when the allocator refuses (nothing left allocated); destroy accepts null.
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller,
                                               const ValueArrayConstant& animatedValues, uint32_t sourceCapacity,
                                               memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);

// `clips` holds `clipCount` clip constants by controller clip index.
void EvaluateControllerStateMachines(const ControllerConstant& controller, const ControllerInput& input,
                                     ControllerMemory& memory, ControllerWorkspace& workspace,
                                     const ClipMuscleConstant* const* clips, uint32_t clipCount);

// The layer pass into `output`, laid out by the bindings' animated values.
void EvaluateControllerLayers(const ControllerBindings& bindings, ValueArray& output, ControllerMemory& memory,
                              ControllerWorkspace& workspace, ClipSampleStateSet& samples);

// One layer's sources blended into the workspace's layer values (or, for
// layer 0 with one full-weight source, already the output: `inPlace`); the
// number of sources.
uint32_t EvaluateLayer(const ControllerBindings& bindings, uint32_t layer, ControllerMemory& memory,
                       ControllerWorkspace& workspace, ValueArray* output, ClipSampleStateSet& samples, bool& inPlace);

// The layer's last result as the snapshot an interrupted transition blends from.
void SnapshotInterruptedLayer(const BlendingState& persistent, BlendingState& interrupted);

// The layer's `count` sources into `layerValues` where the layer mask is
// set; `inPlace` when the one full-weight source already is the output.
void BlendLayerValues(const ControllerBindings& bindings, bool additive, ControllerWorkspace& workspace, uint32_t count,
                      ValueArray* output, bool& inPlace);

// Every parameter that a float curve animates takes the curve's output value.
void CopyCurveDrivenParameters(const ControllerBindings& bindings, const ValueArray& output, ValueArray& parameters);
}  // namespace kinetra
