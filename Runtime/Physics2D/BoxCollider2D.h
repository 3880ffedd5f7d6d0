// BoxCollider2D: a rectangle of a size around the offset, made a polygon in
// the frame of the body the base class chooses.
#pragma once

#include "Runtime/Physics2D/Collider2D.h"

class BoxCollider2D : public Collider2D
{
    DECLARE_OBJECT_CLASS(BoxCollider2D, Collider2D, 61, false)
public:
    // Sizes are kept above this after loading.
    static constexpr float kSmallestSize = 1e-4f;

    BoxCollider2D(MemLabelIdentifier label, ObjectCreationMode mode) : Collider2D(label, mode) {}

    void CheckConsistency() override;
    void Reset() override;
    // Fitted to the renderer's local bounds when the game object has one.
    void SmartReset() override;

    const Vector2f& GetSize() const { return m_Size; }
    // A non-finite size is refused with a logged error.
    void SetSize(const Vector2f& size);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    void CreateShapes(const Rigidbody2D* excluded) override;

private:
    Vector2f m_Size{1.0f, 1.0f};
};
