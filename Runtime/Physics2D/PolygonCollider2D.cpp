// The polygon collider's outline, its primitives and default shapes, and
// its decomposition: paths placed on the body (a path with a point that is
// not finite or too far away drops out), tessellated by the odd winding
// rule, joined into convex pieces of at most the library's vertex count,
// welded and checked.
#include "Runtime/Physics2D/PolygonCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <span>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Geometry/ContourTessellation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Collider2DTransfer.h"
#include "Runtime/Physics2D/PlacedPoints2D.h"
#include "Runtime/Renderers/RendererLocalBounds.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Textures/Sprite.h"

namespace
{
// Turns an outline of closed paths into convex Box2D polygons. The outline in m_Points comes from
// stored data, a sprite, a generated regular polygon or a caller, and the default shapes replace
// it without building fixtures. CreateShapes asks the base class for the placement matrix, has
// Decompose place, tessellate, merge and weld the paths, and hands the resulting pieces back to
// the base class as fixtures. Failure at any stage leaves the collider with fewer shapes or none,
// never with an invalid polygon passed to the library.
constexpr float kFullTurn = 6.2831855f;
// The sprite outline a default shape traces: alpha threshold, hole
// detection and detail.
constexpr int kOutlineAlphaThreshold = 200;
constexpr int kOutlineHoleFlags = 1;
constexpr float kOutlineDetail = 0.25f;

using PlacedPoints = PlacedPoints2D<Vector2f, PolygonCollider2D::kStackPointCount>;

float DistanceSqr(const Vector2f& a, const Vector2f& b)
{
    // Left squared to save the root; the weld limit of 2.5e-5 it is compared with stands for a
    // distance of 0.005.
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The path's points placed by the matrix after the offset, welded, into
// placed; 0 when a point is not finite or too far from the origin.
int TransformPath(const Polygon2D::Path& path, const Matrix4x4f& matrix, const Vector2f& offset, Vector2f* placed)
{
    // The caller must provide room for every point of the path, as welding can only lower the
    // count.
    int count = 0;
    for (const Vector2f& point : path)
    {
        const Vector3f q = matrix.MultiplyPoint3(Vector3f(point.x + offset.x, point.y + offset.y, 0.0f));
        // One bad point discards the whole path. Points already written do no harm, because a
        // count of 0 lets the next path overwrite them.
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) ||
            q.x * q.x + q.y * q.y + q.z * q.z > PolygonCollider2D::kFarthestPointSqr)
            return 0;
        const Vector2f candidate(q.x, q.y);
        // The comparison is with the last point kept, not the last one read: for x at 0, 0.003 and
        // 0.006 the second is dropped and the third stays.
        if (count == 0 || DistanceSqr(candidate, placed[count - 1]) > PolygonCollider2D::kWeldDistanceSqr)
            placed[count++] = candidate;
    }
    return count;
}
}  // namespace

template <class TransferFunction>
void PolygonCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Points);
}

IMPLEMENT_OBJECT_TRANSFERS(PolygonCollider2D)

void PolygonCollider2D::Reset()
{
    Super::Reset();
    CreatePrimitive(kResetSides, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f), false);
}

void PolygonCollider2D::SmartReset()
{
    Super::SmartReset();
    if (const auto* renderer = GetGameObject().QueryComponent<SpriteRenderer>())
    {
        if (const Sprite* sprite = renderer->GetSprite())
        {
            m_Points.GenerateFromSprite(*sprite, Vector2f(0.0f, 0.0f), kOutlineAlphaThreshold, kOutlineHoleFlags,
                                        kOutlineDetail);
            // A sprite can yield no outline at all, in which case the renderer's bounds are tried
            // next.
            if (m_Points.GetPathCount() != 0)
                return;
        }
    }
    AABB bounds;
    if (CalculateRendererLocalBounds(GetGameObject(), bounds))
    {
        // The larger half extent is used for both axes, so the pentagon stays regular: extents of
        // 2 and 0.5 give radius 2. Flat bounds of size 0 fall back to radius 1.
        const float radius = std::max(bounds.extents.x, bounds.extents.y);
        const float scale = radius > 0.0f ? radius : 1.0f;
        CreatePrimitive(kResetSides, Vector2f(scale, scale), Vector2f(bounds.center.x, bounds.center.y), false);
        return;
    }
    CreatePrimitive(kResetSides, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f), false);
}

void PolygonCollider2D::SetPolygon(const Polygon2D& polygon)
{
    m_Points = polygon;
    RecreateShapes(true, nullptr);
}

