// Writing evaluated values through an Animator's scene bindings.
#include "Runtime/Animation/AnimatorSceneValues.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Objects/Transform.h"

using namespace kinetra;

namespace
{
constexpr float kShortestRotation = 1e-10f;

// Runs of changed properties on one object notify it once.
class ChangeNotifier
{
public:
    explicit ChangeNotifier(bool flagRectTransforms) : m_FlagRectTransforms(flagRectTransforms) {}

    // The last run's object.
    void Finish()
    {
        if (m_Notified != nullptr)
            m_Notified->AwakeFromLoad(kAnimatedAwakeMode);
        m_Notified = nullptr;
    }
    void Changed(Object& target)
    {
        if (&target != m_Notified)
        {
            if (m_Notified != nullptr)
                m_Notified->AwakeFromLoad(kAnimatedAwakeMode);
            m_Notified = &target;
            // Asked once per run of one object's properties.
            m_NotifiedIsRectTransform =
                m_FlagRectTransforms && target.IsDerivedFrom(AnimationBindingClass::kRectTransform);
        }
        if (m_NotifiedIsRectTransform)
            static_cast<Transform&>(target).AddPendingChanges(kPositionChanged);
    }

private:
    Object* m_Notified = nullptr;
    bool m_NotifiedIsRectTransform = false;
    bool m_FlagRectTransforms;
};

// The values written in blocks of this many, gathered first so that the
// comparison and the stores run over whole blocks.
constexpr uint32_t kGatheredFloats = 64;

// Whether any field differs from its value (as floats compare: 0 and -0 are
// equal, NaN never is), the values stored. Fields are read and written as
// bytes, since they sit inside objects of any type.
bool StoreChangedFloats(char* fields, const float* values, uint32_t count)
{
    uint32_t k = 0;
    bool differs = false;
#if defined(__SSE2__)
    // Unordered lanes (NaN) count as different, as != does.
    __m128 any = _mm_setzero_ps();
    for (; k + 4 <= count; k += 4)
    {
        float* at = reinterpret_cast<float*>(fields + k * sizeof(float));
        const __m128 value = _mm_loadu_ps(values + k);
        any = _mm_or_ps(any, _mm_cmpneq_ps(_mm_loadu_ps(at), value));
        _mm_storeu_ps(at, value);
    }
    differs = _mm_movemask_ps(any) != 0;
#endif
    for (; k < count; ++k)
    {
        char* at = fields + k * sizeof(float);
        float before;
        std::memcpy(&before, at, sizeof(before));
        differs |= before != values[k];
        std::memcpy(at, values + k, sizeof(float));
    }
    return differs;
}

// Whether any of the side-by-side fields changed; field k takes the value
// at valueIndexes[k].
bool WriteFloatBlock(char* fields, const float* values, const uint32_t* valueIndexes, uint32_t count)
{
    bool changed = false;
    float gathered[kGatheredFloats];
    for (uint32_t first = 0; first < count; first += kGatheredFloats)
    {
        const uint32_t n = std::min(kGatheredFloats, count - first);
        for (uint32_t k = 0; k < n; ++k)
            gathered[k] = values[valueIndexes[first + k]];
        changed |= StoreChangedFloats(fields + first * sizeof(float), gathered, n);
    }
    return changed;
}

template <class Write>
void ApplyProperties(const BoundProperty* properties, uint32_t begin, uint32_t end, ChangeNotifier& notifier,
                     Write write)
{
    for (uint32_t i = begin; i < end; ++i)
    {
        const BoundProperty& property = properties[i];
        if (property.bindType != kBoundPropertyUnbound && write(property, i))
            notifier.Changed(*property.targetObject);
    }
}

bool ValueIndexHeld(int32_t index, uint32_t count) { return index >= 0 && static_cast<uint32_t>(index) < count; }

void WritePosition(Transform& transform, const ValueArray& values, int32_t index)
{
    if (!ValueIndexHeld(index, values.positionCount))
        return;
    const math::float4& p = values.positionValues[index];
    transform.SetLocalPositionWithoutNotification(Vector3f(p.x, p.y, p.z));
}

void WriteRotation(Transform& transform, const ValueArray& values, int32_t index)
{
    if (!ValueIndexHeld(index, values.rotationCount))
        return;
    transform.SetLocalRotationWithoutNotification(NormalizeAnimatedRotation(values.rotationValues[index]));
}

void WriteScale(Transform& transform, const ValueArray& values, int32_t index)
{
    if (!ValueIndexHeld(index, values.scaleCount))
        return;
    const math::float4& s = values.scaleValues[index];
    transform.SetLocalScaleWithoutNotification(Vector3f(s.x, s.y, s.z));
    transform.RecalculateTransformType();
}
}  // namespace

Quaternionf NormalizeAnimatedRotation(const math::float4& rotation)
{
    const float squared =
        rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w;
    // A degenerate evaluation would spread NaN through every world matrix below.
    if (!std::isfinite(squared) || squared < kShortestRotation)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    const float scale = 1.0f / std::sqrt(squared);
    return Quaternionf(rotation.x * scale, rotation.y * scale, rotation.z * scale, rotation.w * scale);
}

