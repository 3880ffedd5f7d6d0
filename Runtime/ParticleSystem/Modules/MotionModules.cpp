// The motion modules: their stored forms and their per-step updates.
#include "Runtime/ParticleSystem/Modules/MotionModules.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ParticleSystem/CurveIntegration.h"
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/Modules/ModuleClamps.h"
#include "Runtime/ParticleSystem/Modules/ModuleCurveLoops.h"
#include "Runtime/Terrain/WindZone.h"

namespace
{
// Turns curves and wind into changes of particle velocity, either step by step or in closed form
// over a particle's whole age. Velocity over lifetime goes into moduleVelocity, while force and
// wind change velocity, which lasts from step to step. The speed limit works on the sum of the
// two, so it has to run after the modules that fill them. The closed forms draw the same random
// values per particle as the curve loops, from its seed and the module's offset. Wind needs its
// zones gathered before the update that reads them.
constexpr float kMinClampedSpeed = 0.00001f;
constexpr float kDefaultDampen = 1.0f;
constexpr float kMinWindDistance = 0.00001f;
constexpr float kWindPi = 3.1415927f;
// Brings the sum of three cosines, which lies in [-3, 3], to about [-1, 1].
constexpr float kWindPulseWeight = 0.333f;

// A system that moves with its transform simulates in local space, so the negated flag tells
// whether the simulation space is the world.
ModuleSpace SpaceOf(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback, bool inWorldSpace)
{
    return ModuleSpaceTransform(!config.moveWithTransform, inWorldSpace, playback.localToWorld);
}

// A dampen of 1 gives the limit and 0 leaves the value. With value 10, limit 4 and dampen 0.25 the
// result is 1 + 7.5 = 8.5. The share is taken once per call and does not depend on the step's
// length.
float Dampened(float value, float limit, float dampen) { return limit * dampen + value * (1.0f - dampen); }

// The three axes' integrals of one order, prepared once per loop.
struct AxisIntegrals
{
    AxisIntegrals(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z, CurveIntegral::Order order)
        : x(x, order), y(y, order), z(z, order)
    {}
    // The integrals run over the normalized age, so the caller multiplies by the lifetime once for
    // a single integral and twice for a double one. r holds one random value per axis.
    Vector3f Evaluate(float t, const Vector3f& r) const
    {
        return Vector3f(x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z));
    }
    CurveIntegral x, y, z;
};

// Per axis the range scaled by `scale`; a box in world space is turned into
// the local space by the emitter's rotation and scale alone.
MinMaxAABB DisplacementBox(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z, CurveIntegral::Order order,
                           float scale, bool inWorldSpace, const Matrix4x4f& worldToLocal)
{
    // The order must match the caller's scale: the single integral goes with the lifetime, the
    // double one with its square.
    auto range = [order](const MinMaxCurve& c) {
        return order == CurveIntegral::kSingle ? c.GetIntegralRange() : c.GetDoubleIntegralRange();
    };
    const ValueRange rx = range(x), ry = range(y), rz = range(z);
    const MinMaxAABB box{Vector3f(rx.min, ry.min, rz.min) * scale, Vector3f(rx.max, ry.max, rz.max) * scale};
    if (!inWorldSpace)
        return box;
    // A displacement has no origin. Keeping the translation would shift the box by the emitter's
    // position.
    Matrix4x4f linear = worldToLocal;
    for (int row = 0; row < 3; ++row)
        linear.Get(row, 3) = 0.0f;
    return TransformAABBSlow(box, linear);
}
}  // namespace

void VelocityModule::Update(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                            ParticleBuffer& particles, size_t first, size_t end)
{
    // The loop hands over vectors already in simulation space. They are added, not assigned, so
    // what is already in moduleVelocity stays.
    ForEachCurveVector(x, y, z, kVelocityRandomOffset, particles, first, end, SpaceOf(config, playback, inWorldSpace),
                       [&particles](size_t i, const Vector3f& v) { particles.moduleVelocity[i] += v; });
}

