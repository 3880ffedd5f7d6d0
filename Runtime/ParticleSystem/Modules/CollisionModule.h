// CollisionModule: particles against up to six planes or the physics world.
// This build holds its settings; its quality and message option already
// decide the frame update's job group.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/BitField.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"
#include "Runtime/Serialize/PPtr.h"

class Transform;

class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxPlanes = 6;
    static constexpr int32_t kPlanesType = 0;
    static constexpr int32_t kWorldType = 1;

    CollisionModule() : ParticleSystemModule(false) { collidesWith.m_Bits = ~0u; }
    static const char* GetTypeString() { return "CollisionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void CheckConsistency();

    int32_t type = kPlanesType;
    float dampen = 0.0f;
    float bounce = 1.0f;
    float energyLossOnCollision = 0.0f;
    float minKillSpeed = 0.0f;
    float particleRadius = 0.01f;
    BitField collidesWith;
    int32_t quality = 0;
    float voxelSize = 0.5f;
    bool collisionMessages = false;
    PPtr<Transform> planes[kMaxPlanes];
};