void ApplyFloatValues(const AnimatorSceneBinding& binding, const ValueArray& values)
{
    ChangeNotifier notifier(true);
    const uint32_t valueCount = std::min(binding.floatCount, values.floatCount);
    for (uint32_t r = 0; r < binding.floatRunCount; ++r)
    {
        const FloatPropertyRun& run = binding.floatRuns[r];
        const uint32_t end = std::min(run.end, valueCount);
        if (run.fieldOwner == nullptr)
        {
            ApplyProperties(binding.floats, run.begin, end, notifier, [&](const BoundProperty& property, uint32_t i) {
                return WriteBoundFloat(property, values.floatValues[i]);
            });
            continue;
        }
        // One object's fields: it is notified when any of them changed.
        bool changed = false;
        // A block needs every one of its values.
        if (run.sideBySide && run.end == end)
        {
            changed = WriteFloatBlock(reinterpret_cast<char*>(run.fieldOwner) + run.offset, values.floatValues,
                                      binding.floatBlockValues + run.begin, run.end - run.begin);
        }
        else
        {
            for (uint32_t i = run.begin; i < end; ++i)
                changed |= WriteNativeFloatField(run.fieldOwner, binding.floats[i].valueHandle, values.floatValues[i]);
        }
        if (changed)
            notifier.Changed(*run.fieldOwner);
    }
    notifier.Finish();
}

void ApplyReferenceValues(const AnimatorSceneBinding& binding, const ValueArray& values)
{
    ChangeNotifier notifier(false);
    ApplyProperties(
        binding.references, 0, std::min(binding.referenceCount, values.intCount), notifier,
        [&](const BoundProperty& property, uint32_t i) { return WriteBoundReference(property, values.intValues[i]); });
    notifier.Finish();
}

bool HasRootTransformValues(const AnimatorSceneBinding& binding, bool applyRootMotion)
{
    if (binding.rootScaleIndex != -1)
        return true;
    return !applyRootMotion && (binding.rootPositionIndex != -1 || binding.rootRotationIndex != -1);
}

void ApplyRootTransformValues(const AnimatorSceneBinding& binding, const ValueArray& values, Transform& root,
                              bool applyRootMotion)
{
    if (!applyRootMotion)
    {
        WritePosition(root, values, binding.rootPositionIndex);
        WriteRotation(root, values, binding.rootRotationIndex);
    }
    WriteScale(root, values, binding.rootScaleIndex);
    SendPendingTransformChanges(root);
}

void ApplyTransformValues(const AnimatorSceneBinding& binding, const ValueArray& values, Transform& root)
{
    for (uint32_t i = 0; i < binding.transformWriteCount; ++i)
    {
        const TransformValueWrite& write = binding.transformWrites[i];
        Transform* transform = write.transform;
        if (transform == nullptr || transform == &root)
            continue;
        if (ValueIndexHeld(write.position, values.positionCount) &&
            ValueIndexHeld(write.rotation, values.rotationCount))
        {
            const math::float4& p = values.positionValues[write.position];
            transform->SetLocalPositionAndRotationWithoutNotification(
                Vector3f(p.x, p.y, p.z), NormalizeAnimatedRotation(values.rotationValues[write.rotation]));
        }
        else
        {
            WritePosition(*transform, values, write.position);
            WriteRotation(*transform, values, write.rotation);
        }
        WriteScale(*transform, values, write.scale);
    }
}

void ApplyHumanSkeletonPose(const SkeletonTransformBinding& binding, const math::xform* pose, uint32_t nodeCount)
{
    for (uint32_t node = 1; node < binding.nodeCount && node < nodeCount; ++node)
    {
        Transform* transform = binding.nodes[node];
        if (transform == nullptr)
            continue;
        const math::float4& t = pose[node].t;
        transform->SetLocalPositionWithoutNotification(Vector3f(t.x, t.y, t.z));
        transform->SetLocalRotationWithoutNotification(NormalizeAnimatedRotation(pose[node].q));
    }
}

void ApplyExposedTransformPose(const SkeletonTransformBinding& exposed, const AnimatorSceneBinding& binding,
                               const math::xform* globalPose, uint32_t nodeCount)
{
    for (uint32_t i = 0; i < exposed.exposedCount; ++i)
    {
        const ExposedTransform& entry = exposed.exposed[i];
        if (entry.transform == nullptr || entry.poseNode < 0 || static_cast<uint32_t>(entry.poseNode) >= nodeCount)
            continue;
        const math::xform& pose = globalPose[entry.poseNode];
        entry.transform->SetPositionAndRotation(Vector3f(pose.t.x, pose.t.y, pose.t.z),
                                                NormalizeAnimatedRotation(pose.q));
        if (i >= binding.exposedScaleCount || !binding.exposedScale[i])
            continue;
        const Transform* parent = entry.transform->GetParent();
        const Vector3f parentScale = parent != nullptr ? parent->GetLocalScale() : Vector3f(1, 1, 1);
        entry.transform->SetLocalScale(
            Vector3f(pose.s.x / parentScale.x, pose.s.y / parentScale.y, pose.s.z / parentScale.z));
    }
}

void SendPendingTransformChanges(Transform& transform) { transform.FlushPendingChanges(); }
