// The collision module: its stored form and clamps, the planes of an update,
// the contacts of a step (planes, or world rays in one batch with an
// optional cache of planes) and the response.
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/VectorNormalization.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ParticleSystem/Modules/ModuleClamps.h"
#include "Runtime/ParticleSystem/ParticleBuffer.h"
#include "Runtime/ParticleSystem/ParticleSubEmitters.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

namespace
{
// World contact points sit this far off the surface, so that the next
// step's ray starts in front of it.
constexpr float kWorldContactOffset = 1e-5f;
// Length of a cached ray in voxels: with voxelSize 0.5 it reaches 2 units along the motion.
constexpr float kProbeVoxels = 4.0f;

// The physics kit's queries share scratch of its collision dispatcher,
// which is not made for several threads: the collision jobs of several
// systems take turns, one batch of rays at a time.
Mutex& WorldQueryMutex()
{
    // One mutex for the whole process, since the scratch is shared between systems and not owned
    // by one module.
    static Mutex s_Mutex;
    return s_Mutex;
}
}  // namespace

// What one step's contact search and response share.
struct CollisionModule::Motion
{
    const ParticleSystemConfig& config;
    ParticleSystemPlayback& playback;
    ParticleSubEmitters* subEmitters;
    float dt;
    // The particles live in the emitter's space, rays and events in the world's.
    bool localSpace;
    // World collision with a quality above 0: rays are limited by the budget, and the other
    // particles read planes from the cache.
    bool cached;
};

template <class TransferFunction>
void CollisionModule::Transfer(TransferFunction& transfer)
{
    // One name per plane slot; raising kMaxPlanes needs a name added here too.
    static const char* const kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
    TransferBase(transfer);
    TRANSFER(type);
    for (int i = 0; i < kMaxPlanes; ++i)
        transfer.Transfer(planes[i], kPlaneNames[i]);
    TRANSFER(dampen);
    TRANSFER(bounce);
    TRANSFER(energyLossOnCollision);
    TRANSFER(minKillSpeed);
    TRANSFER(particleRadius);
    transfer.Align();
    TRANSFER(collidesWith);
    TRANSFER(quality);
    transfer.Align();
    TRANSFER(voxelSize);
    TRANSFER(collisionMessages);
    if constexpr (TransferFunction::kIsReading)
        CheckConsistency();
}

// Dampen and energy loss are shares from 0 to 1. Bounce may reach 2, where the normal part of the
// motion comes back doubled before dampening. The radius has a floor of 0.01, and the kill speed
// only has to be finite.
void CollisionModule::CheckConsistency()
{
    dampen = ClampFinite(dampen, 0.0f, 1.0f);
    bounce = ClampFinite(bounce, 0.0f, 2.0f);
    energyLossOnCollision = ClampFinite(energyLossOnCollision, 0.0f, 1.0f);
    particleRadius = AtLeast(particleRadius, 0.01f);
    // The cells divide by it and the probes run along it.
    voxelSize = AtLeast(FiniteOr(voxelSize, kDefaultVoxelSize), kMinVoxelSize);
    minKillSpeed = FiniteOr(minKillSpeed, 0.0f);
}

// Rebuilds the playback's plane list in the space the particles are simulated in, so
// CollideWithPlanes can test positions without converting them. Missing transforms are skipped and
// the list is packed, so an index in it need not match the index in `planes`.
void CollisionModule::PreparePlanes(const ParticleSystemConfig& config, ParticleSystemPlayback& playback) const
{
    playback.collisionPlaneCount = 0;
    Matrix4x4f toSimulation;
    if (config.moveWithTransform)
        toSimulation = playback.worldToLocal;
    else
        toSimulation.SetIdentity();
    for (const PPtr<Transform>& reference : planes)
    {
        auto* transform = DynamicObjectCast<Transform>(InstanceIDToObject(reference.GetInstanceID()));
        if (transform == nullptr)
            continue;
        // The plane faces along the transform's local up axis.
        const Vector3f normal =
            toSimulation.MultiplyVector3(RotateVectorByQuat(transform->GetRotation(), Vector3f(0, 1, 0)));
        const Vector3f point = toSimulation.MultiplyPoint3(transform->GetPosition());
        float inverseLength = 0.0f;
        const Vector3f unit = NormalizeRobust(normal, inverseLength);
        // A matrix that collapses the normal leaves no direction to collide with, so the plane is
        // dropped.
        if (!(inverseLength > 0.0f) || !std::isfinite(inverseLength))
            continue;
        // Both parts of the plane are divided by the normal's length: normal (0, 2, 0) through (0,
        // 3, 0) becomes (0, 1, 0) with distance -3.
        playback.collisionPlanes[playback.collisionPlaneCount++] = Plane{unit, -Dot(normal, point) * inverseLength};
    }
}

