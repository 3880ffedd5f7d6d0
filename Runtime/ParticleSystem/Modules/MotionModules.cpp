// The motion modules: their stored forms and their per-step updates.
#include "Runtime/ParticleSystem/Modules/MotionModules.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/Modules/ModuleClamps.h"
#include "Runtime/ParticleSystem/Modules/ModuleCurveLoops.h"

namespace
{
constexpr float kMinClampedSpeed = 0.00001f;
constexpr float kDefaultDampen = 1.0f;

ModuleSpace SpaceOf(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback, bool inWorldSpace)
{
    return ModuleSpaceTransform(!config.moveWithTransform, inWorldSpace, playback.localToWorld);
}

float Dampened(float value, float limit, float dampen) { return limit * dampen + value * (1.0f - dampen); }
}  // namespace

void VelocityModule::Update(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                            ParticleBuffer& particles, size_t first, size_t end)
{
    ForEachCurveVector(x, y, z, kVelocityRandomOffset, particles, first, end, SpaceOf(config, playback, inWorldSpace),
                       [&particles](size_t i, const Vector3f& v) { particles.moduleVelocity[i] += v; });
}

void ForceModule::Update(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                         ParticleBuffer& particles, size_t first, size_t end, float dt)
{
    const ModuleSpace space = SpaceOf(config, playback, inWorldSpace);
    if (!randomizePerFrame)
    {
        ForEachCurveVector(x, y, z, kForceRandomOffset, particles, first, end, space,
                           [&particles, dt](size_t i, const Vector3f& f) { particles.velocity[i] += f * dt; });
        return;
    }
    for (size_t i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles, i);
        const float rx = RandomBitsTo01(random.Next());
        const float ry = RandomBitsTo01(random.Next());
        const float rz = RandomBitsTo01(random.Next());
        const Vector3f force(x.Evaluate(t, rx), y.Evaluate(t, ry), z.Evaluate(t, rz));
        particles.velocity[i] += ToSimulationSpace(space, force) * dt;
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
                const Vector3f v = particles.velocity[i] + particles.moduleVelocity[i];
                const float speed = Magnitude(v);
                const float clamped = speed > limit ? Dampened(speed, limit, dampen) : speed;
                const Vector3f direction = speed > kMinClampedSpeed ? v / speed : Vector3f(0, 0, 0);
                particles.velocity[i] = direction * clamped - particles.moduleVelocity[i];
            });
        return;
    }
    // The limits hold in their own space: the velocity goes there with the
    // inverse of the module matrix, is clamped, and comes back with it.
    const ModuleSpace toSimulation = SpaceOf(config, playback, inWorldSpace);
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
        for (int axis = 0; axis < 3; ++axis)
            if (std::fabs(c[axis]) > limits[axis])
                c[axis] = std::copysign(Dampened(std::fabs(c[axis]), limits[axis], dampen), c[axis]);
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
    transfer.Align();
    TRANSFER(dampen);
    if constexpr (TransferFunction::kIsReading)
        CheckConsistency();
}

void ClampVelocityModule::CheckConsistency()
{
    dampen = std::clamp(FiniteOr(dampen, kDefaultDampen), 0.0f, 1.0f);
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude})
        ClampCurveScalarNonNegative(*curve);
}

#include "Runtime/Objects/ObjectTransfers.h"
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(VelocityModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ForceModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ExternalForcesModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ClampVelocityModule);
