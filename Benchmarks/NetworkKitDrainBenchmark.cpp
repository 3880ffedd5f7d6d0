// The networking kit's peer against raw ENet on loopback, in one process:
// 10,000 state-sized messages sent reliable-ordered from one peer and
// drained at the other, through the kit (its framing, send queue and
// message records) and through enet_peer_send and an enet_host_service loop.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <memory>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Platform/NetworkKit/KitMessages.h"
#include "Platform/NetworkKit/RakPeer.h"

namespace
{
constexpr int kMessages = 10000;
// A transform's delta state behind its header, about.
constexpr size_t kMessageBytes = 40;
constexpr enet_uint32 kLoopbackHost = 0x0100007F;  // 127.0.0.1 in network byte order

// The bytes count up from 127 to 166 for 40 bytes, so the cast loses nothing; past 129 bytes the
// values would wrap to 0.
std::vector<unsigned char> MessageBytes()
{
    std::vector<unsigned char> bytes(kMessageBytes);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(127 + i);
    return bytes;
}

// Two kit peers joined over loopback. Once the constructor returns, receiverAddress is both the
// destination for sends and the key for the connection check.
struct KitPair
{
    std::unique_ptr<RakNet::RakPeer> sender = std::make_unique<RakNet::RakPeer>();
    std::unique_ptr<RakNet::RakPeer> receiver = std::make_unique<RakNet::RakPeer>();
    RakNet::SystemAddress receiverAddress;

    KitPair()
    {
        receiver->Startup(4, 0);
        sender->Startup(1, 0);
        // The receiver starts on port 0, so its actual port has to be read back after Startup and
        // before the sender connects.
        receiverAddress = receiver->GetInternalID();
        receiverAddress.binaryAddress = 0x7F000001;
        sender->Connect("127.0.0.1", receiverAddress.port, nullptr, 0);
        while (!sender->IsConnected(receiverAddress))
        {
            Drain(*sender);
            Drain(*receiver);
        }
        // Clears what connecting left queued at the receiver, so the first timed pass does not
        // have to handle it.
        Drain(*receiver);
    }

    static int Drain(RakNet::RakPeer& peer)
    {
        int count = 0;
        while (RakNet::Packet* packet = peer.ReceiveIgnoreRPC())
        {
            // Only packets of exactly 40 bytes count, so a connection notice of another length is
            // freed without ending a benchmark's wait early.
            count += packet->length == kMessageBytes ? 1 : 0;
            peer.DeallocatePacket(packet);
        }
        return count;
    }
};

struct RawPair
{
    ENetHost* sender = nullptr;
    ENetHost* receiver = nullptr;
    ENetPeer* toReceiver = nullptr;

    // enet_host_connect only begins the handshake, so both hosts are serviced in turn, without
    // blocking, until each has reported its connect event. The flags are or-ed with their old
    // value so that a later event cannot clear them.
    RawPair()
    {
        enet_initialize();
        ENetAddress address{kLoopbackHost, 0};
        receiver = enet_host_create(&address, 4, 1, 0, 0);
        sender = enet_host_create(&address, 1, 1, 0, 0);
        ENetAddress target{kLoopbackHost, receiver->address.port};
        toReceiver = enet_host_connect(sender, &target, 1, 0);
        bool senderUp = false, receiverUp = false;
        while (!senderUp || !receiverUp)
        {
            ENetEvent event;
            while (enet_host_service(sender, &event, 0) > 0)
                senderUp = senderUp || event.type == ENET_EVENT_TYPE_CONNECT;
            while (enet_host_service(receiver, &event, 0) > 0)
                receiverUp = receiverUp || event.type == ENET_EVENT_TYPE_CONNECT;
        }
    }

    ~RawPair()
    {
        // Destroying the sender's host also frees toReceiver, which lives inside it.
        enet_host_destroy(sender);
        enet_host_destroy(receiver);
    }

    static int Drain(ENetHost* host)
    {
        int count = 0;
        ENetEvent event;
        while (enet_host_service(host, &event, 0) > 0)
        {
            if (event.type != ENET_EVENT_TYPE_RECEIVE)
                continue;
            count += event.packet->dataLength == kMessageBytes ? 1 : 0;
            // A receive event hands its packet to the caller, who must destroy it; the event types
            // skipped above carry none.
            enet_packet_destroy(event.packet);
        }
        return count;
    }
};

void BM_KitSendAndDrain(benchmark::State& state)
{
    // Static, so connecting happens once, outside the timed loop, however often the library calls
    // this function.
    static KitPair pair;
    const std::vector<unsigned char> message = MessageBytes();
    for (auto _ : state)
    {
        for (int i = 0; i < kMessages; ++i)
            pair.sender->Send(message.data(), kMessageBytes, RakNet::kHighPriority, RakNet::kReliableOrdered, 0,
                              pair.receiverAddress, false);
        int received = 0;
        // Each iteration waits for all 10,000 messages, so none is left over to be counted in the
        // next.
        while (received < kMessages)
        {
            KitPair::Drain(*pair.sender);
            received += KitPair::Drain(*pair.receiver);
        }
        benchmark::DoNotOptimize(received);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_RawENetSendAndDrain(benchmark::State& state)
{
    static RawPair pair;
    const std::vector<unsigned char> message = MessageBytes();
    for (auto _ : state)
    {
        // enet_packet_create copies the bytes, so one message serves every send, and
        // enet_peer_send only queues the packet.
        for (int i = 0; i < kMessages; ++i)
            enet_peer_send(pair.toReceiver, 0,
                           enet_packet_create(message.data(), kMessageBytes, ENET_PACKET_FLAG_RELIABLE));
        int received = 0;
        while (received < kMessages)
        {
            // Servicing the sender is what transmits the queue and takes in acknowledgements;
            // without it the receiver's count would stall.
            RawPair::Drain(pair.sender);
            received += RawPair::Drain(pair.receiver);
        }
        benchmark::DoNotOptimize(received);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

// Wall time is measured, so time spent waiting on delivery or on other threads counts, which the
// main thread's CPU time would miss.
BENCHMARK(BM_KitSendAndDrain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawENetSendAndDrain)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv)
{
    // The two names must match the functions registered above.
    return RatioReporter::RunAll(argc, argv,
                                 {{"kit send and drain / raw ENet", "BM_KitSendAndDrain", "BM_RawENetSendAndDrain"}});
}
