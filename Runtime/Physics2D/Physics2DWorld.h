// Physics2DWorld: the module's one Box2D world with its static ground body
// (which carries every collider without a rigid body), the contact listener
// and filter, and the ray query against the world. Made when the settings
// class starts and unmade when it stops; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/ContactFilter2D.h"
#include "Runtime/Physics2D/IslandSleep2D.h"
#include "Runtime/Physics2D/KinematicSensorPass2D.h"
#include "Runtime/Physics2D/RaycastHit2D.h"

struct Ray;
struct b2Vec2;
class b2Body;
class b2World;
class b2Fixture;
class Collider2D;

// A 2D ray query as scripts give it: the direction need not be normalised,
// the distance and depth limits may be infinite and the limits reversed.
struct RaycastQuery2D
{
    Vector2f origin;
    Vector2f direction;
    float distance;
    uint32_t layerMask;
    float minDepth;
    float maxDepth;
};

class Physics2DWorld
{
public:
    // How far an infinite query reaches, in units.
    static constexpr float kInfiniteRayDistance = 100000.0f;
    static constexpr float kConstructionGravityY = -9.81f;

    // The state with a world of gravity (0, -9.81); the settings apply their
    // own gravity when they wake.
    static void Create();
    static void Destroy();
    // After a scene's objects are gone: a world that holds nothing but the
    // bare ground body is replaced by a fresh one with the settings' gravity.
    static void RecreateIfEmpty();

    // Made only by Create.
    Physics2DWorld() = default;
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;
    ~Physics2DWorld();

    b2World& GetWorld() { return *m_World; }
    b2Body& GetGroundBody() { return *m_GroundBody; }
    CollisionListener2D& GetListener() { return m_Listener; }
    const IslandSleep2D& GetIslandSleep() const { return m_IslandSleep; }

    // One library step, then the island sleep pass and the kinematic sensor
    // pass.
    void Step(float timeStep, int velocityIterations, int positionIterations, const SleepTuning2D& sleep);
    // Before a fixture is destroyed: the pairs only the engine keeps end.
    void ForgetFixture(const b2Fixture& fixture);
    // Destroys a body (with its fixtures and joints) and what the passes kept of it.
    void DestroyBody(b2Body& body);

    // Every fixture's and every live contact's restitution threshold.
    void SetRestitutionThreshold(float threshold);
    float GetRestitutionThreshold() const { return m_RestitutionThreshold; }

    // Whether queries report the colliders that contain their start first
    // (a 2D physics settings flag).
    bool GetQueriesStartInColliders() const { return m_QueriesStartInColliders; }
    void SetQueriesStartInColliders(bool start) { m_QueriesStartInColliders = start; }

    // Every hit, sorted by fraction, at most maxHits of them (0: no limit).
    // With an infinite distance the fractions read as distances along the
    // unit direction.
    void Raycast(const RaycastQuery2D& query, std::vector<RaycastHit2D>& hits, size_t maxHits = 0);
    // A 3D ray (a camera's) against the 2D world: its x-y projection is cast
    // and the z it covers over the distance is the depth range. The closest
    // hit only.
    bool GetRayIntersection(const Ray& ray, float distance, uint32_t layerMask, RaycastHit2D& hit);

private:
    void CreateWorld(const b2Vec2& gravity);
    void DestroyWorld();
    void CollectStartingInColliders(const RaycastQuery2D& query, std::vector<RaycastHit2D>& hits);
    void CastSegment(const RaycastQuery2D& query, const Vector2f& end, std::vector<RaycastHit2D>& hits);

    std::unique_ptr<b2World> m_World;
    b2Body* m_GroundBody = nullptr;
    CollisionListener2D m_Listener;
    ContactFilter2D m_Filter;
    IslandSleep2D m_IslandSleep;
    KinematicSensorPass2D m_SensorPass;
    float m_RestitutionThreshold = 1.0f;
    bool m_QueriesStartInColliders = true;
};

// Null outside the settings class's life.
Physics2DWorld* GetPhysics2DWorldPtr();
b2World* GetBox2DWorld();
b2Body* GetGroundBody2D();
