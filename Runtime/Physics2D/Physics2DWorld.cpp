// Physics2DWorld: the Box2D world's life (made with its ground body,
// listener and filter, renewed after an unload left it empty), and the ray
// query with its rules: a normalised direction, infinite distances and
// depths made finite, reversed depth limits swapped, colliders under the
// start reported first when the settings ask for it, and the results sorted
// by fraction.
#include "Runtime/Physics2D/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Core/ThreadId.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
Physics2DWorld* g_World = nullptr;

// Segments no longer than this (squared) are not cast.
constexpr float kShortestCastSqr = 1.0f / 70368744177664.0f;  // 2^-46
// Half the side of the box a point query asks the broadphase about.
constexpr float kPointQueryHalfSize = 1e-4f;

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
        query.distance = Physics2DWorld::kInfiniteRayDistance;
    prepared.end = query.origin + query.direction * query.distance;
    if (!std::isfinite(prepared.end.x) || !std::isfinite(prepared.end.y))
        prepared.end = query.origin + query.direction * Physics2DWorld::kInfiniteRayDistance;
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
    const float depth = collider.GetDepth();
    return depth >= query.minDepth && depth <= query.maxDepth;
}

class SegmentCallback final : public b2RayCastCallback
{
public:
    SegmentCallback(const RaycastQuery2D& query, float length, std::vector<RaycastHit2D>& hits)
        : m_Query(query), m_Length(length), m_Hits(hits)
    {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider = GetFixtureCollider(*fixture);
        if (collider == nullptr || !PassesFilter(*collider, m_Query))
            return -1.0f;  // as if the fixture were not there
        m_Hits.push_back(RaycastHit2D{FromBox2D(point), FromBox2D(point), FromBox2D(normal), fraction * m_Length,
                                      fraction, collider});
        return 1.0f;  // go on to the end of the segment
    }

private:
    const RaycastQuery2D& m_Query;
    float m_Length;
    std::vector<RaycastHit2D>& m_Hits;
};

// The colliders whose shapes contain a point, once each.
class PointCallback final : public b2QueryCallback
{
public:
    PointCallback(const RaycastQuery2D& query, std::vector<Collider2D*>& found) : m_Query(query), m_Found(found) {}

    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = GetFixtureCollider(*fixture);
        if (collider != nullptr && PassesFilter(*collider, m_Query) && fixture->TestPoint(ToBox2D(m_Query.origin)) &&
            std::find(m_Found.begin(), m_Found.end(), collider) == m_Found.end())
            m_Found.push_back(collider);
        return true;
    }

private:
    const RaycastQuery2D& m_Query;
    std::vector<Collider2D*>& m_Found;
};
}  // namespace

void Physics2DWorld::Create()
{
    MOXEL_ASSERT_MAIN_THREAD();
    if (g_World != nullptr)
        return;
    g_World = LabelNewObject<Physics2DWorld>(kMemPhysicsId);
    g_World->CreateWorld(b2Vec2(0.0f, kConstructionGravityY));
}

void Physics2DWorld::Destroy()
{
    MOXEL_ASSERT_MAIN_THREAD();
    if (g_World == nullptr)
        return;
    LabelDeleteObject(g_World, kMemPhysicsId);
    g_World = nullptr;
}

Physics2DWorld::~Physics2DWorld() { DestroyWorld(); }

void Physics2DWorld::CreateWorld(const b2Vec2& gravity)
{
    m_World = std::make_unique<b2World>(gravity);
    m_World->SetContactListener(&m_Listener);
    m_World->SetContactFilter(&m_Filter);
    // Sleeping follows the settings' values through the island pass.
    m_World->SetAllowSleeping(false);
    const b2BodyDef ground;
    m_GroundBody = m_World->CreateBody(&ground);
}

void Physics2DWorld::DestroyWorld()
{
    if (m_World == nullptr)
        return;
    // Whatever still lives in the world lets go of it first, so no component
    // keeps a pointer into a freed world.
    for (b2Body* body = m_World->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            if (Collider2D* collider = GetFixtureCollider(*fixture))
                collider->ForgetFixtures();
        }
        if (auto* rigidbody = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer))
            rigidbody->ForgetBody();
    }
    m_World->DestroyBody(m_GroundBody);
    m_GroundBody = nullptr;
    m_World.reset();
    m_Listener.Clear();
    m_SensorPass.Clear();
    m_IslandSleep = IslandSleep2D();
}

void Physics2DWorld::Step(float timeStep, int velocityIterations, int positionIterations, const SleepTuning2D& sleep)
{
    MOXEL_ASSERT_MAIN_THREAD();
    m_World->Step(timeStep, velocityIterations, positionIterations);
    m_IslandSleep.Run(*m_World, timeStep, sleep);
    m_SensorPass.Run(*m_World, m_Listener);
}

