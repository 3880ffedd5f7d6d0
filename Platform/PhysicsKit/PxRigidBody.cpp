// A dynamic body's pushes by force mode, and the extension helpers: mass
// properties from the simulation shapes at uniform density, and forces
// given in the body's frame.
#include "Platform/PhysicsKit/KitInternals.h"

#include <cmath>
#include <numbers>

namespace physx
{
namespace kit
{
namespace
{
btVector3 Add(const PxVec3& a, const btVector3& b) { return ToBullet(a) + b; }

// Volume and principal inertia per unit mass of a primitive about its own
// origin.
bool PrincipalUnitInertia(const PxGeometryHolder& geometry, btScalar& volume, btVector3& inertia)
{
    // The inertia is per unit mass, so the caller multiplies it by each part's share of the body's
    // mass. Half extents (1, 2, 3) give volume 48 and inertia (13, 10, 5) / 3.
    switch (geometry.getType())
    {
    case PxGeometryType::eBOX: {
        const PxVec3& h = geometry.box().halfExtents;
        volume = 8.0f * h.x * h.y * h.z;
        inertia = btVector3(h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y) / 3.0f;
        return true;
    }
    case PxGeometryType::eSPHERE: {
        const PxReal r = geometry.sphere().radius;
        volume = 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
        const btScalar i = 0.4f * r * r;
        inertia = btVector3(i, i, i);
        return true;
    }
    case PxGeometryType::eCAPSULE: {
        // A cylinder along X with two half spheres, each part's inertia
        // taken about the capsule's centre.
        const PxReal r = geometry.capsule().radius;
        const PxReal h = geometry.capsule().halfHeight;
        const btScalar pi = std::numbers::pi_v<float>;
        const btScalar cylinder = pi * r * r * 2.0f * h;
        const btScalar sphere = 4.0f / 3.0f * pi * r * r * r;
        volume = cylinder + sphere;
        // A capsule without volume would make the two mass fractions below divide zero by zero.
        // The box and the sphere divide by no volume, so their empty cases are left to the total
        // volume test in setMassAndUpdateInertia.
        if (volume <= 0.0f)
            return false;
        const btScalar mc = cylinder / volume;
        const btScalar ms = sphere / volume;
        const btScalar axial = mc * 0.5f * r * r + ms * 0.4f * r * r;
        // The half spheres' centroids lie h + 3r/8 from the middle, which is where the terms h * h
        // + 0.75 * h * r come from. With r = h = 1 the fractions are 0.6 and 0.4, so axial is 0.46
        // and across is 0.35 + 0.86 = 1.21.
        const btScalar across = mc * (r * r / 4.0f + h * h / 3.0f) + ms * (0.4f * r * r + h * h + 0.75f * h * r);
        inertia = btVector3(axial, across, across);
        return true;
    }
    default:
        return false;
    }
}

// Volume, centre and inertia tensor per unit mass (about that centre) of
// one geometry in the shape's frame; false for geometries that do not
// simulate as mass.
bool UnitMassProperties(const PxGeometryHolder& geometry, btScalar& volume, btVector3& centre, btMatrix3x3& tensor)
{
    // The primitives are symmetric about their origin, so zero is already their centre; the convex
    // branch passes centre on to be filled in.
    centre.setZero();
    btVector3 inertia;
    switch (geometry.getType())
    {
    case PxGeometryType::eCONVEXMESH:
        return ConvexUnitMassProperties(geometry.convexMesh(), volume, centre, tensor);
    default:
        if (!PrincipalUnitInertia(geometry, volume, inertia))
            return false;
        tensor = btMatrix3x3::getIdentity().scaled(inertia);
        return true;
    }
}
}  // namespace

// Forces and accelerations only add to accumulators, which stay until ClearPushes, while impulses
// and velocity changes alter the velocity at once.
void BodyState::AddLinear(const PxVec3& push, PxForceMode::Enum mode, bool autowake)
{
    const btVector3 v = ToBullet(push);
    switch (mode)
    {
    case PxForceMode::eFORCE:
        force = FromBullet(Add(force, v));
        break;
    case PxForceMode::eACCELERATION:
        linearAcceleration = FromBullet(Add(linearAcceleration, v));
        break;
    case PxForceMode::eIMPULSE:
        // An impulse of 10 on a mass of 2 adds 5 to the velocity. Without a positive mass the
        // impulse is dropped, yet the body is still woken below when autowake is set.
        if (mass > 0.0f)
            linearVelocity = FromBullet(Add(linearVelocity, v / mass));
        break;
    case PxForceMode::eVELOCITY_CHANGE:
        linearVelocity = FromBullet(Add(linearVelocity, v));
        break;
    }
    if (autowake)
        sleeping = false;
}

// The actor's rotation matters to the impulse mode alone: the inertia is stored along the mass
// frame's axes, so a world space impulse has to be turned into them.
void BodyState::AddAngular(const PxQuat& actorRotation, const PxVec3& push, PxForceMode::Enum mode, bool autowake)
{
    const btVector3 v = ToBullet(push);
    switch (mode)
    {
    case PxForceMode::eFORCE:
        torque = FromBullet(Add(torque, v));
        break;
    case PxForceMode::eACCELERATION:
        angularAcceleration = FromBullet(Add(angularAcceleration, v));
        break;
    case PxForceMode::eIMPULSE:
        angularVelocity = FromBullet(Add(angularVelocity, ApplyInverseInertia(actorRotation, v)));
        break;
    case PxForceMode::eVELOCITY_CHANGE:
        angularVelocity = FromBullet(Add(angularVelocity, v));
        break;
    }
    if (autowake)
        sleeping = false;
}

// The inertia is diagonal only in the mass frame, so the vector is turned into that frame, divided
// axis by axis and turned back to world space.
btVector3 BodyState::ApplyInverseInertia(const PxQuat& actorRotation, const btVector3& world) const
{
    // The order matters: the product applies the mass frame's rotation first and the actor's
    // second, which leads from principal axes to world axes.
    const btQuaternion frame = ToBullet(actorRotation) * ToBullet(massFrame.q);
    const btVector3 local = quatRotate(frame.inverse(), world);
    const auto inverse = [](btScalar i) {
        // An axis with no positive inertia gets an inverse of zero, so an angular impulse cannot
        // turn the body about it.
        return i > 0.0f ? 1.0f / i : 0.0f;
    };
    const btVector3 scaled(local.x() * inverse(inertia.x), local.y() * inverse(inertia.y),
                           local.z() * inverse(inertia.z));
    return quatRotate(frame, scaled);
}

void BodyState::ClearPushes() { force = torque = linearAcceleration = angularAcceleration = PxVec3(); }
}  // namespace kit

namespace PxRigidBodyExt
{
// Each part takes a share of the mass in proportion to its volume. setMass runs before the shapes
// are looked at; on a false return the mass frame and the inertia keep their former values.
bool setMassAndUpdateInertia(PxRigidDynamic& body, PxReal mass)
{
    kit::BodyState& state = kit::BodyOf(body);
    body.setMass(mass);
    struct Part
    {
        btScalar volume;
        btVector3 centre;
        btMatrix3x3 unitTensor;
        btTransform pose;
    };
    std::vector<Part> parts;
    btScalar totalVolume = 0.0f;
    for (const kit::ShapeImpl* shape : kit::CoreOf(body).Shapes())
    {
        // Shapes used just for triggers or queries add no mass.
        if (!(shape->getFlags() & PxShapeFlag::eSIMULATION_SHAPE))
            continue;
        Part part{};
        if (!kit::UnitMassProperties(shape->Geometry(), part.volume, part.centre, part.unitTensor))
            continue;
        part.pose = kit::ToBullet(shape->getLocalPose());
        // The part's frame moves to its own centre of mass.
        part.pose.setOrigin(part.pose * part.centre);
        totalVolume += part.volume;
        parts.push_back(part);
    }
    // Written as a negated comparison so that a NaN volume is refused along with zero, before
    // anything is divided by it.
    if (parts.empty() || !(totalVolume > 0.0f))
        return false;
    btVector3 center(0.0f, 0.0f, 0.0f);
    for (const Part& part : parts)
        center += part.pose.getOrigin() * (part.volume / totalVolume);
    // The parts' tensors in the actor's frame about the common centre.
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const Part& part : parts)
    {
        // With volumes 1 and 3 and a mass of 8, the parts weigh 2 and 6.
        const btScalar partMass = mass * part.volume / totalVolume;
        const btMatrix3x3 rotation(part.pose.getRotation());
        tensor += rotation * (part.unitTensor * partMass) * rotation.transpose();
        const btVector3 d = part.pose.getOrigin() - center;
        const btScalar dd = d.dot(d);
        // The parallel axis theorem moves the part's tensor to the common centre. A part of mass 3
        // at d = (2, 0, 0) adds nothing about X and 12 about both Y and Z.
        tensor += btMatrix3x3(partMass * (dd - d.x() * d.x()), -partMass * d.x() * d.y(), -partMass * d.x() * d.z(),
                              -partMass * d.y() * d.x(), partMass * (dd - d.y() * d.y()), -partMass * d.y() * d.z(),
                              -partMass * d.z() * d.x(), -partMass * d.z() * d.y(), partMass * (dd - d.z() * d.z()));
    }
    btMatrix3x3 axes = btMatrix3x3::getIdentity();
    btMatrix3x3 diagonal = tensor;
    // Diagonalizing works in place: the principal moments end up on the diagonal, and axes
    // receives the rotation from the principal axes to the actor's frame.
    diagonal.diagonalize(axes, 1e-7f, 32);
    btQuaternion rotation;
    axes.getRotation(rotation);
    rotation.normalize();
    // The mass frame and the inertia are one result and must change together, since
    // ApplyInverseInertia reads the moments along this frame's axes.
    state.massFrame = PxTransform(kit::FromBullet(center), kit::FromBullet(rotation));
    state.inertia = PxVec3(diagonal[0][0], diagonal[1][1], diagonal[2][2]);
    return true;
}

void addLocalForceAtLocalPos(PxRigidDynamic& body, const PxVec3& force, const PxVec3& position, PxForceMode::Enum mode,
                             bool wakeup)
{
    const btTransform pose = kit::ToBullet(body.getGlobalPose());
    const btVector3 worldForce = quatRotate(pose.getRotation(), kit::ToBullet(force));
    // The position is given in the actor's frame, not relative to the centre of mass, so both
    // points are taken to world space before the arm is measured.
    const btVector3 worldPoint = pose * kit::ToBullet(position);
    const btVector3 worldCenter = pose * kit::ToBullet(body.getCMassLocalPose().p);
    body.addForce(kit::FromBullet(worldForce), mode, wakeup);
    // A force of 10 along Y applied 2 along X from the centre gives a torque of 20 about Z. A push
    // through the centre gives none, and the second call is then skipped.
    const btVector3 torque = (worldPoint - worldCenter).cross(worldForce);
    if (!torque.fuzzyZero())
        body.addTorque(kit::FromBullet(torque), mode, wakeup);
}

// The point is in world space. A spin of 2 about Z adds a velocity of 2 along Y at a point 1 along
// X from the centre of mass.
PxVec3 getVelocityAtPos(const PxRigidDynamic& body, const PxVec3& point)
{
    const btTransform pose = kit::ToBullet(body.getGlobalPose());
    const btVector3 worldCenter = pose * kit::ToBullet(body.getCMassLocalPose().p);
    const btVector3 velocity = kit::ToBullet(body.getLinearVelocity()) +
                               kit::ToBullet(body.getAngularVelocity()).cross(kit::ToBullet(point) - worldCenter);
    return kit::FromBullet(velocity);
}
}  // namespace PxRigidBodyExt
}  // namespace physx
