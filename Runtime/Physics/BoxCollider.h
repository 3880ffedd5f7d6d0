// BoxCollider: a box of a local centre and size, scaled with the transform.
#pragma once

#include "Platform/PhysicsKit/PxGeometry.h"
#include "Runtime/Physics/Collider.h"

// Stores a box as a centre and a size and declares the hooks through which its collider base
// builds it, rescales it and follows the transform. The getters return references to the members,
// so they hold only while the collider lives.
class BoxCollider : public Collider
{
    DECLARE_OBJECT_CLASS(BoxCollider, Collider, 65, false)
public:
    // The smallest half extent the kit accepts: 2^-23.
    static constexpr float kMinimumHalfExtent = 1.1920929e-7f;

    BoxCollider(MemLabelIdentifier label, ObjectCreationMode mode) : Collider(label, mode) {}

    void AwakeFromLoad(int awakeMode) override;
    void SmartReset() override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    Vector3f GetScaledHalfExtents(const Vector3f& extraScale) const;

    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    ShapePose CalculateShapeMatrix(const Transform& transform) const override;
    void TransformChanged(uint32_t mask) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Centre and size are kept before any scale is applied; the defaults give a box one unit wide
    // on each axis.
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
    Vector3f m_Size{1.0f, 1.0f, 1.0f};
};
