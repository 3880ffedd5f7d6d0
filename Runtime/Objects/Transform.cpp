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
constexpr float kScaleEpsilon = 1e-4f;
// The squared distance below which a silent setter sees no change.
constexpr float kSilentChangeEpsilon = 1e-10f;
constexpr float kDegreesToRadians = 0.017453294f;
constexpr float kRadiansToDegrees = 57.295776f;

float SquaredDistance(const Quaternionf& a, const Quaternionf& b)
{
    const Quaternionf d = a - b;
    return Dot(d, d);
}
}  // namespace

uint8_t ClassifyLocalScale(const Vector3f& scale)
{
    if (std::fabs(scale.x - scale.y) > kScaleEpsilon || std::fabs(scale.y - scale.z) > kScaleEpsilon)
        return scale.x * scale.y * scale.z < 0.0f ? kNonUniformScaleTransform | kOddNegativeScaleTransform
                                                  : kNonUniformScaleTransform;
    if (std::fabs(scale.x - 1.0f) <= kScaleEpsilon)
        return kNoScaleTransform;
    return scale.x < 0.0f ? kNonUniformScaleTransform | kOddNegativeScaleTransform : kUniformScaleTransform;
}

Transform::Transform(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode), m_Children(label) {}

void Transform::RecalculateTransformType() { m_InternalTransformType = ClassifyLocalScale(m_LocalScale); }

void Transform::Reset()
{
    Component::Reset();
    m_LocalRotation = Quaternionf::Identity();
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    RecalculateTransformType();
    m_HasCachedMatrix = 0;
    if (GetGameObjectPtr() != nullptr)
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::AwakeFromLoad(int awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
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
    SetHasChangeListeners((mask & kHasChangeListenersMessageBit) != 0);
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    if (position == m_LocalPosition)
        return;
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    if (rotation == m_LocalRotation)
        return;
    m_LocalRotation = rotation;
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalRotationSafe(const Quaternionf& rotation) { SetLocalRotation(NormalizeSafe(rotation)); }

void Transform::SetLocalScale(const Vector3f& scale)
{
    if (scale == m_LocalScale)
        return;
    m_LocalScale = scale;
    RecalculateTransformType();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    SetLocalRotationSafe(EulerToQuaternion(degrees * kDegreesToRadians));
}

Vector3f Transform::GetLocalEulerAngles() const
{
    return QuaternionToEuler(NormalizeSafe(m_LocalRotation)) * kRadiansToDegrees;
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    const Quaternionf normalized = NormalizeSafe(rotation);
    if (normalized == m_LocalRotation && position == m_LocalPosition && scale == m_LocalScale)
        return;
    m_LocalRotation = normalized;
    m_LocalPosition = position;
    if (scale == m_LocalScale)
    {
        RecalculateTransformType();
        SendTransformChanged(kPositionChanged | kRotationChanged);
        return;
    }
    m_LocalScale = scale;
    RecalculateTransformType();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::CopyLocalValues(const Transform& source)
{
    m_LocalRotation = source.m_LocalRotation;
    m_LocalPosition = source.m_LocalPosition;
    m_LocalScale = source.m_LocalScale;
    m_InternalTransformType = source.m_InternalTransformType;
}

void Transform::SetLocalPositionWithoutNotification(const Vector3f& position)
{
    if (SqrMagnitude(position - m_LocalPosition) <= kSilentChangeEpsilon)
        return;
    m_LocalPosition = position;
    AddPendingChanges(kPositionChanged);
}

// q and -q are the same rotation.
void Transform::SetLocalRotationWithoutNotification(const Quaternionf& rotation)
{
    if (SquaredDistance(rotation, m_LocalRotation) <= kSilentChangeEpsilon ||
        SquaredDistance(rotation, -m_LocalRotation) <= kSilentChangeEpsilon)
        return;
    m_LocalRotation = rotation;
    AddPendingChanges(kRotationChanged);
}

void Transform::SetLocalScaleWithoutNotification(const Vector3f& scale)
{
    if (SqrMagnitude(scale - m_LocalScale) <= kSilentChangeEpsilon)
        return;
    m_LocalScale = scale;
    AddPendingChanges(kScaleChanged);
    RecalculateTransformType();
}

IMPLEMENT_OBJECT_TRANSFERS(Transform)
