// The mass rule over the library's public calls: the engine computes the
// data and sets it after the library's own reset.
#include "Runtime/Physics2D/Rigidbody2DMass.h"

#include <box2d/box2d.h>

#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// Runs the library call unless the world steps, then the rule.
template <class Change>
void ChangeThenApplyMassRule(b2Body& body, Change change)
{
    if (body.GetWorld()->IsLocked())
        return;
    change();
    ApplyMassRule2D(body);
}
}  // namespace

b2MassData ComputeMassData2D(const b2Body& body, float mass)
{
    b2MassData data;
    data.mass = 0.0f;
    data.center.SetZero();
    data.I = 0.0f;
    if (body.GetType() != b2_dynamicBody)
        return data;
    float fixtureMass = 0.0f;
    b2Vec2 centroid(0.0f, 0.0f);
    float inertiaAboutOrigin = 0.0f;
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        if (fixture->GetDensity() == 0.0f || fixture->IsSensor())
            continue;
        b2MassData part;
        fixture->GetMassData(&part);
        fixtureMass += part.mass;
        centroid += part.mass * part.center;
        inertiaAboutOrigin += part.I;
    }
    if (fixtureMass > 0.0f)
        centroid *= 1.0f / fixtureMass;
    else
    {
        fixtureMass = 1.0f;
        centroid.SetZero();
    }
    float inertiaAboutCentroid = 1.0f;
    if (body.IsFixedRotation())
        inertiaAboutCentroid = 0.0f;
    else if (inertiaAboutOrigin > 0.0f)
    {
        inertiaAboutCentroid = (inertiaAboutOrigin - fixtureMass * b2Dot(centroid, centroid)) * mass / fixtureMass;
        // Rounding can leave a point-like fixture set without inertia; the
        // library needs a positive one.
        if (!(inertiaAboutCentroid > 0.0f))
            inertiaAboutCentroid = 1.0f;
    }
    data.mass = mass;
    data.center = centroid;
    data.I = inertiaAboutCentroid + mass * b2Dot(centroid, centroid);
    return data;
}

void ApplyMassRule2D(b2Body& body)
{
    const auto* rigidbody = reinterpret_cast<const Rigidbody2D*>(body.GetUserData().pointer);
    if (rigidbody == nullptr)
        return;
    if (body.GetType() == b2_dynamicBody)
    {
        const b2MassData data = ComputeMassData2D(body, rigidbody->GetMass());
        body.SetMassData(&data);
    }
    // The library keeps a spring's stiffness, not its frequency: the
    // joints measure theirs anew for the new mass.
    for (b2JointEdge* edge = body.GetJointList(); edge != nullptr; edge = edge->next)
    {
        if (Joint2D* owner = GetJointOwner2D(*edge->joint))
            owner->BodyMassChanged();
    }
}

b2Fixture* CreateFixture2D(b2Body& body, const b2FixtureDef& definition)
{
    b2Fixture* fixture = nullptr;
    ChangeThenApplyMassRule(body, [&] { fixture = body.CreateFixture(&definition); });
    return fixture;
}

void DestroyFixture2D(b2Body& body, b2Fixture& fixture)
{
    ChangeThenApplyMassRule(body, [&] { body.DestroyFixture(&fixture); });
}

void SetBodyType2D(b2Body& body, b2BodyType type)
{
    ChangeThenApplyMassRule(body, [&] { body.SetType(type); });
}

void SetFixedRotation2D(b2Body& body, bool fixedRotation)
{
    ChangeThenApplyMassRule(body, [&] { body.SetFixedRotation(fixedRotation); });
}
