// SphereCollider: a sphere of a local centre and radius, the radius scaled
// by the transform's largest scale component.
#pragma once

#include "Platform/PhysicsKit/PxGeometry.h"
#include "Runtime/Physics/Collider.h"

class SphereCollider : public Collider
{
    DECLARE_OBJECT_CLASS(SphereCollider, Collider, 135, false)
public:
    SphereCollider(MemLabelIdentifier label, ObjectCreationMode mode) : Collider(label, mode) {}

    void AwakeFromLoad(int awakeMode) override;
    void SmartReset() override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetScaledRadius(const Vector3f& extraScale) const;
    // The world point of the centre.
    Vector3f GetWorldCenter() const;

    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    ShapePose CalculateShapeMatrix(const Transform& transform) const override;
    void TransformChanged(uint32_t mask) override;
    AABB GetBounds() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    float m_Radius = 0.5f;
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
};