void PolygonCollider2D::CreatePrimitive(int sides, const Vector2f& scale, const Vector2f& centre, bool rebuild)
{
    if (sides < kFewestSides || sides > kMostSides)
    {
        LogError("PolygonCollider2D: a primitive needs 3 to 1000 sides", 0, GetInstanceID());
        return;
    }
    std::vector<Vector2f> points;
    points.reserve(static_cast<size_t>(sides));
    float angle = 0.0f;
    for (int i = 0; i < sides; ++i)
    {
        // Sine for x and cosine for y put the first point at the top and go clockwise. A unit
        // pentagon starts at (0, 1) and continues at about (0.951, 0.309).
        points.emplace_back(std::sin(angle) * scale.x + centre.x, std::cos(angle) * scale.y + centre.y);
        angle += kFullTurn / static_cast<float>(sides);
    }
    // Cutting the outline to one path also drops any holes and further outlines it had.
    m_Points.SetPathCount(1);
    m_Points.SetPath(0, points.data(), sides);
    if (rebuild)
        RecreateShapes(true, nullptr);
}

void PolygonCollider2D::Decompose(const Matrix4x4f& matrix, std::vector<b2PolygonShape>& pieces) const
{
    // Cleared before anything can fail, so an early return leaves the caller with an empty list.
    pieces.clear();
    size_t total = 0;
    // Short paths are counted too, which makes this an upper bound on what the loop below writes.
    for (int i = 0; i < m_Points.GetPathCount(); ++i)
        total += m_Points.GetPath(i).size();
    PlacedPoints storage(total);
    if (storage.Get() == nullptr)
    {
        LogError("PolygonCollider2D: no temporary memory for the outline's points; it makes no shape", 0,
                 GetInstanceID());
        return;
    }
    // Every path of three points or more, placed one after the other; a path
    // that drops out stays as an empty contour.
    std::vector<std::span<const Vector2f>> contours;
    Vector2f* next = storage.Get();
    for (int i = 0; i < m_Points.GetPathCount(); ++i)
    {
        const Polygon2D::Path& path = m_Points.GetPath(i);
        if (path.size() < 3)
            continue;
        const int count = TransformPath(path, matrix, GetOffset(), next);
        // The contour is only a view into the storage, which therefore has to live until
        // tessellation is done.
        contours.emplace_back(next, static_cast<size_t>(count));
        next += count;
    }
    if (contours.empty())
        return;
    ContourTriangles triangles;
    if (!TessellateContours(contours, ContourWinding::kOdd, triangles, "PolygonCollider2D"))
        return;
    for (const std::vector<int32_t>& piece : MergeIntoConvexPieces(triangles, b2_maxPolygonVertices))
    {
        // Merging was limited to this same vertex count, so a piece always fits.
        Vector2f taken[b2_maxPolygonVertices];
        int count = 0;
        for (int32_t index : piece)
        {
            const Vector2f& vertex = triangles.vertices[static_cast<size_t>(index)];
            // Welded a second time because tessellation can add vertices where paths cross, and
            // these may lie very near others.
            if (count == 0 || DistanceSqr(vertex, taken[count - 1]) > kWeldDistanceSqr)
                taken[count++] = vertex;
        }
        // Only this piece is given up; the others still become shapes.
        if (count < 3 || !IsValidConvexPolygon(taken, count))
            continue;
        b2Vec2 corners[b2_maxPolygonVertices];
        for (int i = 0; i < count; ++i)
            corners[i].Set(taken[i].x, taken[i].y);
        b2PolygonShape& shape = pieces.emplace_back();
        shape.Set(corners, count);
        // Set leaves the radius alone, so the collider's own value replaces the library's default
        // here.
        shape.m_radius = GetShapeRadius();
    }
}

void PolygonCollider2D::CreateShapes(const Rigidbody2D* excluded)
{
    if (!IsActiveInHierarchy() || m_Points.GetPathCount() == 0 || m_Points.GetPath(0).size() < 3)
        return;
    const BodyMatrix placement = ComputeBodyMatrix(excluded);
    std::vector<b2PolygonShape> pieces;
    Decompose(placement.matrix, pieces);
    if (pieces.empty())
        return;
    std::vector<const b2Shape*> shapes;
    shapes.reserve(pieces.size());
    // Pointers are taken only once the vector is complete, since growing it would move the shapes.
    // It must then stay untouched until AddFixtures returns.
    for (const b2PolygonShape& piece : pieces)
        shapes.push_back(&piece);
    AddFixtures(placement, shapes.data(), static_cast<int>(shapes.size()));
}
