// A physics manager at its defaults in its context slot, for the physics
// benchmarks, which register the physics classes before the object model
// starts (which starts the physics kit, as engine start-up does); and the
// Bullet peers' timed loop.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "Runtime/Objects/ManagerContext.h"
#include "Tests/Support/PhysicsClassCallbacks.h"

inline PhysicsManager& CreatePhysicsManagerForBenchmark()
{
    PhysicsManager* manager = ProduceObject<PhysicsManager>();
    SetManagerPtrInContext(PhysicsManager::kManagerContextSlot, manager);
    manager->AwakeFromLoad(0);
    return *manager;
}

// Fresh Bullet worlds (World holds its btDiscreteDynamicsWorld as `world`),
// each made and destroyed untimed and stepped `steps` times with afterStep
// run after every step.
template <class World, class AfterStep>
void StepFreshBulletWorlds(benchmark::State& state, int steps, float fixedDelta, AfterStep afterStep)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto made = std::make_unique<World>();
        state.ResumeTiming();
        for (int step = 0; step < steps; ++step)
        {
            made->world.stepSimulation(fixedDelta, 0);
            afterStep(*made);
        }
        state.PauseTiming();
        made.reset();
        state.ResumeTiming();
    }
}
