// CircleCollider2D: a circle of a radius around the offset, the radius scaled
// by the larger of the x and y scales.
#pragma once

#include "Runtime/Physics2D/Collider2D.h"

class CircleCollider2D : public Collider2D
{
    DECLARE_OBJECT_CLASS(CircleCollider2D, Collider2D, 58, false)
public:
    CircleCollider2D(MemLabelIdentifier label, ObjectCreationMode mode) : Collider2D(label, mode) {}

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    void CreateShape(b2Body& body, const Vector2f& offset, const Vector2f& scale) const override;

private:
    float m_Radius = 0.5f;
};
