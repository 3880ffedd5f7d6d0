// The vehicle library's stepping: the batch query of suspension rays and
// the vehicle model. Each wheel's suspension holds the actor up with its
// sprung weight plus spring and damper forces from the ray's hit; the tire
// function turns slips and load into forces at the contact; both change the
// actor's velocities in sub-steps, and the wheels spin up or down under the
// tire torque, never past rolling freely in one sub-step.
#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/KitInternals.h"
#include "Platform/PhysicsKit/PxVehicle.h"

namespace physx
{
namespace
{
// Result room is counted in whole groups of this many wheels per vehicle; AlignedWheelCount does
// the rounding.
constexpr PxU32 kResultAlignment = 4;
// Floor for lengths, loads and inertias that are later divided by.
constexpr float kTinyLength = 1e-6f;
// The forward speed under which sideways slip is measured as at this speed,
// so that a slow wheel still grips sideways without the slip angle jumping.
constexpr float kMinLatSlipDenominator = 0.5f;

// Rounds up to the next multiple of four: 5 gives (5 + 3) / 4 * 4 = 8, while 4 stays 4 and 0 stays
// 0.
PxU32 AlignedWheelCount(PxU32 count) { return (count + kResultAlignment - 1) / kResultAlignment * kResultAlignment; }

// Hands each shape to the batch's shader with the ray's own filter data.
class ShaderFilter final : public PxQueryFilterCallback
{
public:
    ShaderFilter(PxBatchQueryPreFilterShader shader, const PxFilterData& rayData) : m_Shader(shader), m_RayData(rayData)
    {}
    PxQueryHitType::Enum preFilter(const PxFilterData&, const PxShape* shape, const PxRigidActor*,
                                   PxHitFlags& flags) override
    {
        // The first argument is the data queued with the ray, not the data the query passes in.
        // The shader gets no constant block, so it can judge by the two filter data alone.
        return m_Shader(m_RayData, shape->getQueryFilterData(), nullptr, 0, flags);
    }
    // Present because the interface demands it; the batch's queries ask for the pre-filter only.
    PxQueryHitType::Enum postFilter(const PxFilterData&, const PxQueryHit&) override { return PxQueryHitType::eBLOCK; }

private:
    PxBatchQueryPreFilterShader m_Shader;
    PxFilterData m_RayData;
};

// The actor's velocities and how impulses change them.
struct BodyState
{
    btVector3 linear;
    btVector3 angular;
    btVector3 centre;
    btMatrix3x3 inverseInertia;
    btScalar inverseMass;

    // Takes a working copy of the actor's motion. Impulses change the copy alone, and the actor
    // sees nothing until VehicleStepper::Advance writes the velocities back.
    explicit BodyState(const PxRigidDynamic& actor)
        : linear(kit::ToBullet(actor.getLinearVelocity())), angular(kit::ToBullet(actor.getAngularVelocity()))
    {
        const btTransform pose = kit::ToBullet(actor.getGlobalPose());
        const PxTransform massFrame = actor.getCMassLocalPose();
        // The centre of mass in world space, which every lever arm below is measured from.
        centre = pose * kit::ToBullet(massFrame.p);
        const btMatrix3x3 axes = pose.getBasis() * btMatrix3x3(kit::ToBullet(massFrame.q));
        const PxVec3 inertia = actor.getMassSpaceInertiaTensor();
        // A zero component keeps the body from turning about that axis.
        auto inverse = [](PxReal value) {
            return value > 0.0f ? 1.0f / value : 0.0f;
        };
        const btMatrix3x3 diagonal(inverse(inertia.x), 0, 0, 0, inverse(inertia.y), 0, 0, 0, inverse(inertia.z));
        // Turns the inverse inertia from the mass frame's axes into world axes, so it can be
        // applied to world-space arms directly. It holds for the pose read here and is not renewed
        // as the velocities change.
        inverseInertia = axes * diagonal * axes.transpose();
        inverseMass = actor.getMass() > 0.0f ? 1.0f / actor.getMass() : 0.0f;
    }

    btVector3 VelocityAt(const btVector3& point) const { return linear + angular.cross(point - centre); }

