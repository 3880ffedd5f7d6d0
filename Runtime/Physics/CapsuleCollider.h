// CapsuleCollider: a capsule of a local centre, radius, full height and
// axis (0 X, 1 Y, 2 Z), scaled with the transform.
#pragma once

#include "Platform/PhysicsKit/PxGeometry.h"
#include "Runtime/Physics/Collider.h"

class CapsuleCollider : public Collider
{
    DECLARE_OBJECT_CLASS(CapsuleCollider, Collider, 136, false)
public:
    CapsuleCollider(MemLabelIdentifier label, ObjectCreationMode mode) : Collider(label, mode) {}

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void SmartReset() override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    int GetDirection() const { return m_Direction; }
    // The geometry's radius and half height under the world scale.
    physx::PxCapsuleGeometry GetScaledRadiusAndLength(const Vector3f& extraScale) const;
    // The capsule's shape pose on its own transform.
    ShapePose GetWorldMatrix() const;

    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    ShapePose CalculateShapeMatrix(const Transform& transform) const override;
    void TransformChanged(uint32_t mask) override;
    AABB GetBounds() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    int m_Direction = 1;
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
};
