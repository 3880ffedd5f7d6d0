// The scene's navigation settings: what it loads on awake, what additive
// scenes merge into it, its stored form (class version 2) with the old
// layout's rebake message, and the obsolete asset class.
#include "Runtime/Navigation/NavMeshSettings.h"

#include <set>
#include <type_traits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"

namespace
{
constexpr int kNavMeshSettingsSlot = 23;

int g_LiveSettings = 0;
NavMeshSettings::LoadedSceneNameFunction g_LoadedSceneName = nullptr;

NavMeshData* Resolve(PPtr<NavMeshData> data)
{
    return DynamicObjectCast<NavMeshData>(InstanceIDToObject(data.GetInstanceID()));
}
}  // namespace

template <class TransferFunction> void NavMeshObsolete::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

NavMeshSettings::NavMeshSettings(MemLabelIdentifier label, ObjectCreationMode mode) : LevelGameManager(label, mode)
{
    ++g_LiveSettings;
}

void NavMeshSettings::SetLoadedSceneNameFunction(LoadedSceneNameFunction function) { g_LoadedSceneName = function; }

int NavMeshSettings::GetLiveCount() { return g_LiveSettings; }

void NavMeshSettings::CleanupBeforeDestroy()
{
    UnloadAll();
    --g_LiveSettings;
    Super::CleanupBeforeDestroy();
}

void NavMeshSettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    LoadOnAwake();
}

void NavMeshSettings::LoadOnAwake()
{
    // A second settings object comes with an additive scene and is merged.
    if (g_LiveSettings != 1)
        return;
    if (Resolve(m_NavMeshData) == nullptr)
    {
        if (NavigationManager* manager = GetNavigationManager())
            manager->Clear();
        return;
    }
    LoadIfAbsent(g_LoadedSceneName != nullptr ? g_LoadedSceneName() : std::string(), m_NavMeshData);
}

bool NavMeshSettings::HasData() const { return Resolve(m_NavMeshData) != nullptr; }

void NavMeshSettings::LoadIfAbsent(const std::string& key, PPtr<NavMeshData> data)
{
    if (m_LoadedSurfaces.count(key) != 0)
        return;
    NavigationManager* manager = GetNavigationManager();
    NavMeshData* asset = Resolve(data);
    if (manager == nullptr || asset == nullptr)
        return;
    const uint32_t surfaceId = manager->LoadData(*asset);
    if (surfaceId != 0)
        m_LoadedSurfaces[key] = surfaceId;
}

void NavMeshSettings::MergeAdditive(const std::string& scenePath, NavMeshSettings& other)
{
    if (Resolve(other.m_NavMeshData) == nullptr)
        return;
    LoadIfAbsent(scenePath, other.m_NavMeshData);
    other.m_NavMeshData = PPtr<NavMeshData>();
}

void NavMeshSettings::UnloadAll()
{
    if (NavigationManager* manager = GetNavigationManager())
    {
        for (const auto& [key, surfaceId] : m_LoadedSurfaces)
            manager->UnloadData(surfaceId);
    }
    m_LoadedSurfaces.clear();
    m_NavMeshData = PPtr<NavMeshData>();
}

template <class TransferFunction> void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(m_NavMeshData);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (transfer.IsStoredVersionAtMost(1))
        {
            PPtr<NavMeshObsolete> obsolete;
            transfer.Transfer(obsolete, "m_NavMesh");
            if (obsolete.GetInstanceID() != 0)
                LogError("NavMesh asset format has changed. Please rebake the NavMesh data.");
        }
    }
    // A scan for the assets in use also finds the data every loaded surface
    // came from.
    if ((transfer.GetFlags() & kTransferUnusedAssetScan) != 0)
    {
        std::set<int32_t> loaded;
        if (const NavigationManager* manager = GetNavigationManager())
            manager->CollectLoadedData(loaded);
        for (int32_t instanceID : loaded)
        {
            PPtr<Object> reference(instanceID);
            transfer.Transfer(reference, "");
        }
    }
}

NavMeshSettings* GetNavMeshSettings()
{
    return static_cast<NavMeshSettings*>(GetManagerFromContext(kNavMeshSettingsSlot));
}

IMPLEMENT_OBJECT_TRANSFERS(NavMeshObsolete)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(NavMeshObsolete);
IMPLEMENT_OBJECT_TRANSFERS(NavMeshSettings)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(NavMeshSettings);
