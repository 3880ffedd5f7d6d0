/*
 * Decides how many particles an emitter spawns each frame and gives them their common starting
 * values. Emit turns the emission settings into a count, and SpawnParticles appends zeroed
 * particles, works out their base velocity and calls InitParticles, which a derived emitter fills
 * in with the Draw helpers. Emitters in use link themselves into one shared list, which
 * SnapshotActiveEmitters copies as ids. UpdateFrameState passes the settings on to the animator
 * through the frame state, which also gathers the bounds of new particles.
 */
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Numerics/QuaternionMatrix.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
constexpr float kMaxLegacyEnergy = 1e20f;
// Version-1 data stored the emitter's share of its own velocity 40 times larger.
constexpr float kOldVelocityScaleDivisor = 40.0f;
// Counts are compared as floats before conversion, because converting an out-of-range float to an
// integer is undefined.
constexpr float kLimitAsFloat = static_cast<float>(kMaxLegacyParticles);

// The nodes live inside the emitters, so the list owns nothing and an emitter has to leave it
// before it goes away.
List<ParticleEmitter> s_ActiveEmitters;

void ReseedEmitterRandom() { ReseedLegacyRandom(LegacyGenerator::kEmitter); }

// Truncation that saturates at the particle limit and at zero.
size_t TruncatedCount(float value)
{
    // The negated test also sends NaN to 0. 2.9 gives 2.
    if (!(value > 0.0f))
        return 0;
    return value >= kLimitAsFloat ? kMaxLegacyParticles : static_cast<size_t>(value);
}

// A uniform point in the unit ball scaled per axis, from three draws.
Vector3f DrawInEllipsoid(LegacyRandom& random, const Vector3f& radii)
{
    const float u = 1.0f - 2.0f * random.Next01();
    const float phi = (1.0f - random.Next01()) * 2.0f * std::numbers::pi_v<float>;
    // The cube root keeps the density even: a draw of 0.125 gives half the radius, and that inner
    // ball holds an eighth of the volume.
    return EllipsoidPoint(u, phi, std::cbrt(random.Next01()), radii);
}
}  // namespace

ParticleEmitter::ParticleEmitter(MemLabelIdentifier label, ObjectCreationMode mode)
    : Component(label, mode), m_ActiveNode(this), m_Particles(kMemParticlesId)
{
    m_FrameState.ResetBounds();
}

template <class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Transfer(m_Emit, "m_Emit", kMetaScriptVisible);
    transfer.Align();
    transfer.Transfer(m_MinSize, "minSize", kMetaScriptVisible);
    transfer.Transfer(m_MaxSize, "maxSize", kMetaScriptVisible);
    transfer.Transfer(m_MinEnergy, "minEnergy", kMetaScriptVisible);
    transfer.Transfer(m_MaxEnergy, "maxEnergy", kMetaScriptVisible);
    transfer.Transfer(m_MinEmission, "minEmission", kMetaScriptVisible);
    transfer.Transfer(m_MaxEmission, "maxEmission", kMetaScriptVisible);
    transfer.Transfer(m_WorldVelocity, "worldVelocity", kMetaScriptVisible);
    transfer.Transfer(m_LocalVelocity, "localVelocity", kMetaScriptVisible);
    transfer.Transfer(m_RndVelocity, "rndVelocity", kMetaScriptVisible);
    transfer.Transfer(m_EmitterVelocityScale, "emitterVelocityScale");
    transfer.Transfer(m_TangentVelocity, "tangentVelocity");
    transfer.Transfer(m_AngularVelocity, "angularVelocity", kMetaScriptVisible);
    transfer.Transfer(m_RndAngularVelocity, "rndAngularVelocity", kMetaScriptVisible);
    transfer.Transfer(m_RndRotation, "rndRotation", kMetaScriptVisible);
    transfer.Transfer(m_UseWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(m_OneShot, "m_OneShot");
    if constexpr (TransferFunction::kIsReading)
    {
        // Converts before CheckConsistency, whose fallback of 0.05 is already in the new scale. An
        // old 2.0 becomes 0.05.
        if (transfer.IsVersionOlderThan(2))
            m_EmitterVelocityScale /= kOldVelocityScaleDivisor;
        CheckConsistency();
    }
}

