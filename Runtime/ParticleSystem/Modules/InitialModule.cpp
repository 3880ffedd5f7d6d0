// The initial module's clamps, gravity and the start values of new particles.
#include "Runtime/ParticleSystem/Modules/InitialModule.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/ParticleBuffer.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);
// Compared with a squared length, so it skips velocity changes shorter than about 0.0001 per step.
constexpr float kNegligibleGravityStep = 9.999999e-9f;
constexpr float kMinParticleLifetime = 1e-5f;
// Shared by all initial modules. It is atomic so that when several threads update at once, just
// one of them logs.
std::atomic<bool> s_WarnedMissingPhysics{false};

// std::clamp hands a NaN back unchanged, hence the separate test.
float ClampScalar(float value, float low, float high) { return std::isnan(value) ? low : std::clamp(value, low, high); }
}  // namespace

// Saturates before the cast, since converting an out-of-range float to an integer is undefined.
// The added half rounds to nearest: 0.5 gives 32768.
uint32_t GradientTimeOf(float normalizedTime)
{
    if (!(normalizedTime > 0.0f))
        return 0;
    if (normalizedTime >= 1.0f)
        return 65535;
    return static_cast<uint32_t>(normalizedTime * 65535.0f + 0.5f);
}

template <class TransferFunction>
void InitialModule::Transfer(TransferFunction& transfer)
{
    // Set before the base transfer so that a write stores the module as on, and again after it so
    // that a stored "off" cannot disable it.
    enabled = true;
    TransferBase(transfer);
    enabled = true;
    TRANSFER(startLifetime);
    TRANSFER(startSpeed);
    TRANSFER(startColor);
    TRANSFER(startSize);
    TRANSFER(startRotation);
    TRANSFER(gravityModifier);
    TRANSFER(inheritVelocity);
    TRANSFER(maxNumParticles);
    if constexpr (TransferFunction::kIsReading)
        CheckConsistency();
}

void InitialModule::CheckConsistency()
{
    // Limits the scalar only; the two creation paths floor the evaluated lifetime again.
    startLifetime.scalar = ClampScalar(startLifetime.scalar, kMinLifetime, kMaxLifetime);
    startLifetime.baked = startLifetime.Bake(startLifetime.scalar);
    startSize.scalar = ClampScalar(startSize.scalar, 0.0f, std::numeric_limits<float>::max());
    startSize.baked = startSize.Bake(startSize.scalar);
    maxNumParticles = std::max(maxNumParticles, 0);
}

void InitialModule::ResetSeed(const ParticleSystemConfig& config)
{
    random.Seed(ResolveParticleSeed(config.randomSeed));
}

void InitialModule::ResetGravityWarningForTests() { s_WarnedMissingPhysics = false; }

// Scales world gravity by the modifier and, when the system moves with its transform, turns it
// into local space, where the particle velocities then live.
Vector3f InitialModule::GetGravity(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback) const
{
    Vector3f gravity = kDefaultGravity;
    // The modifier is tested before the exchange, so a system without gravity does not use up the
    // one warning.
    if (IPhysics* physics = GetIPhysics())
        gravity = physics->GetGravity();
    else if (gravityModifier != 0.0f && !s_WarnedMissingPhysics.exchange(true))
        LogWarning("The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a default "
                   "value for gravity. Disable stripping in Player Settings to fix this.");
    gravity *= gravityModifier;
    if (config.moveWithTransform)
        gravity = playback.worldToLocal.MultiplyVector3(gravity);
    return gravity;
}

void InitialModule::Update(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                           ParticleBuffer& particles, size_t first, size_t end, float dt) const
{
    // Gravity is the same for the whole range, so it is worked out once per call.
    const Vector3f step = GetGravity(config, playback) * dt;
    if (SqrMagnitude(step) > kNegligibleGravityStep)
        for (size_t i = first; i < end; ++i)
            particles.velocity[i] += step;
    // The rotation modules add to the angular velocity, so this has to run before them in a step;
    // otherwise the spin of earlier steps would pile up.
    std::fill(particles.moduleVelocity + first, particles.moduleVelocity + end, Vector3f(0, 0, 0));
    if (float* angular = particles.angularVelocity())
        std::fill(angular + first, angular + end, 0.0f);
}

