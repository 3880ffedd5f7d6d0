// A kit scene of a test's own beside the manager's, on the manager's CPU
// dispatcher: gravity straight down, with the test's filter shader and
// event callback.
#pragma once

#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Physics/PhysicsManager.h"

inline physx::PxScene* CreateTestScene(float gravity, physx::PxSimulationFilterShader shader,
                                       physx::PxSimulationEventCallback* callback = nullptr)
{
    physx::PxSceneDesc desc(gPhysicsSDK->getTolerancesScale());
    desc.gravity = physx::PxVec3(0.0f, gravity, 0.0f);
    desc.filterShader = shader;
    desc.cpuDispatcher = gPhysicsScene->getCpuDispatcher();
    desc.simulationEventCallback = callback;
    return gPhysicsSDK->createScene(desc);
}