    // The change of the point's velocity along direction per unit impulse.
    btScalar ResponseAt(const btVector3& point, const btVector3& direction) const
    {
        // An impulse off the centre also turns the body, which adds to the point's response. For a
        // 1000 kg body pushed through its centre the arm term is zero and the response is 0.001,
        // so a change of 1 m/s takes an impulse of 1000.
        const btVector3 arm = (point - centre).cross(direction);
        return inverseMass + arm.dot(inverseInertia * arm);
    }

    void ApplyImpulse(const btVector3& impulse, const btVector3& point)
    {
        linear += impulse * inverseMass;
        angular += inverseInertia * (point - centre).cross(impulse);
    }
};

// What one wheel's ray found at the start of the update.
struct WheelContact
{
    bool grounded = false;
    btVector3 point;
    btVector3 normal;
    // Suspension travel from rest: positive when compressed, negative when the wheel hangs below
    // its rest position.
    btScalar jounce = 0.0f;
    PxRigidActor* actor = nullptr;
    PxShape* shape = nullptr;
};

// A null ray, as left for a disabled wheel or a vehicle that did not cast, gives the same
// ungrounded contact as a ray that hit nothing.
WheelContact ContactOf(const PxVehicleWheelsSimData& data, PxU32 wheel, const PxRaycastQueryResult* ray)
{
    WheelContact contact;
    if (ray == nullptr || !ray->hasBlock)
        return contact;
    const PxVehicleSuspensionData& suspension = data.getSuspensionData(wheel);
    const PxReal radius = data.getWheelData(wheel).mRadius;
    contact.grounded = true;
    contact.point = kit::ToBullet(ray->block.position);
    contact.normal = kit::ToBullet(ray->block.normal);
    // The ray starts mMaxCompression above the wheel's rest centre. With 0.3 of compression and a
    // radius of 0.5, a hit at 0.8 gives 0.3 - (0.8 - 0.5) = 0, and one at 0.6 gives 0.2. A hit
    // nearer than the radius is held to 0.3, so the spring force stays bounded.
    contact.jounce = std::min(suspension.mMaxCompression - (ray->block.distance - radius), suspension.mMaxCompression);
    contact.actor = ray->block.actor;
    contact.shape = ray->block.shape;
    return contact;
}

// Only a dynamic actor can lend the ground a velocity; a static one, or no actor, counts as
// standing still.
btVector3 GroundVelocityAt(const WheelContact& contact, const btVector3& point)
{
    auto* dynamic = contact.actor != nullptr ? contact.actor->is<PxRigidDynamic>() : nullptr;
    return dynamic != nullptr ? kit::ToBullet(PxRigidBodyExt::getVelocityAtPos(*dynamic, kit::FromBullet(point)))
                              : btVector3(0, 0, 0);
}

// Removes the part of direction along normal, which must have unit length. When direction runs
// almost along the normal nothing usable is left to normalise, so the fallback is returned as it
// is, without projection.
btVector3 PlaneDirection(const btVector3& direction, const btVector3& normal, const btVector3& fallback)
{
    const btVector3 inPlane = direction - normal * direction.dot(normal);
    return inPlane.length() > kTinyLength ? inPlane.normalized() : fallback;
}

// One wheel's latest forces and slips. SubStep overwrites them each time, so Fill reports the last
// sub-step rather than an average; friction is set once by the constructor.
struct WheelStep
{
    btScalar springForce = 0.0f;
    btScalar longSlip = 0.0f;
    btScalar latSlip = 0.0f;
    btVector3 longitudinal{0, 0, 1};
    btVector3 lateral{1, 0, 0};
    PxReal friction = 1.0f;
};

class VehicleStepper
{
public:
    // Reads pose, contacts and friction once for the whole update. The rays array is indexed by
    // wheel and may hold nulls. Disabled wheels keep the default contact and are left out of the
    // grounded count.
    VehicleStepper(PxVehicleNoDrive& vehicle, PxRaycastQueryResult* const* rays, const btVector3& gravity,
                   const PxVehicleDrivableSurfaceToTireFrictionPairs& frictions)
        : m_Sim(vehicle.mWheelsSimData), m_Dyn(vehicle.mWheelsDynData), m_Actor(*vehicle.getRigidDynamicActor()),
          m_Body(m_Actor), m_Pose(kit::ToBullet(m_Actor.getGlobalPose())), m_Gravity(gravity.length())
    {
        m_MassOrigin = kit::ToBullet(m_Actor.getCMassLocalPose().p);
        for (PxU32 w = 0; w < m_Sim.getNbWheels(); ++w)
        {
            if (m_Sim.getIsWheelDisabled(w))
                continue;
            m_Contacts[w] = ContactOf(m_Sim, w, rays[w]);
            m_Grounded += m_Contacts[w].grounded ? 1 : 0;
            // Ground is looked up as surface type 0 whatever was hit, so only the tire type tells
            // the pairs apart.
            m_Steps[w].friction =
                m_Contacts[w].grounded ? frictions.getTypePairFriction(0, m_Sim.getTireData(w).mType) : 0.0f;
        }
    }

