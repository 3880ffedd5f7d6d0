// The realtime-GI runtime manager: its lifetime, the kit's update manager
// and worker properties, the scene's GI data loads, and the GI module's
// start-up and shutdown.
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"

#include <algorithm>

#include "Platform/GIKit/GeoMemory.h"
#include "Platform/Host/ProcessorCount.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Runtime/Support/PathNames.h"

namespace
{
// Connects realtime GI to the scene: StartEnlightenRuntime builds the allocator, the scene manager
// and one runtime manager, and StopEnlightenRuntime takes them down in reverse. Loading a scene
// compares the systems and probe sets it wants with those in the data store and reloads when they
// differ. Update creates the update manager on first need, rebuilds it when the wanted thread
// count changes, and passes on changed scene settings. The light probes hold a plain pointer into
// this manager's probe output, which is withdrawn when the manager is destroyed.
Geo::AnsiAllocator* g_GIKitAllocator = nullptr;
EnlightenRuntimeManager* g_EnlightenRuntimeManager = nullptr;

// The runtime manager's stage flags while the world plays; it also takes
// flag 4 when it does not.
constexpr uint32_t kGIRuntimeStagesPlaying =
    kGIUpdateLights | kGIUpdateEnvironment | kGIUpdatePreUpdate | kGIUpdateUpdate;
constexpr uint32_t kGIRuntimeStageEditing = 4;
// Light types the runtime takes: all three without baked lightmaps, else
// the realtime ones alone.
constexpr uint32_t kGIAllLightTypes = 7;
constexpr uint32_t kGIRealtimeLightTypes = 4;
constexpr float kGILightingChangeThreshold = 0.2f;

Geo::GeoGuid AllOnesGuid() { return Geo::GeoGuid{~uint64_t(0), ~uint64_t(0)}; }

void LogWorkerPropertiesRefused()
{
    LogError(FormatString("EnlightenRuntimeManager: Failed to set worker properties.\n").c_str());
}

// 1.0 each when the scene has no lightmap settings.
void ReadSceneWorkerSettings(float& bounceScale, float& indirectOutputScale, float& temporalCoherence)
{
    bounceScale = indirectOutputScale = temporalCoherence = 1.0f;
    if (GetLightmapSettings() == nullptr)
        return;
    const GISettings& settings = GetGISettings();
    bounceScale = settings.m_BounceScale;
    indirectOutputScale = settings.m_IndirectOutputScale;
    temporalCoherence = settings.m_TemporalCoherenceThreshold;
}
}  // namespace

int32_t ComputeGIWorkerThreadCount(int32_t processorCount, float cpuUsagePercent)
{
    // The product is truncated and never falls below one thread: 8 processors at 30 percent give
    // 2.4, so 2 threads, while 4 at 25 percent give 1. Percentages outside 0 to 100 are clamped
    // first.
    const float share = std::clamp(cpuUsagePercent / 100.0f, 0.0f, 1.0f);
    const int32_t threads = std::min(static_cast<int32_t>(static_cast<float>(processorCount) * share), processorCount);
    return threads >= 2 ? threads : 1;
}

std::string GetSceneGIFolder(const std::string& scenePath)
{
    // The data sits beside the scene in a folder named after it: "Levels/Town.scene" gives
    // "Levels/GI/Town".
    return PathJoin(PathJoin(PathGetParent(scenePath), "GI"), PathRemoveExtension(PathGetFileName(scenePath)));
}

EnlightenRuntimeManager::EnlightenRuntimeManager(Enlighten::UpdateManagerThreading threading)
    : m_EnvironmentGuid{0, kDefaultEnvironmentResolution}, m_ProcessorCount(GetProcessorCount()), m_Threading(threading)
{
    if (GISceneManager* sceneManager = GetGISceneManager())
        sceneManager->AddClient(this);
}

EnlightenRuntimeManager::~EnlightenRuntimeManager()
{
    // Unregistering comes first, so the scene manager no longer holds this client while its parts
    // are torn down.
    if (GISceneManager* sceneManager = GetGISceneManager())
        sceneManager->RemoveClient(this);
    ReleaseUpdateManager();
    // The light probes were given the address of m_ProbeOutput, which is destroyed with this
    // object.
    if (LightProbes* lightProbes = GetLightProbes())
        lightProbes->SetDynamicCoefficients(nullptr, 0);
}

