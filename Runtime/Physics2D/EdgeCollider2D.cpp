// The edge strip's chain: its points placed on the body, welded, and handed
// to the library with straight continuations as the ends' neighbours.
#include "Runtime/Physics2D/EdgeCollider2D.h"

#include <box2d/box2d.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics2D/Collider2DTransfer.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Physics2D/PlacedPoints2D.h"
#include "Runtime/Renderers/RendererLocalBounds.h"

namespace
{
// One unit long, lying along x and centred on the origin.
const Vector2f kResetPoints[] = {Vector2f(-0.5f, 0.0f), Vector2f(0.5f, 0.0f)};

using PlacedPoints = PlacedPoints2D<b2Vec2, EdgeCollider2D::kStackPointCount>;

// The strip's points in the body's frame, welded; 0 when a point is not finite.
int PlacePoints(const std::vector<Vector2f>& points, const Vector2f& offset, const Matrix4x4f& matrix, b2Vec2* placed)
{
    // Counts the points kept so far. `placed` needs room for all of `points`, since it may be that
    // none is welded away.
    int count = 0;
    for (const Vector2f& point : points)
    {
        const Vector3f q = matrix.MultiplyPoint3(Vector3f(point.x + offset.x, point.y + offset.y, 0.0f));
        // One bad point gives up the whole strip, whatever was already written to `placed`.
        if (!Physics2DLimits::IsFinite(q.x, q.y))
            return 0;
        const b2Vec2 candidate(q.x, q.y);
        // Measured from the last point kept, not the last one read, so small steps add up: of
        // points at x = 0, 0.004 and 0.008 the second is dropped (1.6e-5 squared) and the third
        // kept (6.4e-5). CreateChain asserts that neighbouring vertices are further apart than the
        // library's linear slop.
        if (count == 0 || b2DistanceSquared(candidate, placed[count - 1]) > EdgeCollider2D::kWeldDistanceSqr)
            placed[count++] = candidate;
    }
    return count;
}
}  // namespace

EdgeCollider2D::EdgeCollider2D(MemLabelIdentifier label, ObjectCreationMode mode)
    : Collider2D(label, mode), m_Points(std::begin(kResetPoints), std::end(kResetPoints))
{}

template <class TransferFunction>
void EdgeCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Points);
}

IMPLEMENT_OBJECT_TRANSFERS(EdgeCollider2D)

void EdgeCollider2D::Reset()
{
    Super::Reset();
    m_Points.assign(std::begin(kResetPoints), std::end(kResetPoints));
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, int count)
{
    if (points == nullptr || count < 2)
        return false;
    // Every point is checked before any is stored, so a refusal leaves the old strip whole.
    for (int i = 0; i < count; ++i)
    {
        if (!Physics2DLimits::IsFinite(points[i].x, points[i].y))
        {
            LogError("EdgeCollider2D: every point must be finite", 0, GetInstanceID());
            return false;
        }
    }
    m_Points.assign(points, points + count);
    RecreateShapes(true, nullptr);
    return true;
}

std::vector<Vector2f> EdgeCollider2D::GetChainVertices() const
{
    std::vector<Vector2f> vertices;
    if (GetFixtureCount() == 0)
        return vertices;
    // The cast holds because CreateShapes adds no other kind of shape than a chain.
    const auto* chain = static_cast<const b2ChainShape*>(GetFixture(0)->GetShape());
    for (int32 i = 0; i < chain->m_count; ++i)
        vertices.emplace_back(chain->m_vertices[i].x, chain->m_vertices[i].y);
    return vertices;
}

void EdgeCollider2D::CreateShapes(const Rigidbody2D* excluded)
{
    if (!IsActiveInHierarchy() || m_Points.size() < 2)
        return;
    const BodyMatrix placement = ComputeBodyMatrix(excluded);
    PlacedPoints storage(m_Points.size());
    if (storage.Get() == nullptr)
    {
        LogError("EdgeCollider2D: no temporary memory for the strip's points; it makes no shape", 0, GetInstanceID());
        return;
    }
    const int count = PlacePoints(m_Points, GetOffset(), placement.matrix, storage.Get());
    // Catches both the 0 for a point that is not finite and a strip welded down to a single point,
    // which has no edge.
    if (count < 2)
        return;
    const b2Vec2* placed = storage.Get();
    // Each neighbour mirrors the second point through the end, so the strip seems to run straight
    // on: for the points (0, 0) and (1, 0) they are (-1, 0) and (2, 0).
    const b2Vec2 before = 2.0f * placed[0] - placed[1];
    const b2Vec2 after = 2.0f * placed[count - 1] - placed[count - 2];
    b2ChainShape chain;
    chain.CreateChain(placed, count, before, after);
    // Replaces the library's default radius, which the chain's constructor set.
    chain.m_radius = GetShapeRadius();
    const b2Shape* shapes[] = {&chain};
    AddFixtures(placement, shapes, 1);
}

void EdgeCollider2D::SmartReset()
{
    Super::SmartReset();
    AABB bounds;
    if (!CalculateRendererLocalBounds(GetGameObject(), bounds))
        return;
    if (bounds.extents.x < kWeldDistanceSqr)
    {
        m_Points.assign(std::begin(kResetPoints), std::end(kResetPoints));
        return;
    }
    // A level line through the middle of the bounds: centre (2, 1) with extents.x 3 gives (-1, 1)
    // to (5, 1).
    const Vector2f ends[2] = {Vector2f(bounds.center.x - bounds.extents.x, bounds.center.y),
                              Vector2f(bounds.center.x + bounds.extents.x, bounds.center.y)};
    SetPoints(ends, 2);
}
