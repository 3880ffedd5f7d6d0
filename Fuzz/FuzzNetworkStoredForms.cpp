// Fuzz target: the network manager's and a network view's stored forms read
// from a serialized file by the plain, byte-swapped and converting readers,
// then woken as loading wakes them. The seeds are files the tools' writer
// makes of a manager with two network prefabs and of a view observing a
// component (both byte orders, and each read back and written again); the
// first byte picks the seed, the rest is laid over it. Whatever was read,
// the manager's send rate is a rate, every prefab of the reverse map names
// a GUID of the stored map, and the view's ID packs and reads back as itself
// or, when the packed form cannot hold it, as the unassigned ID.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Fuzz/FuzzStoredSeeds.h"
#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kStoredFormAwakeFromDisk = 1;
constexpr uint32_t kStoredViewLevelPrefix = 3;

struct NetworkStoredSeeds
{
    std::vector<DynamicArray<uint8_t>> managers;
    std::vector<DynamicArray<uint8_t>> views;
};
NetworkStoredSeeds* g_NetworkStoredSeeds = nullptr;
// The manager whose lists the fuzzed views join, as a scene's views join
// the one in the context slot.
NetworkManager* g_StoredViewManager = nullptr;

void BuildNetworkStoredSeeds()
{
    g_NetworkStoredSeeds = new NetworkStoredSeeds();
    NetworkManager* manager = ProduceObject<NetworkManager>();
    manager->SetDebugLevel(2);
    manager->SetSendrate(30.0f);
    manager->SetAssetToPrefab({{GUID{{1, 2, 3, 4}}, PPtr<Moxel::GameObject>(42)},
                               {GUID{{0xF0000000u, 0, 0, 9}}, PPtr<Moxel::GameObject>(42)},
                               {GUID{{5, 6, 7, 8}}, PPtr<Moxel::GameObject>(44)}});
    AddStoredSeeds<NetworkManager>(g_NetworkStoredSeeds->managers, *manager);
    DestroySingleObject(manager);

    NetworkView* view = ProduceObject<NetworkView>();
    view->SetManager(g_StoredViewManager);
    view->SetStateSynchronization(NetworkView::kSyncUnreliable);
    view->SetObserved(view);
    view->SetViewID(NetworkViewID(0, 5, NetworkViewID::kSceneViewID));
    AddStoredSeeds<NetworkView>(g_NetworkStoredSeeds->views, *view);
    DestroySingleObject(view);
}

void CheckStoredManager(NetworkManager& manager)
{
    manager.AwakeFromLoad(kStoredFormAwakeFromDisk);
    FuzzCheck(std::isfinite(manager.GetSendrate()) && manager.GetSendrate() > 0.0f);
    for (const auto& [guid, prefab] : manager.GetAssetToPrefab())
    {
        const GUID* found = manager.FindPrefabAsset(prefab.GetInstanceID());
        FuzzCheck(found != nullptr);
        const auto stored = manager.GetAssetToPrefab().find(*found);
        FuzzCheck(stored != manager.GetAssetToPrefab().end() &&
                  stored->second.GetInstanceID() == prefab.GetInstanceID());
    }
}

void CheckStoredView(NetworkView& view)
{
    view.AwakeFromLoad(kStoredFormAwakeFromDisk);
    const NetworkViewID stored = view.GetViewID();
    FuzzCheck(!stored.IsSceneID() || stored.GetLevelPrefix() == kStoredViewLevelPrefix);
    RakNet::BitStream stream;
    const bool written = stored.Write(stream);
    NetworkViewID read(7, 7, NetworkViewID::kSceneViewID);
    FuzzCheck(read.Read(stream));
    FuzzCheck(written ? read == stored : read == NetworkViewID());
    FuzzCheck(!stored.ToString().empty());
    view.GetObserved();
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<NetworkManager>();
    RegisterClassCallbacksOf<NetworkView>();
    StartObjectModel();
    g_StoredViewManager = ProduceObject<NetworkManager>();
    g_StoredViewManager->SetLevelPrefix(static_cast<int32_t>(kStoredViewLevelPrefix));
    BuildNetworkStoredSeeds();
}

void FuzzOneInput(const FuzzInput& input)
{
    if ((input.selector & 1u) == 0)
    {
        ReadStoredFileIntoNew<NetworkManager>(PickSeed(g_NetworkStoredSeeds->managers, input), CheckStoredManager);
        return;
    }
    NetworkView* view = ProduceObject<NetworkView>();
    view->SetManager(g_StoredViewManager);
    ReadStoredFileInto(PickSeed(g_NetworkStoredSeeds->views, input), *view, [view] { CheckStoredView(*view); });
    DestroySingleObject(view);
}