uint32_t EnlightenRuntimeManager::GetUpdateFlags()
{
    if (!GetGISettings().m_EnableRealtimeLightmaps)
        return 0;
    return IsWorldPlaying() ? kGIRuntimeStagesPlaying : kGIRuntimeStagesPlaying | kGIRuntimeStageEditing;
}

uint32_t EnlightenRuntimeManager::GetLightTypeMask()
{
    const GISettings& settings = GetGISettings();
    // Baked lightmaps off gives 7, whatever the realtime setting. With baked on, the result is 4
    // when realtime is on too, and 0 when it is not.
    if (!settings.m_EnableBakedLightmaps)
        return kGIAllLightTypes;
    return settings.m_EnableRealtimeLightmaps ? kGIRealtimeLightTypes : 0;
}

Hash128 EnlightenRuntimeManager::GetEnvironmentHash()
{
    const GISettings& settings = GetGISettings();
    const bool realtimeEnvironment = settings.m_EnvironmentLightingMode == 0 && settings.m_EnableRealtimeLightmaps;
    if (realtimeEnvironment || !settings.m_EnableBakedLightmaps)
        return GISceneManagerClient::GetEnvironmentHash();
    // The same default hash comes back each time here, so changes to the environment do not show
    // in it.
    return Hash128();
}

void EnlightenRuntimeManager::OnSceneLoaded(const char* scenePath)
{
    LoadSceneGIData(GetSceneGIFolder(scenePath != nullptr ? scenePath : ""));
}

void EnlightenRuntimeManager::LoadSceneGIData(const std::string& giFolder)
{
    LightmapSettings* settings = GetLightmapSettings();
    // The wanted keys are gathered before anything is dropped, because their combined hashes
    // decide whether the loaded data can stay.
    GIKeySet<GIKeyRecord> wantedSystems;
    if (settings != nullptr)
        for (const EnlightenSystemInformation& system : settings->GetEnlightenSceneMapping().m_Systems)
            wantedSystems.Add(GIKeyRecord{system.radiositySystemHash});
    LightProbes* lightProbes = settings != nullptr ? settings->GetLightProbes() : nullptr;
    GIKeySet<GIKeyRecord> wantedProbeSets;
    if (lightProbes != nullptr)
        for (const ProbeSetIndex& probeSet : lightProbes->GetProbeSets())
            wantedProbeSets.Add(GIKeyRecord{probeSet.m_Hash});

    // The loaded records are the wanted ones when the hashes match.
    const bool loaded = wantedSystems.GetHash() == m_DataStore.GetLoadedSystems().GetHash() &&
                        wantedProbeSets.GetHash() == m_DataStore.GetLoadedProbeSets().GetHash();
    if (!loaded && GetGISettings().m_EnableRealtimeLightmaps)
    {
        // Old data goes before the new is loaded. With realtime lightmaps off this whole step is
        // skipped and the store is left as it was.
        Reset();
        LoadSystems(giFolder, wantedSystems);
        if (lightProbes != nullptr)
            LoadProbeSets(giFolder, *lightProbes);
    }
    // This runs even when nothing was reloaded, since the scene may bring a different LightProbes
    // object that has not been given the buffer.
    if (lightProbes != nullptr)
        lightProbes->SetDynamicCoefficients(m_ProbeOutput.empty() ? nullptr : m_ProbeOutput.data()->coefficients,
                                            static_cast<uint32_t>(m_ProbeOutput.size()));
    ForgetEnvironmentHash();
}

void EnlightenRuntimeManager::LoadSystems(const std::string& giFolder, GIKeySet<GIKeyRecord>& wantedSystems)
{
    for (const GIKeyRecord& system : wantedSystems)
    {
        // Every part is tried, so the data store keeps what did load.
        bool allLoaded = m_DataStore.LoadInputWorkspace(giFolder, system.key);
        allLoaded &= m_DataStore.LoadVisibility(giFolder, system.key);
        allLoaded &= m_DataStore.LoadSystemCore(giFolder, system.key);
        allLoaded &= m_DataStore.LoadAlbedoWorkspace(giFolder, system.key);
        if (!allLoaded)
            LogError(
                FormatString("Failed loading system data for hash: 0x%s", Hash128ToString(system.key).c_str()).c_str());
    }
}

