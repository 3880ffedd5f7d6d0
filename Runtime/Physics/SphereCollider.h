// SphereCollider: a sphere of a local centre and radius, the radius scaled by
// the transform's largest scale component.
#pragma once

#include "Runtime/Physics/Collider.h"

class SphereCollider : public Collider
{
    DECLARE_OBJECT_CLASS(SphereCollider, Collider, 135, false)
public:
    SphereCollider(MemLabelIdentifier label, ObjectCreationMode mode) : Collider(label, mode) {}

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3f& scale) const override;
    Vector3f GetShapeCenter() const override { return m_Center; }

private:
    float m_Radius = 0.5f;
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
};
