// The 2D queries: the library's ray cast and box query with the engine's
// filters (layer, depth, triggers), one hit per collider, the hits of
// colliders under the start, and the camera ray's walk through the
// colliders' planes.
#include "Runtime/Physics2D/PhysicsQuery2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/ContactFilter2D.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Physics2D/Physics2DWorld.h"

namespace
{
// The depth range with infinite limits made the largest floats and the
// limits in order.
struct DepthRange
{
    float min;
    float max;

    DepthRange(float minimum, float maximum) : min(minimum), max(maximum)
    {
        if (std::isinf(min) && min < 0.0f)
            min = -FLT_MAX;
        if (std::isinf(max) && max > 0.0f)
            max = FLT_MAX;
        // Callers may give the limits in either order: (5, -2) becomes -2 to 5.
        // GetRayIntersectionAll depends on this when its ray runs towards lower z.
        if (!(min < max))
            std::swap(min, max);
    }

    // Both ends are inclusive, so a range of (3, 3) still accepts a collider at depth 3.
    bool Contains(float depth) const { return depth >= min && depth <= max; }
};

// What every query asks of a fixture before its shape is tested.
struct QueryFilter
{
    uint32_t layerMask;
    DepthRange depth;
    bool hitTriggers;

    // Returns the fixture's collider when it passes every filter, otherwise null. The callbacks
    // call it before any work of their own, so a rejected fixture leaves no trace in the results.
    Collider2D* Passing(const b2Fixture& fixture) const
    {
        if (fixture.IsSensor() && !hitTriggers)
            return nullptr;
        Collider2D* collider = GetFixtureCollider(fixture);
        // The mask with 31 keeps the shift within the 32 bits of the layer mask. Layer 8, for
        // example, tests bit 0x100.
        if (collider == nullptr || !collider->TakesPartInQueries() ||
            (layerMask & (1u << (collider->GetGameObject().GetLayer() & 31u))) == 0 ||
            !depth.Contains(collider->GetDepth()))
            return nullptr;
        return collider;
    }
};

QueryFilter MakeFilter(uint32_t layerMask, float minDepth, float maxDepth)
{
    const Physics2DWorld* world = GetPhysics2DWorldPtr();
    // The trigger switch is read once here, so it holds for the whole query. With no world it
    // counts as on.
    return QueryFilter{layerMask, DepthRange(minDepth, maxDepth), world == nullptr || world->GetQueriesHitTriggers()};
}

b2Vec2 ToBox2D(const Vector2f& v) { return b2Vec2(v.x, v.y); }
Vector2f FromBox2D(const b2Vec2& v) { return Vector2f(v.x, v.y); }

float LengthSqr(const Vector2f& v) { return v.x * v.x + v.y * v.y; }

class Raycast2DQuery final : public b2RayCastCallback
{
public:
    Raycast2DQuery(const QueryFilter& filter, const Vector2f& start, DynamicArray<RaycastHit2D>& hits)
        : m_Filter(filter), m_Start(start), m_Hits(hits)
    {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider = m_Filter.Passing(*fixture);
        if (collider == nullptr)
            return -1.0f;  // as if the fixture were not there
        const Vector2f at = FromBox2D(point);
        // The distance is measured between the points rather than taken from the fraction, and a
        // hit at fraction 0 gets exactly 0.
        const float distance = fraction > 0.0f ? std::hypot(at.x - m_Start.x, at.y - m_Start.y) : 0.0f;
        const RaycastHit2D hit{at, at, FromBox2D(normal), distance, fraction, collider};
        // One hit per collider, its nearest: a collider may have many fixtures.
        RaycastHit2D* known = std::find_if(m_Hits.begin(), m_Hits.end(),
                                           [&](const RaycastHit2D& listed) { return listed.collider == collider; });
        // Box2D reports fixtures in the order of its tree, not by distance, so a later report may
        // be nearer and replaces the listed one. Hits that Linecast listed for the start have
        // fraction 0, which nothing can undercut, so they survive.
        if (known == m_Hits.end())
            m_Hits.push_back(hit);
        else if (fraction < known->fraction)
            *known = hit;
        // Returning the fraction instead would clip the ray at this hit and lose the colliders
        // behind it.
        return 1.0f;  // on to the end of the segment
    }

private:
    // Held by reference, so the filter must outlive the query object; the helpers below keep both
    // within one call.
    const QueryFilter& m_Filter;
    Vector2f m_Start;
    DynamicArray<RaycastHit2D>& m_Hits;
};

class OverlapPointQuery2D final : public b2QueryCallback
{
public:
    OverlapPointQuery2D(const QueryFilter& filter, const Vector2f& point, DynamicArray<Collider2D*>& found)
        : m_Filter(filter), m_Point(point), m_Found(found)
    {}

    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = m_Filter.Passing(*fixture);
        // The tree's boxes are larger than the shapes, so a reported fixture may still miss the
        // point and needs the exact test. A collider already listed skips that test, while one
        // whose first fixture missed can still be added by another.
        if (collider != nullptr && std::find(m_Found.begin(), m_Found.end(), collider) == m_Found.end() &&
            fixture->TestPoint(ToBox2D(m_Point)))
            m_Found.push_back(collider);
        // True asks Box2D for the next fixture; false would end the query at the first one.
        return true;
    }

private:
    const QueryFilter& m_Filter;
    Vector2f m_Point;
    DynamicArray<Collider2D*>& m_Found;
};