// Handles the particles from `first` to the end. Plane collision reads the list left by
// PreparePlanes, so that must have run for this playback. World collision first finds all contacts
// and then answers them, because a kill moves particles between slots while the ray batch refers
// to fixed indices.
void CollisionModule::Update(const ParticleSystemConfig& config, ParticleSystemPlayback& playback,
                             ParticleBuffer& particles, size_t first, float dt, ParticleSubEmitters* subEmitters)
{
    const size_t count = particles.GetCount();
    if (first >= count)
        return;
    // Set before any response, since ApplyContact asks the buffer whether to record events.
    particles.SetUsesCollisionEvents(collisionMessages);
    const Motion motion{
        config, playback, subEmitters, dt, config.moveWithTransform, type != kPlanesType && quality > 0};
    const int64_t budget = std::max<int64_t>(playback.collisionBudget, 0);
    const int64_t cursor = playback.collisionRayCursor;
    // Rays resume where the last update stopped. A cursor outside the buffer starts again at
    // `first`: with 100 particles, cursor 90 and budget 30, particles 90 to 99 get rays, the
    // cursor becomes 120, and the next update starts over.
    const size_t rayStart =
        cursor >= 0 && static_cast<uint64_t>(cursor) < count ? std::max(static_cast<size_t>(cursor), first) : first;
    size_t rays = 0;
    if (type == kPlanesType)
        CollideWithPlanes(motion, particles, first);
    else
    {
        ContactList contacts(count);
        rays = FindWorldContacts(motion, particles, first, rayStart, contacts);
        ApplyContacts(motion, particles, first, contacts);
    }
    playback.collisionRayCursor = budget + static_cast<int64_t>(rayStart);
    // Uncached collision may cast more rays than the budget holds, so the remainder stops at 0.
    playback.collisionBudget = std::max<int64_t>(budget - static_cast<int64_t>(rays), 0);
    if (particles.UsesCollisionEvents())
        particles.collisionEvents.SortCurrent();
}

void CollisionModule::CollideWithPlanes(const Motion& motion, ParticleBuffer& particles, size_t first) const
{
    // Each particle's contact depends on itself alone: found and answered at
    // once, a killed particle's slot examined again with the one moved in.
    const ParticleSystemPlayback& playback = motion.playback;
    for (size_t i = first; i < particles.GetCount();)
    {
        const Vector3f& position = particles.position[i];
        const Plane* touched = nullptr;
        // The first plane within the radius wins, in list order, even if a later one is nearer.
        for (int j = 0; j < playback.collisionPlaneCount && touched == nullptr; ++j)
            if (particleRadius >= playback.collisionPlanes[j].GetDistanceToPoint(position))
                touched = &playback.collisionPlanes[j];
        if (touched == nullptr ||
            !ApplyContact(motion, particles, i, ParticleContact{touched->normal, touched->distance}))
            ++i;
    }
}

// A slot of -1 means no contact. Contacts themselves are stored packed in `found`, so particles
// that hit nothing cost only an index.
CollisionModule::ContactList::ContactList(size_t count) : slot(kMemTempAllocId), found(kMemTempAllocId)
{
    slot.resize_initialized(count, -1);
}