IMPLEMENT_OBJECT_TRANSFERS(ParticleEmitter)

void ParticleEmitter::CheckConsistency()
{
    // The counts are taken from these by truncation, where NaN and infinity
    // have no value.
    const Vector3f zero(0, 0, 0);
    // Only NaN and infinity are replaced. Negative values and a minimum above its maximum pass
    // through; energies and counts are clamped where they are used.
    m_MinSize = FiniteOrDefault(m_MinSize, 0.1f);
    m_MaxSize = FiniteOrDefault(m_MaxSize, 0.1f);
    m_MinEnergy = FiniteOrDefault(m_MinEnergy, 3.0f);
    m_MaxEnergy = FiniteOrDefault(m_MaxEnergy, 3.0f);
    m_MinEmission = FiniteOrDefault(m_MinEmission, 50.0f);
    m_MaxEmission = FiniteOrDefault(m_MaxEmission, 50.0f);
    m_WorldVelocity = FiniteOrDefault(m_WorldVelocity, zero);
    m_LocalVelocity = FiniteOrDefault(m_LocalVelocity, zero);
    m_RndVelocity = FiniteOrDefault(m_RndVelocity, zero);
    m_EmitterVelocityScale = FiniteOrDefault(m_EmitterVelocityScale, 0.05f);
    m_TangentVelocity = FiniteOrDefault(m_TangentVelocity, zero);
    m_AngularVelocity = FiniteOrDefault(m_AngularVelocity, 0.0f);
    m_RndAngularVelocity = FiniteOrDefault(m_RndAngularVelocity, 0.0f);
}

void ParticleEmitter::InitializeClass() { GetGlobalCallbacks().didLoadScene.Register(&ReseedEmitterRandom); }

void ParticleEmitter::CleanupClass() { GetGlobalCallbacks().didLoadScene.Unregister(&ReseedEmitterRandom); }

void ParticleEmitter::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // A one-shot emitter fires only into an empty array, so clearing it lets the emitter fire
    // again.
    if (m_OneShot)
        m_Particles.clear();
    SetActive(IsActive());
}

void ParticleEmitter::Deactivate(int operation)
{
    Super::Deactivate(operation);
    // Forgotten so that, once active again, an armed animator waits for new emission. The
    // particles themselves are not cleared here.
    m_FrameState.hasEmitted = false;
    SetActive(false);
}

void ParticleEmitter::SetActive(bool active)
{
    // Makes repeated calls harmless: a node is neither linked twice nor removed twice.
    if (active == m_ActiveNode.IsInList())
        return;
    if (active)
        s_ActiveEmitters.push_back(m_ActiveNode);
    else
        m_ActiveNode.RemoveFromList();
}

// Ids are copied because the list may change while emitters are being updated, when a node pointer
// could dangle.
DynamicArray<int32_t> ParticleEmitter::SnapshotActiveEmitters()
{
    DynamicArray<int32_t> ids(kMemTempAllocId);
    for (ListNode<ParticleEmitter>* node = s_ActiveEmitters.begin(); node != s_ActiveEmitters.end();
         node = node->GetNext())
        ids.push_back(node->GetOwner()->GetInstanceID());
    return ids;
}

void ParticleEmitter::SetEnergy(float minEnergy, float maxEnergy)
{
    m_MinEnergy = minEnergy;
    m_MaxEnergy = maxEnergy;
    CheckConsistency();
}

void ParticleEmitter::SetEmission(float minEmission, float maxEmission)
{
    m_MinEmission = minEmission;
    m_MaxEmission = maxEmission;
    CheckConsistency();
}

void ParticleEmitter::SetSize(float minSize, float maxSize)
{
    m_MinSize = minSize;
    m_MaxSize = maxSize;
    CheckConsistency();
}

