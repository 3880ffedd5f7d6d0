// PhysXRaycast: the physics module's ray-cast service in the IRaycast slot,
// over the physics manager's queries, with the batch of short segments
// tested against the shapes one overlap query finds.
#pragma once

#include "Runtime/Interfaces/IRaycast.h"

class Collider;
struct Vector3f;

class PhysXRaycast final : public IRaycast
{
public:
    // Shapes one batch tests at most.
    static constexpr int kBatchShapeCount = 256;

    int BatchIntersect(const BatchedSegment* segments, int segmentCount, BatchedHit* results, uint32_t layerMask,
                       bool staticOnly) override;
    void FlushQueryUpdates() override;
    bool Raycast(const Ray& ray, uint32_t layerMask, RaycastHit& hit, float maxDistance) override;
    void RaycastAll(const Ray& ray, uint32_t layerMask, std::vector<RaycastHit>& hits, float maxDistance) override;
    Moxel::GameObject* GetHitGameObject(const RaycastHit& hit) override;
};

// The batch's record of a segment's hit on the collider.
BatchedHit MakeBatchedHit(int segmentIndex, const Vector3f& point, const Vector3f& normal, const Collider& collider);

// Creates and installs the service (idempotent); the release clears the slot.
void InstallPhysXRaycast();
void ReleasePhysXRaycast();
