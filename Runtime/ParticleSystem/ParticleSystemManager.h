// ParticleSystemManager: the list of particle systems that need updating
// (playing or holding particles) and the frame update that drives them:
// preparation on the main thread, one job per system on the job workers in
// two groups (systems with collision, waited for before LateUpdate, and the
// rest, collected before rendering), then the finish on the main thread and
// the retiring of finished systems. ParticlesModule is the engine's
// IParticleSystem.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Interfaces/IParticleSystem.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Threading/JobFence.h"

class ParticleSystem;

class ParticleSystemManager
{
public:
    static constexpr size_t kInitialCapacity = 32;
    // Job lists of up to this many systems live on the stack.
    static constexpr int kStackJobCount = 124;

    ParticleSystemManager();

    // Main thread only; a system is listed at most once.
    void Add(ParticleSystem& system);
    // The last system moves into the freed slot.
    void Remove(ParticleSystem& system);
    size_t GetCount() const { return m_Systems.size(); }
    ParticleSystem& Get(size_t index) const { return *m_Systems[index]; }

    JobFence collisionFence;
    JobFence mainFence;
    bool jobsPending = false;
    // The delta time the last BeginParticleUpdate was given.
    float frameDeltaTime = 0.0f;

private:
    DynamicArray<ParticleSystem*> m_Systems;
};

void CreateParticleSystemManager();
void DestroyParticleSystemManager();
ParticleSystemManager* GetParticleSystemManagerPtr();

// The engine's clock as the particle systems see it: the fixed time step
// that fast-forward runs in, and the current time culling measures by. The
// frame's begin hook keeps it; until then the step is 0.02 s at time 0.
struct ParticleClock
{
    float fixedDeltaTime = 0.02f;
    double time = 0.0;
};
void SetParticleClock(const ParticleClock& clock);
const ParticleClock& GetParticleClock();

// The frame's two particle hooks: before LateUpdate, and after the audio
// update. A delta time below 0.0001 s (paused time) starts and retires nothing.
void BeginParticleUpdate(float deltaTime, double timeSinceSceneLoad);
void EndParticleUpdate();
// Shares the quality level's ray budget among the listed systems that
// collide with the world: low quality every fifth frame only, exact quality
// a ray per particle, the others the budget split evenly with what small
// systems leave over going to the earlier ones in list order.
void UpdateCollisionBudgets(int32_t raycastBudget);
// What IParticleSystem::CompleteUpdate runs; nothing without a started update.
void CompleteParticleUpdate();

class ParticlesModule final : public IParticleSystem
{
public:
    void CompleteUpdate() override { CompleteParticleUpdate(); }
};

// The module's registration with the engine's module callbacks.
void InstallParticlesModule();
