// CircleCollider2D: a circle of a radius around the offset, the radius scaled
// by the larger of the transform's x and y scales.
#pragma once

#include "Runtime/Physics2D/Collider2D.h"

class CircleCollider2D : public Collider2D
{
    DECLARE_OBJECT_CLASS(CircleCollider2D, Collider2D, 58, false)
public:
    static constexpr float kSmallestRadius = 1e-4f;
    static constexpr float kLargestRadius = 1e6f;

    CircleCollider2D(MemLabelIdentifier label, ObjectCreationMode mode) : Collider2D(label, mode) {}

    void CheckConsistency() override;
    void Reset() override;
    // Fitted to the renderer's local bounds when the game object has one.
    void SmartReset() override;

    float GetRadius() const { return m_Radius; }
    // A non-finite radius is refused with a logged error.
    void SetRadius(float radius);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    void CreateShapes(const Rigidbody2D* excluded) override;

private:
    float m_Radius = 0.5f;
};
