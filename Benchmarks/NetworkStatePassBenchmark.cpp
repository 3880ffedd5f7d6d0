// A server's state pass over 1,000 synchronised transform views to 4
// clients on loopback, in one process: through the network manager (each
// view packs its delta update and sends it to every client through the
// kit), beside raw enet_peer_send calls of the same packed bytes to 4 raw
// ENet clients, and beside the packing alone (the floor: the work of the
// pass that no transport leaves out). Every view moves between passes, so
// every view sends. The clients drain outside the timed part. A second pair
// drains 10,000 state updates at one client once they are off the wire:
// through NetworkUpdate (the kit's records, dispatch, lookup, unpacking and
// applying each to its transform), beside unpacking the same ENet packets
// with the packer. A third pair relays 10,000 procedure calls that one
// client sent to the others, once they are at the server: through
// NetworkUpdate (the kit's call framing, the shared handler's checks, the
// view lookup and a send to each of the three other players), beside raw
// ENet forwarding of the same framed calls to the same three peers.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitClock.h"
#include "Platform/NetworkKit/KitFrame.h"
#include "Platform/NetworkKit/RakPeer.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkStatePacker.h"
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
constexpr int kViews = 1000;
constexpr int kClients = 4;
constexpr enet_uint32 kLoopbackHost = 0x0100007F;  // 127.0.0.1 in network byte order
constexpr auto kSetUpBound = std::chrono::seconds(10);
constexpr float kStepPerPass = 0.01f;
// Passes queued before a drain: 10,000 updates at each client.
constexpr int kQueuedPasses = 10;
// A transform's state: position, rotation and scale, ten floats.
constexpr size_t kTransformStateBytes = 10 * sizeof(float);
constexpr int kRelayedCalls = 10000;
constexpr const char* kRelayedCall = "RestockShelf";
// Long enough for every call of a batch to reach the server's kit on
// loopback; the relay row then checks that the server had them all.
constexpr auto kCallsArrive = std::chrono::milliseconds(300);

// A call to the other players naming the first view, with two arguments.
RakNet::BitStream RelayedCallPayload()
{
    RakNet::BitStream payload;
    NetworkViewID(0, 1, NetworkViewID::kSceneViewID).Write(payload);
    const uint8_t mode = kRPCToOthers;
    payload.WriteBits(&mode, kRPCModeBits, true);
    payload.WriteBigEndian<int32_t>(12);
    payload.WriteBigEndian<float>(0.5f);
    return payload;
}

struct PassPeer
{
    double now = 0.0;
    NetworkManager manager{kMemManagerId, kCreateAndRegister};

    PassPeer()
    {
        manager.SetHooks(
            {[](const MessageDescriptor&, MessageData&) {}, [] { return false; }, [this] { return now; }, {}});
    }
};

NetworkView& MakeView(NetworkManager& manager, uint32_t sceneID)
{
    Moxel::GameObject& object =
        CreateGameObjectWithHideFlags("Synchronised", false, 0, "Transform", "NetworkView", nullptr);
    NetworkView& view = *object.QueryComponent<NetworkView>();
    view.SetManager(&manager);
    view.Reset();
    view.SetViewID(NetworkViewID(0, sceneID, NetworkViewID::kSceneViewID));
    object.Activate();
    return view;
}

template <class Done>
void PumpUntil(std::vector<PassPeer*> peers, Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + kSetUpBound;
    while (!done() && std::chrono::steady_clock::now() < deadline)
    {
        for (PassPeer* peer : peers)
            peer->manager.NetworkUpdate();
        RakSleep(0);
    }
}

struct ManagedPass
{
    PassPeer server;
    std::vector<std::unique_ptr<PassPeer>> clients;
    std::vector<NetworkView*> serverViews;
    std::vector<NetworkView*> lastClientViews;
    // The relayed calls each client's kit has taken.
    std::vector<int> callsReceived = std::vector<int>(kClients, 0);
    float x = 0.0f;