    // Runs the sub-steps on m_Body, then turns the wheels and writes the velocities to the actor.
    // Pose and contacts stay fixed meanwhile, so between sub-steps only the velocities and wheel
    // speeds develop.
    void Advance(PxReal dt)
    {
        const btVector3 forward = m_Pose.getBasis() * btVector3(0, 0, 1);
        // Only speed along the vehicle's own forward axis counts, in either direction; a sideways
        // slide can still be slow.
        const bool slow = std::fabs(m_Body.linear.dot(forward)) < m_Sim.getSubStepThresholdSpeed();
        const PxU32 steps = m_Sim.getSubStepCount(slow);
        // The count has to be at least one because it divides dt. For example, 0.02 s in 4 steps
        // gives h = 0.005 s.
        const btScalar h = dt / static_cast<btScalar>(steps);
        for (PxU32 step = 0; step < steps; ++step)
        {
            // Every wheel sees the same body state, so none is favoured by
            // its place in the order.
            BodyState next = m_Body;
            for (PxU32 w = 0; w < m_Sim.getNbWheels(); ++w)
                if (!m_Sim.getIsWheelDisabled(w))
                    SubStep(w, h, next);
            // Commits the impulses of all wheels together, once the last wheel has read the old
            // state.
            m_Body = next;
        }
        // Angles advance once by the whole dt, using the speed left by the last sub-step. Disabled
        // wheels are included, with whatever speed they hold.
        for (PxU32 w = 0; w < m_Sim.getNbWheels(); ++w)
            m_Dyn.setWheelRotationAngle(w, m_Dyn.getWheelRotationAngle(w) + m_Dyn.getWheelRotationSpeed(w) * dt);
        m_Actor.setLinearVelocity(kit::FromBullet(m_Body.linear));
        m_Actor.setAngularVelocity(kit::FromBullet(m_Body.angular));
    }

    // Reports the state after Advance. Entries beyond the smaller of count and the number of
    // wheels are left untouched, so a short buffer is allowed.
    void Fill(PxWheelQueryResult* results, PxU32 count, const PxVec3* rayStarts) const
    {
        for (PxU32 w = 0; w < std::min(count, m_Sim.getNbWheels()); ++w)
        {
            PxWheelQueryResult& result = results[w];
            const WheelContact& contact = m_Contacts[w];
            const PxVehicleSuspensionData& suspension = m_Sim.getSuspensionData(w);
            const PxVehicleWheelData& wheel = m_Sim.getWheelData(w);
            const btVector3 direction = m_Pose.getBasis() * kit::ToBullet(m_Sim.getSuspTravelDirection(w));
            result.suspLineStart = rayStarts[w];
            result.suspLineDir = kit::FromBullet(direction);
            result.suspLineLength = suspension.mMaxCompression + suspension.mMaxDroop + wheel.mRadius;
            result.isInAir = !contact.grounded;
            result.tireContactActor = contact.actor;
            result.tireContactShape = contact.shape;
            result.tireSurfaceMaterial = nullptr;
            // Type 0 matches the surface type used for the friction lookup; all bits set marks no
            // surface.
            result.tireSurfaceType = contact.grounded ? 0u : 0xFFFFFFFFu;
            result.tireContactPoint = kit::FromBullet(contact.point);
            result.tireContactNormal = kit::FromBullet(contact.normal);
            result.tireFriction = m_Steps[w].friction;
            // A wheel without ground is shown hanging at full droop.
            result.suspJounce = contact.grounded ? contact.jounce : -suspension.mMaxDroop;
            result.suspSpringForce = m_Steps[w].springForce;
            result.tireLongitudinalDir = kit::FromBullet(m_Steps[w].longitudinal);
            result.tireLateralDir = kit::FromBullet(m_Steps[w].lateral);
            result.longitudinalSlip = m_Steps[w].longSlip;
            result.lateralSlip = m_Steps[w].latSlip;
            result.steerAngle = 0.0f;
            // Wheel offsets are relative to the centre of mass, so its origin is added to reach
            // the actor's frame. Travel points downwards, hence the minus: with direction (0, -1,
            // 0) and a jounce of 0.1 the wheel is drawn 0.1 higher.
            const btVector3 local = m_MassOrigin + kit::ToBullet(m_Sim.getWheelCentreOffset(w)) -
                                    kit::ToBullet(m_Sim.getSuspTravelDirection(w)) * result.suspJounce;
            // The wheel turns about the actor's x axis, its axle.
            const btQuaternion spin(btVector3(1, 0, 0), m_Dyn.getWheelRotationAngle(w));
            result.localPose = kit::FromBullet(btTransform(spin, local));
        }
    }

private:
    // Turns an offset from the centre of mass, given along the actor's axes, into a world point.
    // The mass frame's own rotation plays no part.
    btVector3 World(const PxVec3& offset) const { return m_Pose * (m_MassOrigin + kit::ToBullet(offset)); }

