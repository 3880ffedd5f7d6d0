// The floor of the physics ray queries on raw Bullet: a closest-hit callback
// doing the engine's filter tests (query shape of the mask's layers, not a
// trigger, no hit at the ray's start) and the engine's hit conversion, on the
// world the kit layer holds.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>

#include "Platform/PhysicsKit/PxPhysics.h"
#include "Runtime/Physics/RaycastHit.h"

// Every layer but "Ignore Raycast", as Physics.Raycast uses without a mask.
inline constexpr uint32_t kLayers = ~(1u << 2);

// The engine's tests on a Bullet proxy: its shape is a query shape of the
// mask's layers, not a trigger (the manager's default lets queries hit
// triggers, so only the flag is read).
inline bool PassesEngineFilter(const btBroadphaseProxy* proxy, bool hitTriggers)
{
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* shape = static_cast<const physx::PxShape*>(object->getUserPointer());
    if (!hitTriggers && (shape->getFlags() & physx::PxShapeFlag::eTRIGGER_SHAPE))
        return false;
    return (kLayers & (1u << (shape->getQueryFilterData().word0 & 31u))) != 0;
}

inline RaycastHit ConvertBulletHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                                   float fraction, float length)
{
    RaycastHit hit{};
    hit.collider = static_cast<Collider*>(static_cast<const physx::PxShape*>(object->getUserPointer())->userData);
    hit.point = Vector3f(point.x(), point.y(), point.z());
    hit.normal = Vector3f(normal.x(), normal.y(), normal.z());
    hit.distance = fraction * length;
    hit.faceID = kNoFace;
    return hit;
}

struct FilteredClosest : btCollisionWorld::ClosestRayResultCallback
{
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return PassesEngineFilter(proxy, hitTriggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        if (result.m_hitFraction <= 0.0f)
            return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    bool hitTriggers = true;
};