    ManagedPass()
    {
        StartRuntime();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<NetworkManager>();
        RegisterClassCallbacksOf<NetworkView>();
        StartObjectModel();
        server.manager.InitializeServer(0, kClients);
        server.manager.RegisterRPCName(kRelayedCall);
        for (int i = 0; i < kClients; ++i)
        {
            clients.push_back(std::make_unique<PassPeer>());
            clients.back()->manager.Connect("127.0.0.1", server.manager.GetPort(), "");
            clients.back()->manager.GetPeer().RegisterAsRemoteProcedureCall(
                kRelayedCall, [this, i](const RakNet::RPCParameters&) { ++callsReceived[i]; });
        }
        PumpUntil(Everyone(), [&] { return server.manager.GetPlayerCount() == kClients && AllClientsSetUp(); });
        for (uint32_t id = 1; id <= kViews; ++id)
            serverViews.push_back(&MakeView(server.manager, id));
        for (auto& client : clients)
            for (uint32_t id = 1; id <= kViews; ++id)
            {
                NetworkView& view = MakeView(client->manager, id);
                if (id == kViews)
                    lastClientViews.push_back(&view);
            }
        Pass();
        Drain();
    }

    std::vector<PassPeer*> Everyone()
    {
        std::vector<PassPeer*> peers{&server};
        for (auto& client : clients)
            peers.push_back(client.get());
        return peers;
    }
    bool AllClientsSetUp() const
    {
        for (const auto& client : clients)
            if (!client->manager.IsClient())
                return false;
        return true;
    }

    void Move()
    {
        x += kStepPerPass;
        for (NetworkView* view : serverViews)
            view->GetGameObject().QueryTransform()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
    }
    // The pass, then the server's next receive, at which the kit sends.
    void Pass()
    {
        server.now += 1.0;
        server.manager.NetworkUpdate();
        server.manager.NetworkUpdate();
    }
    // The first client's calls, at the server's kit when this returns.
    void SendCalls()
    {
        const RakNet::BitStream payload = RelayedCallPayload();
        RakNet::RakPeer& peer = clients.front()->manager.GetPeer();
        const uint64_t now = RakNet::GetTime();
        for (int i = 0; i < kRelayedCalls; ++i)
            peer.RPC(kRelayedCall, &payload, RakNet::kHighPriority, RakNet::kReliableOrdered, 0,
                     clients.front()->manager.GetServerAddress(), false, &now);
        clients.front()->manager.NetworkUpdate();
        RakSleep(static_cast<uint32_t>(kCallsArrive.count()));
    }
    // Frames of the other clients only until each has every relayed call:
    // false when the server had not relayed them all in its one receive.
    bool DrainCalls()
    {
        std::vector<PassPeer*> others;
        for (size_t i = 1; i < clients.size(); ++i)
            others.push_back(clients[i].get());
        const auto allArrived = [&] {
            for (size_t i = 1; i < clients.size(); ++i)
                if (callsReceived[i] < kRelayedCalls)
                    return false;
            return true;
        };
        PumpUntil(others, allArrived);
        const bool arrived = allArrived();
        std::fill(callsReceived.begin(), callsReceived.end(), 0);
        return arrived;
    }
    void Drain()
    {
        std::vector<PassPeer*> peers;
        for (auto& client : clients)
            peers.push_back(client.get());
        PumpUntil(peers, [&] {
            for (NetworkView* view : lastClientViews)
                if (view->GetGameObject().QueryTransform()->GetLocalPosition().x != x)
                    return false;
            return true;
        });
    }
};

// Each state a raw receive unpacks, as the view's transform holds it.
struct UnpackedTransform
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
};

ManagedPass& Managed()
{
    static ManagedPass pass;
    return pass;
}

struct RawPass
{
    ENetHost* server = nullptr;
    std::vector<ENetHost*> clients;
    std::vector<ENetPeer*> toClients;
    std::vector<ENetPeer*> toServer;
    // Each view's update as the managed pass packs it.
    std::vector<std::vector<unsigned char>> states;

