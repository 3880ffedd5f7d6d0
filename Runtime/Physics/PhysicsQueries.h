// The ray queries' parts: the filter every query runs on each shape (the
// mask's layers, the trigger setting, rays starting inside), the callback
// that collects every hit of RaycastAll, and the conversion of a kit hit.
#pragma once

#include <vector>

#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Physics/RaycastHit.h"

class CastFilter : public physx::PxQueryFilterCallback
{
public:
    CastFilter(physx::PxQueryHitType::Enum hitType, const physx::PxRigidActor* ignoredActor, int32_t layerMask,
               bool block, bool hitTriggers)
        : m_HitType(hitType), m_IgnoredActor(ignoredActor), m_LayerMask(layerMask), m_Block(block),
          m_HitTriggers(hitTriggers)
    {}
    physx::PxQueryHitType::Enum preFilter(const physx::PxFilterData& filterData, const physx::PxShape* shape,
                                          const physx::PxRigidActor* actor, physx::PxHitFlags& queryFlags) override;
    physx::PxQueryHitType::Enum postFilter(const physx::PxFilterData& filterData,
                                           const physx::PxQueryHit& hit) override;

private:
    physx::PxQueryHitType::Enum m_HitType;
    const physx::PxRigidActor* m_IgnoredActor;
    int32_t m_LayerMask;
    bool m_Block;
    bool m_HitTriggers;
};

class RaycastCallback : public physx::PxHitCallback<physx::PxRaycastHit>
{
public:
    RaycastCallback(physx::PxRaycastHit* touches, physx::PxU32 touchCount, std::vector<RaycastHit>& results)
        : PxHitCallback(touches, touchCount), m_Results(results)
    {}
    bool processTouches(const physx::PxRaycastHit* buffer, physx::PxU32 nbHits) override;
    void finalizeQuery() override {}

private:
    std::vector<RaycastHit>& m_Results;
};

// The engine's record of a kit hit: the collider from the shape's user data.
RaycastHit ConvertKitHit(const physx::PxRaycastHit& hit);

// The ray queries' hit flags: position, normal, distance and uv.
inline constexpr physx::PxHitFlags kRaycastHitFlags =
    physx::PxHitFlag::ePOSITION | physx::PxHitFlag::eNORMAL | physx::PxHitFlag::eDISTANCE | physx::PxHitFlag::eUV;
// Static, dynamic, pre-filter and post-filter.
inline constexpr physx::PxQueryFlags kRaycastQueryFlags = physx::PxQueryFlag::eSTATIC | physx::PxQueryFlag::eDYNAMIC |
                                                          physx::PxQueryFlag::ePREFILTER |
                                                          physx::PxQueryFlag::ePOSTFILTER;
