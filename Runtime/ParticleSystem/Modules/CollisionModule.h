// CollisionModule: particles against up to six planes or the physics world.
// Each step finds one contact per particle (planes in list order, or a ray
// along the step's motion), reflects the particle with bounce and dampening,
// shortens its life, kills slow particles and records the collider events
// the frame's end sends as "OnParticleCollision".
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/VoxelPlaneCache.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/BitField.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"
#include "Runtime/Serialize/PPtr.h"

class ParticleBuffer;
class ParticleSubEmitters;
class Transform;
struct ParticleSystemConfig;
struct ParticleSystemPlayback;

// One particle's contact in a step; d at kNoContact means none.
struct ParticleContact
{
    static constexpr float kNoContact = 3.4028235e38f;

    Vector3f normal = Vector3f(0, 1, 0);
    float d = kNoContact;
    // From a fresh ray that went the particle's whole motion.
    bool exact = false;
    int32_t colliderInstanceID = 0;
    int32_t bodyInstanceID = 0;

    bool Found() const { return d != kNoContact; }
};

class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxPlanes = 6;
    static constexpr int32_t kPlanesType = 0;
    static constexpr int32_t kWorldType = 1;
    static constexpr float kMinVoxelSize = 0.0001f;
    static constexpr float kDefaultVoxelSize = 0.5f;

    CollisionModule() : ParticleSystemModule(false) { collidesWith.m_Bits = ~0u; }
    static const char* GetTypeString() { return "CollisionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void CheckConsistency();

    // Main thread, before the job: the plane transforms as planes in the
    // simulation space, for every step of the update.
    void PreparePlanes(const ParticleSystemConfig& config, ParticleSystemPlayback& playback) const;
    // Collisions of [first, count) over a step of dt that has moved them;
    // each fires the collision sub-emitters and a death the death ones.
    void Update(const ParticleSystemConfig& config, ParticleSystemPlayback& playback, ParticleBuffer& particles,
                size_t first, float dt, ParticleSubEmitters* subEmitters = nullptr);
    // The planes world rays found before (quality above 0).
    const VoxelPlaneCache& GetPlaneCache() const { return m_PlaneCache; }

    int32_t type = kPlanesType;
    float dampen = 0.0f;
    float bounce = 1.0f;
    float energyLossOnCollision = 0.0f;
    float minKillSpeed = 0.0f;
    float particleRadius = 0.01f;
    BitField collidesWith;
    int32_t quality = 0;
    float voxelSize = kDefaultVoxelSize;
    bool collisionMessages = false;
    PPtr<Transform> planes[kMaxPlanes];

private:
    // The contacts found in one step, with each particle's index into them
    // (-1 for none): only a few particles touch anything, so the per-particle
    // array stays small to clear.
    struct ContactList
    {
        explicit ContactList(size_t count);
        void Set(size_t i, const ParticleContact& contact);
        const ParticleContact* Find(size_t i) const { return slot[i] < 0 ? nullptr : &found[slot[i]]; }
        DynamicArray<int32_t> slot;
        DynamicArray<ParticleContact> found;
    };
    struct Motion;

    void CollideWithPlanes(const Motion& motion, ParticleBuffer& particles, size_t first) const;
    // The number of rays cast.
    size_t FindWorldContacts(const Motion& motion, const ParticleBuffer& particles, size_t first, size_t rayStart,
                             ContactList& contacts);
    void ApplyContacts(const Motion& motion, ParticleBuffer& particles, size_t first, ContactList& contacts) const;
    // The response to one contact; true when the particle died (the last
    // one moved into slot i).
    bool ApplyContact(const Motion& motion, ParticleBuffer& particles, size_t i, const ParticleContact& contact) const;
    void Respond(ParticleBuffer& particles, size_t i, const Vector3f& contactPoint, const Vector3f& normal) const;

    VoxelPlaneCache m_PlaneCache;
};
