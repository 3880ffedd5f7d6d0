// State side evaluation: clip times, curve writes, start and stop values,
// event ranges and the held result.
#include "Runtime/Animation/Kinetra/StateSideEvaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Animation/Kinetra/ValueArrayBlending.h"

namespace kinetra
{
namespace
{
// The first curve of a slot's value, −1 when the clip does not animate it.
int32_t CurveOfSlot(const ClipCurveMap& map, ValueArraySlot slot, uint32_t index)
{
    // A map may cover fewer slots than the value set has, so an index past its count reads as not
    // animated instead of running off the array.
    return index < map.curveIndexCount[slot] ? map.curveIndex[slot][index] : -1;
}

// Whether curves [curve, curve + width) lie inside the sampled values.
bool CurvesSampled(int32_t curve, uint32_t width, uint32_t count)
{
    // The negative test comes first because the cast would turn −1 into a huge number, and the
    // 64-bit sum cannot wrap. With 8 sampled values a width of 3 fits from curve 5 (5 + 3 = 8) but
    // not from curve 6.
    return curve >= 0 && uint64_t(curve) + width <= count;
}

// The entry of the clip's reference table a sampled int curve picks; false
// when the value picks none.
bool PickedReference(const ClipCurveMap& map, float value, int32_t& instanceID)
{
    // The range is tested while the value is still a float, since converting a NaN or an
    // out-of-range float to an integer is undefined. In a table of 3 entries 2.9 picks entry 2,
    // while 3.0 and −0.5 pick none.
    if (map.referenceTable == nullptr || !std::isfinite(value) || value < 0.0f ||
        value >= static_cast<float>(map.referenceTable->size()))
        return false;
    instanceID = (*map.referenceTable)[static_cast<size_t>(value)].GetInstanceID();
    return true;
}

// Positions, quaternions and scales: `width` curves from `curve`, padded with `pad`.
void WriteVectorSlot(const OffsetPtrArray<math::float4>& fallback, const float* values, uint32_t count,
                     const ClipCurveMap& map, ValueArraySlot slot, uint32_t width, float pad,
                     OffsetPtrArray<math::float4>& destination, uint8_t* flags, bool markFallback)
{
    // Walks the destination's slots rather than the clip's curves, so each slot gets a value and a
    // flag on every call and nothing of the previous clip stays behind in a reused source or mask.
    for (uint32_t i = 0; i < destination.size(); ++i)
    {
        const int32_t curve = CurveOfSlot(map, slot, i);
        if (!CurvesSampled(curve, width, count))
        {
            destination[i] = fallback[i];
            // A slot the clip binds counts as written even when its curves lie past the sampled
            // values; one it does not bind is flagged only on request.
            flags[i] = curve >= 0 || markFallback;
            continue;
        }
        const float* v = values + curve;
        // Three-wide slots have no fourth curve, so reading v[3] there would take the first
        // component of whatever is sampled next.
        destination[i] = {v[0], v[1], v[2], width == 4 ? v[3] : pad};
        flags[i] = 1;
    }
}

// Whether the clip's value deltas hold the curves behind a value.
bool DeltasHold(const ClipMuscleConstant& clip, int32_t curve, uint32_t width)
{
    // The deltas are indexed by the same curve numbers as the sampled values, so the same bounds
    // test serves both.
    return CurvesSampled(curve, width, clip.m_ValueArrayDelta.size());
}

// Gathers the per-curve start and stop values into vectors laid out like the value set, so that
// the reference subtraction and the loop correction can work slot by slot. The pads match those
// WriteClipValues uses for the same slots.
void StoreVectorStartStop(const ClipMuscleConstant& clip, const ClipCurveMap& map, ValueArraySlot slot, uint32_t width,
                          float pad, const uint8_t* flags, OffsetPtrArray<math::float4>& start,
                          OffsetPtrArray<math::float4>& stop)
{
    const ValueDelta* deltas = clip.m_ValueArrayDelta.begin();
    for (uint32_t i = 0; i < start.size() && i < stop.size(); ++i)
    {
        const int32_t curve = CurveOfSlot(map, slot, i);
        if (flags[i] == 0 || !DeltasHold(clip, curve, width))
            continue;
        const ValueDelta* d = deltas + curve;
        start[i] = {d[0].m_Start, d[1].m_Start, d[2].m_Start, width == 4 ? d[3].m_Start : pad};
        stop[i] = {d[0].m_Stop, d[1].m_Stop, d[2].m_Stop, width == 4 ? d[3].m_Stop : pad};
    }
}

// The source's values: the output for the first source when one is given.
ValueArray* SourceValues(const StateSideInput& input, const StateSideWorkspace& workspace)
{
    // sourceCount runs on over all the sides appended to one workspace, so the output serves the
    // first source of the layer, not the first of each side. That source's weight still goes to
    // weights[0], while sources->values[0] stays unwritten.
    if (input.output != nullptr && workspace.sourceCount == 0)
        return input.output;
    // Unchecked here: both callers compare sourceCount with the capacity before they ask.
    return workspace.sources->values[workspace.sourceCount];
}

// The clip time the state's ranges of an exited looping clip end at: where
// the running transition reaches its end.
bool TransitionEndTime(const StateMachineMemory& machine, const ClipMuscleConstant& clip, const StateClipList& list,
                       uint32_t leaf, float& end)
{
    if (!machine.m_InTransition)
        return false;
    // A fixed transition stores its duration in seconds, any other as a fraction of the current
    // state's duration: 0.25 of a 2 second state gives 0.5 seconds.
    const float seconds = machine.m_FixedTransition ? machine.m_TransitionDuration
                                                    : machine.m_TransitionDuration * machine.m_CurrentStateDuration;
    float normalized = 0.0f;
    int32_t cycles = 0;
    // The start of the transition goes through the same mapping as the state's own time, with the
    // same offsets and speed, so the end is comparable with the clip times of the range. The
    // normalized time and the cycles are not used.
    const float start = NormalizeClipTime(clip.m_LoopTime, normalized, cycles, machine.m_TransitionStartTime < 0.0f,
                                          machine.m_TransitionStartTime, clip.m_StartTime, clip.m_StopTime,
                                          clip.m_CycleOffset + list.cycleOffset[leaf], list.timeScale[leaf]);
    // For a clip from 0 to 2 seconds, a transition that started at state time 1.5 maps to 1.0, and
    // 0.5 seconds more end it at 1.5. The sum is not wrapped and can pass the stop time, which the
    // caller tests.
    end = start + seconds;
    return std::isfinite(end);
}
}  // namespace

// Builds the list with one full value set per source up front, so evaluation itself allocates
// nothing. A capacity of 0 gives a valid empty list, not null.
BlendSourceList* CreateBlendSourceList(const ValueArrayConstant& animatedValues, uint32_t capacity,
                                       memory::Allocator& allocator)
{
    auto* list = NewInArena<BlendSourceList>(allocator);
    if (list == nullptr || capacity == 0)
        return list;
    if (!NewArraysInArena(allocator, capacity, list->values, list->weights))
    {
        // The capacity is still 0 here, so the destroy call does not walk the value pointers.
        DestroyBlendSourceList(list, allocator);
        return nullptr;
    }
    // Set before the sets are made, so that a failure halfway lets the destroy call find and free
    // those that exist. This relies on the entries not yet made being null.
    list->capacity = capacity;
    for (uint32_t i = 0; i < capacity; ++i)
        if ((list->values[i] = MakeValueArray(animatedValues, allocator)) == nullptr)
        {
            DestroyBlendSourceList(list, allocator);
            return nullptr;
        }
    return list;
}

void DestroyBlendSourceList(BlendSourceList* list, memory::Allocator& allocator)
{
    if (list == nullptr)
        return;
    // Entries can be null when creation stopped partway.
    for (uint32_t i = 0; i < list->capacity; ++i)
        if (list->values[i] != nullptr)
            FreeValueArray(list->values[i], allocator);
    DeallocateArrays(allocator, list->values, list->weights);
    allocator.Deallocate(list);
}

ClipSampleStateSet* CreateClipSampleStateSet(const ControllerClipBindings& bindings, bool reducedCurves,
                                             memory::Allocator& allocator)
{
    auto* set = NewInArena<ClipSampleStateSet>(allocator);
    if (set == nullptr)
        return nullptr;
    set->clipCount = bindings.clipCount;
    // The entries start as null, which marks both clips without a constant and, after a failure,
    // clips not reached yet.
    set->states = NewArrayInArena<ClipSampleState*>(allocator, bindings.clipCount, nullptr);
    // An empty binding set may get a null array without that counting as a failure.
    bool complete = bindings.clipCount == 0 || set->states != nullptr;
    uint32_t largest = 0;
    for (uint32_t c = 0; complete && c < bindings.clipCount; ++c)
    {
        const ClipCurveMap& map = bindings.clips[c];
        const Clip* clip = map.clipConstant != nullptr ? map.clipConstant->m_Clip.Get() : nullptr;
        // The null state stays in place so that states keep the indices of the bindings;
        // EvaluateStateSide skips such a clip.
        if (clip == nullptr)
            continue;
        // A negative needed count is raised to 0 before the cast, which would otherwise make it a
        // huge unsigned number.
        const uint32_t total = reducedCurves ? static_cast<uint32_t>(std::max(map.neededCurveCount, 0))
                                             : GetClipCurveCount(*map.clipConstant);
        set->states[c] = CreateClipSampleState(*clip, total, allocator);
        complete = set->states[c] != nullptr;
        // What EvaluateClip writes, which a reduced count can leave above it.
        largest = std::max(largest, GetSampledValueCount(*clip, total));
    }
    // The buffer comes last because its size is the largest count found over all clips. It is made
    // even when no clip has a constant, since EvaluateStateSide dereferences it before looking at
    // any clip.
    if (complete)
        complete = (set->buffer = CreateClipValueBuffer(largest, allocator)) != nullptr;
    if (!complete)
    {
        DestroyClipSampleStateSet(set, allocator);
        return nullptr;
    }
    return set;
}

void DestroyClipSampleStateSet(ClipSampleStateSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    // The array itself can be null when its allocation failed after clipCount was set.
    for (uint32_t c = 0; set->states != nullptr && c < set->clipCount; ++c)
        DestroyClipSampleState(set->states[c], allocator);
    DeallocateIfAny(allocator, set->states);
    DestroyClipValueBuffer(set->buffer, allocator);
    allocator.Deallocate(set);
}

// A looping clip from 0 to 2 seconds at state time 1.25 gives cycle 1, normalized time 0.25 and
// clip time 0.5. With a negative speed the normalized time becomes 0.75 and the clip time 1.5.
float NormalizeClipTime(bool loop, float& normalizedTime, int32_t& cycles, bool negative, float time, float startTime,
                        float stopTime, float cycleOffset, float speed)
{
    if (!std::isfinite(time))
        time = 0.0f;
    float shifted = time + cycleOffset;
    // The sum needs its own test: the offset may not be finite, and two finite floats can overflow
    // when added.
    if (!std::isfinite(shifted))
        shifted = 0.0f;
    float whole = 0.0f;
    // modf truncates towards zero and leaves the sign on both parts: −0.25 splits into 0 and
    // −0.25, and adding one cycle for `negative` gives 0.75.
    const float fraction = std::modf(shifted, &whole);
    // The largest float below 2^31. The largest int32_t itself would round up to 2^31 as a float,
    // and casting that back is undefined.
    constexpr float kCycleLimit = 2147483520.0f;
    cycles = static_cast<int32_t>(std::clamp(whole, -kCycleLimit, kCycleLimit));
    // The cycle offset moves looping clips only; the clamped branch uses the time without it,
    // though the cycles still include it.
    float n = loop ? fraction + (negative ? 1.0f : 0.0f) : std::clamp(time, 0.0f, 1.0f);
    // signbit also catches −0.0, which a comparison with zero would miss, so a speed of negative
    // zero plays from the stop as well.
    if (std::signbit(speed))
        n = 1.0f - n;
    normalizedTime = n;
    return startTime + (stopTime - startTime) * n;
}

// Bools are left alone, as no curve is looked up for them. The mask must have flags for every slot
// of the destination, since the loops run over the destination's sizes.
void WriteClipValues(const ValueArray& fallback, const float* values, uint32_t count, const ClipCurveMap& map,
                     ValueArray& destination, ValueArrayMask& mask, bool markFallback)
{
    WriteVectorSlot(fallback.m_PositionValues, values, count, map, kPositionValues, 3, 0.0f,
                    destination.m_PositionValues, mask.masks[kPositionValues], markFallback);
    WriteVectorSlot(fallback.m_QuaternionValues, values, count, map, kRotationValues, 4, 0.0f,
                    destination.m_QuaternionValues, mask.masks[kRotationValues], markFallback);
    // The unused fourth component of a scale is 1, as in the scales MakeValueArray fills in.
    WriteVectorSlot(fallback.m_ScaleValues, values, count, map, kScaleValues, 3, 1.0f, destination.m_ScaleValues,
                    mask.masks[kScaleValues], markFallback);
    uint8_t* floatFlags = mask.masks[kFloatValues];
    for (uint32_t i = 0; i < destination.m_FloatValues.size(); ++i)
    {
        const int32_t curve = CurveOfSlot(map, kFloatValues, i);
        destination.m_FloatValues[i] = CurvesSampled(curve, 1, count) ? values[curve] : fallback.m_FloatValues[i];
        floatFlags[i] = curve >= 0 || markFallback;
    }
    uint8_t* intFlags = mask.masks[kIntValues];
    for (uint32_t i = 0; i < destination.m_IntValues.size(); ++i)
    {
        const int32_t curve = CurveOfSlot(map, kIntValues, i);
        int32_t picked = 0;
        // The order matters: the curve is read only after it is known to be sampled.
        const bool sampled = CurvesSampled(curve, 1, count) && PickedReference(map, values[curve], picked);
        destination.m_IntValues[i] = sampled ? picked : fallback.m_IntValues[i];
        // The flag follows the binding, not the pick, so an int whose value picks nothing is still
        // flagged while holding the fallback.
        intFlags[i] = curve >= 0 || markFallback;
    }
}

// Ints are left out: theirs are instance IDs picked from a table, for which a difference between
// start and stop has no meaning.
void StoreClipStartStop(const ClipMuscleConstant& clip, const ClipCurveMap& map, const ValueArrayMask& mask,
                        ValueArray& start, ValueArray& stop)
{
    StoreVectorStartStop(clip, map, kPositionValues, 3, 0.0f, mask.masks[kPositionValues], start.m_PositionValues,
                         stop.m_PositionValues);
    StoreVectorStartStop(clip, map, kRotationValues, 4, 0.0f, mask.masks[kRotationValues], start.m_QuaternionValues,
                         stop.m_QuaternionValues);
    StoreVectorStartStop(clip, map, kScaleValues, 3, 1.0f, mask.masks[kScaleValues], start.m_ScaleValues,
                         stop.m_ScaleValues);
    const uint8_t* flags = mask.masks[kFloatValues];
    for (uint32_t i = 0; i < start.m_FloatValues.size() && i < stop.m_FloatValues.size(); ++i)
    {
        const int32_t curve = CurveOfSlot(map, kFloatValues, i);
        if (flags[i] == 0 || !DeltasHold(clip, curve, 1))
            continue;
        start.m_FloatValues[i] = clip.m_ValueArrayDelta[static_cast<uint32_t>(curve)].m_Start;
        stop.m_FloatValues[i] = clip.m_ValueArrayDelta[static_cast<uint32_t>(curve)].m_Stop;
    }
}

void AddInterruptedSource(const BlendingState& state, const StateSideInput& input, StateSideWorkspace& workspace,
                          float weight)
{
    const ValueArray* held = state.m_DynamicValuesBlending.Get();
    // With nothing held yet, or no room left, no source is added and the layer's mask stays as it
    // was.
    if (held == nullptr || workspace.sourceCount >= workspace.sources->capacity)
        return;
    // Must come before the count advances, because SourceValues picks the target by the current
    // count.
    CopyAllValues(*held, *SourceValues(input, workspace));
    if (const ValueArrayMask* heldMask = state.m_DynamicValuesBlendingMask.Get())
        UniteValueArrayMask(*workspace.layerMask, *heldMask);
    workspace.sources->weights[workspace.sourceCount++] = weight;
}

void EvaluateStateSide(const StateSideInput& input, StateSideWorkspace& workspace)
{
    const StateOutput& side = *input.side;
    const ControllerClipBindings& bindings = *input.bindings;
    // There is one clip list per motion set; input.motionSet is used as the index unchecked and
    // must be below the output's motion set count.
    const StateClipList* list = side.clipLists != nullptr ? &side.clipLists[input.motionSet] : nullptr;
    const uint32_t leaves = list != nullptr ? list->count : 0;
    const ValueArray* heldValues = input.held != nullptr ? input.held->m_DynamicValuesBlending.Get() : nullptr;
    // A state that does not write defaults falls back on the layer's last result, and on the
    // defaults as long as there is none.
    const ValueArray& fallback = side.writeDefaultValues || heldValues == nullptr ? *input.defaults : *heldValues;
    ClipValueBuffer& buffer = *workspace.samples->buffer;
    for (uint32_t i = 0; i < leaves; ++i)
    {
        // Sources are appended in list order, so when the capacity runs out it is the later clips
        // that are dropped.
        if (workspace.sourceCount >= workspace.sources->capacity)
            break;
        const int32_t c = list->clipIndex[i];
        // Skipping happens before anything is written or counted, so an unusable clip leaves no
        // gap among the sources. The weights of the others are not raised to make up for it.
        if (c < 0 || static_cast<uint32_t>(c) >= bindings.clipCount ||
            static_cast<uint32_t>(c) >= workspace.samples->clipCount)
            continue;
        const ClipCurveMap& map = bindings.clips[c];
        const ClipMuscleConstant* clip = map.clipConstant;
        ClipSampleState* sampleState = workspace.samples->states[c];
        if (clip == nullptr || clip->m_Clip.Get() == nullptr || sampleState == nullptr)
            continue;
        ValueArray& values = *SourceValues(input, workspace);
        const float speed = list->timeScale[i];
        const float cycleOffset = clip->m_CycleOffset + list->cycleOffset[i];
        float normalized = 0.0f;
        int32_t cycles = 0;
        const float time =
            NormalizeClipTime(clip->m_LoopTime, normalized, cycles, side.normalizedTime < 0.0f, side.normalizedTime,
                              clip->m_StartTime, clip->m_StopTime, cycleOffset, speed);
        EvaluateClip(*clip->m_Clip, time, *sampleState, buffer);
        // The number of values this clip really produced. The buffer is shared by all clips, so
        // without this limit a curve past the count would read what an earlier, larger clip left
        // there. The sum is 64-bit and then cut to the buffer's capacity.
        const uint64_t sampled = uint64_t(clip->m_Clip->m_StreamedClip.curveCount) +
                                 clip->m_Clip->m_DenseClip.m_CurveCount + sampleState->constantCount;
        // When the state does not write defaults, the slots filled from the fallback are flagged
        // too, so the held values take part in the blend as if the clip had written them.
        WriteClipValues(fallback, buffer.values, static_cast<uint32_t>(std::min<uint64_t>(sampled, buffer.capacity)),
                        map, values, *workspace.sourceMask, !side.writeDefaultValues);
        UniteValueArrayMask(*workspace.layerMask, *workspace.sourceMask);
        const bool loopBlend = clip->m_LoopTime && clip->m_LoopBlend;
        // Both corrections below read clipStart, so the start and stop values have to be gathered
        // first. They are overwritten for each clip that needs them.
        if (input.additive || loopBlend)
            StoreClipStartStop(*clip, map, *workspace.sourceMask, *workspace.clipStart, *workspace.clipStop);
        if (input.additive)
            SubtractReferenceValues(*workspace.clipStart, values, *workspace.sourceMask);
        if (loopBlend)
            AddWeightedValueDifference(*workspace.clipStart, *workspace.clipStop, values, *workspace.sourceMask,
                                       normalized);
        // A clip of weight 0.5 on a side of weight 0.4 enters the layer with 0.2.
        const float weight = list->weight[i] * input.sideWeight;
        workspace.sources->weights[workspace.sourceCount] = weight;

        // Running out of ranges costs the clip its event range only; its source is still blended.
        if (workspace.rangeCount < workspace.rangeCapacity)
        {
            ClipEventRange& range = workspace.ranges[workspace.rangeCount++];
            float previousNormalized = 0.0f;
            float from =
                NormalizeClipTime(clip->m_LoopTime, previousNormalized, cycles, side.normalizedTime < 0.0f,
                                  side.previousNormalizedTime, clip->m_StartTime, clip->m_StopTime, cycleOffset, speed);
            float to = time;
            const bool entered = (side.messages & kOnStateEnter) != 0;
            const bool exited = (side.messages & kOnStateExit) != 0;
            float end = 0.0f;
            // On entry the previous time belongs to no earlier frame of this state. Starting just
            // below 0 gives a range that holds time 0 itself, where an equal start and end would
            // be empty.
            if (entered && time == 0.0f)
                from = -1e-6f;
            else if (entered && time == 1.0f)
                from = 1.0f + 8.0f * std::numeric_limits<float>::epsilon();
            else if (exited && clip->m_LoopTime && input.machine != nullptr &&
                     TransitionEndTime(*input.machine, *clip, *list, i, end) && end <= clip->m_StopTime)
            {
                // The range of a state being left stops where the transition ends. The start is
                // pulled back with it so that the range never runs backwards here: from 1.2 with
                // an end of 1.0 becomes the empty range 1.0 to 1.0.
                to = end;
                from = std::min(from, end);
            }
            // The position in the controller's clip list, which need not equal the index c into
            // the bindings.
            range.clipIndex = map.listIndex;
            range.layerIndex = static_cast<int32_t>(input.layerIndex);
            range.weight = weight;
            range.fromTime = from;
            range.toTime = to;
            range.speed = speed * side.speedMultiplier;
            range.fullPathHash = side.fullPathID;
            range.firstEvaluation = input.firstEvaluation;
        }
        // Counted last, since SourceValues and the weight above use the count as the index of the
        // source in progress.
        ++workspace.sourceCount;
    }
    // This tests the length of the list, not the sources added: a state whose clips were all
    // skipped above does not hold the last result.
    if (!side.writeDefaultValues && leaves == 0 && input.sideWeight > 0.0f && input.held != nullptr)
        AddInterruptedSource(*input.held, input, workspace, input.sideWeight);
}
}  // namespace kinetra
