// The frame update of every listed particle system.
#include "Runtime/ParticleSystem/ParticleSystemManager.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
constexpr float kMinUpdateDeltaTime = 0.0001f;

ParticleSystemManager* s_Manager = nullptr;
ParticlesModule* s_Module = nullptr;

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

    void Append(ParticleSystem& system) { m_Items[m_Count++] = JobArrayItem{&RunUpdateJob, &system}; }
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

void NoParticleModuleWork() {}

void CreateParticlesModule()
{
    MOXEL_ASSERT_MSG(s_Module == nullptr, "The particle module is created twice");
    s_Module = LabelNewObject<ParticlesModule>(kMemParticlesId);
    SetIParticleSystem(s_Module);
}

void ReleaseParticlesModule()
{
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
    ParticleSystem* last = m_Systems[m_Systems.size() - 1];
    m_Systems[static_cast<size_t>(index)] = last;
    last->SetUpdateListIndex(index);
    m_Systems.pop_back();
    system.SetUpdateListIndex(-1);
}

void CreateParticleSystemManager()
{
    if (s_Manager == nullptr)
        s_Manager = LabelNewObject<ParticleSystemManager>(kMemParticlesId);
}

void DestroyParticleSystemManager()
{
    if (s_Manager == nullptr)
        return;
    SyncJobFence(s_Manager->collisionFence);
    SyncJobFence(s_Manager->mainFence);
    while (s_Manager->GetCount() > 0)
        s_Manager->Remove(s_Manager->Get(s_Manager->GetCount() - 1));
    LabelDeleteObject(s_Manager, kMemParticlesId);
    s_Manager = nullptr;
}

ParticleSystemManager* GetParticleSystemManagerPtr() { return s_Manager; }

void BeginParticleUpdate(float deltaTime)
{
    ParticleSystemManager* manager = s_Manager;
    if (manager == nullptr)
        return;
    manager->frameDeltaTime = deltaTime;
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
        system.PrepareUpdate(deltaTime);
        ++i;
    }
    manager->jobsPending = true;
    JobList collision(manager->GetCount());
    JobList main(manager->GetCount());
    for (size_t i = 0; i < manager->GetCount(); ++i)
    {
        ParticleSystem& system = manager->Get(i);
        system.SetJobDeltaTime(deltaTime);
        (system.GetCollisionModule().enabled ? collision : main).Append(system);
    }
    collision.Schedule(manager->collisionFence, kJobScheduleDirect);
    main.Schedule(manager->mainFence, kJobScheduleDefault);
    SyncJobFence(manager->collisionFence);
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
    CompleteParticleUpdate();
    // Paused time retires nothing.
    if (!(manager->frameDeltaTime >= kMinUpdateDeltaTime))
        return;
    for (size_t i = 0; i < manager->GetCount();)
    {
        ParticleSystem& system = manager->Get(i);
        ParticleSystemPlayback& playback = system.GetPlayback();
        if (system.GetParticles().GetCount() == 0 && playback.playing && playback.stopEmitting)
        {
            playback.playing = false;
            manager->Remove(system);
            continue;
        }
        ++i;
    }
}
