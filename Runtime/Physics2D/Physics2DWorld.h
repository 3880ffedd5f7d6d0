// Physics2DWorld: the module's one Box2D world with its static ground body
// (which carries every collider without a rigid body), the contact listener
// and filter, and the settings' query switches. Made when the settings
// class starts and unmade when it stops; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/ContactFilter2D.h"
#include "Runtime/Physics2D/IslandSleep2D.h"
#include "Runtime/Physics2D/KinematicSensorPass2D.h"
#include "Runtime/Physics2D/LibraryDestruction2D.h"

struct b2Vec2;
class b2Body;
class b2World;
class b2Fixture;
class Collider2D;

class Physics2DWorld
{
public:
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

    // The settings' query switches, which the queries read: whether they
    // report the colliders that contain their start first, and whether
    // they hit triggers.
    bool GetQueriesStartInColliders() const { return m_QueriesStartInColliders; }
    void SetQueriesStartInColliders(bool start) { m_QueriesStartInColliders = start; }
    bool GetQueriesHitTriggers() const { return m_QueriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_QueriesHitTriggers = hit; }

private:
    void CreateWorld(const b2Vec2& gravity);
    void DestroyWorld();

    std::unique_ptr<b2World> m_World;
    b2Body* m_GroundBody = nullptr;
    CollisionListener2D m_Listener;
    ContactFilter2D m_Filter;
    LibraryDestruction2D m_Destruction;
    IslandSleep2D m_IslandSleep;
    KinematicSensorPass2D m_SensorPass;
    float m_RestitutionThreshold = 1.0f;
    bool m_QueriesStartInColliders = true;
    bool m_QueriesHitTriggers = true;
};

// Null outside the settings class's life.
Physics2DWorld* GetPhysics2DWorldPtr();
b2World* GetBox2DWorld();
b2Body* GetGroundBody2D();