// One contact per particle: a later hit replaces the earlier one in place.
void CollisionModule::ContactList::Set(size_t i, const ParticleContact& contact)
{
    if (slot[i] >= 0)
    {
        found[slot[i]] = contact;
        return;
    }
    slot[i] = static_cast<int32_t>(found.size());
    found.push_back(contact);
}

// Fills `contacts` and returns the number of rays cast. Without the cache every particle from
// `first` gets a ray over its own step. With it, only a window of budget size gets fresh rays,
// which also feed the cache, and the rest look up planes found before. With no raycast interface
// nothing is found and nothing collides.
size_t CollisionModule::FindWorldContacts(const Motion& motion, const ParticleBuffer& particles, size_t first,
                                          size_t rayStart, ContactList& contacts)
{
    IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr)
        return 0;
    const ParticleSystemPlayback& playback = motion.playback;
    const size_t count = particles.GetCount();
    const size_t budget = static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(playback.collisionBudget, 0), count));
    const size_t freshBegin = motion.cached ? rayStart : first;
    // With 100 particles, rayStart 40 and budget 30, particles 40 to 69 get rays and the others
    // read the cache.
    const size_t freshEnd = motion.cached ? std::min(count, freshBegin + budget) : count;
    // The segment of particle i's step in world space; cached rays probe a
    // fixed length along the motion.
    auto segmentOf = [&](size_t i, Vector3f& start, Vector3f& end) {
        // Positions have already been advanced, so the step's start is found by going back along
        // the total velocity.
        end = particles.position[i];
        start = end - (particles.velocity[i] + particles.moduleVelocity[i]) * motion.dt;
        if (motion.localSpace)
        {
            start = playback.localToWorld.MultiplyPoint3(start);
            end = playback.localToWorld.MultiplyPoint3(end);
        }
        if (!motion.cached)
            return;
        const float length = Magnitude(end - start);
        // A step of 0.1 with voxelSize 0.5 is stretched 20 times to a length of 2. A particle at
        // rest keeps an empty segment, which avoids dividing by zero.
        end = length > 0.0f ? start + (end - start) * (kProbeVoxels * voxelSize / length) : start;
    };
    // Contacts are kept in the simulation space, cached planes in the world's.
    auto setContact = [&](size_t i, Vector3f normal, const Vector3f& point, bool exact, int32_t collider,
                          int32_t body) {
        // The plane's distance is computed after point and normal are converted, as a world
        // distance would not fit the emitter's space.
        Vector3f local = point;
        if (motion.localSpace)
        {
            local = playback.worldToLocal.MultiplyPoint3(point);
            normal = playback.worldToLocal.MultiplyVector3(normal);
        }
        contacts.Set(i, ParticleContact{normal, -Dot(local, normal), exact, collider, body});
    };

    const size_t freshCount = freshEnd > freshBegin ? freshEnd - freshBegin : 0;
    if (freshCount > 0)
    {
        DynamicArray<BatchedSegment> segments(kMemTempAllocId);
        DynamicArray<BatchedHit> hits(kMemTempAllocId);
        segments.resize_uninitialized(freshCount);
        hits.resize_uninitialized(freshCount);
        for (size_t k = 0; k < freshCount; ++k)
        {
            Vector3f start, end;
            segmentOf(freshBegin + k, start, end);
            segments[k] = BatchedSegment{0.0f, {start.x, start.y, start.z}, {end.x, end.y, end.z}};
        }
        int hitCount = 0;
        {
            // Held for the query alone; building the segments and reading the hits use this call's
            // own arrays.
            const Mutex::AutoLock lock(WorldQueryMutex());
            hitCount = raycast->BatchIntersect(segments.data(), static_cast<int>(freshCount), hits.data(),
                                               collidesWith.m_Bits, motion.cached);
        }
        for (int h = 0; h < std::min(hitCount, static_cast<int>(freshCount)); ++h)
        {
            const BatchedHit& hit = hits[h];
            // The index addresses both the segments and the particles, so one outside the batch is
            // ignored.
            if (hit.segmentIndex < 0 || static_cast<size_t>(hit.segmentIndex) >= freshCount)
                continue;
            const Vector3f point(hit.point[0], hit.point[1], hit.point[2]);
            const Vector3f normal(hit.normal[0], hit.normal[1], hit.normal[2]);
            const size_t i = freshBegin + static_cast<size_t>(hit.segmentIndex);
            // An uncached hit lies on the step itself and counts as exact. A cached probe usually
            // reaches beyond the step, so ApplyContact must still check whether the particle gets
            // to the plane.
            setContact(i, normal, point, !motion.cached, hit.colliderInstanceID, hit.bodyInstanceID);
            if (motion.cached)
            {
                const BatchedSegment& segment = segments[hit.segmentIndex];
                const Vector3f start(segment.start[0], segment.start[1], segment.start[2]);
                const Vector3f end(segment.end[0], segment.end[1], segment.end[2]);
                m_PlaneCache.Insert(
                    start, end - start, voxelSize,
                    VoxelPlaneEntry{Plane{normal, -Dot(point, normal)}, hit.colliderInstanceID, hit.bodyInstanceID});
            }
        }
    }
    if (motion.cached)
        for (size_t i = first; i < count; ++i)
        {
            // Jumps over the window that has just received fresh rays; the check below covers a
            // window that ends at the last particle.
            if (i == freshBegin)
                i = freshEnd;
            if (i >= count)
                break;
            Vector3f start, end;
            segmentOf(i, start, end);
            // The cache keeps a plane and no hit point, so the point on it closest to the origin
            // stands in: normal (0, 1, 0) with distance -3 gives (0, 3, 0).
            if (const VoxelPlaneEntry* entry = m_PlaneCache.Find(start, end - start, voxelSize))
                setContact(i, entry->plane.normal, entry->plane.normal * -entry->plane.distance, false,
                           entry->colliderInstanceID, entry->bodyInstanceID);
        }
    // Cache lookups are not counted, so they use up none of the budget.
    return freshCount;
}