void VelocityModule::ApplyClosedForm(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                                     ParticleBuffer& particles)
{
    // Taken once from the current matrix, so the whole past path is turned by the emitter's
    // present orientation.
    const ModuleSpace space = SpaceOf(config, playback, inWorldSpace);
    const AxisIntegrals integrals(x, y, z, CurveIntegral::kSingle);
    for (size_t i = 0; i < particles.GetCount(); ++i)
    {
        const float t = NormalizedAge(particles, i);
        // The same seed and offset as in Update, so a particle rebuilt here gets the random values
        // it would have had when stepped.
        const Vector3f r = ParticleRandomAxes(particles.randomSeed[i], kVelocityRandomOffset);
        // The lifetime turns normalized age back into seconds. A constant velocity of 2 at half of
        // a 5 second life integrates to 1, and 1 * 5 = 5 units, the same as 2 * 2.5 seconds.
        particles.position[i] += ToSimulationSpace(space, integrals.Evaluate(t, r) * particles.startLifetime[i]);
        const Vector3f velocity(x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z));
        particles.moduleVelocity[i] += ToSimulationSpace(space, velocity);
    }
}

MinMaxAABB VelocityModule::GetDisplacementBounds(const Matrix4x4f& worldToLocal, float lifetime) const
{
    return DisplacementBox(x, y, z, CurveIntegral::kSingle, lifetime, inWorldSpace, worldToLocal);
}

void ForceModule::ApplyClosedForm(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                                  ParticleBuffer& particles) const
{
    const ModuleSpace space = SpaceOf(config, playback, inWorldSpace);
    const AxisIntegrals once(x, y, z, CurveIntegral::kSingle);
    const AxisIntegrals twice(x, y, z, CurveIntegral::kDouble);
    for (size_t i = 0; i < particles.GetCount(); ++i)
    {
        const float t = NormalizedAge(particles, i);
        const float lifetime = particles.startLifetime[i];
        const Vector3f r = ParticleRandomAxes(particles.randomSeed[i], kForceRandomOffset);
        // Two integrations over normalized age need the lifetime squared. A constant force of 2 at
        // half of a 4 second life gives 0.25 * 16 = 4 units, which is half of 2 * 2 * 2. The
        // velocity below gets 1 * 4 = 4.
        particles.position[i] += ToSimulationSpace(space, twice.Evaluate(t, r) * (lifetime * lifetime));
        particles.velocity[i] += ToSimulationSpace(space, once.Evaluate(t, r) * lifetime);
    }
}

MinMaxAABB ForceModule::GetDisplacementBounds(const Matrix4x4f& worldToLocal, float lifetime) const
{
    return DisplacementBox(x, y, z, CurveIntegral::kDouble, lifetime * lifetime, inWorldSpace, worldToLocal);
}

void ForceModule::Update(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                         ParticleBuffer& particles, size_t first, size_t end, float dt)
{
    const ModuleSpace space = SpaceOf(config, playback, inWorldSpace);
    // Without the flag a particle keeps its random values for life. With it, the values change on
    // every step.
    if (!randomizePerFrame)
    {
        ForEachCurveVector(x, y, z, kForceRandomOffset, particles, first, end, space,
                           [&particles, dt](size_t i, const Vector3f& f) { particles.velocity[i] += f * dt; });
        return;
    }
    for (size_t i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles, i);
        // Three separate statements fix which draw goes to which axis, since the order in which
        // function arguments are evaluated is unspecified. The generator moves on by three for
        // each particle whatever the curves' modes, so results depend on the order in which
        // particles are visited.
        const float rx = RandomBitsTo01(random.Next());
        const float ry = RandomBitsTo01(random.Next());
        const float rz = RandomBitsTo01(random.Next());
        const Vector3f force(x.Evaluate(t, rx), y.Evaluate(t, ry), z.Evaluate(t, rz));
        particles.velocity[i] += ToSimulationSpace(space, force) * dt;
    }
}