void EnlightenRuntimeManager::LoadProbeSets(const std::string& giFolder, LightProbes& lightProbes)
{
    lightProbes.RebuildProbeSetMap();
    // A probe set that fails to load is left out; its probes stay dark.
    for (const ProbeSetIndex& probeSet : lightProbes.GetProbeSets())
        m_DataStore.LoadProbeSet(giFolder, probeSet.m_Hash);
    // The resize below can move the output buffer, so pending commands are flushed before it
    // happens.
    if (m_UpdateManager != nullptr)
        m_UpdateManager->FlushCommands();
    // A negative probe count would become a huge size in the cast, so it is raised to 0.
    m_ProbeOutput.resize_initialized(static_cast<size_t>(std::max(lightProbes.GetProbeCount(), 0)), GIProbeOutput{});
    m_DataStore.CommitNewProbeSets();
}

HLRTManager* EnlightenRuntimeManager::GetUpdateManager()
{
    // Created on first use. The result can be null after a failed creation, yet a manager that
    // only refused its worker properties is kept and returned.
    if (m_UpdateManager == nullptr)
        CreateUpdateManagerReporting();
    return m_UpdateManager;
}

int32_t EnlightenRuntimeManager::GetWantedWorkerThreadCount() const
{
    const LightmapSettings* settings = GetLightmapSettings();
    const int32_t usage = settings != nullptr ? settings->GetRuntimeCPUUsage() : kDefaultCPUUsage;
    return ComputeGIWorkerThreadCount(m_ProcessorCount, static_cast<float>(usage));
}

void EnlightenRuntimeManager::ReleaseUpdateManager()
{
    if (m_UpdateManager == nullptr)
        return;
    m_UpdateManager->FlushCommands();
    m_UpdateManager->Release();
    m_UpdateManager = nullptr;
}

bool EnlightenRuntimeManager::CreateUpdateManager()
{
    // The old manager goes first, so a failure below leaves none in place rather than the previous
    // one. Light and environment tracking then starts over together with the new manager.
    ReleaseUpdateManager();
    GetLights().Clear();
    GetLights().MarkChanged();
    ForgetEnvironmentHash();

    // The count is remembered so that Update can tell when a changed CPU usage setting calls for a
    // new thread group.
    m_WorkerThreadCount = GetWantedWorkerThreadCount();
    Enlighten::UpdateManagerProperties properties;
    properties.m_ThreadGroup = CreateHLRTThreadGroup(m_WorkerThreadCount);
    if (properties.m_ThreadGroup == nullptr)
        return false;
    m_UpdateManager = CreateHLRTManager(properties, m_Threading);
    if (m_UpdateManager == nullptr)
        return false;
    // Forced because the new manager has been given no properties yet, even if the scene's values
    // equal the ones remembered from its predecessor.
    return ApplyWorkerProperties(true);
}

bool EnlightenRuntimeManager::CreateUpdateManagerReporting()
{
    if (CreateUpdateManager())
        return true;
    // A manager that exists after the failure means that creation worked and the properties were
    // refused; only that case is logged here.
    if (m_UpdateManager != nullptr)
        LogWorkerPropertiesRefused();
    return false;
}

bool EnlightenRuntimeManager::ApplyWorkerProperties(bool force)
{
    float bounceScale;
    float indirectOutputScale;
    float temporalCoherence;
    ReadSceneWorkerSettings(bounceScale, indirectOutputScale, temporalCoherence);
    // Unchanged settings count as success before the manager is even looked at, which keeps the
    // per-frame call from setting properties and refreshing all systems each time.
    if (!force && bounceScale == m_WorkerProperties.m_BounceScale &&
        indirectOutputScale == m_WorkerProperties.m_IndirectOutputScale &&
        temporalCoherence == m_WorkerProperties.m_TemporalCoherenceThreshold)
        return true;
    if (m_UpdateManager == nullptr)
        return false;
    m_WorkerProperties.m_LightingChangeThreshold = kGILightingChangeThreshold;
    m_WorkerProperties.m_FreezeOutput = 0;
    m_WorkerProperties.m_BounceScale = bounceScale;
    m_WorkerProperties.m_IndirectOutputScale = indirectOutputScale;
    m_WorkerProperties.m_TemporalCoherenceThreshold = temporalCoherence;
    if (!m_UpdateManager->SetWorkerProperties(m_WorkerProperties))
        return false;
    m_UpdateManager->Refresh(Enlighten::kRefreshAllSystems);
    return true;
}

