// PlatformEffector2D: its stored form and its one-way and side rules, taken
// once when a contact begins.
#include "Runtime/Physics2D/PlatformEffector2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Numerics/EulerAngles.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Effector2DTransfer.h"
#include "Runtime/Physics2D/Physics2DLimits.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/PlanarRotation.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Below this a side contact still counts as one.
constexpr float kSideEpsilon = 1.1920929e-7f;

// The velocity of the body's material at the world point.
b2Vec2 VelocityAt(const b2Body& body, const b2Vec2& point)
{
    // Linear velocity belongs to the centre of mass, so the spin adds its cross product with the
    // arm from there. At 2 rad/s, a point 3 units to the right of the centre gains (0, 6).
    return body.GetLinearVelocity() + b2Cross(body.GetAngularVelocity(), point - body.GetWorldCenter());
}
}  // namespace

void PlatformEffector2D::InitializeClass()
{
    // The last name of each pair has to match the member that Transfer reads, or data stored under
    // the older name would no longer reach it.
    RegisterFieldRename("PlatformEffector2D", "m_OneWay", "m_UseOneWay");
    RegisterFieldRename("PlatformEffector2D", "m_SideFriction", "m_UseSideFriction");
    RegisterFieldRename("PlatformEffector2D", "m_SideBounce", "m_UseSideBounce");
}

template <class TransferFunction>
void PlatformEffector2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_UseOneWay);
    TRANSFER(m_UseSideFriction);
    TRANSFER(m_UseSideBounce);
    transfer.Align();
    TRANSFER(m_SideAngleVariance);
}

IMPLEMENT_OBJECT_TRANSFERS(PlatformEffector2D)

void PlatformEffector2D::Reset()
{
    Super::Reset();
    m_UseOneWay = true;
    m_UseSideFriction = false;
    m_UseSideBounce = false;
    m_SideAngleVariance = 0.0f;
}

void PlatformEffector2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Passing the stored value through its own setter keeps the limit in one place.
    SetSideAngleVariance(m_SideAngleVariance);
}

void PlatformEffector2D::SetSideAngleVariance(float degrees)
{
    m_SideAngleVariance = Physics2DLimits::Clamp(degrees, 0.0f, kLargestSideAngleVariance);
}

b2Vec2 PlatformEffector2D::GetUp(const EffectorContact2D& record) const
{
    float angle = 0.0f;
    if (record.ownBody->GetType() != b2_staticBody)
        angle = record.ownBody->GetAngle();
    else if (const Transform* transform = GetGameObject().QueryTransform())
        angle = QuaternionToEuler(transform->GetRotation()).z;
    // This is the y axis turned by the angle: no turn gives (0, 1), a quarter turn gives (-1, 0).
    return b2Vec2(-std::sin(angle), std::cos(angle));
}

bool PlatformEffector2D::PassesFromBelow(const EffectorContact2D& record, const b2Vec2& up)
{
    b2WorldManifold manifold;
    GetOwnWorldManifold(record, manifold);
    const int pointCount = record.contact->GetManifold()->pointCount;
    for (int i = 0; i < pointCount; ++i)
    {
        const b2Vec2 relative =
            VelocityAt(*record.otherBody, manifold.points[i]) - VelocityAt(*record.ownBody, manifold.points[i]);
        // One point that rests or moves down against the platform is enough to make the whole
        // contact collide. The comparison includes zero, so a body sliding exactly along the
        // surface is held too.
        if (b2Dot(relative, up) <= 0.0f)
            return false;
    }
    return true;
}

void PlatformEffector2D::OnContactBegin(EffectorContact2D& record)
{
    // With one-way off and both side effects kept, there is nothing to change on the contact.
    if (!m_UseOneWay && m_UseSideFriction && m_UseSideBounce)
        return;
    b2Contact& contact = *record.contact;
    const b2Vec2 up = GetUp(record);
    if (m_UseOneWay && PassesFromBelow(record, up))
    {
        // A contact without points passes too: nothing says it lands.
        contact.SetEnabled(false);
        // Box2D enables a contact again at its next update, so the call above covers only the
        // current step. The listener has to remember the contact for the body to get all the way
        // through.
        if (Physics2DWorld* world = GetPhysics2DWorldPtr())
            world->GetListener().DisableUntilEnd(contact);
        return;
    }
    if (m_UseSideFriction && m_UseSideBounce)
        return;
    b2WorldManifold manifold;
    GetOwnWorldManifold(record, manifold);
    const float alignment = b2Dot(up, manifold.normal);
    // On an exact side contact the normal is perpendicular to up and the dot product is 0. The
    // variance widens the band around that: 10 degrees gives about 0.1745 either way, and 0 leaves
    // just the epsilon.
    const float tolerance = m_SideAngleVariance * kDegreesToRadians2D + kSideEpsilon;
    if (-tolerance < alignment && alignment < tolerance)
    {
        if (!m_UseSideFriction)
            contact.SetFriction(0.0f);
        if (!m_UseSideBounce)
            contact.SetRestitution(0.0f);
        return;
    }
    const b2Fixture& own = *record.ownFixture;
    const b2Fixture& other = *record.otherFixture;
    // Contacts outside the side band get the usual Box2D mix: frictions 0.4 and 0.9 give 0.6, and
    // restitutions 0.1 and 0.5 give 0.5.
    contact.SetFriction(std::sqrt(own.GetFriction() * other.GetFriction()));
    contact.SetRestitution(std::max(own.GetRestitution(), other.GetRestitution()));
}
