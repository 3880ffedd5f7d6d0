// EdgeCollider2D: an open strip of points joined by edges, made one chain
// shape in the frame of the body the base class chooses. Chains collide on
// the right-hand side of their direction, as the library's one-sided edges do.
#pragma once

#include <vector>

#include "Runtime/Physics2D/Collider2D.h"

class EdgeCollider2D : public Collider2D
{
    DECLARE_OBJECT_CLASS(EdgeCollider2D, Collider2D, 68, false)
public:
    // Points gathered on the stack up to this many; the temporary allocator
    // holds longer strips.
    static constexpr int kStackPointCount = 247;
    // A point closer than this (squared) to the last point taken is dropped.
    static constexpr float kWeldDistanceSqr = 5.0249997e-5f;

    EdgeCollider2D(MemLabelIdentifier label, ObjectCreationMode mode);

    void Reset() override;
    // Fitted to the renderer's local bounds when the game object has one.
    void SmartReset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const std::vector<Vector2f>& GetPoints() const { return m_Points; }
    // False, the points kept, for fewer than two points or one that is not
    // finite (logged).
    bool SetPoints(const Vector2f* points, int count);
    // The chain's vertices after the weld, in the body's frame; empty when
    // the strip makes no fixture.
    std::vector<Vector2f> GetChainVertices() const;

protected:
    void CreateShapes(const Rigidbody2D* excluded) override;

private:
    std::vector<Vector2f> m_Points;
};
