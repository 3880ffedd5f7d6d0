// The frame update of every listed particle system.
#include "Runtime/ParticleSystem/ParticleSystemManager.h"

#include <algorithm>

#include "Runtime/Core/Assert.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/ParticleSystem/ParticleCollisionMessages.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// Drives the listed particle systems through a frame: BeginParticleUpdate prepares each system on
// the calling thread, sizes the ray budgets and schedules one job per system,
// CompleteParticleUpdate waits for the rest and finishes the systems, and EndParticleUpdate also
// sends collision messages and retires systems that have run out. The state is shared through
// s_Manager, whose two fences and jobsPending flag tell which work is outstanding. Systems with
// collision are waited for before BeginParticleUpdate returns, while the others may run until
// CompleteParticleUpdate. Each listed system stores its own slot, so removal needs no search.
constexpr float kMinUpdateDeltaTime = 0.0001f;
// Low-quality world collisions skip this many frames between two with rays.
constexpr int32_t kLowQualitySkipFrames = 4;
constexpr int32_t kLowCollisionQuality = 2;

// Null before CreateParticleSystemManager and after DestroyParticleSystemManager; the update
// functions below then return without doing anything.
ParticleSystemManager* s_Manager = nullptr;
ParticlesModule* s_Module = nullptr;
ParticleClock s_Clock;

void RunUpdateJob(void* userData)
{
    auto* system = static_cast<ParticleSystem*>(userData);
    system->Update(system->GetJobDeltaTime());
}

bool HasActiveGameObject(const ParticleSystem& system)
{
    return system.GetGameObjectPtr() != nullptr && system.GetGameObject().IsActive();
}

// Job lists on the stack for the usual handful of systems, else from the
// thread's temporary allocator, freed before the update returns.
class JobList
{
public:
    explicit JobList(size_t capacity)
    {
        if (capacity > static_cast<size_t>(ParticleSystemManager::kStackJobCount))
        {
            m_Heap = static_cast<JobArrayItem*>(
                LabelAlloc(capacity * sizeof(JobArrayItem), alignof(JobArrayItem), kMemTempAllocId));
            m_Items = m_Heap;
        }
    }
    ~JobList()
    {
        if (m_Heap != nullptr)
            LabelFree(m_Heap, kMemTempAllocId);
    }
    JobList(const JobList&) = delete;
    JobList& operator=(const JobList&) = delete;

    // Appends without a bounds check, so the capacity given to the constructor must cover the most
    // systems that can arrive.
    void Append(ParticleSystem& system) { m_Items[m_Count++] = JobArrayItem{&RunUpdateJob, &system}; }
    bool IsEmpty() const { return m_Count == 0; }
    void Schedule(JobFence& fence, int flags) const
    {
        if (m_Count > 0)
            ScheduleJobArray(fence, m_Items, m_Count, flags);
    }

private:
    JobArrayItem m_Stack[ParticleSystemManager::kStackJobCount];
    JobArrayItem* m_Heap = nullptr;
    JobArrayItem* m_Items = m_Stack;
    int m_Count = 0;
};

int32_t CurrentRaycastBudget()
{
    const QualitySettings* settings = GetQualitySettings();
    const QualitySetting* level = settings != nullptr ? settings->GetCurrentLevel() : nullptr;
    return level != nullptr ? level->particleRaycastBudget : 0;
}

void NoParticleModuleWork() {}

void CreateParticlesModule()
{
    MOXEL_ASSERT_MSG(s_Module == nullptr, "The particle module is created twice");
    s_Module = LabelNewObject<ParticlesModule>(kMemParticlesId);
    SetIParticleSystem(s_Module);
}

void ReleaseParticlesModule()
{
    // The interface pointer is withdrawn before the module is deleted, so it never points at a
    // deleted object.
    SetIParticleSystem(nullptr);
    if (s_Module != nullptr)
        LabelDeleteObject(s_Module, kMemParticlesId);
    s_Module = nullptr;
}

void RegisterParticlesModule(RuntimeCallbackRegistry& registry)
{
    registry.RegisterModule(&NoParticleModuleWork, &CreateParticlesModule, &ReleaseParticlesModule);
}
}  // namespace

void InstallParticlesModule()
{
    SetBuiltinModuleRegistration(BuiltinModule::kParticleSystems, &RegisterParticlesModule);
}

