// Snapshot transitions and exposed overrides of a mixer's parameter values.
#include "Runtime/Audio/mixer/AudioMixerValues.h"

#include <algorithm>
#include <limits>

#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerLevels.h"
#include "Runtime/Core/Assert.h"

namespace audiomixer
{
namespace
{
// Any finite value, 0 included, is therefore a real override, and setting negative infinity is the
// same as clearing.
constexpr float kNoOverride = -std::numeric_limits<float>::infinity();
}  // namespace

void InitializeAudioMixerValues(const AudioMixerConstant& constant, int32_t startSnapshot, AudioMixerValues& values)
{
    MOXEL_ASSERT(startSnapshot >= 0 && uint32_t(startSnapshot) < constant.snapshots.count);
    const OffsetPtrArray<float>& start = constant.snapshots[uint32_t(startSnapshot)].values;
    values.startValues.assign(start.begin(), start.end());
    values.currentValues.assign(start.begin(), start.end());
    values.appliedValues.clear();
    // NaN equals nothing, so the first advance flags every value and the kit receives them all.
    // Filling with 0 would hold back each value that happens to be 0.
    values.appliedValues.resize_initialized(start.count, std::numeric_limits<float>::quiet_NaN());
    values.changedFlags.clear();
    values.changedFlags.resize_initialized(start.count, 0);
    values.exposedOverrides.clear();
    values.exposedOverrides.resize_initialized(constant.exposedParameterNames.count, kNoOverride);
    values.targetSnapshot = startSnapshot;
    values.transitionProgress = 0.0f;
    values.transitionTime = 0.0f;
}

void BeginSnapshotTransition(AudioMixerValues& values, int32_t snapshotIndex, float time)
{
    if (snapshotIndex != values.targetSnapshot)
    {
        // Starts from the values of the last advance, overrides included, so a transition that
        // interrupts another continues from where that one had got to instead of jumping back to a
        // snapshot.
        values.startValues.assign(values.currentValues.begin(), values.currentValues.end());
        values.transitionProgress = 0.0f;
        values.targetSnapshot = snapshotIndex;
    }
    // Outside the condition, so repeated calls for one target change only the speed. At progress
    // 0.5, a new time of 4 seconds leaves 2 seconds to go.
    values.transitionTime = time;
}

void SetExposedOverride(AudioMixerValues& values, uint32_t exposedIndex, float value)
{
    MOXEL_ASSERT(exposedIndex < values.exposedOverrides.size());
    values.exposedOverrides[exposedIndex] = value;
}

void ClearExposedOverride(AudioMixerValues& values, uint32_t exposedIndex)
{
    SetExposedOverride(values, exposedIndex, kNoOverride);
}

void ClearExposedOverrides(const AudioMixerConstant& constant, AudioMixerValues& values)
{
    for (uint32_t i = 0; i < constant.exposedParameterNames.count; ++i)
        ClearExposedOverride(values, i);
}

void AdvanceAudioMixerValues(const AudioMixerConstant& constant, AudioMixerValues& values, float deltaTime)
{
    MOXEL_ASSERT(values.targetSnapshot >= 0 && uint32_t(values.targetSnapshot) < constant.snapshots.count);
    // The time is tested first because 0 would divide by zero. With a time of 2 seconds, a frame
    // of 0.5 seconds adds 0.25, so four such frames complete the transition.
    if (values.transitionTime > 0.0f)
        values.transitionProgress += deltaTime / values.transitionTime;
    else
        values.transitionProgress = 1.0f;
    values.transitionProgress = std::min(values.transitionProgress, 1.0f);

    const SnapshotConstant& target = constant.snapshots[uint32_t(values.targetSnapshot)];
    const float p = values.transitionProgress;
    const size_t count = values.currentValues.size();
    // The curves read one target value for each current value, so the target snapshot may hold
    // more values than the runtime but not fewer.
    MOXEL_ASSERT(target.values.count >= count);
    EvaluateTransitionCurves(uint32_t(target.defaultTransitionType), values.startValues.data(), target.values.begin(),
                             p, values.currentValues.data(), count);
    // Parameters with a transition type of their own replace the default result written above.
    // They are evaluated again from the start value, so the default curve leaves no trace in them.
    for (uint32_t t = 0; t < target.transitionIndices.count; ++t)
    {
        const uint32_t i = target.transitionIndices[t];
        values.currentValues[i] =
            EvaluateTransitionCurve(target.transitionTypes[t], values.startValues[i], target.values[i], p);
    }
    // Comes after the curves, which would overwrite the overrides, and before the comparison, so
    // that the kit gets the overridden value. The curve's value isn't kept: once an override is
    // cleared, the next advance returns the parameter to its curve at the current progress.
    for (uint32_t e = 0; e < constant.exposedParameterIndices.count; ++e)
        if (values.exposedOverrides[e] != kNoOverride)
            values.currentValues[constant.exposedParameterIndices[e]] = values.exposedOverrides[e];
    for (size_t i = 0; i < count; ++i)
    {
        // A NaN compares unequal to everything, so it always counts as changed.
        const bool changed = !(values.currentValues[i] == values.appliedValues[i]);
        values.changedFlags[i] = changed ? 1 : 0;
        // Holds the last flagged value, not the last curve value. With an override of -3 over a
        // curve moving from -10 to -9, the value is flagged once and then stays quiet until the
        // override changes or is cleared.
        if (changed)
            values.appliedValues[i] = values.currentValues[i];
    }
}
}  // namespace audiomixer
