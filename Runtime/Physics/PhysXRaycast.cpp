// The ray-cast service: the manager's queries, the hit's game object, and
// the batch of segments against the shapes around them.
#include "Runtime/Physics/PhysXRaycast.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// Gives flat boxes some thickness: a segment along x from 0 to 5 has half extents (2.5, 0, 0), and
// the kit's box geometry needs all three above zero.
constexpr float kBoundsMargin = 1e-5f;
// Segments up to this length are skipped, which also keeps the division by the length away from
// zero.
constexpr float kShortestSegment = 1e-6f;

// Owns the service; the interface registry receives only the raw pointer.
std::unique_ptr<PhysXRaycast> g_Raycast;

struct Box
{
    Vector3f minimum;
    Vector3f maximum;
    void Grow(float margin)
    {
        minimum = minimum - Vector3f(margin, margin, margin);
        maximum = maximum + Vector3f(margin, margin, margin);
    }
    // Boxes that merely share a face count as touching, so contact at the very edge still reaches
    // the exact test.
    bool Touches(const Box& other) const
    {
        return minimum.x <= other.maximum.x && maximum.x >= other.minimum.x && minimum.y <= other.maximum.y &&
               maximum.y >= other.minimum.y && minimum.z <= other.maximum.z && maximum.z >= other.minimum.z;
    }
};

Vector3f PointOf(const float values[3]) { return Vector3f(values[0], values[1], values[2]); }

Box SegmentBox(const BatchedSegment& segment)
{
    // Ends may come in either order on each axis: (3, 0, 0) to (1, 2, 0) gives minimum (1, 0, 0)
    // and maximum (3, 2, 0).
    const Vector3f start = PointOf(segment.start);
    const Vector3f end = PointOf(segment.end);
    return Box{Vector3f(std::min(start.x, end.x), std::min(start.y, end.y), std::min(start.z, end.z)),
               Vector3f(std::max(start.x, end.x), std::max(start.y, end.y), std::max(start.z, end.z))};
}

Box Enclose(const Box& a, const Box& b)
{
    return Box{Vector3f(std::min(a.minimum.x, b.minimum.x), std::min(a.minimum.y, b.minimum.y),
                        std::min(a.minimum.z, b.minimum.z)),
               Vector3f(std::max(a.maximum.x, b.maximum.x), std::max(a.maximum.y, b.maximum.y),
                        std::max(a.maximum.z, b.maximum.z))};
}

// Pose and bounds are worked out once per batch and reused for every segment. The shape pointer is
// borrowed from the scene and used only within the call.
struct CandidateShape
{
    physx::PxShape* shape;
    physx::PxTransform pose;
    Box bounds;
};

}  // namespace

void PhysXRaycast::FlushQueryUpdates()
{
    if (gPhysicsScene != nullptr)
        gPhysicsScene->flushQueryUpdates();
}

