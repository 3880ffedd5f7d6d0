// BoxCollider: a box of a local centre and size, scaled with the transform.
#pragma once

#include "Runtime/Physics/Collider.h"

class BoxCollider : public Collider
{
    DECLARE_OBJECT_CLASS(BoxCollider, Collider, 65, false)
public:
    BoxCollider(MemLabelIdentifier label, ObjectCreationMode mode) : Collider(label, mode) {}

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3f& scale) const override;
    Vector3f GetShapeCenter() const override { return m_Center; }

private:
    Vector3f m_Size{1.0f, 1.0f, 1.0f};
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
};
