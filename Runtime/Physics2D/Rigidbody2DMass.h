// The engine's mass rule for 2D bodies and the four library calls after
// which it applies. The library resets a body's mass data from fixture
// densities after creating or destroying a fixture and after a type or
// fixed-rotation change; every such call the engine makes goes through here,
// so the rule's data replaces the library's at once. Each call does nothing
// while the world steps.
#pragma once

#include <box2d/b2_body.h>

struct b2FixtureDef;
class b2Fixture;

// A dynamic body's mass data under the rule: mass `mass`; the centroid of its
// fixtures that have a density and are no sensor (the origin without such
// fixtures); the inertia about that centroid scaled from the fixtures' mass
// to `mass`, 1 without fixture inertia, 0 with fixed rotation. The inertia is
// given about the body origin, as b2Body::SetMassData takes it. Static and
// kinematic bodies get zero.
b2MassData ComputeMassData2D(const b2Body& body, float mass);

// The rule applied to a body of a rigid body (its user data); bodies of
// none keep the library's data.
void ApplyMassRule2D(b2Body& body);

b2Fixture* CreateFixture2D(b2Body& body, const b2FixtureDef& definition);
void DestroyFixture2D(b2Body& body, b2Fixture& fixture);
void SetBodyType2D(b2Body& body, b2BodyType type);
void SetFixedRotation2D(b2Body& body, bool fixedRotation);