void CollisionModule::ApplyContacts(const Motion& motion, ParticleBuffer& particles, size_t first,
                                    ContactList& contacts) const
{
    // Advances only when the particle survives. If particle 3 of 10 is killed, the count drops to
    // 9, the contact index of slot 9 is copied to slot 3, and slot 3 is examined again.
    for (size_t i = first; i < particles.GetCount();)
    {
        const ParticleContact* contact = contacts.Find(i);
        if (contact == nullptr || !contact->Found() || !ApplyContact(motion, particles, i, *contact))
        {
            ++i;
            continue;
        }
        // The last particle moved into slot i, its contact with it.
        contacts.slot[i] = contacts.slot[particles.GetCount()];
    }
}

// Answers one contact and returns true only if the particle was killed, which tells the caller to
// visit slot i again. False covers both a contact that doesn't apply and a particle that bounced
// and lives on.
bool CollisionModule::ApplyContact(const Motion& motion, ParticleBuffer& particles, size_t i,
                                   const ParticleContact& contact) const
{
    const ParticleSystemPlayback& playback = motion.playback;
    const Vector3f& n = contact.normal;
    // Copies, because Respond overwrites the position and velocity while the event below reports
    // the velocity before the bounce.
    const Vector3f velocity = particles.velocity[i] + particles.moduleVelocity[i];
    const Vector3f position = particles.position[i];
    Vector3f contactPoint;
    if (type != kPlanesType)
    {
        const Vector3f motionThisStep = velocity * motion.dt;
        const Vector3f start = position - motionThisStep;
        const float h = Dot(n, motionThisStep);
        // The share of the step at which the particle crosses the plane: starting 1 above it and
        // moving 4 down gives f = 0.25. Motion parallel to the plane gives 0 instead of a division
        // by zero.
        const float f = h != 0.0f ? -(contact.d + Dot(n, start)) / h : 0.0f;
        // A plane from a probe counts only if the particle moves against its normal and crosses it
        // within this step.
        if (!contact.exact && (h >= 0.0f || f < 0.0f || f > 1.0f))
            return false;
        contactPoint = start + motionThisStep * f + n * kWorldContactOffset;
    }
    else
    {
        const float q = Dot(n, position) + contact.d;
        const float w = Dot(n, velocity);
        if (particleRadius < q || w == 0.0f)
            return false;
        // Slides along the velocity to where the centre is one radius from the plane: q = 0.1,
        // radius 0.5 and w = -2 give -0.2, a fifth of a second back.
        contactPoint = position + velocity * (-(q - particleRadius) / w);
    }
    Respond(particles, i, contactPoint, n);
    // Runs after the response, so the sub-emitters are handed a particle that has already bounced.
    if (motion.subEmitters != nullptr)
        motion.subEmitters->TriggerAll(motion.config, playback, particles, SubModule::kCollision, i);
    // The loss is a share of the starting lifetime, not of what remains: 0.2 of a start of 5 takes
    // 1 off at every hit.
    particles.lifetime[i] -= energyLossOnCollision * particles.startLifetime[i];
    if (particles.UsesCollisionEvents() && contact.colliderInstanceID != 0)
    {
        ParticleCollisionEvent event;
        // Events are reported in world space, whatever space the particles live in.
        event.intersection = motion.localSpace ? playback.localToWorld.MultiplyPoint3(contactPoint) : contactPoint;
        event.normal = motion.localSpace ? playback.localToWorld.MultiplyVector3(n) : n;
        event.velocity = motion.localSpace ? playback.localToWorld.MultiplyVector3(velocity) : velocity;
        event.colliderUserValue = static_cast<uint32_t>(contact.bodyInstanceID);
        event.colliderInstanceID = contact.colliderInstanceID;
        particles.collisionEvents.Add(event);
    }
    // Measures the speed after the bounce, so strong dampening can itself bring a particle under
    // minKillSpeed. A minimum of 0 kills nothing by speed.
    const float speedSquared = SqrMagnitude(particles.velocity[i] + particles.moduleVelocity[i]);
    if (!(particles.lifetime[i] < 0.0f || speedSquared < minKillSpeed * minKillSpeed))
        return false;
    // With sub-emitters present the kill goes through them, so they take part in the particle's
    // death.
    if (motion.subEmitters != nullptr)
        motion.subEmitters->KillParticle(motion.config, playback, particles, i);
    else
        particles.KillParticle(i);
    return true;
}