    RawPass()
    {
        enet_initialize();
        ENetAddress address{kLoopbackHost, 0};
        server = enet_host_create(&address, kClients, 1, 0, 0);
        for (int i = 0; i < kClients; ++i)
        {
            clients.push_back(enet_host_create(&address, 1, 1, 0, 0));
            ENetAddress target{kLoopbackHost, server->address.port};
            toServer.push_back(enet_host_connect(clients.back(), &target, 1, 0));
        }
        const auto deadline = std::chrono::steady_clock::now() + kSetUpBound;
        while (toClients.size() < kClients && std::chrono::steady_clock::now() < deadline)
        {
            ENetEvent event;
            while (enet_host_service(server, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_CONNECT)
                    toClients.push_back(event.peer);
            for (ENetHost* client : clients)
                while (enet_host_service(client, &event, 0) > 0)
                {}
        }
        ManagedPass& managed = Managed();
        RakNet::BitStream stream;
        for (NetworkView* view : managed.serverViews)
        {
            std::vector<uint8_t> previous(kTransformStateBytes, 0), next;
            view->PackState(stream, &previous, kStateUpdate, next);
            states.emplace_back(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        }
    }

    void Drain(size_t expected)
    {
        for (ENetHost* client : clients)
            DrainClient(client, expected);
    }
    void DrainClient(ENetHost* client, size_t expected)
    {
        const auto deadline = std::chrono::steady_clock::now() + kSetUpBound;
        size_t received = 0;
        while (received < expected && std::chrono::steady_clock::now() < deadline)
        {
            ENetEvent event;
            while (enet_host_service(client, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    ++received;
                    enet_packet_destroy(event.packet);
                }
            enet_host_service(server, &event, 0);
        }
    }
};

// The server's receive that relays every queued call, and the next one, at
// which the kit sends.
void BM_ManagerCallRelay(benchmark::State& state)
{
    ManagedPass& pass = Managed();
    for (auto _ : state)
    {
        state.PauseTiming();
        pass.SendCalls();
        state.ResumeTiming();
        pass.server.manager.NetworkUpdate();
        pass.server.manager.NetworkUpdate();
        state.PauseTiming();
        const bool relayed = pass.DrainCalls();
        state.ResumeTiming();
        if (!relayed)
        {
            state.SkipWithError("the server had not every call at its kit, or a relayed call was lost");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRelayedCalls);
}

// The same framed calls off the wire at a raw server, each forwarded to
// the three other peers.
void BM_RawENetCallRelay(benchmark::State& state)
{
    static RawPass pass;
    RakNet::BitStream framed;
    const RakNet::BitStream payload = RelayedCallPayload();
    const uint64_t now = RakNet::GetTime();
    RakNet::WriteRemoteCall(framed, kRelayedCall, &payload, &now);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < kRelayedCalls; ++i)
            enet_peer_send(
                pass.toServer.front(), 0,
                enet_packet_create(framed.GetData(), framed.GetNumberOfBytesUsed(), ENET_PACKET_FLAG_RELIABLE));
        std::vector<ENetEvent> arrived;
        const auto deadline = std::chrono::steady_clock::now() + kSetUpBound;
        while (arrived.size() < kRelayedCalls && std::chrono::steady_clock::now() < deadline)
        {
            ENetEvent event;
            enet_host_service(pass.clients.front(), &event, 0);
            while (enet_host_service(pass.server, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    arrived.push_back(event);
        }
        state.ResumeTiming();
        for (const ENetEvent& call : arrived)
        {
            for (ENetPeer* peer : pass.toClients)
                if (peer != call.peer)
                    enet_peer_send(
                        peer, 0,
                        enet_packet_create(call.packet->data, call.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
            enet_packet_destroy(call.packet);
        }
        enet_host_flush(pass.server);
        state.PauseTiming();
        for (size_t i = 1; i < pass.clients.size(); ++i)
            pass.DrainClient(pass.clients[i], arrived.size());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRelayedCalls);
}

void BM_ManagerStatePass(benchmark::State& state)
{
    ManagedPass& pass = Managed();
    for (auto _ : state)
    {
        state.PauseTiming();
        pass.Move();
        state.ResumeTiming();
        pass.Pass();
        state.PauseTiming();
        pass.Drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kViews * kClients);
}

void BM_RawENetStatePass(benchmark::State& state)
{
    static RawPass pass;
    for (auto _ : state)
    {
        for (const std::vector<unsigned char>& bytes : pass.states)
            for (ENetPeer* peer : pass.toClients)
                enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(pass.server);
        state.PauseTiming();
        pass.Drain(pass.states.size());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kViews * kClients);
}

void BM_ManagerStateDrain(benchmark::State& state)
{
    ManagedPass& pass = Managed();
    PassPeer& client = *pass.clients.front();
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < kQueuedPasses; ++i)
        {
            pass.Move();
            pass.Pass();
        }
        // Every update is at the client's kit before the clock runs.
        RakSleep(50);
        state.ResumeTiming();
        const auto deadline = std::chrono::steady_clock::now() + kSetUpBound;
        while (pass.lastClientViews.front()->GetGameObject().QueryTransform()->GetLocalPosition().x != pass.x &&
               std::chrono::steady_clock::now() < deadline)
            client.manager.NetworkUpdate();
        state.PauseTiming();
        pass.Drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kViews * kQueuedPasses);
}

void BM_RawENetStateDrain(benchmark::State& state)
{
    static RawPass pass;
    ENetHost* client = pass.clients.front();
    std::vector<std::vector<uint8_t>> previous(kViews, std::vector<uint8_t>(kTransformStateBytes, 0));
    std::vector<uint8_t> next;
    UnpackedTransform unpacked{};
    constexpr uint32_t kHeaderBits = (1 + 8 + 1 + 2) * 8;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < kQueuedPasses; ++i)
            for (const std::vector<unsigned char>& bytes : pass.states)
                enet_peer_send(pass.toClients.front(), 0,
                               enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(pass.server);
        // As the kit's service thread does for the managed row, the packets
        // are taken off the wire before the clock runs.
        std::vector<ENetPacket*> arrived;
        const auto deadline = std::chrono::steady_clock::now() + kSetUpBound;
        while (arrived.size() < pass.states.size() * kQueuedPasses && std::chrono::steady_clock::now() < deadline)
        {
            ENetEvent event;
            while (enet_host_service(client, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    arrived.push_back(event.packet);
            enet_host_service(pass.server, &event, 0);
        }
        state.ResumeTiming();
        for (size_t i = 0; i < arrived.size(); ++i)
        {
            ENetPacket* packet = arrived[i];
            RakNet::BitStream stream(packet->data, static_cast<uint32_t>(packet->dataLength));
            stream.SetReadOffset(kHeaderBits);
            std::vector<uint8_t>& last = previous[i % kViews];
            NetworkStatePacker packer(&stream, last.data(), last.size(), &next, true);
            packer.Serialize(unpacked.position, 1e-5f);
            packer.Serialize(unpacked.rotation, 1e-4f);
            packer.Serialize(unpacked.scale, 1e-5f);
            last.swap(next);
            benchmark::DoNotOptimize(unpacked);
            enet_packet_destroy(packet);
        }
    }
    state.SetItemsProcessed(state.iterations() * kViews * kQueuedPasses);
}

// The floor: each view's delta update packed against its last sent state.
void BM_StatePackingAlone(benchmark::State& state)
{
    ManagedPass& pass = Managed();
    RakNet::BitStream stream;
    std::vector<std::vector<uint8_t>> previous(kViews, std::vector<uint8_t>(kTransformStateBytes, 0));
    std::vector<uint8_t> next;
    for (auto _ : state)
    {
        state.PauseTiming();
        pass.Move();
        state.ResumeTiming();
        for (int i = 0; i < kViews; ++i)
        {
            benchmark::DoNotOptimize(pass.serverViews[i]->PackState(stream, &previous[i], kStateUpdate, next));
            previous[i].swap(next);
        }
    }
    state.SetItemsProcessed(state.iterations() * kViews);
}

BENCHMARK(BM_ManagerStatePass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawENetStatePass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StatePackingAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ManagerStateDrain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawENetStateDrain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ManagerCallRelay)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawENetCallRelay)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {{"state pass to 4 clients / raw ENet sends of its bytes", "BM_ManagerStatePass", "BM_RawENetStatePass"},
         {"state pass to 4 clients / its packing alone (floor)", "BM_ManagerStatePass", "BM_StatePackingAlone"},
         {"10,000 updates drained by NetworkUpdate / their packets unpacked", "BM_ManagerStateDrain",
          "BM_RawENetStateDrain"},
         {"10,000 calls relayed to 3 players / raw ENet forwarding of them", "BM_ManagerCallRelay",
          "BM_RawENetCallRelay"}});
}