// One draw feeds colour, size, rotation and lifetime, so these vary together: a particle high in
// its size range is also high in its lifetime range. The velocity is only the frame's forward axis
// here; the start speed is not applied.
float InitialModule::WriteStartValues(const StartFrame& frame, ParticleBuffer& particles, size_t i)
{
    const uint32_t bits = random.Next();
    const float r = RandomBitsTo01(bits);
    particles.color[i] = startColor.Evaluate(frame.gradientTime, RandomBitsToByte(bits));
    particles.size[i] = std::max(startSize.Evaluate(frame.u, r), 0.0f);
    particles.rotation[i] = startRotation.Evaluate(frame.u, r);
    particles.position[i] = frame.origin;
    particles.velocity[i] = frame.forward;
    particles.moduleVelocity[i] = Vector3f(0, 0, 0);
    if (float* angular = particles.angularVelocity())
        angular[i] = 0.0f;
    if (Vector3f* axis = particles.rotationAxis())
        axis[i] = Vector3f(0, 0, 1);
    // Slots are reused, and a leftover carry would make the new particle's birth children emit
    // early.
    for (int k = 0; k < particles.GetEmitAccumulatorCount(); ++k)
        particles.emitAccumulator[k][i] = 0.0f;
    return startLifetime.Evaluate(frame.u, r);
}

InitialModule::StartFrame InitialModule::MakeStartFrame(const ParticleSystemConfig& config,
                                                        const Matrix4x4f& emissionMatrix, float time)
{
    StartFrame frame;
    // Emission at 2.5 s in a 5 s system gives u = 0.5.
    frame.u = time / config.lengthInSec;
    frame.gradientTime = GradientTimeOf(frame.u);
    // Column 3 of the matrix is its translation and column 2 its z axis.
    frame.origin = Vector3f(emissionMatrix.Get(0, 3), emissionMatrix.Get(1, 3), emissionMatrix.Get(2, 3));
    frame.forward = Vector3f(emissionMatrix.Get(0, 2), emissionMatrix.Get(1, 2), emissionMatrix.Get(2, 2));
    return frame;
}

// Each particle takes two draws, start values first and then its seed. Changing that order or
// number changes the particles that a given system seed produces.
void InitialModule::InitializeParticles(const ParticleSystemConfig& config, ParticleBuffer& particles,
                                        const Matrix4x4f& emissionMatrix, size_t first, float time)
{
    const StartFrame frame = MakeStartFrame(config, emissionMatrix, time);
    for (size_t i = first; i < particles.GetCount(); ++i)
    {
        const float lifetime = std::max(WriteStartValues(frame, particles, i), kMinParticleLifetime);
        particles.lifetime[i] = particles.startLifetime[i] = lifetime;
        particles.randomSeed[i] = random.Next();
    }
}

// Rebuilds particles emitted in the past as they stand now: each one's elapsed time is taken off
// its lifetime, and the survivors are packed from first on. Positions and velocities are still
// those of the start.
size_t InitialModule::CreateBatchParticles(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                                           ParticleBuffer& particles, const RecordedEmission& batch, size_t first)
{
    MOXEL_ASSERT(first + static_cast<size_t>(std::max(batch.count, 0)) <= particles.GetCount());
    Matrix4x4f emission;
    // Particles that move with the transform are stored in local space, so they start from the
    // identity frame.
    if (config.moveWithTransform)
        emission.SetIdentity();
    else
        emission = playback.localToWorld;
    const StartFrame frame = MakeStartFrame(config, emission, batch.time);
    size_t end = first;
    for (int32_t j = 0; j < batch.count; ++j)
    {
        const float lifetime = std::max(WriteStartValues(frame, particles, end), 0.0f);
        // The spread particles come first in the batch. From interpolatedCount on come the burst
        // particles, which all have the batch's own age.
        const float spread = static_cast<uint64_t>(j) < batch.interpolatedCount ? 1.0f : 0.0f;
        // With an age of 1, a carry of 0.5 and a spacing step of 0.1, particle 2 is 1 + 2.5 * 0.1
        // = 1.25 old; a lifetime of 3 leaves it 1.75.
        const float elapsed = batch.age + (static_cast<float>(j) + batch.carry) * batch.spacingStep * spread;
        const float remaining = lifetime - elapsed;
        // The slot is not advanced, so the next particle overwrites these start values. A dropped
        // particle has used one draw, not two.
        if (remaining < 0.0f)
            continue;
        particles.lifetime[end] = remaining;
        particles.startLifetime[end] = lifetime;
        particles.randomSeed[end] = random.Next();
        ++end;
    }
    return end;
}

#include "Runtime/Objects/ObjectTransfers.h"
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(InitialModule);
