// SubstanceSystem: the procedural-texture service. It owns the kit's render
// context and the worker thread "MoxelSubstanceThread", on which materials
// are packed (linked) and generated one at a time; the main thread queues
// requests and, once a frame, uploads what the worker finished. It also
// tells the loading code when the materials a load created are done and
// moves "$time" along for animated materials.
//
// Lock order where two are held: m_StagedLock before m_QueuedLock;
// m_QueuedLock before m_ProcessingLock; m_AnimatedLock before
// m_LoadingStepLock before m_LoadingLock. The procedural input mutex comes
// after m_LoadingStepLock and after m_LoadingLock (the packing run and
// inputs set while a material waits for packing).
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/Host/Semaphore.h"
#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Procedural/SubstanceTypes.h"
#include "Runtime/Textures/ProceduralTextureSystem.h"
#include "Runtime/Threading/Thread.h"

class ProceduralMaterial;
class ProceduralTexture;
class SubstanceArchive;

using SubstanceOutputs = std::map<ProceduralTexture*, SubstanceOutputData>;

// One generation request for one material.
struct SubstanceUpdate
{
    ProceduralMaterial* material = nullptr;
    std::map<std::string, SubstanceValue> inputs;
    SubstanceOutputs outputs;
};

class SubstanceSystem : public ProceduralTextureSystem
{
public:
    static constexpr int kUpdateShuttingDown = 0x1;
    static constexpr int kStepsPerWakeUp = 40;
    static constexpr int kMaxIntegrationsPerUpdate = 41;
    static constexpr const char* kThreadName = "MoxelSubstanceThread";

    SubstanceSystem();
    ~SubstanceSystem() override;
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    // ---- Requests, main thread (QueueSubstance also from the packing run) ----
    void QueueSubstance(ProceduralMaterial* material);
    void QueueLoading(ProceduralMaterial* material);
    void QueueInput(ProceduralMaterial* material, const std::string& name, const SubstanceValue& value);
    void AddAnimatedMaterial(ProceduralMaterial* material);
    void Update(int flags);
    bool IsLoadingFinished() const;
    void WaitForLoading();
    void NotifySubstanceDestruction(ProceduralMaterial* material);
    void NotifyPackageDestruction(SubstanceArchive* package);

    // ---- ProceduralTextureSystem ----
    void NotifyLoadStarted() override { m_LoadCounter.fetch_add(1); }
    bool IsIdle() const override { return IsLoadingFinished(); }
    void UpdateMainThread(bool stopping) override { Update(stopping ? kUpdateShuttingDown : 0); }
    void ReloadAll() override;
    void SetGameTime(float seconds) override { m_GameTime.store(seconds); }

    int32_t GetLoadCounter() const { return m_LoadCounter.load(); }
    SubstanceContext* GetRenderContext() const { return m_RenderContext; }

    // ---- The kit side: callbacks, budget and texture inputs ----
    static void* OnMalloc(size_t size, size_t alignment);
    static void OnFree(void* pointer);
    static void OnTextureInputNeeded(SubstanceHandle* handle, size_t jobUserData, uint32_t inputIndex, void* reserved,
                                     const uint8_t* descriptor);
    static void OnTextureInputDone(SubstanceHandle* handle, size_t jobUserData, uint32_t inputIndex);
    static void OnBudgetExceeded(SubstanceHandle* handle, size_t jobUserData);
    static void OnOutputReady(SubstanceHandle* handle, uint32_t outputIndex, size_t jobUserData);

    // Takes the computed output of `uid` into the texture's entry; after a
    // failure (logged with the instance ID) an entry made for it is removed,
    // so the texture keeps what it shows.
    static bool RetrieveOutputInto(SubstanceOutputs& outputs, ProceduralTexture* texture, SubstanceHandle* handle,
                                   uint32_t uid, int instanceID);

    void SetMemoryBudget(ProceduralMaterial* material, bool generating, bool raise);
    // Switches the generation budget to the processed material's handle.
    void UpdateMemoryBudget(ProceduralMaterial* processed);
    // The kit found the budget too small while computing the material.
    void RaiseMemoryBudget(ProceduralMaterial* processed);
    void RegisterTextureInputUser(SubstanceHandle* handle, ProceduralMaterial* material);
    void ReleaseTextureInputs(SubstanceHandle* handle);
    // False, taking nothing, while no update is processed.
    bool SetProcessingOutputs(const SubstanceOutputs& outputs);
    // Linked UID to texture, for the computation under way (worker only).
    std::map<uint32_t, ProceduralTexture*>& GetOutputTextures() { return m_OutputTextures; }
    // The material being computed (worker only; null when idle).
    ProceduralMaterial* GetProcessingMaterial() const;

    // ---- Worker thread ----
    void ProcessNextUpdate();
    void ProcessLoadingQueue();

    // For tests: the worker's queues as seen now.
    size_t CountStagedUpdates() const;
    size_t CountQueuedUpdates() const;
    size_t CountFinishedUpdates() const;
    const SubstanceUpdate* FindQueuedUpdate(const ProceduralMaterial* material) const;
    // Wakes the worker as Update does, without integrating.
    void Wake();

private:
    static void* ThreadMain(void* userData);
    void CreateRenderContext();
    static void FreeOutputs(SubstanceOutputs& outputs);
    static void DeleteUpdate(SubstanceUpdate* update);
    bool HasPendingWork() const;
    // Puts an unlinked material on the list waiting for packing; false when
    // it is linked (also by a packing run that ends meanwhile).
    bool AddToLoading(ProceduralMaterial* material);
    // The steps 2-7 of a destruction for every material that matches.
    template <class Matches>
    void ForgetMaterials(Matches matches, bool waitForHandle, const ProceduralMaterial* material);

    SubstanceContext* m_RenderContext = nullptr;
    std::map<uint32_t, ProceduralTexture*> m_OutputTextures;
    std::atomic<int32_t> m_LoadCounter{0};
    std::list<SubstanceUpdate*> m_StagedUpdates;
    std::list<SubstanceUpdate*> m_QueuedUpdates;
    std::list<SubstanceUpdate*> m_FinishedUpdates;
    std::vector<ProceduralMaterial*> m_LoadingMaterials;
    // Kept with m_LoadingMaterials, so the worker may test it without the lock.
    std::atomic<size_t> m_LoadingCount{0};
    Thread m_Thread;
    mutable Mutex m_QueuedLock;
    mutable Mutex m_FinishedLock;
    mutable Mutex m_ProcessingLock;
    mutable Mutex m_LoadingLock;
    mutable Mutex m_StagedLock;
    Mutex m_BudgetLock;
    Mutex m_LoadingStepLock;
    Mutex m_AnimatedLock;
    SubstanceUpdate* m_ProcessingUpdate = nullptr;
    ProceduralMaterial* m_BudgetMaterial = nullptr;
    std::vector<ProceduralMaterial*> m_AnimatedMaterials;
    std::atomic<bool> m_WaitingForLoad{false};
    Semaphore m_Semaphore;
    std::atomic<int32_t> m_WakePending{0};
    // Instance IDs, so that materials destroyed since are found gone.
    std::map<SubstanceHandle*, std::set<int32_t>> m_TextureInputUsers;
    std::atomic<float> m_GameTime{0.0f};
};

// The one service while the engine runs; null before and after.
SubstanceSystem* GetSubstanceSystem();
void SetSubstanceSystem(SubstanceSystem* system);