ParticleSystemManager::ParticleSystemManager() : m_Systems(kMemDynamicArrayId) { m_Systems.reserve(kInitialCapacity); }

void ParticleSystemManager::Add(ParticleSystem& system)
{
    // A negative index means "not listed". Without this check a system could hold two slots and
    // get two jobs in one update.
    if (system.GetUpdateListIndex() >= 0)
        return;
    system.SetUpdateListIndex(static_cast<int>(m_Systems.size()));
    m_Systems.push_back(&system);
}

void ParticleSystemManager::Remove(ParticleSystem& system)
{
    const int index = system.GetUpdateListIndex();
    if (index < 0)
        return;
    MOXEL_ASSERT(static_cast<size_t>(index) < m_Systems.size() && m_Systems[static_cast<size_t>(index)] == &system);
    // Swap with the last entry: removing B from A, B, C moves C into slot 1 and gives it index 1.
    // List order is therefore not stable, and a loop that removes must look at the same slot
    // again.
    ParticleSystem* last = m_Systems[m_Systems.size() - 1];
    m_Systems[static_cast<size_t>(index)] = last;
    last->SetUpdateListIndex(index);
    m_Systems.pop_back();
    // Set last on purpose: when the removed system is itself the last entry, the index write above
    // lands on it and would leave it marked as listed.
    system.SetUpdateListIndex(-1);
}

void SetParticleClock(const ParticleClock& clock) { s_Clock = clock; }

const ParticleClock& GetParticleClock() { return s_Clock; }

void CreateParticleSystemManager()
{
    if (s_Manager == nullptr)
        s_Manager = LabelNewObject<ParticleSystemManager>(kMemParticlesId);
}

void DestroyParticleSystemManager()
{
    if (s_Manager == nullptr)
        return;
    // The jobs hold raw system pointers, so both groups must end before the list is taken apart.
    SyncJobFence(s_Manager->collisionFence);
    SyncJobFence(s_Manager->mainFence);
    // Unlisting resets each system's index to -1; a stale index would make Add on a later manager
    // take the system for listed already.
    while (s_Manager->GetCount() > 0)
        s_Manager->Remove(s_Manager->Get(s_Manager->GetCount() - 1));
    LabelDeleteObject(s_Manager, kMemParticlesId);
    s_Manager = nullptr;
}

ParticleSystemManager* GetParticleSystemManagerPtr() { return s_Manager; }

void BeginParticleUpdate(float deltaTime, double timeSinceSceneLoad)
{
    ParticleSystemManager* manager = s_Manager;
    if (manager == nullptr)
        return;
    // Stored before the pause check, because EndParticleUpdate reads it to tell whether this frame
    // was paused.
    manager->frameDeltaTime = deltaTime;
    // Written as a negated comparison so that a NaN delta time is turned away too.
    if (!(deltaTime >= kMinUpdateDeltaTime))
        return;
    for (size_t i = 0; i < manager->GetCount();)
    {
        ParticleSystem& system = manager->Get(i);
        if (!HasActiveGameObject(system))
        {
            // The system moved into this slot is examined next.
            manager->Remove(system);
            continue;
        }
        system.GetPlayback().inJob = true;
        system.PrepareUpdate(deltaTime, timeSinceSceneLoad);
        ++i;
    }
    manager->jobsPending = true;
    // Runs before scheduling, since it writes per-system budget state and counts particles while
    // no job of this update is running.
    UpdateCollisionBudgets(CurrentRaycastBudget());
    // Either list may receive every system, so both get room for the full count. With up to 124
    // listed systems neither touches the allocator.
    JobList collision(manager->GetCount());
    JobList main(manager->GetCount());
    for (size_t i = 0; i < manager->GetCount(); ++i)
    {
        ParticleSystem& system = manager->Get(i);
        system.SetJobDeltaTime(deltaTime);
        (system.GetCollisionModule().enabled ? collision : main).Append(system);
    }
    // The collision jobs query the physics scene from several workers: it
    // is readied here, so that their queries only read it.
    if (!collision.IsEmpty())
        if (IRaycast* raycast = GetIRaycast())
            raycast->FlushQueryUpdates();
    collision.Schedule(manager->collisionFence, kJobScheduleDirect);
    main.Schedule(manager->mainFence, kJobScheduleDefault);
    SyncJobFence(manager->collisionFence);
}

