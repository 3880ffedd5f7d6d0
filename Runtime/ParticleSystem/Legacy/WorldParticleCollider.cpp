/*
 * Puts legacy particles that hit the physics world during their last step back at the surface with
 * a reflected velocity and less energy, and removes those that are spent or too slow.
 * CollideParticles does this in one pass over the emitter's particle array, casting rays in world
 * space and storing results in the particles' own space. Its settings come from Transfer or the
 * setters. Messages go out in the middle of the pass, so the emitter and both game objects' side
 * of a hit are found again by instance ID afterwards.
 */
#include "Runtime/ParticleSystem/Legacy/WorldParticleCollider.h"

#include <cmath>

#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Steps shorter than this have no usable direction: the ray divides by the length.
constexpr float kShortestStep = 1e-5f;
// Above the hit by a little more than the particle's half size.
constexpr float kLiftBySize = 0.51f;

void SendCollision(Moxel::GameObject& receiver, Moxel::GameObject& other)
{
    MessageData data = MessageData::ForObject(&other, Moxel::GameObject::kClassID);
    receiver.SendMessageAny(kOnParticleCollision, data);
}
}  // namespace

template <class TransferFunction>
void WorldParticleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BounceFactor, "m_BounceFactor");
    transfer.Transfer(m_CollisionEnergyLoss, "m_CollisionEnergyLoss");
    transfer.Transfer(m_CollidesWith, "m_CollidesWith");
    transfer.Transfer(m_SendCollisionMessage, "m_SendCollisionMessage");
    transfer.Align();
    transfer.Transfer(m_MinKillVelocity, "m_MinKillVelocity");
    // Stored values pass through SetBounce on reading, so a float that is not finite is replaced
    // here as well.
    if constexpr (TransferFunction::kIsReading)
        SetBounce(m_BounceFactor, m_CollisionEnergyLoss, m_MinKillVelocity);
}

IMPLEMENT_OBJECT_TRANSFERS(WorldParticleCollider)

void WorldParticleCollider::Reset()
{
    Super::Reset();
    m_BounceFactor = 0.5f;
    m_CollisionEnergyLoss = 0.0f;
    m_CollidesWith.m_Bits = ~0u;
    m_SendCollisionMessage = false;
    m_MinKillVelocity = 0.0f;
}

// Only non-finite input is replaced; no range is applied here. A bounce above 1 speeds particles
// up, and a negative energy loss adds energy at each hit.
void WorldParticleCollider::SetBounce(float bounce, float energyLoss, float minKillVelocity)
{
    m_BounceFactor = FiniteOrDefault(bounce, 0.5f);
    m_CollisionEnergyLoss = FiniteOrDefault(energyLoss, 0.0f);
    m_MinKillVelocity = FiniteOrDefault(minKillVelocity, 0.0f);
}

void WorldParticleCollider::CollideParticles(ParticleEmitter& emitter, float deltaTime)
{
    IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr || GetGameObjectPtr() == nullptr)
        return;
    const int32_t emitterID = emitter.GetInstanceID();
    const int32_t selfID = GetInstanceID();
    const bool worldSpace = emitter.GetFrameState().worldSpace;
    Matrix4x4f toWorld;
    Matrix4x4f toLocal;
    toWorld.SetIdentity();
    toLocal.SetIdentity();
    // The matrices leave scale out, so lengths are the same in both spaces. That lets
    // particle.size extend a world-space ray and lets the kill speed be compared with a local
    // velocity.
    if (const Transform* transform = GetGameObject().QueryComponent<Transform>(); !worldSpace && transform != nullptr)
    {
        toWorld = transform->GetLocalToWorldMatrixNoScale();
        toLocal = transform->GetWorldToLocalMatrixNoScale();
    }

    size_t i = 0;
    // Re-read every pass: a message handler may emit into, clear or destroy the emitter.
    for (;;)
    {
        auto* live = DynamicObjectCast<ParticleEmitter>(Object::IDToPointer(emitterID));
        if (live == nullptr || i >= live->GetParticles().size())
            return;
        LegacyParticle& particle = live->GetParticles()[i];
        Vector3f position = particle.position;
        Vector3f step = particle.velocity * deltaTime;
        if (!worldSpace)
        {
            position = toWorld.MultiplyPoint3(position);
            step = toWorld.MultiplyVector3(step);
        }
        const float length = std::sqrt(Dot(step, step));
        RaycastHit hit{};
        // The ray runs from position - step to the current position and half a size further:
        // velocity 10, deltaTime 0.02 and size 0.1 give a length of 0.25. The negated comparison
        // also skips a NaN length.
        if (!(length >= kShortestStep) || !raycast->Raycast(Ray{position - step, step * (1.0f / length)},
                                                            m_CollidesWith.m_Bits, hit, length + 0.5f * particle.size))
        {
            ++i;
            continue;
        }
        Vector3f velocity = particle.velocity;
        if (!worldSpace)
            velocity = toWorld.MultiplyVector3(velocity);
        // Mirrors the velocity about the surface, then scales all of it, the sliding part too: (3,
        // -4, 0) on normal (0, 1, 0) with bounce 0.5 becomes (1.5, 2, 0).
        velocity = (velocity - hit.normal * (2.0f * Dot(velocity, hit.normal))) * m_BounceFactor;
        Vector3f landed = hit.point + hit.normal * (kLiftBySize * particle.size);
        if (!worldSpace)
        {
            velocity = toLocal.MultiplyVector3(velocity);
            landed = toLocal.MultiplyPoint3(landed);
        }
        particle.velocity = velocity;
        particle.position = landed;
        particle.energy -= m_CollisionEnergyLoss;
        // The order of the rest is kept; the same index is visited again.
        LegacyParticleArray& particles = live->GetParticles();
        // The negated test also removes a particle whose energy is NaN. A kill velocity of 0
        // removes nothing by speed. After the erase, `particle` no longer names the one that hit,
        // so only the local copy of the velocity is used.
        if (!(particle.energy > 0.0f) || Dot(velocity, velocity) < m_MinKillVelocity * m_MinKillVelocity)
            particles.erase(particles.begin() + static_cast<std::ptrdiff_t>(i));
        else
            live->GetFrameState().Encapsulate(particles[i++].position);

        Moxel::GameObject* other = m_SendCollisionMessage ? raycast->GetHitGameObject(hit) : nullptr;
        if (other == nullptr)
            continue;
        // Taken before the first message, whose handler may destroy the other object.
        const int32_t otherID = other->GetInstanceID();
        SendCollision(GetGameObject(), *other);
        // The first handler may have destroyed this component or left it without a game object,
        // and the second message needs that game object.
        auto* self = DynamicObjectCast<WorldParticleCollider>(Object::IDToPointer(selfID));
        if (self == nullptr || self->GetGameObjectPtr() == nullptr)
            return;
        if (auto* target = DynamicObjectCast<Moxel::GameObject>(Object::IDToPointer(otherID)))
            SendCollision(*target, self->GetGameObject());
    }
}