void ExternalForcesModule::GatherWindZones(double timeSinceSceneLoad)
{
    m_Zones.clear();
    const float time = static_cast<float>(timeSinceSceneLoad);
    const WindZoneNode& head = GetActiveWindZones();
    // The list is a ring whose head carries no zone, so the walk ends on returning to it.
    for (const WindZoneNode* node = head.next; node != &head; node = node->next)
    {
        WindZone& zone = *node->zone;
        // A zone without a game object or a transform has no place or direction and is left out.
        Transform* transform = zone.GetGameObjectPtr() != nullptr ? zone.GetGameObject().QueryTransform() : nullptr;
        if (transform == nullptr)
            continue;
        const Matrix4x4f localToWorld = transform->GetLocalToWorldMatrix();
        const float main = FiniteOr(zone.m_WindMain, WindZone::kDefaultWindMain);
        const float magnitude = FiniteOr(zone.m_WindPulseMagnitude, WindZone::kDefaultPulseMagnitude);
        const float theta = time * kWindPi * FiniteOr(zone.m_WindPulseFrequency, WindZone::kDefaultPulseFrequency);
        // Three cosines at unrelated rates make an uneven gust. At time 0 the pulse is 0.999, so a
        // main wind of 2 with magnitude 0.5 has strength 2 * (0.4995 + 1) = 2.999.
        const float pulse = (std::cos(theta) + std::cos(0.375f * theta) + std::cos(0.05f * theta)) * kWindPulseWeight;
        // Finite values may still multiply past the float's range: such a
        // zone pushes nothing rather than make every velocity infinite.
        const float strength = main * (magnitude * pulse + 1.0f);
        m_Zones.push_back(WindZoneRecord{
            transform->GetPosition(), Vector3f(localToWorld.Get(0, 2), localToWorld.Get(1, 2), localToWorld.Get(2, 2)),
            zone.m_Mode, FiniteOr(zone.m_Radius, WindZone::kDefaultRadius), FiniteOr(strength, 0.0f)});
    }
}

void ExternalForcesModule::Update(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                                  ParticleBuffer& particles, size_t first, size_t end, float dt) const
{
    // Zones are recorded in world space, but velocities and positions are in simulation space,
    // which is local when the system moves with its transform.
    Matrix4x4f toSimulation;
    if (config.moveWithTransform)
        toSimulation = playback.worldToLocal;
    else
        toSimulation.SetIdentity();
    AABB bounds;
    bounds.center = (playback.boundsMin + playback.boundsMax) * 0.5f;
    bounds.extents = (playback.boundsMax - playback.boundsMin) * 0.5f;
    for (const WindZoneRecord& zone : m_Zones)
    {
        const float strength = zone.strength * multiplier;
        if (zone.mode == WindZone::kDirectional)
        {
            // Directional wind has no falloff, so one push serves every particle in the range.
            const Vector3f push = toSimulation.MultiplyVector3(zone.direction) * (strength * dt);
            for (size_t i = first; i < end; ++i)
                particles.velocity[i] += push;
            continue;
        }
        // A zone of no size pushes nothing: its falloff would divide by 0.
        if (zone.mode != WindZone::kSpherical || !(zone.radius > 0.0f))
            continue;
        const Vector3f centre = toSimulation.MultiplyPoint3(zone.position);
        // Spares the loop over the particles when the sphere misses the system's bounds.
        if (!IntersectAABBSphere(bounds, Sphere{centre, zone.radius}))
            continue;
        for (size_t i = first; i < end; ++i)
        {
            const Vector3f towards = centre - particles.position[i];
            const float distance = Magnitude(towards);
            // At the centre there is no direction, and the division below would be by 0.
            if (distance <= kMinWindDistance)
                continue;
            // The falloff 1 - f * f is 0.75 at half the radius and 0 from the radius outwards.
            // Dividing by the distance cancels the length of towards, so strength 2 at half the
            // radius with dt 0.02 changes the speed by 0.03.
            const float f = std::min(distance / zone.radius, 1.0f);
            particles.velocity[i] += towards * (strength * (1.0f - f * f) * dt / distance);
        }
    }
}

