// The manager's ray queries through the kit scene and their filter.
#include "Runtime/Physics/PhysicsQueries.h"

#include <cfloat>
#include <cmath>

#include "Runtime/Numerics/Ray.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
// Casts a ray through the kit scene and turns what it meets into RaycastHit records. Raycast asks
// for the closest blocking hit and RaycastAll for touches; both let PrepareRay check the input,
// then hand the scene a CastFilter. The kit calls preFilter on a candidate shape and postFilter on
// a computed hit, and survivors pass through ConvertKitHit. RaycastAll's hits gather in
// m_RaycastHits, a member that the next call empties.
constexpr uint32_t kLayerIndexBits = 31;

// Script rays the kit would refuse meet nothing, unlogged; +infinity is the
// largest float.
bool PrepareRay(const Ray& ray, float& distance)
{
    // A distance of zero passes. The isnan test is needed because NaN < 0 is false and would slip
    // through.
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || std::isnan(distance) || distance < 0.0f ||
        gPhysicsScene == nullptr)
        return false;
    distance = std::min(distance, FLT_MAX);
    return true;
}

}  // namespace

physx::PxQueryHitType::Enum CastFilter::preFilter(const physx::PxFilterData&, const physx::PxShape* shape,
                                                  const physx::PxRigidActor* actor, physx::PxHitFlags&)
{
    if (actor == m_IgnoredActor && actor != nullptr)
        return physx::PxQueryHitType::eNONE;
    if (!m_HitTriggers && (shape->getFlags() & physx::PxShapeFlag::eTRIGGER_SHAPE))
        return physx::PxQueryHitType::eNONE;
    // The low five bits are taken as the layer, 0 to 31, which keeps the shift below 32. With
    // word0 at 37, 37 & 31 is 5, so bit 5 of the mask decides.
    const uint32_t layer = shape->getQueryFilterData().word0 & kLayerIndexBits;
    if ((static_cast<uint32_t>(m_LayerMask) & (1u << layer)) == 0)
        return physx::PxQueryHitType::eNONE;
    // postFilter later answers with m_HitType, so callers name the same kind twice: eBLOCK with
    // true, eTOUCH with false.
    return m_Block ? physx::PxQueryHitType::eBLOCK : physx::PxQueryHitType::eTOUCH;
}

physx::PxQueryHitType::Enum CastFilter::postFilter(const physx::PxFilterData&, const physx::PxQueryHit& hit)
{
    // A ray starting inside a shape meets it at distance 0: not a hit.
    if (!(static_cast<const physx::PxRaycastHit&>(hit).distance > 0.0f))
        return physx::PxQueryHitType::eNONE;
    return m_HitType;
}

bool RaycastCallback::processTouches(const physx::PxRaycastHit* buffer, physx::PxU32 nbHits)
{
    m_Results.reserve(m_Results.size() + nbHits);
    for (physx::PxU32 i = 0; i < nbHits; ++i)
        m_Results.push_back(ConvertKitHit(buffer[i]));
    // True lets the query go on, so a full touch buffer is emptied here and can be filled again.
    return true;
}

RaycastHit ConvertKitHit(const physx::PxRaycastHit& hit)
{
    RaycastHit result{};
    result.collider = static_cast<Collider*>(hit.shape->userData);
    result.point = Vector3f(hit.position.x, hit.position.y, hit.position.z);
    result.normal = Vector3f(hit.normal.x, hit.normal.y, hit.normal.z);
    result.distance = hit.distance;
    result.faceID = kNoFace;
    physx::PxTriangleMeshGeometry triangles;
    // hit.faceIndex counts the cooked mesh's triangles, and the remap table leads back to the
    // source mesh's index. Other shapes, an index out of range or a missing table leave kNoFace.
    if (hit.shape->getTriangleMeshGeometry(triangles) && hit.faceIndex < triangles.triangleMesh->getNbTriangles())
    {
        const physx::PxU32* remap = triangles.triangleMesh->getTrianglesRemap();
        result.faceID = remap != nullptr ? static_cast<int32_t>(remap[hit.faceIndex]) : kNoFace;
    }
    result.uv = Vector2f(hit.u, hit.v);
    return result;
}

bool PhysicsManager::Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask, float maxDistance)
{
    if (!PrepareRay(ray, maxDistance))
        return false;
    CastFilter filter(physx::PxQueryHitType::eBLOCK, nullptr, static_cast<int32_t>(layerMask), true,
                      m_RaycastsHitTriggers);
    physx::PxRaycastBuffer buffer;
    gPhysicsScene->raycast(ToKitVector(ray.origin), ToKitVector(ray.direction), maxDistance, buffer, kRaycastHitFlags,
                           physx::PxQueryFilterData(physx::PxFilterData(), kRaycastQueryFlags), &filter);
    if (!buffer.hasBlock)
        return false;
    hit = ConvertKitHit(buffer.block);
    return true;
}

const std::vector<RaycastHit>& PhysicsManager::RaycastAll(const Ray& ray, uint32_t layerMask, float maxDistance)
{
    // Emptied before the ray check, so a refused ray returns an empty list and not the last call's
    // hits.
    m_RaycastHits.clear();
    if (!PrepareRay(ray, maxDistance))
        return m_RaycastHits;
    CastFilter filter(physx::PxQueryHitType::eTOUCH, nullptr, static_cast<int32_t>(layerMask), false,
                      m_RaycastsHitTriggers);
    RaycastCallback callback(m_TouchBuffer.data(), static_cast<physx::PxU32>(m_TouchBuffer.size()), m_RaycastHits);
    gPhysicsScene->raycast(ToKitVector(ray.origin), ToKitVector(ray.direction), maxDistance, callback, kRaycastHitFlags,
                           physx::PxQueryFilterData(physx::PxFilterData(), kRaycastQueryFlags), &filter);
    return m_RaycastHits;
}