void UpdateCollisionBudgets(int32_t raycastBudget)
{
    ParticleSystemManager* manager = s_Manager;
    if (manager == nullptr)
        return;
    auto eligible = [](ParticleSystem& system) {
        const CollisionModule& collision = system.GetCollisionModule();
        return HasActiveGameObject(system) && collision.enabled && collision.type == CollisionModule::kWorldType &&
               system.GetCollisionBudget().skipCounter == 0;
    };
    auto particleCount = [](ParticleSystem& system) {
        // Capped because budgets are stored as 32-bit values.
        return static_cast<int64_t>(std::min<size_t>(system.GetParticles().GetCount(), INT32_MAX));
    };
    int64_t shared = 0;
    for (size_t i = 0; i < manager->GetCount(); ++i)
    {
        ParticleSystem& system = manager->Get(i);
        CollisionBudgetState& state = system.GetCollisionBudget();
        const int32_t quality = system.GetCollisionModule().quality;
        if (quality != state.lastQuality)
        {
            // Switching to low quality starts the counter at 4, so calls one to four only count
            // down and the fifth casts rays. The reset to skipPeriod further down then repeats
            // that rhythm; other qualities have period 0 and never skip.
            state.skipPeriod = state.skipCounter = quality == kLowCollisionQuality ? kLowQualitySkipFrames : 0;
            state.lastQuality = quality;
        }
        state.budget = 0;
        state.sharesRays = false;
        if (eligible(system))
        {
            if (quality == 0)
                state.budget = static_cast<int32_t>(particleCount(system));
            else
            {
                state.sharesRays = true;
                ++shared;
            }
        }
        // Stepped after the eligibility test, so the call that finds 0 is the one with rays.
        state.skipCounter = state.skipCounter > 0 ? state.skipCounter - 1 : state.skipPeriod;
    }
    if (shared == 0)
        return;
    int64_t left = std::max<int64_t>(raycastBudget, 0);
    const int64_t share = left / shared;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < manager->GetCount(); ++i)
        {
            CollisionBudgetState& state = manager->Get(i).GetCollisionBudget();
            if (!state.sharesRays)
                continue;
            const int64_t count = particleCount(manager->Get(i));
            // The first pass gives each system its even share or its particle count, the second
            // hands out the remainder in list order. With 100 rays and 10, 80 and 80 particles the
            // share is 33: pass one gives 10, 33 and 33, and the 24 left all go to the second
            // system, which ends at 57.
            const int64_t add = pass == 0 ? std::min(share, count) : std::min(count - state.budget, left);
            state.budget += static_cast<int32_t>(add);
            left = std::max<int64_t>(left - add, 0);
        }
}

void CompleteParticleUpdate()
{
    ParticleSystemManager* manager = s_Manager;
    if (manager == nullptr || !manager->jobsPending)
        return;
    SyncJobFence(manager->mainFence);
    if (!(manager->frameDeltaTime >= kMinUpdateDeltaTime))
        return;
    for (size_t i = 0; i < manager->GetCount(); ++i)
    {
        ParticleSystem& system = manager->Get(i);
        system.GetPlayback().inJob = false;
        system.FinishUpdate();
    }
    manager->jobsPending = false;
}

void EndParticleUpdate()
{
    ParticleSystemManager* manager = s_Manager;
    if (manager == nullptr)
        return;
    // The jobs must have ended before messages go out and particle counts are read for retiring.
    CompleteParticleUpdate();
    SendListedCollisionMessages(*manager);
    // Paused time retires nothing.
    if (!(manager->frameDeltaTime >= kMinUpdateDeltaTime))
        return;
    for (size_t i = 0; i < manager->GetCount();)
    {
        ParticleSystem& system = manager->Get(i);
        ParticleSystemPlayback& playback = system.GetPlayback();
        // Only a system that has stopped emitting retires; one that is merely between particles
        // stays listed and keeps playing.
        if (system.GetParticles().GetCount() == 0 && playback.playing && playback.stopEmitting)
        {
            playback.playing = false;
            manager->Remove(system);
            continue;
        }
        ++i;
    }
}
