// Fuzz target: arbitrary bytes as what a peer sends about network views. The
// selector's low bits pick the reader:
//   0-2 a received state (initial or update, by the next bit) for a view in
//       reliable-delta, unreliable or off mode that observes a transform,
//   3   a script call's payload into the manager's shared call handler, on a
//       server, with a view the call may name.
// Whatever the bytes: no crash, and the observed transforms stay finite.
#include <cmath>
#include <memory>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitFrame.h"
#include "Platform/NetworkKit/RakPeer.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr const char* kFuzzedCall = "FuzzedCall";
constexpr int kStateReaders = 3;
constexpr unsigned kCallSelector = 3;

NetworkManager* g_ViewManager = nullptr;
std::vector<NetworkView*>* g_FuzzedViews = nullptr;

NetworkView& MakeFuzzedView(int32_t mode, uint32_t sceneID)
{
    Moxel::GameObject& object = CreateGameObjectWithHideFlags("Fuzzed", false, 0, "Transform", "NetworkView", nullptr);
    NetworkView& view = *object.QueryComponent<NetworkView>();
    view.SetManager(g_ViewManager);
    view.SetStateSynchronization(mode);
    view.Reset();
    view.SetViewID(NetworkViewID(0, sceneID, NetworkViewID::kSceneViewID));
    object.Activate();
    return view;
}

bool TransformIsFinite(const NetworkView& view)
{
    const Transform& transform = *view.GetGameObject().QueryTransform();
    const Quaternionf& rotation = transform.GetLocalRotation();
    return IsFinite(transform.GetLocalPosition()) && IsFinite(transform.GetLocalScale()) && std::isfinite(rotation.x) &&
           std::isfinite(rotation.y) && std::isfinite(rotation.z) && std::isfinite(rotation.w);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<NetworkManager>();
    RegisterClassCallbacksOf<NetworkView>();
    StartObjectModel();
    g_ViewManager = new NetworkManager(kMemManagerId, kCreateAndRegister);
    g_ViewManager->SetHooks(
        {[](const MessageDescriptor&, MessageData&) {}, [] { return false; }, [] { return 0.0; }, {}});
    FuzzCheck(g_ViewManager->InitializeServer(0, 4));
    g_ViewManager->RegisterRPCName(kFuzzedCall);
    g_FuzzedViews = new std::vector<NetworkView*>{&MakeFuzzedView(NetworkView::kSyncReliableDelta, 1),
                                                  &MakeFuzzedView(NetworkView::kSyncUnreliable, 2),
                                                  &MakeFuzzedView(NetworkView::kSyncOff, 3)};
}

void FuzzOneInput(const FuzzInput& input)
{
    const unsigned selector = input.selector;
    const unsigned reader = selector & 3u;
    if (reader < kStateReaders)
    {
        NetworkView& view = *(*g_FuzzedViews)[reader];
        RakNet::BitStream stream(input.bytes, static_cast<uint32_t>(input.size));
        NetworkMessageInfo info;
        info.viewID = view.GetViewID();
        view.ReceiveState(stream, info, (selector & 4u) != 0 ? kInitialState : kStateUpdate);
        FuzzCheck(TransformIsFinite(view));
        return;
    }
    FuzzCheck(reader == kCallSelector);
    RakNet::BitStream payload(input.bytes, static_cast<uint32_t>(input.size));
    RakNet::BitStream call;
    FuzzCheck(RakNet::WriteRemoteCall(call, kFuzzedCall, &payload, nullptr));
    const RakNet::SystemAddress stranger{0x7F000001, 1, 0};
    g_ViewManager->GetPeer().HandleRPCPacket(call.GetData(), call.GetNumberOfBytesUsed(), stranger);
    FuzzCheck(g_ViewManager->GetRPCBuffer().size() <= NetworkManager::kDefaultMaxBufferedRPCs);
}