    // Reads the body from m_Body and adds impulses to next only; reading next would make the
    // result depend on wheel order. The wheel's spin is stored straight away, as no other wheel
    // reads it.
    void SubStep(PxU32 w, btScalar h, BodyState& next)
    {
        const WheelContact& contact = m_Contacts[w];
        WheelStep& state = m_Steps[w];
        if (!contact.grounded)
        {
            state.springForce = 0.0f;
            // A wheel in the air slows under its own damping.
            const PxVehicleWheelData& wheel = m_Sim.getWheelData(w);
            const btScalar omega = m_Dyn.getWheelRotationSpeed(w);
            // Dividing by 1 + decay rather than subtracting keeps the spin from changing sign,
            // however large the step: a speed of 10 with a decay of 0.25 becomes 8. Without a
            // moment of inertia the decay is taken as 1, which halves the speed.
            const btScalar decay = wheel.mMOI > 0.0f ? wheel.mDampingRate * h / wheel.mMOI : 1.0f;
            m_Dyn.setWheelRotationSpeed(w, omega / (1.0f + decay));
            return;
        }
        const PxVehicleSuspensionData& suspension = m_Sim.getSuspensionData(w);
        const PxVehicleWheelData& wheel = m_Sim.getWheelData(w);
        const btVector3 down = (m_Pose.getBasis() * kit::ToBullet(m_Sim.getSuspTravelDirection(w))).normalized();
        const btVector3 suspensionPoint = World(m_Sim.getSuspForceAppPointOffset(w));
        const btVector3 tirePoint = World(m_Sim.getTireForceAppPointOffset(w));

        // Measured against the ground's own motion, so a vehicle riding on a moving body is not
        // damped for travelling with it.
        const btVector3 suspensionVelocity =
            m_Body.VelocityAt(suspensionPoint) - GroundVelocityAt(contact, suspensionPoint);
        // Positive while the body sinks towards the wheel, which makes the damper push harder;
        // negative on rebound.
        const btScalar compressionSpeed = suspensionVelocity.dot(down);
        // With 400 kg sprung, gravity 10, strength 30000, jounce 0.05, damper rate 4000 and speed
        // 0.1, this is 4000 + 1500 + 400 = 5900. Jounce is fixed for the update, so only the
        // damper term varies between sub-steps.
        const btScalar force = suspension.mSprungMass * m_Gravity + suspension.mSpringStrength * contact.jounce +
                               suspension.mSpringDamperRate * compressionSpeed;
        // The suspension can push the body up but not pull it down to the ground, even when the
        // wheel droops or rebounds fast.
        state.springForce = std::max(force, btScalar(0));
        const btScalar load = state.springForce;

        const btVector3 forward = m_Pose.getBasis() * btVector3(0, 0, 1);
        state.longitudinal = PlaneDirection(forward, contact.normal, forward);
        // This order gives +x on flat ground: up (0, 1, 0) crossed with forward (0, 0, 1) is (1,
        // 0, 0).
        state.lateral = contact.normal.cross(state.longitudinal).normalized();
        const btVector3 tireVelocity = m_Body.VelocityAt(tirePoint) - GroundVelocityAt(contact, tirePoint);
        const btScalar vLong = tireVelocity.dot(state.longitudinal);
        const btScalar vLat = tireVelocity.dot(state.lateral);
        // The floor keeps the slip finite as the vehicle comes to rest.
        const btScalar denominator = std::max(std::fabs(vLong), m_Sim.getMinLongSlipDenominator());
        const btScalar omega = m_Dyn.getWheelRotationSpeed(w);
        const btScalar radius = std::max(wheel.mRadius, kTinyLength);
        // Positive when the tire runs faster than the ground, negative when braking. At 10 m/s, a
        // wheel of radius 0.5 spinning at 22 gives (11 - 10) / 10 = 0.1, and a locked one gives
        // -1.
        state.longSlip = (omega * radius - vLong) / denominator;
        // An angle in radians. Taking the size of vLong keeps it within a quarter turn either way
        // and stops reversing from flipping it. Sliding sideways at 1 m/s with no forward speed
        // gives atan2(1, 0.5), about 1.11.
        state.latSlip = std::atan2(vLat, std::max(std::fabs(vLong), kMinLatSlipDenominator));

        // These stay zero when no tire function is set; the wheel then feels its damping alone and
        // the body only the suspension.
        PxF32 wheelTorque = 0.0f, longForce = 0.0f, latForce = 0.0f, align = 0.0f;
        const PxVehicleTireLoadFilterData& filter = m_Sim.getTireLoadFilterData();
        const PxReal restLoad = std::max(suspension.mSprungMass * m_Gravity, kTinyLength);
        // Load as a multiple of the wheel's resting load, held to the filter's range: 5900 over
        // 4000 is 1.475 before clamping.
        const PxReal normalised = std::clamp(load / restLoad, filter.mMinNormalisedLoad, filter.mMaxNormalisedLoad);
        const PxReal gravity = std::max(m_Gravity, kTinyLength);
        if (PxVehicleComputeTireForce tire = m_Dyn.getTireForceShaderFunction())
            tire(m_Dyn.getTireForceShaderData(w), state.friction, state.longSlip, state.latSlip, 0.0f, omega, radius,
                 1.0f / radius, restLoad, normalised, load, gravity, 1.0f / gravity, wheelTorque, longForce, latForce,
                 align);

        const btScalar inertia = std::max(wheel.mMOI, kTinyLength);
        btScalar nextOmega = omega + h * (wheelTorque - wheel.mDampingRate * omega) / inertia;
        // The spin at which the tire neither drives nor drags. If the wheel was at 22, rolling is
        // 20 and the torque would take it to 18, the differences 2 and -2 have opposite signs and
        // the speed becomes 20.
        const btScalar rolling = vLong / radius;
        // The torque pulls the wheel towards rolling; it never overshoots.
        if ((omega - rolling) * (nextOmega - rolling) < 0.0f)
            nextOmega = rolling;
        m_Dyn.setWheelRotationSpeed(w, nextOmega);

        // A sideways impulse never more than stops the wheel's share of the
        // contact's sideways motion, so stiff grip on a light body settles
        // instead of ringing.
        btScalar lateralImpulse = latForce * h;
        // All grounded wheels act on the same old state, so each may cancel only its part of the
        // slide. With a response of 0.001 and four wheels this is 0.004; sliding at 2 m/s limits
        // the impulse to 500, which removes 0.5 m/s per wheel.
        const btScalar response = m_Body.ResponseAt(tirePoint, state.lateral) * static_cast<btScalar>(m_Grounded);
        // A body that the impulse cannot move has a response of zero, which must not be divided
        // by.
        if (response > 0.0f)
            lateralImpulse = std::clamp(lateralImpulse, -std::fabs(vLat) / response, std::fabs(vLat) / response);
        // The suspension pushes along its own travel direction, not along the ground's normal.
        next.ApplyImpulse(-down * (state.springForce * h), suspensionPoint);
        next.ApplyImpulse(state.longitudinal * (longForce * h) + state.lateral * lateralImpulse, tirePoint);
    }

