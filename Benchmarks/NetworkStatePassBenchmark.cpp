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
// with the packer.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitClock.h"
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

struct PassPeer
{
    double now = 0.0;
    NetworkManager manager{kMemManagerId, kCreateAndRegister};

    PassPeer()
    {
        manager.SetHooks({[](const MessageDescriptor&, MessageData&) {}, [] { return false; }, [this] { return now; }});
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
    float x = 0.0f;

    ManagedPass()
    {
        StartRuntime();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<NetworkManager>();
        RegisterClassCallbacksOf<NetworkView>();
        StartObjectModel();
        server.manager.InitializeServer(0, kClients);
        for (int i = 0; i < kClients; ++i)
        {
            clients.push_back(std::make_unique<PassPeer>());
            clients.back()->manager.Connect("127.0.0.1", server.manager.GetPort(), "");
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
            enet_host_connect(clients.back(), &target, 1, 0);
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
        const auto deadline = std::chrono::steady_clock::now() + kSetUpBound;
        for (ENetHost* client : clients)
        {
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
    }
};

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
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(
        argc, argv,
        {{"state pass to 4 clients / raw ENet sends of its bytes", "BM_ManagerStatePass", "BM_RawENetStatePass"},
         {"state pass to 4 clients / its packing alone (floor)", "BM_ManagerStatePass", "BM_StatePackingAlone"},
         {"10,000 updates drained by NetworkUpdate / their packets unpacked", "BM_ManagerStateDrain",
          "BM_RawENetStateDrain"}});
}
