// GISceneManager: how the engine drives realtime GI. It keeps the registered
// clients sorted by priority, tells them of scene loads and of shutdown, and
// once per frame runs its stages: pre-update, lights, environment, update.
// The lights and environment stages compare content hashes, so a client
// hears of a light or of the environment only when one changed.
// GISceneManagerClient is the interface of a client; its defaults keep the
// state the change detection compares against. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/GI/Enlighten/GIKeySet.h"
#include "Runtime/Memory/DynamicArray.h"

// Stage flags of GetUpdateFlags.
enum GIUpdateFlags : uint32_t
{
    kGIUpdateLights = 8,
    kGIUpdateEnvironment = 16,
    kGIUpdatePreUpdate = 32,
    kGIUpdateUpdate = 64,
};

// The GI mode of the legacy lightmap workflow, which runs no realtime GI.
constexpr int32_t kGILegacyWorkflowMode = 2;
// The lights a client takes by default: mixed and baked-only ones.
constexpr uint32_t kGIDefaultLightTypeMask = 3;

using GILightChanges = GIKeyChanges<GIKeyValueRecord>;

class GISceneManagerClient
{
public:
    virtual int32_t GetPriority() { return 0x7FFFFFFF; }
    virtual uint32_t GetUpdateFlags() { return 0; }
    virtual void OnEnterPlayMode() {}
    virtual void OnExitPlayMode() {}
    virtual void OnSceneLoaded(const char* /*scenePath*/) {}
    virtual void PreUpdate() {}
    // Keeps m_Lights equal to the new set: an override that does not call
    // this must keep it in step, since the next frame compares against it.
    virtual void UpdateLights(GILightChanges& changes, size_t lightCount);
    // Stores the hash; an override must too, or the change repeats each frame.
    virtual void UpdateEnvironment(const Hash128& hash) { m_EnvironmentHash = hash; }
    virtual uint32_t GetLightTypeMask() { return kGIDefaultLightTypeMask; }
    virtual void Update() {}
    virtual void Reset();
    virtual void ReleaseCpuTextureData() {}
    // The content hash of the active render settings' environment.
    virtual Hash128 GetEnvironmentHash();
    virtual bool WantsUpdate() { return true; }

    GIKeySet<GIKeyValueRecord>& GetLights() { return m_Lights; }
    const Hash128& GetLastEnvironmentHash() const { return m_EnvironmentHash; }

protected:
    ~GISceneManagerClient() = default;
    // The next environment stage then reports the environment as changed.
    void ForgetEnvironmentHash() { m_EnvironmentHash = Hash128(); }

private:
    GIKeySet<GIKeyValueRecord> m_Lights;
    Hash128 m_EnvironmentHash;
};

class GISceneManager
{
public:
    // Re-sorts by priority; clients of equal priority come in any order.
    void AddClient(GISceneManagerClient* client);
    // The first entry of the client; the others keep their order.
    void RemoveClient(GISceneManagerClient* client);
    void NotifySceneLoaded(const char* scenePath);
    // Whatever the GI mode.
    void ResetClients();
    void Update();
    void EnterPlayMode();
    void ExitPlayMode();

    const DynamicArray<GISceneManagerClient*>& GetClients() const { return m_Clients; }

private:
    DynamicArray<GISceneManagerClient*> m_Clients;
};

// The frame hook goes into frameHookSlot (the player loop's GI entry); the
// list-16 and list-17 hooks into the engine's callback table, once per
// process. The hooks do nothing while no manager exists.
void CreateGISceneManager(void (**frameHookSlot)());
void DestroyGISceneManager();
bool HasGISceneManager();
GISceneManager* GetGISceneManager();
