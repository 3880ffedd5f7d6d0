// The GI scene manager's client list, its notifications and its frame stages.
#include "Runtime/GI/Enlighten/GISceneManager.h"

#include <algorithm>

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/GI/Enlighten/GILightInputs.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Renderers/LightmapSettings.h"

namespace
{
// Keeps one global manager that the engine's callbacks reach through plain hook functions, and
// forwards each event to the registered clients in priority order. Once per frame Update gathers
// the clients that want it and takes them stage by stage; the light and environment stages compare
// fresh content hashes with the state stored in the client and call it only on a difference.
// CreateGISceneManager has to run before the hooks have an effect, and DestroyGISceneManager
// clears the pointer they test, so hooks left registered become idle.
GISceneManager* g_GISceneManager = nullptr;

bool GIRunsInThisWorkflow()
{
    // Without lightmap settings GI counts as running; only the legacy mode turns it off.
    const LightmapSettings* settings = GetLightmapSettings();
    return settings == nullptr || settings->GetGIMode() != kGILegacyWorkflowMode;
}

// Null entries sort last; equal priorities in any order.
bool GIClientBefore(GISceneManagerClient* a, GISceneManagerClient* b)
{
    // Testing a first makes two nulls compare as equal, which the strict ordering of std::sort
    // needs.
    if (a == nullptr)
        return false;
    if (b == nullptr)
        return true;
    return a->GetPriority() < b->GetPriority();
}

void RunGILightsStage(GISceneManagerClient& client)
{
    DynamicArray<Light*> lights(kMemTempAllocId);
    CollectGILights(static_cast<int32_t>(client.GetLightTypeMask()), lights);
    GIKeySet<GIKeyValueRecord> wanted;
    // The record pairs the content hash with the instance id, so an edited light no longer matches
    // the record the client stored for it.
    for (Light* light : lights)
        wanted.Add({ComputeLightHash(*light), light->GetInstanceID()});
    GILightChanges changes;
    if (GIKeySet<GIKeyValueRecord>::Difference(client.GetLights(), wanted, changes) > 0)
    {
        wanted.Normalise();
        client.UpdateLights(changes, wanted.Size());
    }
}

void RunGIEnvironmentStage(GISceneManagerClient& client)
{
    const Hash128 hash = client.GetEnvironmentHash();
    if (!(hash == client.GetLastEnvironmentHash()))
        client.UpdateEnvironment(hash);
}

void GISceneManagerFrameHook()
{
    if (g_GISceneManager != nullptr)
        g_GISceneManager->Update();
}

void GISceneManagerEnterPlayModeHook()
{
    if (g_GISceneManager != nullptr)
        g_GISceneManager->EnterPlayMode();
}

void GISceneManagerExitPlayModeHook()
{
    if (g_GISceneManager != nullptr)
        g_GISceneManager->ExitPlayMode();
}
}  // namespace

void GISceneManagerClient::UpdateLights(GILightChanges& changes, size_t)
{
    // Removals go first: Erase works by key, so an added record that shares its key with a removed
    // one would be erased again in the other order.
    for (const GIKeyValueRecord& record : changes.removed)
        m_Lights.Erase(record.key);
    for (const GIKeyValueRecord& record : changes.added)
        m_Lights.Add(record);
    m_Lights.MarkChanged();
}

Hash128 GISceneManagerClient::GetEnvironmentHash() { return ComputeEnvironmentHash(); }

void GISceneManagerClient::Reset()
{
    // With an empty stored set, the next lights stage finds each collected light as newly added.
    m_Lights.Clear();
    m_Lights.MarkChanged();
    m_EnvironmentHash = Hash128();
}

void GISceneManager::AddClient(GISceneManagerClient* client)
{
    m_Clients.push_back(client);
    // Sorting on insertion lets the other methods simply walk the list. Low values come first, and
    // the default priority, the largest int32, puts a client last.
    std::sort(m_Clients.begin(), m_Clients.end(), GIClientBefore);
}

void GISceneManager::RemoveClient(GISceneManagerClient* client)
{
    auto found = std::find(m_Clients.begin(), m_Clients.end(), client);
    if (found != m_Clients.end())
        m_Clients.erase(found);
}

void GISceneManager::NotifySceneLoaded(const char* scenePath)
{
    if (!GIRunsInThisWorkflow())
        return;
    for (GISceneManagerClient* client : m_Clients)
        client->OnSceneLoaded(scenePath);
}

void GISceneManager::ResetClients()
{
    for (GISceneManagerClient* client : m_Clients)
        client->Reset();
}

void GISceneManager::EnterPlayMode()
{
    if (!GIRunsInThisWorkflow())
        return;
    for (GISceneManagerClient* client : m_Clients)
        client->OnEnterPlayMode();
}

void GISceneManager::ExitPlayMode()
{
    if (!GIRunsInThisWorkflow())
        return;
    for (GISceneManagerClient* client : m_Clients)
        client->OnExitPlayMode();
}

void GISceneManager::Update()
{
    if (!GIRunsInThisWorkflow())
        return;
    // WantsUpdate is asked once per client and frame, so the same clients go through all the
    // stages.
    DynamicArray<GISceneManagerClient*> active(kMemTempAllocId);
    for (GISceneManagerClient* client : m_Clients)
    {
        if (client->WantsUpdate())
            active.push_back(client);
    }
    if (active.empty())
        return;
    // The order of this array sets the order of the stages, not the flag values. A client with
    // flags 72 (8 + 64) gets the lights and the update stage only.
    const uint32_t stages[] = {kGIUpdatePreUpdate, kGIUpdateLights, kGIUpdateEnvironment, kGIUpdateUpdate};
    for (uint32_t stage : stages)
    {
        // The clients are the inner loop, so each stage is finished for all of them before the
        // next one begins.
        for (GISceneManagerClient* client : active)
        {
            if ((client->GetUpdateFlags() & stage) != stage)
                continue;
            switch (stage)
            {
                case kGIUpdatePreUpdate:
                    client->PreUpdate();
                    break;
                case kGIUpdateLights:
                    RunGILightsStage(*client);
                    break;
                case kGIUpdateEnvironment:
                    RunGIEnvironmentStage(*client);
                    break;
                default:
                    client->Update();
                    break;
            }
        }
    }
}

void CreateGISceneManager(void (**frameHookSlot)())
{
    MOXEL_ASSERT(g_GISceneManager == nullptr);
    g_GISceneManager = LabelNewObject<GISceneManager>(kMemGIId);
    // The flag outlives the manager: creating it again after a destroy must not register the hooks
    // twice, or clients would hear each play mode change twice.
    static bool s_HooksInstalled = false;
    if (!s_HooksInstalled)
    {
        GetGlobalCallbacks().beforeRuntimeManagersStop.Register(&GISceneManagerEnterPlayModeHook);
        GetGlobalCallbacks().exitPlayMode.Register(&GISceneManagerExitPlayModeHook);
        s_HooksInstalled = true;
    }
    if (frameHookSlot != nullptr)
        *frameHookSlot = &GISceneManagerFrameHook;
}

void DestroyGISceneManager()
{
    if (g_GISceneManager != nullptr)
        LabelDeleteObject(g_GISceneManager, kMemGIId);
    g_GISceneManager = nullptr;
}

bool HasGISceneManager() { return g_GISceneManager != nullptr; }

GISceneManager* GetGISceneManager() { return g_GISceneManager; }
