// Transform: construction, local values and the scale classification.
#include "Runtime/Objects/Transform.h"

#include <cmath>

#include "Runtime/Numerics/EulerAngles.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/TransformTransfer.h"

namespace
{
// Stores local position, rotation and scale through references into the hierarchy's arrays and
// tells the hierarchy what changed. A notifying setter compares, writes the value, then sends a
// change mask, so receivers already see the new value. Each change of scale must also refresh the
// local type bits, which are derived from it.
constexpr float kScaleEpsilon = 1e-4f;
constexpr float kDegreesToRadians = 0.017453294f;
constexpr float kRadiansToDegrees = 57.295776f;
}  // namespace

uint8_t ClassifyLocalScale(const Vector3f& scale)
{
    // Differing axes are non-uniform, and a negative product adds the mirror bit: (1, 2, -1) gives
    // 2 | 4 = 6, while (-1, -1, 1) gives 2 because two mirrored axes cancel out.
    if (std::fabs(scale.x - scale.y) > kScaleEpsilon || std::fabs(scale.y - scale.z) > kScaleEpsilon)
        return scale.x * scale.y * scale.z < 0.0f ? kNonUniformScaleTransform | kOddNegativeScaleTransform
                                                  : kNonUniformScaleTransform;
    // The axes are known to agree within the epsilon here, so x speaks for all three.
    if (std::fabs(scale.x - 1.0f) <= kScaleEpsilon)
        return kNoScaleTransform;
    // A uniform negative scale still mirrors and is classed with the non-uniform ones: (-2, -2,
    // -2) gives 6, (2, 2, 2) gives 1.
    return scale.x < 0.0f ? kNonUniformScaleTransform | kOddNegativeScaleTransform : kUniformScaleTransform;
}

// Arrays of its own until a tree it joins is ordered, so that a transform
// produced on a loading thread touches no hierarchy in use.
Transform::Transform(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode), m_Children(label)
{
    TransformHierarchyArrays::CreateFor(*this, label);
}

// Neither the parent's list nor the children are touched (the destruction
// path unlinks first); the arrays only forget the node.
Transform::~Transform() { TransformHierarchyArrays::ReleaseNode(m_Hierarchy, m_HierarchyIndex); }

void Transform::RecalculateTransformType() { LocalType() = ClassifyLocalScale(LocalScale()); }

void Transform::Reset()
{
    Component::Reset();
    LocalRotation() = Quaternionf::Identity();
    LocalPosition() = Vector3f(0.0f, 0.0f, 0.0f);
    LocalScale() = Vector3f(1.0f, 1.0f, 1.0f);
    RecalculateTransformType();
    InvalidateMatrix();
    // A transform without a game object is reset without notifying.
    if (GetGameObjectPtr() != nullptr)
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::AwakeFromLoad(int awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    // Other awake modes end here, including mode 4 from CopySerializedObject: no invalidation,
    // reclassification or message follows.
    if (awakeMode != 0)
        return;
    InvalidateCachedMatrices();
    RecalculateTransformType();
    SendTransformChanged(kAwakeOrLayoutChanged | kPositionChanged | kRotationChanged | kScaleChanged);
}

uint32_t Transform::GetSupportedMessages()
{
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->WillHandleMessage(kOnTransformChanged) ? kHasChangeListenersMessageBit
                                                                                       : 0;
}

void Transform::SupportedMessagesDidChange(uint32_t mask)
{
    // Keeps the answer of GetSupportedMessages as a node flag, so notifications can test for
    // listeners without asking the game object.
    SetHasChangeListeners((mask & kHasChangeListenersMessageBit) != 0);
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    if (position == LocalPosition())
        return;
    LocalPosition() = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    if (rotation == LocalRotation())
        return;
    LocalRotation() = rotation;
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalRotationSafe(const Quaternionf& rotation) { SetLocalRotation(NormalizeSafe(rotation)); }

void Transform::SetLocalScale(const Vector3f& scale)
{
    if (scale == LocalScale())
        return;
    LocalScale() = scale;
    RecalculateTransformType();
    // Position and rotation are flagged along with scale, so listeners to any of the three are
    // told.
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    // Angles come in as degrees while the quaternion conversion works in radians;
    // GetLocalEulerAngles converts back.
    SetLocalRotationSafe(EulerToQuaternion(degrees * kDegreesToRadians));
}

Vector3f Transform::GetLocalEulerAngles() const
{
    return QuaternionToEuler(NormalizeSafe(LocalRotation())) * kRadiansToDegrees;
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    // Normalized before comparing, so a scaled form of the current rotation is not taken for a
    // change merely because of its length.
    const Quaternionf normalized = NormalizeSafe(rotation);
    if (normalized == LocalRotation() && position == LocalPosition() && scale == LocalScale())
        return;
    LocalRotation() = normalized;
    LocalPosition() = position;
    // With the scale unchanged, the narrower mask spares listeners a scale change that did not
    // happen.
    if (scale == LocalScale())
    {
        RecalculateTransformType();
        SendTransformChanged(kPositionChanged | kRotationChanged);
        return;
    }
    LocalScale() = scale;
    RecalculateTransformType();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

// Copies the type bits with the scale they describe, so no reclassification is needed. It neither
// invalidates the matrix nor records or sends a change; that is left to the caller.
void Transform::CopyLocalValues(const Transform& source)
{
    LocalRotation() = source.LocalRotation();
    LocalPosition() = source.LocalPosition();
    LocalScale() = source.LocalScale();
    LocalType() = source.LocalType();
}

void Transform::SetLocalScaleWithoutNotification(const Vector3f& scale)
{
    // The limit is on the squared distance, so 1e-10 ignores moves of up to about 1e-5. A NaN
    // fails the comparison and is stored.
    if (SqrMagnitude(scale - LocalScale()) <= kSilentChangeEpsilon)
        return;
    LocalScale() = scale;
    // Only records the change; FlushPendingChanges is what sends it later.
    AddPendingChanges(kScaleChanged);
    RecalculateTransformType();
}

IMPLEMENT_OBJECT_TRANSFERS(Transform)
