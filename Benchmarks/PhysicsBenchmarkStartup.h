// The 3D physics classes registered before the object model starts (which
// starts the physics kit, as engine start-up does), and a physics manager
// at its defaults in its context slot, for the physics benchmarks.
#pragma once

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"

inline void RegisterPhysicsClassesForBenchmark()
{
    RegisterClassCallbacksOf<Rigidbody>();
    RegisterClassCallbacksOf<PhysicsManager>(&InitializePhysicsManagerClass, nullptr, &CleanupPhysicsManagerClass);
    RegisterClassCallbacksOf<Collider>(&Collider::InitializeClass);
    RegisterClassCallbacksOf<BoxCollider>();
    RegisterClassCallbacksOf<PhysicMaterial>();
    RegisterClassCallbacksOf<SphereCollider>();
    RegisterClassCallbacksOf<CapsuleCollider>();
}

inline PhysicsManager& CreatePhysicsManagerForBenchmark()
{
    PhysicsManager* manager = ProduceObject<PhysicsManager>();
    SetManagerPtrInContext(PhysicsManager::kManagerContextSlot, manager);
    manager->AwakeFromLoad(0);
    return *manager;
}
