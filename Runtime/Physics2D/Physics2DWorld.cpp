// Physics2DWorld: the Box2D world's life (made with its ground body,
// listener and filter, renewed after an unload left it empty), its step
// with the project's own passes, and the restitution threshold on every
// fixture and contact.
#include "Runtime/Physics2D/Physics2DWorld.h"

#include <box2d/box2d.h>

#include "Runtime/Core/ThreadId.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// The one instance, non-null from Create to Destroy. RecreateIfEmpty swaps only the Box2D world
// inside it, so a Physics2DWorld pointer outlives that call while a b2World or ground body pointer
// does not.
Physics2DWorld* g_World = nullptr;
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
    // Deleting runs DestroyWorld through the destructor, and g_World is cleared only afterwards,
    // so code called during the teardown still gets a non-null state.
    LabelDeleteObject(g_World, kMemPhysicsId);
    g_World = nullptr;
}

Physics2DWorld::~Physics2DWorld() { DestroyWorld(); }

void Physics2DWorld::CreateWorld(const b2Vec2& gravity)
{
    m_World = std::make_unique<b2World>(gravity);
    // Box2D keeps these three raw pointers for the world's whole life. They point at members of
    // this object, which cannot be copied, so they stay valid until DestroyWorld frees the world.
    m_World->SetContactListener(&m_Listener);
    m_World->SetContactFilter(&m_Filter);
    m_World->SetDestructionListener(&m_Destruction);
    // Sleeping follows the settings' values through the island pass.
    m_World->SetAllowSleeping(false);
    // A default definition is a static body at the origin with no user data. It makes the body
    // count of an empty world 1, which RecreateIfEmpty relies on.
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
        // The ground body carries no user data, so its pointer is null here and it is skipped.
        if (auto* rigidbody = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer))
            rigidbody->ForgetBody();
    }
    // The library frees the joints between bodies without a word.
    for (b2Joint* joint = m_World->GetJointList(); joint != nullptr; joint = joint->GetNext())
        m_Destruction.SayGoodbye(joint);
    m_World->DestroyBody(m_GroundBody);
    m_GroundBody = nullptr;
    m_World.reset();
    // The listener is cleared after the bodies are gone, because destroying the ground body can
    // still report ended contacts to it. The passes are emptied too, so nothing of the old world
    // reaches the next one.
    m_Listener.Clear();
    m_SensorPass.Clear();
    m_IslandSleep = IslandSleep2D();
}

void Physics2DWorld::Step(float timeStep, int velocityIterations, int positionIterations, const SleepTuning2D& sleep)
{
    MOXEL_ASSERT_MAIN_THREAD();
    m_World->Step(timeStep, velocityIterations, positionIterations);
    // Box2D's own sleeping is off, so this pass decides which bodies sleep, working on the state
    // the step has just left.
    m_IslandSleep.Run(*m_World, timeStep, sleep);
    m_SensorPass.Run(*m_World, m_Listener);
}

void Physics2DWorld::ForgetFixture(const b2Fixture& fixture) { m_SensorPass.ForgetFixture(fixture, m_Listener); }

void Physics2DWorld::DestroyBody(b2Body& body)
{
    MOXEL_ASSERT(&body != m_GroundBody);
    // Fixtures are freed together with their body, so both passes must let go before DestroyBody
    // while the pointers are still valid.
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
    // The ground body counts as one, so a count of 2 already means another body. Colliders without
    // a rigid body hang on the ground body and do not raise the count, hence the look at its
    // fixtures.
    if (world.GetBodyCount() > 1 || world.GetJointCount() != 0 || ground.GetFixtureList() != nullptr ||
        ground.GetJointList() != nullptr)
        return;
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const Vector2f gravity = settings != nullptr ? settings->GetGravity() : Vector2f(0.0f, kConstructionGravityY);
    // Only the world and its ground body are renewed; the restitution threshold and the query
    // switches live in the state and carry over.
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
    // A contact takes its threshold from its two fixtures when it is created, so contacts that
    // already exist would keep the old value without this loop.
    for (b2Contact* contact = m_World->GetContactList(); contact != nullptr; contact = contact->GetNext())
        contact->SetRestitutionThreshold(threshold);
}

Physics2DWorld* GetPhysics2DWorldPtr() { return g_World; }

b2World* GetBox2DWorld() { return g_World != nullptr ? &g_World->GetWorld() : nullptr; }

b2Body* GetGroundBody2D() { return g_World != nullptr ? &g_World->GetGroundBody() : nullptr; }