// Must run before the animator, which reads these values. hasEmitted stays set after emission is
// switched off, until Deactivate, while emitting follows the current setting.
void ParticleEmitter::UpdateFrameState()
{
    m_FrameState.maxSize = m_MaxSize;
    m_FrameState.grownMaxSize = m_MaxSize;
    m_FrameState.maxEnergy = std::clamp(m_MaxEnergy, 0.0f, kMaxLegacyEnergy);
    m_FrameState.worldSpace = m_UseWorldSpace;
    if (m_Emit)
        m_FrameState.hasEmitted = true;
    m_FrameState.emitting = m_Emit;
}

Vector3f ParticleEmitter::CurrentEmitterPosition() const
{
    // In local space the emitter is the origin, so its own movement adds nothing to the particles.
    if (!m_UseWorldSpace || GetGameObjectPtr() == nullptr)
        return Vector3f(0, 0, 0);
    const Transform* transform = GetGameObject().QueryComponent<Transform>();
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

// Needs a deltaTime above zero, since it passes on the reciprocal.
void ParticleEmitter::Emit(float deltaTime)
{
    // A whole-number product gains one in single precision: 150 reserves 151.
    size_t reserved;
    if (m_OneShot)
        reserved = m_MaxEmission > kLimitAsFloat ? kMaxLegacyParticles : TruncatedCount(m_MaxEmission + 0.5f);
    else
    {
        // Emission per second times the longest life is about the most particles alive at once, so
        // the array rarely has to grow later.
        const float product = m_MaxEmission * m_MaxEnergy;
        reserved = product > kLimitAsFloat ? kMaxLegacyParticles + 1 : TruncatedCount(product + 0.99999994f);
    }
    if (m_Particles.capacity() < reserved)
        m_Particles.reserve(reserved);

    // Drawn on every call, even when a one-shot emitter has nothing to spawn.
    const float rate = GetLegacyRandom(LegacyGenerator::kEmitter).Range(m_MinEmission, m_MaxEmission);
    const float limit = std::min(static_cast<float>(reserved), rate);
    size_t count = 0;
    if (m_OneShot)
        count = m_Particles.empty() ? TruncatedCount(limit + 0.5f) : 0;
    else
    {
        // The fraction carries over to the next frame: at 10 per second and steps of 0.25 s, 2.5
        // spawns 2 and keeps 0.5, then 3.0 spawns 3.
        const float accumulated = limit * deltaTime + m_CarriedEmission;
        count = TruncatedCount(accumulated);
        // Subtracts the true whole part rather than count, which may have been capped. An infinite
        // sum would otherwise leave NaN behind for good.
        m_CarriedEmission = std::isfinite(accumulated) ? accumulated - std::trunc(accumulated) : 0.0f;
        // A negative rate must not build up a debt against later emission.
        if (!(m_CarriedEmission >= 0.0f))
            m_CarriedEmission = 0.0f;
    }
    // Staying within the capacity avoids a reallocation. Particles cut here are lost, not carried
    // over.
    count = std::min(count, m_Particles.capacity() - m_Particles.size());

    // Updated even when nothing spawns, so that a later spawn spans one frame of travel and not
    // the whole gap.
    m_PreviousEmitterPosition = m_EmitterPosition;
    m_EmitterPosition = CurrentEmitterPosition();
    m_SpawnDeltaTime = deltaTime;
    if (count >= 1)
        SpawnParticles(count, 1.0f / deltaTime);
}

void ParticleEmitter::SpawnParticles(size_t count, float invDeltaTime)
{
    // The first spawn has no earlier position to start from. Making both equal keeps particles
    // from being strewn along, or sped up by, a jump to the emitter's place.
    if (m_FirstUpdate)
    {
        m_EmitterPosition = CurrentEmitterPosition();
        m_PreviousEmitterPosition = m_EmitterPosition;
        m_FirstUpdate = false;
    }
    const size_t first = m_Particles.size();
    const size_t newCount = std::min(first + count, kMaxLegacyParticles);
    if (newCount == first)
        return;
    // Zeroed because an emitter may leave some of them unfilled, as the mesh emitter does.
    m_Particles.resize_initialized(newCount, LegacyParticle{});

    Matrix3x3f rotation;
    rotation.SetIdentity();
    Vector3f baseVelocity;
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponent<Transform>() : nullptr;
    if (m_UseWorldSpace)
    {
        if (transform != nullptr)
            QuaternionToMatrix3x3(transform->GetRotation(), rotation);
        // An emitter that moves 1 unit in 0.02 s travels at 50 units per second; with a scale of
        // 0.05 it adds 2.5 to the velocity.
        baseVelocity = rotation.MultiplyVector3(m_LocalVelocity) + m_WorldVelocity +
                       (m_EmitterPosition - m_PreviousEmitterPosition) * (invDeltaTime * m_EmitterVelocityScale);
    }
    else
        baseVelocity = m_LocalVelocity +
                       (transform != nullptr ? transform->InverseTransformDirection(m_WorldVelocity) : m_WorldVelocity);
    InitParticles(m_Particles, baseVelocity, rotation, first);
    // New particles enter the bounds here, after InitParticles has placed them, so they count even
    // without an animator.
    for (size_t i = first; i < newCount; ++i)
        m_FrameState.Encapsulate(m_Particles[i].position);
}

ParticleEmitter::SpawnFrame ParticleEmitter::CurrentSpawnFrame(const Vector3f& baseVelocity,
                                                               const Matrix3x3f& rotation) const
{
    return SpawnFrame{baseVelocity, rotation, m_SpawnDeltaTime};
}

// startEnergy stays exact because the colour fade divides by it. The additions to energy make up
// for the animator's first step and leave 0.001, so even a particle with no lifetime survives that
// step.
void ParticleEmitter::DrawEnergy(LegacyParticle& particle, LegacyRandom& random, float deltaTime) const
{
    particle.startEnergy = std::clamp(random.Range(m_MinEnergy, m_MaxEnergy), 0.0f, kMaxLegacyEnergy);
    // The animator takes the frame's step off in the same update.
    particle.energy = particle.startEnergy + deltaTime + 0.001f;
}

// Spreads births over the frame: one draw moves the particle along its velocity for part of the
// step, another picks a point on the emitter's path. It overwrites the position, so a derived
// emitter adds its own offset afterwards.
void ParticleEmitter::DrawStartPlace(LegacyParticle& particle, LegacyRandom& random, const SpawnFrame& frame) const
{
    const float offset = (1.0f - random.Next01()) * frame.deltaTime;
    particle.position = m_PreviousEmitterPosition + frame.baseVelocity * offset;
    particle.position += (m_EmitterPosition - m_PreviousEmitterPosition) * random.Next01();
}

// Takes the start velocity separately from the frame's, so a derived emitter can add its own push.
void ParticleEmitter::DrawMotion(LegacyParticle& particle, LegacyRandom& random, const SpawnFrame& frame,
                                 const Vector3f& startVelocity) const
{
    particle.velocity = startVelocity + frame.rotation.MultiplyVector3(DrawInEllipsoid(random, m_RndVelocity));
    // Draws only when random rotation is on, so that setting shifts the draws that follow.
    particle.rotation = m_RndRotation ? (1.0f - random.Next01()) * 2.0f * std::numbers::pi_v<float> : 0.0f;
    // Degrees per second become radians: 180 gives about 3.14. The random part reaches equally far
    // either way.
    particle.angularVelocity =
        (m_AngularVelocity + m_RndAngularVelocity * (1.0f - 2.0f * random.Next01())) / 360.0f * 2.0f * 3.1415927f;
    particle.color = ColorRGBA32(255, 255, 255, 255);
}

void ParticleEmitter::DrawSize(LegacyParticle& particle, LegacyRandom& random) const
{
    // UpdateFrameState publishes m_MaxSize as the largest starting size, so a wider range here
    // needs a change there too.
    particle.size = random.Range(m_MinSize, m_MaxSize);
}
