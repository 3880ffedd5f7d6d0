// WorldParticleCollider: bounces the legacy particles of its game object's
// emitter off the 3D physics world, costing them energy, and may tell both
// game objects of each hit.
#pragma once

#include "Runtime/Numerics/BitField.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"

class WorldParticleCollider : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(WorldParticleCollider, Moxel::Component, 76, false)
public:
    WorldParticleCollider(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) { Reset(); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    // The emitter is looked up again after each message: a handler may
    // change or destroy it.
    void CollideParticles(ParticleEmitter& emitter, float deltaTime);

    void SetBounce(float bounce, float energyLoss, float minKillVelocity);
    void SetCollidesWith(uint32_t layerMask) { m_CollidesWith.m_Bits = layerMask; }
    void SetSendCollisionMessage(bool send) { m_SendCollisionMessage = send; }

private:
    float m_BounceFactor = 0.5f;
    float m_CollisionEnergyLoss = 0.0f;
    BitField m_CollidesWith;
    bool m_SendCollisionMessage = false;
    float m_MinKillVelocity = 0.0f;
};
