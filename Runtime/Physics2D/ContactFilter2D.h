// ContactFilter2D: decides whether two fixtures on different bodies may
// collide, in place of the library's category bits: by body types and
// sensors, the colliders' enabled state and the settings' layer matrix.
#pragma once

#include <box2d/b2_world_callbacks.h>

class Collider2D;

class ContactFilter2D final : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    // The rule on the two fixtures' colliders, for the pairs the library
    // never asks about (two non-dynamic bodies with a sensor).
    static bool ShouldCollide(const b2Fixture& fixtureA, const b2Fixture& fixtureB);
};

// The collider a fixture belongs to (its user data); null for none.
Collider2D* GetFixtureCollider(const b2Fixture& fixture);
