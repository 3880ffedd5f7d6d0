// PolygonCollider2D: a filled outline of one or more closed paths (outer
// outlines and holes, possibly overlapping), where a point is inside when
// an odd number of paths surround it. The library knows only convex
// polygons of at most 8 vertices, so the placed paths are tessellated and
// the triangles joined into such pieces, one fixture each.
#pragma once

#include <vector>

#include "Runtime/Geometry/Polygon2D.h"
#include "Runtime/Physics2D/Collider2D.h"

class b2PolygonShape;

class PolygonCollider2D : public Collider2D
{
    DECLARE_OBJECT_CLASS(PolygonCollider2D, Collider2D, 60, false)
public:
    // Paths placed on the stack up to this many points in all; the
    // temporary allocator holds longer outlines.
    static constexpr int kStackPointCount = 248;
    // Consecutive points closer than this (squared) are welded.
    static constexpr float kWeldDistanceSqr = 2.5e-5f;
    // A path with a placed point farther than this (squared) from the
    // origin contributes nothing.
    static constexpr float kFarthestPointSqr = 1e12f;
    // The side counts a primitive may have.
    static constexpr int kFewestSides = 3;
    static constexpr int kMostSides = 1000;
    static constexpr int kResetSides = 5;

    PolygonCollider2D(MemLabelIdentifier label, ObjectCreationMode mode) : Collider2D(label, mode) {}

    // A pentagon of radius 1 around the centre.
    void Reset() override;
    // The sprite's outline, else a pentagon around the renderer's bounds.
    void SmartReset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const Polygon2D& GetPolygon() const { return m_Points; }
    // Replaces the outline and rebuilds the shapes.
    void SetPolygon(const Polygon2D& polygon);
    // One path of a regular polygon: the first point straight above the
    // centre, the rest clockwise. A side count outside [3, 1000] is logged
    // and changes nothing.
    void CreatePrimitive(int sides, const Vector2f& scale, const Vector2f& centre, bool rebuild);

    // The convex pieces of the outline placed by the matrix; none when the
    // tessellator fails or no piece is valid.
    void Decompose(const Matrix4x4f& matrix, std::vector<b2PolygonShape>& pieces) const;

protected:
    void CreateShapes(const Rigidbody2D* excluded) override;

private:
    Polygon2D m_Points;
};
