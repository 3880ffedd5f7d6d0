// World positions, rotations and scales of a transform, computed by walking
// up its parents, and the setters that convert world values to local ones.
#include <cmath>

#include "Runtime/Numerics/QuaternionMatrix.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalks.h"

namespace
{
// Scales at or below this magnitude count as 0 when they are inverted.
constexpr float kInverseScaleEpsilon = 1e-5f;

float InverseScale(float scale) { return std::fabs(scale) <= kInverseScaleEpsilon ? 0.0f : 1.0f / scale; }
}  // namespace

// An axis flattened to 0 has no inverse, so it gives 0 rather than infinity: (2, 0, 4) becomes
// (0.5, 0, 0.25).
Vector3f InverseScaleSafe(const Vector3f& scale)
{
    return Vector3f(InverseScale(scale.x), InverseScale(scale.y), InverseScale(scale.z));
}

namespace
{
// One level's placement of a point: scale, rotate, translate.
Vector3f PlaceInParent(const Transform& level, const Vector3f& point)
{
    return RotateVectorByQuat(level.GetLocalRotation(), Scale(point, level.GetLocalScale())) + level.GetLocalPosition();
}

Matrix3x3f RotationAndScale(const Transform& level)
{
    Matrix3x3f rotation;
    QuaternionToMatrix3x3(level.GetLocalRotation(), rotation);
    Matrix3x3f scale;
    scale.SetScale(level.GetLocalScale());
    // Scale stands on the right so that it applies to a vector first, matching PlaceInParent.
    return rotation * scale;
}
}  // namespace

Vector3f Transform::GetPosition() const
{
    // The walk starts at the father because a transform's own rotation and scale do not move its
    // own origin.
    Vector3f position = LocalPosition();
    for (const Transform* level = m_Father; level != nullptr; level = level->m_Father)
        position = PlaceInParent(*level, position);
    return position;
}

Quaternionf Transform::GetRotation() const
{
    // Each ancestor multiplies from the left, since its rotation applies after those below it.
    Quaternionf rotation = LocalRotation();
    for (const Transform* level = m_Father; level != nullptr; level = level->m_Father)
        rotation = level->LocalRotation() * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    position = LocalPosition();
    rotation = LocalRotation();
    for (const Transform* level = m_Father; level != nullptr; level = level->m_Father)
    {
        position = PlaceInParent(*level, position);
        rotation = level->LocalRotation() * rotation;
    }
}

// Each mirrored level toggles bit 4.
uint8_t Transform::GetPositionRotationAndTransformType(Vector3f& position, Quaternionf& rotation) const
{
    position = LocalPosition();
    rotation = LocalRotation();
    uint8_t bits = LocalType();
    for (const Transform* level = m_Father; level != nullptr; level = level->m_Father)
    {
        position = PlaceInParent(*level, position);
        rotation = level->LocalRotation() * rotation;
        // Scale kinds accumulate over the levels, but mirroring goes by parity: a mirrored child
        // under a mirrored parent ends with the bit clear.
        bits |= level->LocalType() & ~kOddNegativeScaleTransform;
        bits ^= level->LocalType() & kOddNegativeScaleTransform;
    }
    // A uniform level and a non-uniform one together leave both bits set; non-uniform wins, so at
    // most one of the two is returned.
    if (bits & kNonUniformScaleTransform)
        bits &= ~kUniformScaleTransform;
    return bits;
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    if (m_Father == nullptr)
        return RotationAndScale(*this);
    Matrix3x3f world;
    bool root = true;
    // The product needs the root's matrix leftmost, so the levels are taken from the root down;
    // the flag lets the first one start the product in place of an identity.
    VisitFromRoot(*this, [&](const Transform& level) {
        world = root ? RotationAndScale(level) : world * RotationAndScale(level);
        root = false;
    });
    return world;
}

// Takes the world rotation back out of the combined matrix and keeps only the diagonal. Shear is
// lost: a child turned 45 degrees about z under a parent scaled (2, 1, 1) yields (1.5, 1.5, 1),
// and the off-diagonal -0.5 is dropped.
Vector3f Transform::GetWorldScaleLossy() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix3x3(Conjugate(GetRotation()), inverseRotation);
    const Matrix3x3f scale = inverseRotation * GetWorldRotationAndScale();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