// One overlap query collects the shapes around all segments, then each segment is tested against
// those alone. At most one hit, the nearest, is written per segment, so results needs room for
// segmentCount entries. Hits are packed from the front and carry their segment's index; a segment
// that hits nothing leaves no entry.
int PhysXRaycast::BatchIntersect(const BatchedSegment* segments, int segmentCount, BatchedHit* results,
                                 uint32_t layerMask, bool staticOnly)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (gPhysicsScene == nullptr || manager == nullptr || segmentCount <= 0)
        return 0;
    // Reading the first segment relies on the count test above.
    Box all = SegmentBox(segments[0]);
    for (int i = 1; i < segmentCount; ++i)
        all = Enclose(all, SegmentBox(segments[i]));
    all.Grow(kBoundsMargin);

    const Vector3f center = (all.minimum + all.maximum) * 0.5f;
    const Vector3f half = (all.maximum - all.minimum) * 0.5f;
    // The buffer is fixed, so at most kBatchShapeCount shapes take part in one batch, however many
    // lie in the box.
    physx::PxOverlapHit touches[kBatchShapeCount];
    physx::PxOverlapBuffer buffer(touches, kBatchShapeCount);
    // Touch hits let the query gather many shapes; a blocking hit would leave just one.
    CastFilter filter(physx::PxQueryHitType::eTOUCH, nullptr, static_cast<int32_t>(layerMask), false,
                      manager->GetRaycastsHitTriggers());
    // Without ePREFILTER the kit would not consult the filter, and the layer mask would have no
    // effect.
    const physx::PxQueryFlags flags =
        physx::PxQueryFlag::eSTATIC | physx::PxQueryFlag::ePREFILTER | (staticOnly ? 0 : physx::PxQueryFlag::eDYNAMIC);
    gPhysicsScene->overlap(physx::PxBoxGeometry(ToKitVector(half)),
                           physx::PxTransform(ToKitVector(center), physx::PxQuat()), buffer,
                           physx::PxQueryFilterData(physx::PxFilterData(), flags), &filter);

    std::vector<CandidateShape> candidates;
    candidates.reserve(buffer.getNbTouches());
    for (physx::PxU32 i = 0; i < buffer.getNbTouches(); ++i)
    {
        physx::PxShape* shape = buffer.getTouch(i).shape;
        // The shape's pose is relative to its actor, so the two are combined into the world pose
        // that the bounds and the ray test need.
        const physx::PxTransform pose = shape->getActor()->getGlobalPose().transform(shape->getLocalPose());
        // The factor 1.0 turns off the kit's own enlargement of the bounds; the fixed margin below
        // replaces it.
        const physx::PxBounds3 bounds = physx::PxGeometryQuery::getWorldBounds(shape->getGeometry().any(), pose, 1.0f);
        Box box{Vector3f(bounds.minimum.x, bounds.minimum.y, bounds.minimum.z),
                Vector3f(bounds.maximum.x, bounds.maximum.y, bounds.maximum.z)};
        box.Grow(kBoundsMargin);
        candidates.push_back(CandidateShape{shape, pose, box});
    }

    int written = 0;
    for (int j = 0; j < segmentCount; ++j)
    {
        const Box segmentBox = SegmentBox(segments[j]);
        const Vector3f start = PointOf(segments[j].start);
        const Vector3f delta = PointOf(segments[j].end) - start;
        const float length = Magnitude(delta);
        // A segment whose ends coincide has no direction and yields no hit.
        if (length <= kShortestSegment)
            continue;
        // The kit's ray test expects a unit direction; with length as its maximum distance the ray
        // ends exactly at the segment's end.
        const Vector3f direction = delta / length;
        physx::PxRaycastHit nearest;
        const Collider* nearestCollider = nullptr;
        for (const CandidateShape& candidate : candidates)
        {
            const auto* collider = static_cast<const Collider*>(candidate.shape->userData);
            // The cheap box test spares most ray tests when segments are spread out. Triggers are
            // dropped here even if the manager's setting let them through the overlap query.
            if (!segmentBox.Touches(candidate.bounds) || collider == nullptr || collider->GetIsTrigger())
                continue;
            physx::PxRaycastHit hit;
            if (physx::PxGeometryQuery::raycast(ToKitVector(start), ToKitVector(direction),
                                                candidate.shape->getGeometry().any(), candidate.pose, length,
                                                physx::PxHitFlag::ePOSITION | physx::PxHitFlag::eNORMAL, 1, &hit) == 0)
                continue;
            // The strict comparison keeps the earlier candidate on a tie: with distances 4, 2.5
            // and 2.5 the second one wins.
            if (nearestCollider == nullptr || hit.distance < nearest.distance)
            {
                nearest = hit;
                nearestCollider = collider;
            }
        }
        if (nearestCollider == nullptr)
            continue;
        results[written++] =
            MakeBatchedHit(j, Vector3f(nearest.position.x, nearest.position.y, nearest.position.z),
                           Vector3f(nearest.normal.x, nearest.normal.y, nearest.normal.z), *nearestCollider);
    }
    return written;
}

BatchedHit MakeBatchedHit(int segmentIndex, const Vector3f& point, const Vector3f& normal, const Collider& collider)
{
    // A collider without a rigid body reports its own instance ID in the body's place, so that
    // field always names an object.
    const Rigidbody* body = collider.GetRigidbody();
    return BatchedHit{segmentIndex,
                      {point.x, point.y, point.z},
                      {normal.x, normal.y, normal.z},
                      collider.GetInstanceID(),
                      body != nullptr ? body->GetInstanceID() : collider.GetInstanceID()};
}

bool PhysXRaycast::Raycast(const Ray& ray, uint32_t layerMask, RaycastHit& hit, float maxDistance)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without a manager the result is false and hit is left untouched.
    return manager != nullptr && manager->Raycast(ray, hit, layerMask, maxDistance);
}

void PhysXRaycast::RaycastAll(const Ray& ray, uint32_t layerMask, std::vector<RaycastHit>& hits, float maxDistance)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr)
        return;
    const std::vector<RaycastHit>& found = manager->RaycastAll(ray, layerMask, maxDistance);
    // Hits are appended, so whatever the caller's vector already holds stays in front.
    hits.reserve(hits.size() + found.size());
    hits.insert(hits.end(), found.begin(), found.end());
}

Moxel::GameObject* PhysXRaycast::GetHitGameObject(const RaycastHit& hit)
{
    if (hit.collider == nullptr)
        return nullptr;
    // The body's game object comes first, so a hit on a child collider of a compound body reports
    // the object that carries the body.
    if (const Rigidbody* body = hit.collider->GetRigidbody())
        return body->GetGameObjectPtr();
    return hit.collider->GetGameObjectPtr();
}

void InstallPhysXRaycast()
{
    // A repeated call keeps the existing service and merely registers it again.
    if (g_Raycast == nullptr)
        g_Raycast = std::make_unique<PhysXRaycast>();
    SetIRaycast(g_Raycast.get());
}

void ReleasePhysXRaycast()
{
    // Unregistered only if it is still the current one, so another service installed since stays
    // in place. This comes before the reset, which would otherwise leave the registry with a
    // dangling pointer.
    if (GetIRaycast() == g_Raycast.get())
        SetIRaycast(nullptr);
    g_Raycast.reset();
}
