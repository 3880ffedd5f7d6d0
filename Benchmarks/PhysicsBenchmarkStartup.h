// A physics manager at its defaults in its context slot, for the physics
// benchmarks, which register the physics classes before the object model
// starts (which starts the physics kit, as engine start-up does).
#pragma once

#include "Runtime/Objects/ManagerContext.h"
#include "Tests/Support/PhysicsClassCallbacks.h"

inline PhysicsManager& CreatePhysicsManagerForBenchmark()
{
    PhysicsManager* manager = ProduceObject<PhysicsManager>();
    SetManagerPtrInContext(PhysicsManager::kManagerContextSlot, manager);
    manager->AwakeFromLoad(0);
    return *manager;
}