uint8_t Transform::GetWorldScale(Matrix4x4f& scale)
{
    Matrix4x4f localToWorld;
    const uint8_t bits = CalculateLocalToWorldMatrixCached(localToWorld);
    // With no scale anywhere in the chain the answer is the identity, and the second walk and
    // matrix product are saved.
    if ((bits & (kUniformScaleTransform | kNonUniformScaleTransform)) == 0)
    {
        scale.SetIdentity();
        return bits;
    }
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f inverse;
    inverse.SetTRInverse(position, rotation);
    scale = inverse * localToWorld;
    // The translations cancel in the product except for rounding, so the column is set to exactly
    // 0.
    scale.Get(0, 3) = 0.0f;
    scale.Get(1, 3) = 0.0f;
    scale.Get(2, 3) = 0.0f;
    return bits;
}

// Unlike GetPosition, this begins at the transform itself, so its own rotation and scale act on
// the point; the point (0, 0, 0) gives GetPosition's result.
Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f result = point;
    for (const Transform* level = this; level != nullptr; level = level->m_Father)
        result = PlaceInParent(*level, result);
    return result;
}

// Undoes TransformPoint from the root down, and within a level in reverse order: translation,
// rotation, then scale. Along an axis whose scale is 0 the result is 0, as the original coordinate
// cannot be recovered.
Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    Vector3f local = point;
    VisitFromRoot(*this, [&](const Transform& level) {
        local = RotateVectorByQuat(Conjugate(level.LocalRotation()), local - level.LocalPosition());
        if (level.LocalType() != kNoScaleTransform)
            local = Scale(local, InverseScaleSafe(level.LocalScale()));
    });
    return local;
}

// Only rotation applies, so neither position nor scale, mirroring included, affects the result.
Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

// A local position is expressed in the father's space, so the father does the inverting; for a
// root, world and local are the same.
Vector3f Transform::WorldToParentSpace(const Vector3f& position) const
{
    return m_Father != nullptr ? m_Father->InverseTransformPoint(position) : position;
}

Quaternionf Transform::WorldToParentRotation(const Quaternionf& rotation) const
{
    return m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation;
}

void Transform::SetPosition(const Vector3f& position) { SetLocalPosition(WorldToParentSpace(position)); }

void Transform::SetRotation(const Quaternionf& rotation) { SetLocalRotation(WorldToParentRotation(rotation)); }

void Transform::SetRotationSafe(const Quaternionf& rotation)
{
    // Normalizing comes after the conversion, so it also removes drift picked up from the product
    // of the ancestors' rotations.
    SetLocalRotation(NormalizeSafe(WorldToParentRotation(rotation)));
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationWithoutNotification(position, rotation);
    // Sent once, after both values are in place, so a receiver does not see the new position with
    // the old rotation.
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

// Writes the local values directly and sends nothing, leaving that to the caller. Both conversions
// read only the ancestors, so neither write affects the other.
void Transform::SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
{
    LocalPosition() = WorldToParentSpace(position);
    LocalRotation() = NormalizeSafe(WorldToParentRotation(rotation));
}

void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    LocalPosition() = WorldToParentSpace(position);
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation)
{
    // Stored as converted, without the normalization that the combined setter applies.
    LocalRotation() = WorldToParentRotation(rotation);
}

// Keeps the present world offset between the origin and the point. With the origin at x = 1, the
// point at x = 3 and a target of x = 10, the origin must go to x = 8.
Vector3f Transform::CalculatePositionForLocalPoint(const Vector3f& target, const Vector3f& localPoint) const
{
    return target - TransformPoint(localPoint) + GetPosition();
}

void Transform::MoveLocalPointTo(const Vector3f& target, const Vector3f& localPoint)
{
    SetPosition(CalculatePositionForLocalPoint(target, localPoint));
}

// Finds the local scale that brings back a given world matrix under the current parent. Under a
// parent scaled by 2, a wanted world scale of 6 gives a local scale of 3. No change message is
// sent here.
void Transform::RestoreWorldPlacement(const Vector3f& position, const Quaternionf& rotation,
                                      const Matrix3x3f& rotationAndScale)
{
    SetPositionAndRotationWithoutNotification(position, rotation);
    // With unit scale, and the rotation already set above, the world matrix holds all but the
    // local scale, so its inverse times the wanted matrix leaves that scale. The type is stale
    // until the end, which does no harm because GetWorldRotationAndScale does not read it.
    LocalScale() = Vector3f(1.0f, 1.0f, 1.0f);
    Matrix3x3f inverse = GetWorldRotationAndScale();
    inverse.Invert();
    const Matrix3x3f scale = inverse * rotationAndScale;
    // Only the diagonal fits a local scale; any shear left in the product is dropped.
    LocalScale() = Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
    RecalculateTransformType();
}