void Physics2DWorld::ForgetFixture(const b2Fixture& fixture) { m_SensorPass.ForgetFixture(fixture, m_Listener); }

void Physics2DWorld::DestroyBody(b2Body& body)
{
    MOXEL_ASSERT(&body != m_GroundBody);
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        ForgetFixture(*fixture);
    m_IslandSleep.ForgetBody(body);
    m_World->DestroyBody(&body);
}

void Physics2DWorld::RecreateIfEmpty()
{
    Physics2DWorld* state = g_World;
    if (state == nullptr || state->m_World == nullptr)
        return;
    const b2World& world = *state->m_World;
    const b2Body& ground = *state->m_GroundBody;
    if (world.GetBodyCount() > 1 || world.GetJointCount() != 0 || ground.GetFixtureList() != nullptr ||
        ground.GetJointList() != nullptr)
        return;
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const Vector2f gravity = settings != nullptr ? settings->GetGravity() : Vector2f(0.0f, kConstructionGravityY);
    state->DestroyWorld();
    state->CreateWorld(b2Vec2(gravity.x, gravity.y));
}

void Physics2DWorld::SetRestitutionThreshold(float threshold)
{
    m_RestitutionThreshold = threshold;
    for (b2Body* body = m_World->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            fixture->SetRestitutionThreshold(threshold);
    }
    for (b2Contact* contact = m_World->GetContactList(); contact != nullptr; contact = contact->GetNext())
        contact->SetRestitutionThreshold(threshold);
}

void Physics2DWorld::CollectStartingInColliders(const RaycastQuery2D& query, std::vector<RaycastHit2D>& hits)
{
    const Vector2f segment = query.direction * query.distance;
    const bool hasLength = segment.x != 0.0f || segment.y != 0.0f;
    const Vector2f normal = hasLength ? -query.direction : Vector2f(0.0f, 0.0f);
    std::vector<Collider2D*> found;
    PointCallback callback(query, found);
    b2AABB box;
    box.lowerBound = ToBox2D(query.origin) - b2Vec2(kPointQueryHalfSize, kPointQueryHalfSize);
    box.upperBound = ToBox2D(query.origin) + b2Vec2(kPointQueryHalfSize, kPointQueryHalfSize);
    m_World->QueryAABB(&callback, box);
    // The broadphase's order is the tree's; the hits' is the colliders' age.
    std::sort(found.begin(), found.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    for (Collider2D* collider : found)
        hits.push_back(RaycastHit2D{query.origin, query.origin, normal, 0.0f, 0.0f, collider});
}

void Physics2DWorld::CastSegment(const RaycastQuery2D& query, const Vector2f& end, std::vector<RaycastHit2D>& hits)
{
    const Vector2f segment = end - query.origin;
    const float lengthSqr = segment.x * segment.x + segment.y * segment.y;
    if (!(lengthSqr > kShortestCastSqr))
        return;
    SegmentCallback callback(query, std::sqrt(lengthSqr), hits);
    m_World->RayCast(&callback, ToBox2D(query.origin), ToBox2D(end));
}

void Physics2DWorld::Raycast(const RaycastQuery2D& given, std::vector<RaycastHit2D>& hits, size_t maxHits)
{
    MOXEL_ASSERT_MAIN_THREAD();
    hits.clear();
    const PreparedQuery prepared = Prepare(given);
    // A start that is not a number finds nothing, rather than a NaN box in the broadphase.
    if (!Physics2DLimits::IsFinite(prepared.query.origin.x, prepared.query.origin.y))
        return;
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

bool Physics2DWorld::GetRayIntersection(const Ray& ray, float distance, uint32_t layerMask, RaycastHit2D& hit)
{
    const Vector3f end = ray.GetPoint(distance);
    const Vector2f across(ray.direction.x, ray.direction.y);
    const RaycastQuery2D query{Vector2f(ray.origin.x, ray.origin.y),
                               across,
                               distance * std::sqrt(across.x * across.x + across.y * across.y),
                               layerMask,
                               std::min(ray.origin.z, end.z),
                               std::max(ray.origin.z, end.z)};
    std::vector<RaycastHit2D> hits;
    Raycast(query, hits, 1);
    if (hits.empty())
        return false;
    hit = hits.front();
    return true;
}

Physics2DWorld* GetPhysics2DWorldPtr() { return g_World; }

b2World* GetBox2DWorld() { return g_World != nullptr ? &g_World->GetWorld() : nullptr; }

b2Body* GetGroundBody2D() { return g_World != nullptr ? &g_World->GetGroundBody() : nullptr; }
