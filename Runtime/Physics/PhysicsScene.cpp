// PhysicsScene: the Bullet collision world and its ray queries, filtered by
// layer, trigger flag and the colliders' own state.
#include "Runtime/Physics/PhysicsScene.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Core/ThreadId.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/BulletConversions.h"
#include "Runtime/Physics/Collider.h"

namespace
{
PhysicsScene* g_Scene = nullptr;

// Beyond the world's bounds a ray meets nothing; this margin keeps a surface
// lying exactly on the bounds inside the cast segment.
constexpr float kRayReachMargin = 1.0f;

// Whether a collider may be reported: on a layer of the mask, taking part
// in queries, and not a trigger unless the settings let queries hit them.
struct QueryFilter
{
    uint32_t layerMask;
    bool hitTriggers;

    bool Passes(const btCollisionObject* object) const
    {
        const auto* collider = static_cast<const Collider*>(object->getUserPointer());
        if (collider == nullptr || !collider->TakesPartInQueries())
            return false;
        if (collider->GetIsTrigger() && !hitTriggers)
            return false;
        return (layerMask & (1u << (collider->GetGameObject().GetLayer() & 31u))) != 0;
    }
};

// Bullet's closest-hit or all-hits callback, asking the filter first.
template <class Callback>
struct FilteredRayCallback : Callback
{
    FilteredRayCallback(const btVector3& from, const btVector3& to, QueryFilter filter)
        : Callback(from, to), m_Filter(filter)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return m_Filter.Passes(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    QueryFilter m_Filter;
};
using ClosestHitCallback = FilteredRayCallback<btCollisionWorld::ClosestRayResultCallback>;
using AllHitsCallback = FilteredRayCallback<btCollisionWorld::AllHitsRayResultCallback>;

// Bullet's casts need finite end points going forwards: anything else (a
// script's NaN, a negative distance) meets nothing.
bool CanCast(const Ray& ray, float distance)
{
    return distance > 0.0f && std::isfinite(ray.origin.x) && std::isfinite(ray.origin.y) &&
           std::isfinite(ray.origin.z) && std::isfinite(ray.direction.x) && std::isfinite(ray.direction.y) &&
           std::isfinite(ray.direction.z);
}

RaycastHit MakeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal, float fraction,
                   float length)
{
    RaycastHit hit{};
    hit.point = FromBullet(point);
    hit.normal = FromBullet(normal.length2() > 0.0f ? normal.normalized() : normal);
    hit.distance = fraction * length;
    hit.collider = static_cast<Collider*>(object->getUserPointer());
    return hit;
}
}  // namespace

PhysicsScene::PhysicsScene()
    : m_Configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_Dispatcher(std::make_unique<btCollisionDispatcher>(m_Configuration.get())),
      m_Broadphase(std::make_unique<btDbvtBroadphase>()),
      m_World(std::make_unique<btCollisionWorld>(m_Dispatcher.get(), m_Broadphase.get(), m_Configuration.get()))
{
}

PhysicsScene::~PhysicsScene()
{
    if (g_Scene == this)
        g_Scene = nullptr;
    for (Collider* collider : m_Colliders)
        LeaveWorld(*collider->GetCollisionObject());
}

void PhysicsScene::AddCollider(Collider& collider)
{
    MOXEL_ASSERT_MAIN_THREAD();
    if (std::find(m_Colliders.begin(), m_Colliders.end(), &collider) == m_Colliders.end())
        m_Colliders.push_back(&collider);
}

// A collider that renewed its shape outside the membership (a bounds query
// before it woke) is in the world all the same.
void PhysicsScene::RemoveCollider(Collider& collider)
{
    MOXEL_ASSERT_MAIN_THREAD();
    LeaveWorld(*collider.GetCollisionObject());
    m_Colliders.erase(std::remove(m_Colliders.begin(), m_Colliders.end(), &collider), m_Colliders.end());
}

void PhysicsScene::JoinWorld(btCollisionObject& object)
{
    MOXEL_ASSERT_MAIN_THREAD();
    if (object.getBroadphaseHandle() == nullptr)
        m_World->addCollisionObject(&object);
}

void PhysicsScene::LeaveWorld(btCollisionObject& object)
{
    MOXEL_ASSERT_MAIN_THREAD();
    if (object.getBroadphaseHandle() != nullptr)
        m_World->removeCollisionObject(&object);
}

void PhysicsScene::SyncColliders()
{
    for (Collider* collider : m_Colliders)
        collider->SyncWithTransform();
}

float PhysicsScene::ClampRayLength(const Ray& ray, float distance) const
{
    btVector3 minimum, maximum;
    m_Broadphase->getBroadphaseAabb(minimum, maximum);
    const btVector3 center = (minimum + maximum) * 0.5f;
    const float reach = (ToBullet(ray.origin) - center).length() + ((maximum - minimum) * 0.5f).length() +
                        kRayReachMargin;
    return std::isfinite(reach) ? std::min(distance, reach) : distance;
}

bool PhysicsScene::Raycast(const Ray& ray, float distance, uint32_t layerMask, RaycastHit& hit)
{
    if (!CanCast(ray, distance))
        return false;
    SyncColliders();
    const float length = ClampRayLength(ray, distance);
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.GetPoint(length));
    ClosestHitCallback callback(from, to, QueryFilter{layerMask, m_QueriesHitTriggers});
    m_World->rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    hit = MakeHit(callback.m_collisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                  callback.m_closestHitFraction, length);
    return true;
}

void PhysicsScene::RaycastAll(const Ray& ray, float distance, uint32_t layerMask, std::vector<RaycastHit>& hits)
{
    hits.clear();
    if (!CanCast(ray, distance))
        return;
    SyncColliders();
    const float length = ClampRayLength(ray, distance);
    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.GetPoint(length));
    AllHitsCallback callback(from, to, QueryFilter{layerMask, m_QueriesHitTriggers});
    m_World->rayTest(from, to, callback);
    for (int i = 0; i < callback.m_collisionObjects.size(); ++i)
        hits.push_back(MakeHit(callback.m_collisionObjects[i], callback.m_hitPointWorld[i],
                               callback.m_hitNormalWorld[i], callback.m_hitFractions[i], length));
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

PhysicsScene& GetPhysicsScene()
{
    static PhysicsScene scene;
    g_Scene = &scene;
    return scene;
}

PhysicsScene* GetPhysicsScenePtr() { return g_Scene; }