    const PxVehicleWheelsSimData& m_Sim;
    PxVehicleWheelsDynData& m_Dyn;
    PxRigidDynamic& m_Actor;
    // Members are initialised in the order they are declared, and this one and m_Pose read
    // m_Actor, so they must stay below it.
    BodyState m_Body;
    btTransform m_Pose;
    btVector3 m_MassOrigin;
    btScalar m_Gravity;
    PxU32 m_Grounded = 0;
    WheelContact m_Contacts[PX_MAX_NB_WHEELS];
    WheelStep m_Steps[PX_MAX_NB_WHEELS];
};

// Decides whether a vehicle takes part. The raycasts and the updates both ask, and a vehicle that
// starts to qualify between the two has null rays and is stepped as if in the air.
bool Steps(const PxVehicleNoDrive& vehicle)
{
    PxRigidDynamic* actor = vehicle.getRigidDynamicActor();
    return actor != nullptr && actor->getScene() != nullptr && !actor->isSleeping() &&
           !(actor->getRigidBodyFlags() & PxRigidBodyFlag::eKINEMATIC);
}
}  // namespace

PxBatchQuery::PxBatchQuery(const PxScene& scene, const PxBatchQueryDesc& desc)
    : m_Scene(scene), m_Desc(desc), m_Rays(static_cast<Ray*>(kit::Allocate(sizeof(Ray) * desc.maxNbRaycasts, "rays")))
{}

// Checks the description before anything is allocated and answers null if it is unusable. The
// result buffer stays the caller's and has to outlive the batch's use of it.
PxBatchQuery* PxCreateBatchQuery(const PxScene& scene, const PxBatchQueryDesc& desc)
{
    if (!desc.isValid())
    {
        PX_KIT_INVALID_PARAMETER("PxScene::createBatchQuery(): no result buffer or no room for rays");
        return nullptr;
    }
    return kit::New<PxBatchQuery>(scene, desc);
}

void PxBatchQuery::release()
{
    // The ray storage has to go first, since the pointer to it lives in the object deleted next.
    kit::Deallocate(m_Rays);
    kit::Delete(this);
}

void PxBatchQuery::raycast(const PxVec3& origin, const PxVec3& unitDir, PxReal distance, const PxFilterData& filterData,
                           void* userData)
{
    // Missing storage is treated like a full batch. A refused ray leaves the queue as it was and
    // gets no result entry.
    if (m_Rays == nullptr || m_Queued >= m_Desc.maxNbRaycasts)
    {
        PX_KIT_INVALID_PARAMETER("PxBatchQuery::raycast(): more rays than the batch has room for");
        return;
    }
    m_Rays[m_Queued] = Ray{origin, unitDir, distance, filterData};
    // Ray and result share an index. The user data is stored now and execute leaves it alone, so
    // it is there when the results are read.
    m_Desc.userRaycastResultBuffer[m_Queued].userData = userData;
    ++m_Queued;
}

// Casts the queued rays in order on the calling thread and writes each answer to the entry of the
// same index.
void PxBatchQuery::execute()
{
    for (PxU32 i = 0; i < m_Queued; ++i)
    {
        const Ray& ray = m_Rays[i];
        PxRaycastQueryResult& result = m_Desc.userRaycastResultBuffer[i];
        PxRaycastBuffer hit;
        const PxQueryFilterData filter(PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC | PxQueryFlag::ePREFILTER);
        // The pre-filter flag goes with a callback, so a batch without a shader uses a plain
        // filter that asks for none.
        if (m_Desc.preFilterShader != nullptr)
        {
            ShaderFilter callback(m_Desc.preFilterShader, ray.filterData);
            m_Scene.raycast(ray.origin, ray.direction, ray.distance, hit, PxHitFlag::eDEFAULT, filter, &callback);
        }
        else
            m_Scene.raycast(ray.origin, ray.direction, ray.distance, hit, PxHitFlag::eDEFAULT,
                            PxQueryFilterData(PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC));
        // The block is copied even after a miss, so readers must check hasBlock first, as
        // ContactOf does.
        result.hasBlock = hit.hasBlock;
        result.block = hit.block;
    }
    // Empties the queue for the next batch, whose results overwrite these from the first entry on.
    m_Queued = 0;
}

// Casts one ray per enabled wheel and leaves each vehicle pointers into results, which
// PxVehicleUpdates reads next. The results must therefore stay in place and unchanged until that
// call.
void PxVehicleSuspensionRaycasts(PxBatchQuery* batchQuery, PxU32 vehicleCount, PxVehicleNoDrive** vehicles,
                                 PxU32 resultCount, PxRaycastQueryResult* results)
{
    if (batchQuery == nullptr || (vehicleCount > 0 && (vehicles == nullptr || results == nullptr)))
    {
        PX_KIT_INVALID_PARAMETER("PxVehicleSuspensionRaycasts(): no batch query, vehicles or results");
        return;
    }
    // Room is demanded per vehicle in groups of four, so vehicles with 4 and 6 wheels need 4 + 8 =
    // 12 entries. The rays themselves are queued without gaps.
    PxU32 needed = 0;
    for (PxU32 v = 0; v < vehicleCount; ++v)
        needed += AlignedWheelCount(vehicles[v]->getNbWheels());
    // The batch writes to its own buffer while the vehicles point into results, so the two have to
    // be the same array.
    if (needed > resultCount || needed > batchQuery->getDesc().maxNbRaycasts ||
        batchQuery->getDesc().userRaycastResultBuffer != results)
    {
        PX_KIT_INVALID_PARAMETER("PxVehicleSuspensionRaycasts(): the results have no room for every wheel");
        return;
    }
    for (PxU32 v = 0; v < vehicleCount; ++v)
    {
        PxVehicleNoDrive& vehicle = *vehicles[v];
        const PxVehicleWheelsSimData& data = vehicle.mWheelsSimData;
        const bool casts = Steps(vehicle);
        const btTransform pose = casts ? kit::ToBullet(vehicle.mActor->getGlobalPose()) : btTransform::getIdentity();
        const btVector3 massOrigin = casts ? kit::ToBullet(vehicle.mActor->getCMassLocalPose().p) : btVector3(0, 0, 0);
        for (PxU32 w = 0; w < data.getNbWheels(); ++w)
        {
            // Cleared first, so that a wheel that casts no ray does not keep a pointer from an
            // earlier call.
            vehicle.mRayResults[w] = nullptr;
            if (!casts || data.getIsWheelDisabled(w))
                continue;
            const PxVehicleSuspensionData& suspension = data.getSuspensionData(w);
            const btVector3 direction = (pose.getBasis() * kit::ToBullet(data.getSuspTravelDirection(w))).normalized();
            const btVector3 centre = pose * (massOrigin + kit::ToBullet(data.getWheelCentreOffset(w)));
            // Starts where the wheel centre sits at full compression, so ground that has pushed
            // the wheel up is still ahead of the ray.
            const btVector3 start = centre - direction * suspension.mMaxCompression;
            // Reaches the tire's lowest point at full droop: 0.3 of compression, 0.2 of droop and
            // a radius of 0.5 make 1.0.
            const PxReal length = suspension.mMaxCompression + suspension.mMaxDroop + data.getWheelData(w).mRadius;
            vehicle.mRayStarts[w] = kit::FromBullet(start);
            // Taken before the ray is queued, because queuing moves the count on to the next
            // entry.
            vehicle.mRayResults[w] = &results[batchQuery->getNbQueued()];
            batchQuery->raycast(kit::FromBullet(start), kit::FromBullet(direction), length,
                                data.getSceneQueryFilterData(w), &vehicle);
        }
    }
    batchQuery->execute();
}

// Expects PxVehicleSuspensionRaycasts to have run first for the same vehicles; a wheel without a
// ray result is stepped as if in the air.
void PxVehicleUpdates(PxReal dt, const PxVec3& gravity, const PxVehicleDrivableSurfaceToTireFrictionPairs& frictions,
                      PxU32 vehicleCount, PxVehicleNoDrive** vehicles, PxVehicleWheelQueryResult* results)
{
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0.0f) || vehicles == nullptr)
        return;
    for (PxU32 v = 0; v < vehicleCount; ++v)
    {
        PxVehicleNoDrive& vehicle = *vehicles[v];
        // A skipped vehicle's entry in results is left as the caller had it.
        if (!Steps(vehicle))
            continue;
        VehicleStepper stepper(vehicle, vehicle.mRayResults, kit::ToBullet(gravity), frictions);
        stepper.Advance(dt);
        // Results are optional, both as a whole and per vehicle, and use the same index as the
        // vehicles.
        if (results != nullptr && results[v].wheelQueryResults != nullptr)
            stepper.Fill(results[v].wheelQueryResults, results[v].nbWheelQueryResults, vehicle.mRayStarts);
        // Each set of rays serves one update. A second update without new raycasts finds nulls
        // rather than hits from an older pose or a reused buffer.
        for (PxRaycastQueryResult*& ray : vehicle.mRayResults)
            ray = nullptr;
    }
}
}  // namespace physx