void ClampVelocityModule::Update(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                                 ParticleBuffer& particles, size_t first, size_t end)
{
    if (!separateAxis)
    {
        ForEachCurveValue(
            magnitude, kClampVelocityRandomOffset, particles, first, end,
            [&particles](size_t i) { return NormalizedAge(particles, i); },
            [&](size_t i, float limit) {
                // The limit applies to the whole movement, so moduleVelocity must already hold
                // this step's value.
                const Vector3f v = particles.velocity[i] + particles.moduleVelocity[i];
                const float speed = Magnitude(v);
                const float clamped = speed > limit ? Dampened(speed, limit, dampen) : speed;
                // A speed near 0 gives no usable direction, so the total becomes zero instead of
                // being divided by it.
                const Vector3f direction = speed > kMinClampedSpeed ? v / speed : Vector3f(0, 0, 0);
                // Only velocity is written, so the module's part is taken off again. Along one
                // axis, velocity 10 and module velocity 2 with limit 6 and dampen 0.5 go from 12
                // to 9, and 7 is stored.
                particles.velocity[i] = direction * clamped - particles.moduleVelocity[i];
            });
        return;
    }
    // The limits hold in their own space: the velocity goes there with the
    // inverse of the module matrix, is clamped, and comes back with it.
    const ModuleSpace toSimulation = SpaceOf(config, playback, inWorldSpace);
    // The copy also carries the converted flag, so when the spaces agree both directions pass
    // vectors through unchanged.
    ModuleSpace toLimits = toSimulation;
    if (toSimulation.converted && !InvertMatrix4x4Affine(toSimulation.matrix, toLimits.matrix))
        toLimits.matrix.SetIdentity();
    for (size_t i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles, i);
        const Vector3f r = ParticleRandomAxes(particles.randomSeed[i], kClampVelocityRandomOffset);
        const float limits[3] = {x.Evaluate(t, r.x), y.Evaluate(t, r.y), z.Evaluate(t, r.z)};
        const Vector3f v = ToSimulationSpace(toLimits, particles.velocity[i] + particles.moduleVelocity[i]);
        float c[3] = {v.x, v.y, v.z};
        // The size is compared and the sign put back: -5 against a limit of 3 with dampen 0.5
        // becomes -4. Axes are limited independently, so the direction of movement can change.
        for (int axis = 0; axis < 3; ++axis)
            if (std::fabs(c[axis]) > limits[axis])
                c[axis] = std::copysign(Dampened(std::fabs(c[axis]), limits[axis], dampen), c[axis]);
        // moduleVelocity is in simulation space, so it is subtracted only after the conversion
        // back.
        particles.velocity[i] =
            ToSimulationSpace(toSimulation, Vector3f(c[0], c[1], c[2])) - particles.moduleVelocity[i];
    }
}

template <class TransferFunction>
void VelocityModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(x);
    TRANSFER(y);
    TRANSFER(z);
    TRANSFER(inWorldSpace);
    transfer.Align();
}

template <class TransferFunction>
void ForceModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(x);
    TRANSFER(y);
    TRANSFER(z);
    TRANSFER(inWorldSpace);
    TRANSFER(randomizePerFrame);
    // The bools take single bytes, so padding follows them to keep later data aligned.
    transfer.Align();
}

template <class TransferFunction>
void ExternalForcesModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(multiplier);
}

template <class TransferFunction>
void ClampVelocityModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(x);
    TRANSFER(y);
    TRANSFER(z);
    TRANSFER(magnitude);
    TRANSFER(separateAxis);
    TRANSFER(inWorldSpace);
    // Must stay between the bools and dampen, so that the float starts on an aligned position.
    transfer.Align();
    TRANSFER(dampen);
    // Only loaded values are corrected; writing leaves the module as it is.
    if constexpr (TransferFunction::kIsReading)
        CheckConsistency();
}

void ClampVelocityModule::CheckConsistency()
{
    // std::clamp would let a NaN through, so it is replaced first. A dampen above 1 would
    // overshoot the limit: 2 with value 10 and limit 4 gives -2.
    dampen = std::clamp(FiniteOr(dampen, kDefaultDampen), 0.0f, 1.0f);
    // Speeds are compared as sizes, so a negative scalar makes no sense as a limit. The helper
    // bakes each curve again, which keeps the baked form in step with the scalar.
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude})
        ClampCurveScalarNonNegative(*curve);
}

#include "Runtime/Objects/ObjectTransfers.h"
// The Transfer templates are defined in this source file, so they must be instantiated here for
// other sources to link against them.
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(VelocityModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ForceModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ExternalForcesModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ClampVelocityModule);
