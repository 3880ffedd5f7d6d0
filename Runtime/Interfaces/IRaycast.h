// IRaycast: the 3D ray-cast service of other engine parts (the cameras, the
// UI toolkit, particle collisions): segments tested in one batch, the
// closest hit and every hit of a ray, and the game object a hit stands for.
// The 3D physics module installs it with SetIRaycast.
#pragma once

#include <cstdint>
#include <vector>

struct Ray;
struct RaycastHit;

namespace Moxel
{
class GameObject;
}  // namespace Moxel

// One segment of a batch: float 0 unread, then the start and end points.
struct BatchedSegment
{
    float unused;
    float start[3];
    float end[3];
};
static_assert(sizeof(BatchedSegment) == 28, "batched segments are 28-byte records");

// One result of a batch: the segment's index, the hit, the collider's and
// its rigid body's (or its own) instance IDs.
struct BatchedHit
{
    int32_t segmentIndex;
    float point[3];
    float normal[3];
    int32_t colliderInstanceID;
    int32_t bodyInstanceID;
};
static_assert(sizeof(BatchedHit) == 36, "batched hits are 36-byte records");

class IRaycast
{
public:
    virtual ~IRaycast() = default;
    // Writes one record per segment that hits (results has room for one per
    // segment); the number written.
    virtual int BatchIntersect(const BatchedSegment* segments, int segmentCount, BatchedHit* results,
                               uint32_t layerMask, bool staticOnly) = 0;
    // Main thread, while the physics does not step: readies the scene so
    // that batches from several threads after it only read it.
    virtual void FlushQueryUpdates() {}
    // The closest hit of the ray (direction of unit length) up to
    // maxDistance among the colliders on the mask's layers.
    virtual bool Raycast(const Ray& ray, uint32_t layerMask, RaycastHit& hit, float maxDistance) = 0;
    // Appends every hit, in the kit's order, after what hits holds.
    virtual void RaycastAll(const Ray& ray, uint32_t layerMask, std::vector<RaycastHit>& hits, float maxDistance) = 0;
    // The game object of the hit collider's rigid body when it has one, else
    // the collider's own; null without a collider.
    virtual Moxel::GameObject* GetHitGameObject(const RaycastHit& hit) = 0;
};