int OverlapPoint(b2World& world, const QueryFilter& filter, const Vector2f& point, DynamicArray<Collider2D*>& found)
{
    found.clear();
    OverlapPointQuery2D query(filter, point, found);
    b2AABB box;
    // A box of zero size is enough, since the tree reports the fixtures whose boxes overlap it.
    box.lowerBound = box.upperBound = ToBox2D(point);
    world.QueryAABB(&query, box);
    // By depth, then by age, so equal depths come in the same order every run.
    std::sort(found.begin(), found.end(), [](const Collider2D* a, const Collider2D* b) {
        const float depthA = a->GetDepth();
        const float depthB = b->GetDepth();
        return depthA != depthB ? depthA < depthB : a->GetInstanceID() < b->GetInstanceID();
    });
    return static_cast<int>(found.size());
}

// Gathers the hits in two parts: first the colliders under the start, if the switch asks for them,
// then the ray cast, which merges into the same list so that each collider appears once.
int Linecast(b2World& world, const QueryFilter& filter, const Vector2f& start, const Vector2f& end,
             DynamicArray<RaycastHit2D>& hits)
{
    hits.clear();
    const float lengthSqr = LengthSqr(end - start);
    // Box2D's ray cast needs a segment of non-zero length. A shorter one skips the cast and can
    // only give the colliders under the start.
    const bool hasLength = lengthSqr > PhysicsQuery2D::kShortestCastSqr;
    const Physics2DWorld* state = GetPhysics2DWorldPtr();
    if (state != nullptr && state->GetQueriesStartInColliders())
    {
        DynamicArray<Collider2D*> found(kMemTempAllocId);
        OverlapPoint(world, filter, start, found);
        // A start inside a collider has no surface normal, so the unit vector back along the cast
        // stands in. From (0, 0) to (3, 4) it is (-0.6, -0.8), and without a length it is (0, 0).
        const Vector2f normal = hasLength ? (start - end) / std::sqrt(lengthSqr) : Vector2f(0.0f, 0.0f);
        for (Collider2D* collider : found)
            hits.push_back(RaycastHit2D{start, start, normal, 0.0f, 0.0f, collider});
    }
    if (hasLength)
    {
        Raycast2DQuery query(filter, start, hits);
        world.RayCast(&query, ToBox2D(start), ToBox2D(end));
        // The sort is stable so the hits at the start, all at fraction 0, keep the depth and age
        // order that OverlapPoint gave them.
        std::stable_sort(hits.begin(), hits.end(),
                         [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    }
    return static_cast<int>(hits.size());
}

// Whether a ray query's values can be cast: a distance that is a number
// and not negative (+infinity allowed), an origin and a direction of finite
// numbers. Logged when not.
bool IsUsableRay(const Vector2f& origin, const Vector2f& direction, float distance)
{
    // The comparison is false for NaN as well as for negative distances, while +infinity passes.
    if (Physics2DLimits::IsFinite(origin.x, origin.y) && Physics2DLimits::IsFinite(direction.x, direction.y) &&
        distance >= 0.0f)
        return true;
    LogError("Physics2D: a ray with an origin, direction or distance that is not a usable number finds nothing");
    return false;
}

// The cast's far end, with the distance's own rules: +infinity reaches the
// infinite distance, and so does an end too far to be a float.
Vector2f EndOfRay(const Vector2f& origin, const Vector2f& direction, float distance)
{
    const float length = std::sqrt(LengthSqr(direction));
    // A zero direction gives a zero unit vector, so the end equals the origin and the cast comes
    // down to the colliders under the start.
    const Vector2f unit = length > 0.0f ? direction / length : Vector2f(0.0f, 0.0f);
    const float reach = std::isinf(distance) ? PhysicsQuery2D::kInfiniteDistance : distance;
    const Vector2f end = origin + unit * reach;
    // A huge finite distance can overflow: 1e30 squared is beyond a float. Such a cast is
    // shortened to the infinite distance, which keeps it from being refused by LinecastAll.
    if (!std::isfinite(LengthSqr(end - origin)))
        return origin + unit * PhysicsQuery2D::kInfiniteDistance;
    return end;
}

void ScaleInfiniteFractions(RaycastHit2D* hits, int count, float distance)
{
    if (!std::isinf(distance))
        return;
    // An infinite cast along (1, 0) ends 100000 units away, so a hit at 250 has fraction 0.0025
    // and reads 250 after scaling. Finite casts keep fractions from 0 to 1.
    for (int i = 0; i < count; ++i)
        hits[i].fraction *= PhysicsQuery2D::kInfiniteDistance;
}

int CopyFirst(const DynamicArray<RaycastHit2D>& found, RaycastHit2D* hits, int bufferSize)
{
    // The list is already sorted when it comes here, so cutting it to the buffer drops the last
    // hits in the order.
    const int count = std::min(bufferSize, static_cast<int>(found.size()));
    std::copy(found.begin(), found.begin() + count, hits);
    return count;
}
}  // namespace

int PhysicsQuery2D::LinecastAll(const Vector2f& start, const Vector2f& end, uint32_t layerMask,
                                DynamicArray<RaycastHit2D>& hits, float minDepth, float maxDepth)
{
    MOXEL_ASSERT_MAIN_THREAD();
    hits.clear();
    b2World* world = GetBox2DWorld();
    if (world == nullptr)
        return 0;
    // A line whose squared length is no float is beyond anything the world can hold.
    const Vector2f along = end - start;
    // The squared length is checked too, because finite ends can still overflow it: two points
    // 1e30 apart give infinity, and Linecast could not derive a normal from that.
    if (!Physics2DLimits::IsFinite(start.x, start.y) || !Physics2DLimits::IsFinite(end.x, end.y) ||
        !std::isfinite(LengthSqr(along)))
    {
        LogError("Physics2D: a line with an end that is not a finite number, or too long to cast, finds nothing");
        return 0;
    }
    return Linecast(*world, MakeFilter(layerMask, minDepth, maxDepth), start, end, hits);
}

int PhysicsQuery2D::OverlapPointAll(const Vector2f& point, uint32_t layerMask, DynamicArray<Collider2D*>& colliders,
                                    float minDepth, float maxDepth)
{
    MOXEL_ASSERT_MAIN_THREAD();
    colliders.clear();
    b2World* world = GetBox2DWorld();
    if (world == nullptr)
        return 0;
    if (!Physics2DLimits::IsFinite(point.x, point.y))
    {
        LogError("Physics2D: a point that is not a finite number overlaps nothing");
        return 0;
    }
    return OverlapPoint(*world, MakeFilter(layerMask, minDepth, maxDepth), point, colliders);
}

int PhysicsQuery2D::RaycastAll(const Vector2f& origin, const Vector2f& direction, uint32_t layerMask,
                               DynamicArray<RaycastHit2D>& hits, float distance, float minDepth, float maxDepth)
{
    hits.clear();
    // Checked before EndOfRay, since a negative distance would turn the cast backwards. The list
    // is already empty by then, so a refused ray leaves no old hits.
    if (!IsUsableRay(origin, direction, distance))
        return 0;
    LinecastAll(origin, EndOfRay(origin, direction, distance), layerMask, hits, minDepth, maxDepth);
    // Scaling comes after LinecastAll has sorted by fraction; one common positive factor leaves
    // that order as it is.
    ScaleInfiniteFractions(hits.data(), static_cast<int>(hits.size()), distance);
    return static_cast<int>(hits.size());
}

int PhysicsQuery2D::Raycast(const Vector2f& origin, const Vector2f& direction, uint32_t layerMask, RaycastHit2D* hits,
                            int bufferSize, float distance, float minDepth, float maxDepth)
{
    // An empty buffer returns before the assertion, so a null pointer is accepted with a size of
    // 0.
    if (bufferSize <= 0)
        return 0;
    MOXEL_ASSERT(hits != nullptr);
    DynamicArray<RaycastHit2D> found(kMemTempAllocId);
    if (!IsUsableRay(origin, direction, distance))
        return 0;
    LinecastAll(origin, EndOfRay(origin, direction, distance), layerMask, found, minDepth, maxDepth);
    // Everything is gathered and sorted before the copy, because the nearest hits are not known
    // until the cast is complete. Only the copied hits are then scaled.
    const int count = CopyFirst(found, hits, bufferSize);
    ScaleInfiniteFractions(hits, count, distance);
    return count;
}

// Works in two stages: a 2D line cast along the ray's xy projection picks candidates within the
// ray's depth range, then each candidate is tested at the point where the ray crosses its plane.
int PhysicsQuery2D::GetRayIntersectionAll(const Ray& ray, uint32_t layerMask, DynamicArray<RaycastHit2D>& hits,
                                          float distance)
{
    hits.clear();
    const Vector3f& d = ray.direction;
    const float directionLength = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Written as a negated comparison so a NaN length is refused too. The direction is judged here
    // in 3D, so IsUsableRay gets a zero one and checks just the origin's x and y and the distance.
    if (!(directionLength >= kShortestRayDirection) || !std::isfinite(directionLength) ||
        !IsUsableRay(Vector2f(ray.origin.x, ray.origin.y), Vector2f(0.0f, 0.0f), distance) ||
        !std::isfinite(ray.origin.z))
        return 0;
    // With a unit direction, the value the plane test returns is a distance in world units.
    const Ray unitRay{ray.origin, d / directionLength};
    const Vector3f& u = unitRay.direction;
    const Vector3f& o = ray.origin;
    const float length = std::isinf(distance) ? kInfiniteDistance : distance;
    const float endDepth = o.z + u.z * length;
    // A ray that hardly changes depth runs along the planes instead of through them, so there is
    // no usable crossing.
    if (std::fabs(o.z - endDepth) <= kLeastRayDepth)
        return 0;
    DynamicArray<RaycastHit2D> candidates(kMemTempAllocId);
    // The start and end depths bound the candidates to planes the ray passes; for a ray towards
    // lower z they arrive reversed and DepthRange puts them in order.
    LinecastAll(Vector2f(o.x, o.y), Vector2f(o.x + u.x * length, o.y + u.y * length), layerMask, candidates, o.z,
                endDepth);
    // In the order the ray reaches the colliders' planes.
    const bool deeper = endDepth > o.z;
    // The line cast sorted by fraction in xy, which says nothing about depth. A ray from z = -10
    // upwards meets lower planes first, and one from z = 10 downwards meets higher planes first.
    // Colliders in one plane keep their line cast order.
    std::stable_sort(candidates.begin(), candidates.end(), [deeper](const RaycastHit2D& a, const RaycastHit2D& b) {
        return deeper ? a.collider->GetDepth() < b.collider->GetDepth()
                      : a.collider->GetDepth() > b.collider->GetDepth();
    });
    // Each candidate is copied, so the changes below go into the result and leave the list being
    // walked alone.
    for (RaycastHit2D candidate : candidates)
    {
        // The plane of all points whose z equals the collider's depth: its normal is +z and its
        // offset the negated depth.
        const Plane plane{Vector3f(0.0f, 0.0f, 1.0f), -candidate.collider->GetDepth()};
        float along = 0.0f;
        if (!IntersectRayPlane(unitRay, plane, &along))
            continue;
        // From (0, 0, -10) along (0.6, 0, 0.8), the plane z = 0 is reached after 12.5 units, which
        // puts the crossing at x = 7.5.
        const Vector2f crossing(o.x + along * u.x, o.y + along * u.y);
        // The projection may cross a collider at one place while the ray passes its plane at
        // another, so the crossing itself must lie inside.
        if (!candidate.collider->OverlapPoint(crossing))
            continue;
        candidate.point = crossing;
        candidate.distance = candidate.fraction = std::isinf(distance) ? along : along / distance;
        hits.push_back(candidate);
    }
    return static_cast<int>(hits.size());
}

int PhysicsQuery2D::GetRayIntersection(const Ray& ray, uint32_t layerMask, RaycastHit2D* hits, int bufferSize,
                                       float distance)
{
    if (bufferSize <= 0)
        return 0;
    MOXEL_ASSERT(hits != nullptr);
    DynamicArray<RaycastHit2D> found(kMemTempAllocId);
    // The hits come in the order the ray reaches their planes, so a short buffer keeps the first
    // ones met.
    GetRayIntersectionAll(ray, layerMask, found, distance);
    return CopyFirst(found, hits, bufferSize);
}
