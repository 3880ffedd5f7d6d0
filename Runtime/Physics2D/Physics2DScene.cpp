// Physics2DScene: the Box2D world and the ray query with its rules: a
// normalised direction, infinite distances and depths made finite, reversed
// depth limits swapped, colliders under the start reported first when the
// settings ask for it, and the results sorted by fraction.
#include "Runtime/Physics2D/Physics2DScene.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Numerics/Ray.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"

namespace
{
Physics2DScene* g_Scene = nullptr;

// Segments no longer than this (squared) are not cast.
constexpr float kShortestCastSqr = 1.0f / 70368744177664.0f;  // 2^-46

b2Vec2 ToBox2D(const Vector2f& v) { return b2Vec2(v.x, v.y); }
Vector2f FromBox2D(const b2Vec2& v) { return Vector2f(v.x, v.y); }

// The query with the rules applied: a unit (or zero) direction, finite
// distance, end point and depth limits in order.
struct PreparedQuery
{
    RaycastQuery2D query;
    Vector2f end;
    bool infiniteDistance;
};

PreparedQuery Prepare(const RaycastQuery2D& given)
{
    PreparedQuery prepared{given, given.origin, false};
    RaycastQuery2D& query = prepared.query;
    const float length = std::sqrt(given.direction.x * given.direction.x + given.direction.y * given.direction.y);
    if (length > 0.0f)
        query.direction = given.direction / length;
    prepared.infiniteDistance = std::isinf(given.distance) && given.distance > 0.0f;
    if (prepared.infiniteDistance)
        query.distance = Physics2DScene::kInfiniteRayDistance;
    prepared.end = query.origin + query.direction * query.distance;
    if (!std::isfinite(prepared.end.x) || !std::isfinite(prepared.end.y))
        prepared.end = query.origin + query.direction * Physics2DScene::kInfiniteRayDistance;
    if (std::isinf(query.minDepth) && query.minDepth < 0.0f)
        query.minDepth = -FLT_MAX;
    if (std::isinf(query.maxDepth) && query.maxDepth > 0.0f)
        query.maxDepth = FLT_MAX;
    if (!(query.minDepth < query.maxDepth))
        std::swap(query.minDepth, query.maxDepth);
    return prepared;
}

bool PassesFilter(const Collider2D& collider, const RaycastQuery2D& query)
{
    if (!collider.TakesPartInQueries())
        return false;
    if ((query.layerMask & (1u << (collider.GetGameObject().GetLayer() & 31u))) == 0)
        return false;
    return collider.GetDepth() >= query.minDepth && collider.GetDepth() <= query.maxDepth;
}

class SegmentCallback final : public b2RayCastCallback
{
public:
    SegmentCallback(const RaycastQuery2D& query, float length, std::vector<RaycastHit2D>& hits)
        : m_Query(query), m_Length(length), m_Hits(hits)
    {
    }

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
        if (collider == nullptr || !PassesFilter(*collider, m_Query))
            return -1.0f;  // as if the fixture were not there
        m_Hits.push_back(
            RaycastHit2D{FromBox2D(point), FromBox2D(point), FromBox2D(normal), fraction * m_Length, fraction, collider});
        return 1.0f;  // go on to the end of the segment
    }

private:
    const RaycastQuery2D& m_Query;
    float m_Length;
    std::vector<RaycastHit2D>& m_Hits;
};
}  // namespace

Physics2DScene::Physics2DScene() : m_World(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))) {}

Physics2DScene::~Physics2DScene()
{
    if (g_Scene == this)
        g_Scene = nullptr;
}

void Physics2DScene::AddCollider(Collider2D& collider)
{
    MOXEL_ASSERT_MAIN_THREAD();
    if (std::find(m_Colliders.begin(), m_Colliders.end(), &collider) == m_Colliders.end())
        m_Colliders.push_back(&collider);
}

void Physics2DScene::RemoveCollider(Collider2D& collider)
{
    MOXEL_ASSERT_MAIN_THREAD();
    m_Colliders.erase(std::remove(m_Colliders.begin(), m_Colliders.end(), &collider), m_Colliders.end());
}

void Physics2DScene::SyncColliders()
{
    for (Collider2D* collider : m_Colliders)
        collider->SyncWithTransform();
}

void Physics2DScene::CollectStartingInColliders(const RaycastQuery2D& query, std::vector<RaycastHit2D>& hits)
{
    const Vector2f segment = query.direction * query.distance;
    const bool hasLength = segment.x != 0.0f || segment.y != 0.0f;
    const Vector2f normal = hasLength ? -query.direction : Vector2f(0.0f, 0.0f);
    for (Collider2D* collider : m_Colliders)
    {
        if (PassesFilter(*collider, query) && collider->ContainsPoint(query.origin))
            hits.push_back(RaycastHit2D{query.origin, query.origin, normal, 0.0f, 0.0f, collider});
    }
}

void Physics2DScene::CastSegment(const RaycastQuery2D& query, const Vector2f& end, std::vector<RaycastHit2D>& hits)
{
    const Vector2f segment = end - query.origin;
    const float lengthSqr = segment.x * segment.x + segment.y * segment.y;
    if (!(lengthSqr > kShortestCastSqr))
        return;
    SegmentCallback callback(query, std::sqrt(lengthSqr), hits);
    m_World->RayCast(&callback, ToBox2D(query.origin), ToBox2D(end));
}

void Physics2DScene::Raycast(const RaycastQuery2D& given, std::vector<RaycastHit2D>& hits, size_t maxHits)
{
    hits.clear();
    SyncColliders();
    const PreparedQuery prepared = Prepare(given);
    if (m_QueriesStartInColliders)
        CollectStartingInColliders(prepared.query, hits);
    CastSegment(prepared.query, prepared.end, hits);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    if (maxHits != 0 && hits.size() > maxHits)
        hits.resize(maxHits);
    if (prepared.infiniteDistance)
    {
        for (RaycastHit2D& hit : hits)
            hit.fraction *= kInfiniteRayDistance;
    }
}

bool Physics2DScene::GetRayIntersection(const Ray& ray, float distance, uint32_t layerMask, RaycastHit2D& hit)
{
    const Vector3f end = ray.GetPoint(distance);
    const Vector2f across(ray.direction.x, ray.direction.y);
    const RaycastQuery2D query{Vector2f(ray.origin.x, ray.origin.y), across,
                               distance * std::sqrt(across.x * across.x + across.y * across.y), layerMask,
                               std::min(ray.origin.z, end.z), std::max(ray.origin.z, end.z)};
    std::vector<RaycastHit2D> hits;
    Raycast(query, hits, 1);
    if (hits.empty())
        return false;
    hit = hits.front();
    return true;
}

Physics2DScene& GetPhysics2DScene()
{
    static Physics2DScene scene;
    g_Scene = &scene;
    return scene;
}

Physics2DScene* GetPhysics2DScenePtr() { return g_Scene; }
