// The engine's contact filter: static and kinematic bodies meet only through
// a trigger, a disabled collider meets nothing, a collider used by an
// effector with a collider mask meets what the mask lets through, and the
// layer matrix decides the rest.
#include "Runtime/Physics2D/ContactFilter2D.h"

#include <box2d/box2d.h>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

Collider2D* GetFixtureCollider(const b2Fixture& fixture)
{
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    MOXEL_ASSERT(fixtureA != nullptr && fixtureB != nullptr);
    return ShouldCollide(*fixtureA, *fixtureB);
}

bool ContactFilter2D::ShouldCollide(const b2Fixture& fixtureA, const b2Fixture& fixtureB)
{
    const bool anyDynamic =
        fixtureA.GetBody()->GetType() == b2_dynamicBody || fixtureB.GetBody()->GetType() == b2_dynamicBody;
    if (!anyDynamic && !fixtureA.IsSensor() && !fixtureB.IsSensor())
        return false;
    const Collider2D* colliderA = GetFixtureCollider(fixtureA);
    const Collider2D* colliderB = GetFixtureCollider(fixtureB);
    if (colliderA == nullptr || colliderB == nullptr || !colliderA->GetEnabled() || !colliderB->GetEnabled())
        return false;
    // A collider used by an effector with a mask lets its mask decide.
    if (Effector2D::DecidesContact(*colliderA) || Effector2D::DecidesContact(*colliderB))
        return Effector2D::ShouldCollide(*colliderA, *colliderB);
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    if (settings == nullptr)
        return true;
    const int layerA = static_cast<int>(colliderA->GetGameObject().GetLayer());
    const int layerB = static_cast<int>(colliderB->GetGameObject().GetLayer());
    return !settings->GetIgnoreLayerCollision(layerA, layerB);
}