// Mirrors both the part of the step beyond the contact and the velocity, so the particle ends the
// step where the bounce would have carried it. Velocity (2, -4, 0) on normal (0, 1, 0) with dampen
// 0.2 and bounce 0.5 is mirrored and dampened to (1.6, 3.2, 0), then loses half its normal part
// and leaves as (1.6, 1.6, 0).
void CollisionModule::Respond(ParticleBuffer& particles, size_t i, const Vector3f& contactPoint,
                              const Vector3f& normal) const
{
    // The normal part keeps the share `bounce`, the whole the share 1 - `dampen`.
    const float keepNormal = 1.0f - bounce;
    const float keep = 1.0f - dampen;
    const Vector3f past = particles.position[i] - contactPoint;
    const Vector3f reflected = (past - normal * (2.0f * Dot(normal, past))) * keep;
    particles.position[i] = contactPoint + reflected - normal * (keepNormal * Dot(normal, reflected));
    // The sum of both velocities is what bounces. The module's share is subtracted again when
    // storing, so that adding it back gives the bounced velocity.
    const Vector3f velocity = particles.velocity[i] + particles.moduleVelocity[i];
    const Vector3f bounced = (velocity - normal * (2.0f * Dot(normal, velocity))) * keep;
    particles.velocity[i] = bounced - normal * (keepNormal * Dot(normal, bounced)) - particles.moduleVelocity[i];
}

#include "Runtime/Objects/ObjectTransfers.h"
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(CollisionModule);
