// EnlightenRuntimeManager: the engine's one realtime-GI client. It owns the
// kit's update manager and the GI data store, loads a scene's precomputed GI
// data when the scene loads, and each frame keeps the kit's worker threads
// and worker properties in step with the scene's GI settings and runs the
// kit's update. Main thread only. The GI module's start-up makes the one
// instance and publishes it as IEnlighten.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/GIKit/GeoGuid.h"
#include "Platform/GIKit/UpdateManager.h"
#include "Runtime/GI/Enlighten/GISceneManager.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/GI/Enlighten/RadiosityDataManager.h"
#include "Runtime/Interfaces/IEnlighten.h"
#include "Runtime/Memory/DynamicArray.h"

class LightProbes;

// The 48-byte record a light probe's realtime output takes: L1 SH in RGB.
struct GIProbeOutput
{
    float coefficients[12];
};

class EnlightenRuntimeManager : public GISceneManagerClient, public IEnlighten
{
public:
    static constexpr int32_t kPriority = 3;
    static constexpr int32_t kDefaultEnvironmentResolution = 8;
    // The scene's share of the processors when it has no lightmap settings.
    static constexpr int32_t kDefaultCPUUsage = 25;

    // Registers with the GI scene manager when one exists.
    explicit EnlightenRuntimeManager(
        Enlighten::UpdateManagerThreading threading = Enlighten::UpdateManagerThreading::kThreadedWorker);
    ~EnlightenRuntimeManager();
    EnlightenRuntimeManager(const EnlightenRuntimeManager&) = delete;
    EnlightenRuntimeManager& operator=(const EnlightenRuntimeManager&) = delete;

    int32_t GetPriority() override { return kPriority; }
    uint32_t GetUpdateFlags() override;
    void OnSceneLoaded(const char* scenePath) override;
    uint32_t GetLightTypeMask() override;
    void Update() override;
    void Reset() override;
    void ReleaseCpuTextureData() override;
    Hash128 GetEnvironmentHash() override;

    bool SetRendererEmissionColor(Renderer* renderer, const ColorRGBAf& color) override;
    bool RendererMaterialsChanged(int32_t rendererInstanceID) override;

    // Reads the scene's GI data from its GI folder into the data store,
    // unless the scene's systems and probe sets are the ones loaded.
    void LoadSceneGIData(const std::string& giFolder);
    // Made first when there is none; null when that fails.
    HLRTManager* GetUpdateManager();
    // Flushes and releases a present manager, then makes one with the thread
    // count the scene asks for; false when it could not be made or refused
    // the worker properties.
    bool CreateUpdateManager();
    // Without force, unchanged settings send nothing; false when refused.
    bool ApplyWorkerProperties(bool force);
    int32_t GetWantedWorkerThreadCount() const;

    RadiosityDataManager& GetDataStore() { return m_DataStore; }
    int32_t GetWorkerThreadCount() const { return m_WorkerThreadCount; }
    const Enlighten::UpdateManagerWorkerProperties& GetWorkerProperties() const { return m_WorkerProperties; }
    const Geo::GeoGuid& GetEnvironmentGuid() const { return m_EnvironmentGuid; }
    int32_t GetEnvironmentResolution() const { return m_EnvironmentResolution; }
    uint32_t GetAlbedoVersion() const { return m_AlbedoVersion; }
    uint32_t GetOutputVersion() const { return m_OutputVersion; }
    // The processor count the thread count is taken from.
    void SetProcessorCount(int32_t count) { m_ProcessorCount = count; }

private:
    void ReleaseUpdateManager();
    // Logs a refusal of the worker properties by a manager it made.
    bool CreateUpdateManagerReporting();
    void LoadSystems(const std::string& giFolder, GIKeySet<GIKeyRecord>& wantedSystems);
    void LoadProbeSets(const std::string& giFolder, LightProbes& lightProbes);

    uint32_t m_AlbedoVersion = 0;
    uint32_t m_OutputVersion = 0;
    RadiosityDataManager m_DataStore;
    int32_t m_WorkerThreadCount = 1;
    HLRTManager* m_UpdateManager = nullptr;
    Enlighten::UpdateManagerWorkerProperties m_WorkerProperties;
    DynamicArray<GIProbeOutput> m_ProbeOutput;
    int32_t m_EnvironmentResolution = kDefaultEnvironmentResolution;
    Geo::GeoGuid m_EnvironmentGuid;
    int32_t m_ProcessorCount;
    Enlighten::UpdateManagerThreading m_Threading;
};

// The thread count for a scene's CPU share in percent: the processors'
// share, at least 1 and at most all of them.
int32_t ComputeGIWorkerThreadCount(int32_t processorCount, float cpuUsagePercent);
// The GI folder of a scene: "GI/<name>" beside the scene's file.
std::string GetSceneGIFolder(const std::string& scenePath);

// Null before the GI module starts and after it stops.
EnlightenRuntimeManager* GetEnlightenRuntimeManager();
bool HasEnlightenRuntimeManager();

// Installs the kit's allocator, creates the GI scene manager (its frame hook
// going into frameHookSlot, the player loop's GI entry) and the runtime
// manager, and publishes IEnlighten. A second call does nothing.
void StartEnlightenRuntime(void (**frameHookSlot)());
// Undoes the start-up in reverse order; nothing when it did not run.
void StopEnlightenRuntime();
