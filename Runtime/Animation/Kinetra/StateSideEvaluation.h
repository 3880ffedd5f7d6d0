// One side of a layer's state machine output (the current state, or the
// next one of a transition) turned into weighted blend sources: each clip
// the side plays in the layer's motion set is sampled at its clip time,
// its curves are written into a source's values and mask (the slots it
// does not animate take the defaults, or the layer's last result when the
// state does not write defaults), additive layers keep the difference from
// the clip's first values and loop-blended clips are corrected towards
// their start, and every source records the clip range its events fire
// over. A state without clips that does not write defaults holds the
// layer's last result. Root motion and humanoid poses are not evaluated
// here: the bindings this runs for have neither.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/AvatarMemory.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/ControllerClipBindings.h"
#include "Runtime/Animation/Kinetra/StateMachineRecords.h"

namespace kinetra
{
// What a leaf's motion is evaluated from.
struct LeafMotionInput
{
    float normalizedTime = 0.0f;
    float previousNormalizedTime = 0.0f;
    int32_t targetIndex = 0;
    float targetTime = 1.0f;
    float speed = 1.0f;
    bool mirror = false;
    float cycleOffset = 0.0f;
};

// The clip range one source crossed in this evaluation; the animator fires
// the clip's events in it.
struct ClipEventRange
{
    // An index into the controller's clip list.
    int32_t clipIndex = -1;
    int32_t layerIndex = -1;
    float weight = 0.0f;
    float fromTime = 0.0f;
    float toTime = 0.0f;
    float speed = 1.0f;
    uint32_t fullPathHash = 0;
    bool firstEvaluation = false;
};

// The sources of the layer being evaluated, each values laid out as the
// animator's animated values, with its weight.
struct BlendSourceList
{
    uint32_t capacity = 0;
    ValueArray** values = nullptr;
    float* weights = nullptr;
};

// One sampling state per clip of the binding set (null for a clip without
// a constant) and the value buffer they share, holding the most values any
// of them writes.
struct ClipSampleStateSet
{
    uint32_t clipCount = 0;
    ClipSampleState** states = nullptr;
    ClipValueBuffer* buffer = nullptr;
};

// Null when the allocator refuses (nothing left allocated); destroy accepts null.
BlendSourceList* CreateBlendSourceList(const ValueArrayConstant& animatedValues, uint32_t capacity,
                                       memory::Allocator& allocator);
void DestroyBlendSourceList(BlendSourceList* list, memory::Allocator& allocator);
// With `reducedCurves` each clip is sampled up to the curves its bindings need.
ClipSampleStateSet* CreateClipSampleStateSet(const ControllerClipBindings& bindings, bool reducedCurves,
                                             memory::Allocator& allocator);
void DestroyClipSampleStateSet(ClipSampleStateSet* set, memory::Allocator& allocator);

// The clip time in seconds of a normalized state time, and through the
// outputs the normalized clip time and the whole cycles. A looping clip
// wraps (one cycle up when `negative`), any other clamps to 0 … 1; a
// negative speed plays from the stop. A time that is not finite counts as
// 0 and the cycles saturate.
float NormalizeClipTime(bool loop, float& normalizedTime, int32_t& cycles, bool negative, float time, float startTime,
                        float stopTime, float cycleOffset, float speed);

// The sampled curves into `destination` through the clip's curve map; a
// slot the clip does not animate takes `fallback` and its mask flag is
// `markFallback`, an animated one is set. An int picks an entry of the
// clip's reference table by the curve's value; a value that is not finite
// or lies outside the table writes the fallback. `values` holds `count`
// sampled floats; a curve past them also writes the fallback.
void WriteClipValues(const ValueArray& fallback, const float* values, uint32_t count, const ClipCurveMap& map,
                     ValueArray& destination, ValueArrayMask& mask, bool markFallback);

// The start and stop values of the curves behind every position,
// quaternion, scale and float the mask sets.
void StoreClipStartStop(const ClipMuscleConstant& clip, const ClipCurveMap& map, const ValueArrayMask& mask,
                        ValueArray& start, ValueArray& stop);

struct StateSideInput
{
    const ControllerClipBindings* bindings = nullptr;
    // The value every animated slot takes when nothing writes it.
    const ValueArray* defaults = nullptr;
    uint32_t layerIndex = 0;
    bool additive = false;
    const StateOutput* side = nullptr;
    uint32_t motionSet = 0;
    // The state machine's memory: a running transition ends the exited state's ranges.
    const StateMachineMemory* machine = nullptr;
    // The controller memory's first evaluation is under way.
    bool firstEvaluation = false;
    float sideWeight = 1.0f;
    // The first source writes here when given.
    ValueArray* output = nullptr;
    // The layer's persistent blend result.
    const BlendingState* held = nullptr;
};

struct StateSideWorkspace
{
    BlendSourceList* sources = nullptr;
    uint32_t sourceCount = 0;
    ValueArrayMask* layerMask = nullptr;
    ValueArrayMask* sourceMask = nullptr;
    ValueArray* clipStart = nullptr;
    ValueArray* clipStop = nullptr;
    ClipEventRange* ranges = nullptr;
    uint32_t rangeCount = 0;
    uint32_t rangeCapacity = 0;
    ClipSampleStateSet* samples = nullptr;
};

// Appends the side's sources and ranges; nothing past either capacity.
void EvaluateStateSide(const StateSideInput& input, StateSideWorkspace& workspace);

// A stored blend result as the next source: its values, its mask united
// into the layer's, the weight.
void AddInterruptedSource(const BlendingState& state, const StateSideInput& input, StateSideWorkspace& workspace,
                          float weight);
}  // namespace kinetra
