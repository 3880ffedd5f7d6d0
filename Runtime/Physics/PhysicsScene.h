// PhysicsScene: the 3D collision world over Bullet in which the colliders
// live, and the ray queries against it, used on the main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Physics/RaycastHit.h"

struct Ray;
class Collider;
class btCollisionObject;
class btCollisionWorld;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;

class PhysicsScene
{
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // Membership: a collider joins when it wakes and leaves when destroyed.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // The collision world's own membership, for a collider renewing its shape.
    void JoinWorld(btCollisionObject& object);
    void LeaveWorld(btCollisionObject& object);

    // Whether queries report trigger colliders (a physics settings flag).
    bool GetQueriesHitTriggers() const { return m_QueriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_QueriesHitTriggers = hit; }

    // The ray's direction must be of unit length; a ray with a non-finite
    // part or a distance not above 0 hits nothing. Colliders on layers
    // outside the mask are skipped.
    bool Raycast(const Ray& ray, float distance, uint32_t layerMask, RaycastHit& hit);
    // Every hit along the ray, nearest first.
    void RaycastAll(const Ray& ray, float distance, uint32_t layerMask, std::vector<RaycastHit>& hits);

    // The Bullet world itself, for comparisons against the raw library.
    btCollisionWorld& GetCollisionWorld() { return *m_World; }
    // Brings every collider marked by a transform change up to date.
    void SyncColliders();

private:
    // The ray's end: at distance, but not past the world's bounds, since
    // Bullet's casts lose precision over very long segments.
    float ClampRayLength(const Ray& ray, float distance) const;

    std::unique_ptr<btCollisionConfiguration> m_Configuration;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_Broadphase;
    std::unique_ptr<btCollisionWorld> m_World;
    std::vector<Collider*> m_Colliders;
    bool m_QueriesHitTriggers = true;
};

// The scene of the running game; made on first use.
PhysicsScene& GetPhysicsScene();
// Null once the scene is gone at exit, so late destructors leave it alone.
PhysicsScene* GetPhysicsScenePtr();
