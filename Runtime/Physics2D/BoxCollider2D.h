// BoxCollider2D: a rectangle of a size around the offset.
#pragma once

#include "Runtime/Physics2D/Collider2D.h"

class BoxCollider2D : public Collider2D
{
    DECLARE_OBJECT_CLASS(BoxCollider2D, Collider2D, 61, false)
public:
    BoxCollider2D(MemLabelIdentifier label, ObjectCreationMode mode) : Collider2D(label, mode) {}

    const Vector2f& GetSize() const { return m_Size; }
    void SetSize(const Vector2f& size);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    void CreateShape(b2Body& body, const Vector2f& offset, const Vector2f& scale) const override;

private:
    Vector2f m_Size{1.0f, 1.0f};
};