void EnlightenRuntimeManager::Update()
{
    if (GetUpdateManager() == nullptr)
        return;
    // A different thread count needs a whole new manager, since the thread group is handed over at
    // creation. On 8 processors, going from 50 to 25 percent usage means 4 threads become 2; going
    // from 50 to 55 still gives 4 and rebuilds nothing.
    if (m_WorkerThreadCount != GetWantedWorkerThreadCount() && !CreateUpdateManagerReporting())
        return;
    if (!ApplyWorkerProperties(false))
        LogWorkerPropertiesRefused();
    m_UpdateManager->Update();
}

void EnlightenRuntimeManager::Reset()
{
    GISceneManagerClient::Reset();
    m_AlbedoVersion = 0;
    m_OutputVersion = 0;
    // The update manager is cleared before the data store, so that it lets go of its contents
    // before the store drops the loaded data. The manager itself survives a reset.
    if (m_UpdateManager != nullptr)
        m_UpdateManager->ClearAll();
    m_DataStore.ClearAll();
    m_WorkerProperties = Enlighten::UpdateManagerWorkerProperties();
    m_EnvironmentResolution = kDefaultEnvironmentResolution;
    m_EnvironmentGuid = AllOnesGuid();
}

void EnlightenRuntimeManager::ReleaseCpuTextureData()
{
    GISceneManagerClient::ReleaseCpuTextureData();
    m_DataStore.ReleaseCpuTextureData();
}

bool EnlightenRuntimeManager::SetRendererEmissionColor(Renderer* /*renderer*/, const ColorRGBAf& /*color*/)
{
    return false;
}

bool EnlightenRuntimeManager::RendererMaterialsChanged(int32_t /*rendererInstanceID*/) { return false; }

EnlightenRuntimeManager* GetEnlightenRuntimeManager() { return g_EnlightenRuntimeManager; }

bool HasEnlightenRuntimeManager() { return g_EnlightenRuntimeManager != nullptr; }

void StartEnlightenRuntime(void (**frameHookSlot)())
{
    // The allocator pointer doubles as the started flag, so a second start does nothing, and a
    // stop without a start returns early as well.
    if (g_GIKitAllocator != nullptr)
        return;
    g_GIKitAllocator = LabelNewObject<Geo::AnsiAllocator>(kMemGIId);
    // The allocator must be in place before the managers are built, as they may already allocate
    // through the kit.
    Geo::SetMemoryAllocator(g_GIKitAllocator);
    CreateGISceneManager(frameHookSlot);
    // The scene manager has to exist by now: the constructor registers with it, and silently skips
    // that when there is none.
    g_EnlightenRuntimeManager = LabelNewObject<EnlightenRuntimeManager>(kMemGIId);
    SetIEnlighten(g_EnlightenRuntimeManager);
}

void StopEnlightenRuntime()
{
    if (g_GIKitAllocator == nullptr)
        return;
    // The public interface is cleared first, so that it does not hand out a manager that is being
    // deleted.
    SetIEnlighten(nullptr);
    // Deleted while the scene manager is still there, because the destructor removes itself from
    // its clients, and while the kit's allocator is still set for releasing the update manager.
    LabelDeleteObject(g_EnlightenRuntimeManager, kMemGIId);
    g_EnlightenRuntimeManager = nullptr;
    DestroyGISceneManager();
    // The kit is detached from the allocator before the object is deleted, so it is not left with
    // a dangling pointer.
    Geo::SetMemoryAllocator(nullptr);
    LabelDeleteObject(g_GIKitAllocator, kMemGIId);
    g_GIKitAllocator = nullptr;
}
