// Writing evaluated values through an Animator's scene bindings.
#include "Runtime/Animation/AnimatorSceneValues.h"

#include <cmath>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Objects/Transform.h"

using namespace kinetra;

namespace
{
constexpr float kShortestRotation = 1e-10f;

// Runs of changed properties on one object notify it once.
template <class Write>
void ApplyProperties(const BoundProperty* properties, uint32_t count, uint32_t valueCount, bool flagRectTransforms,
                     Write write)
{
    Object* notified = nullptr;
    bool notifiedIsRectTransform = false;
    for (uint32_t i = 0; i < count && i < valueCount; ++i)
    {
        const BoundProperty& property = properties[i];
        if (property.bindType == kBoundPropertyUnbound || !write(property, i))
            continue;
        if (property.targetObject != notified)
        {
            if (notified != nullptr)
                notified->AwakeFromLoad(kAnimatedAwakeMode);
            notified = property.targetObject;
            // Asked once per run of one object's properties.
            notifiedIsRectTransform =
                flagRectTransforms && notified->IsDerivedFrom(AnimationBindingClass::kRectTransform);
        }
        if (notifiedIsRectTransform)
            static_cast<Transform*>(notified)->AddPendingChanges(kPositionChanged);
    }
    if (notified != nullptr)
        notified->AwakeFromLoad(kAnimatedAwakeMode);
}

void WritePosition(Transform& transform, const ValueArray& values, int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= values.positionCount)
        return;
    const math::float4& p = values.positionValues[index];
    transform.SetLocalPositionWithoutNotification(Vector3f(p.x, p.y, p.z));
}

void WriteRotation(Transform& transform, const ValueArray& values, int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= values.rotationCount)
        return;
    transform.SetLocalRotationWithoutNotification(NormalizeAnimatedRotation(values.rotationValues[index]));
}

void WriteScale(Transform& transform, const ValueArray& values, int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= values.scaleCount)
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
    ApplyProperties(
        binding.floats, binding.floatCount, values.floatCount, true,
        [&](const BoundProperty& property, uint32_t i) { return WriteBoundFloat(property, values.floatValues[i]); });
}

void ApplyReferenceValues(const AnimatorSceneBinding& binding, const ValueArray& values)
{
    ApplyProperties(
        binding.references, binding.referenceCount, values.intCount, false,
        [&](const BoundProperty& property, uint32_t i) { return WriteBoundReference(property, values.intValues[i]); });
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
    int32_t position = 0;
    int32_t rotation = 0;
    int32_t scale = 0;
    for (uint32_t i = 0; i < binding.transformCount; ++i)
    {
        const BoundProperty& property = binding.transforms[i];
        // Every property counts in its attribute's index, bound or not.
        int32_t index = -1;
        switch (property.bindType)
        {
        case kTransformBindingPosition:
            index = position++;
            break;
        case kTransformBindingRotation:
            index = rotation++;
            break;
        case kTransformBindingScale:
            index = scale++;
            break;
        default:
            continue;
        }
        auto* transform = static_cast<Transform*>(property.targetObject);
        if (transform == nullptr || transform == &root)
            continue;
        if (property.bindType == kTransformBindingPosition)
            WritePosition(*transform, values, index);
        else if (property.bindType == kTransformBindingRotation)
            WriteRotation(*transform, values, index);
        else
            WriteScale(*transform, values, index);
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
