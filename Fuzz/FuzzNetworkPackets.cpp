// Fuzz target: arbitrary packets through the network manager's real
// dispatch over real kit peers on 127.0.0.1, and the kit's own frame and
// remote-call readers. The selector's low bits pick the reader:
//   0 a packet to a server manager from an unregistered kit peer,
//   1 a packet to a client manager from its (scripted) server,
//   2 the same as 0 or 1 behind a timestamp marker,
//   3 a kit frame, a remote-call frame and a view ID decoded from the bytes,
//   4 a remote call straight into each manager's procedures (the batch,
//     instantiation and destroy procedures' payloads).
// After each packet a marker call follows on the same ordered channel, so
// the packet has been dispatched once the marker has run. Whatever the
// bytes: no crash, no hang, and the managers stay in a role they can be in.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitClock.h"
#include "Platform/NetworkKit/KitFrame.h"
#include "Platform/NetworkKit/RakPeer.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkViewID.h"

namespace
{
constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kMarkerCall = "FuzzMarker";
constexpr auto kPumpLimit = std::chrono::milliseconds(2000);

std::unique_ptr<NetworkManager> QuietManager()
{
    auto manager = std::make_unique<NetworkManager>(kMemManagerId, kCreateAndRegister);
    manager->SetHooks({[](const MessageDescriptor&, MessageData&) {}, [] { return false; }, [] { return 0.0; }, {}});
    return manager;
}

RakNet::SystemAddress LoopbackOf(const RakNet::RakPeer& peer)
{
    RakNet::SystemAddress address = peer.GetInternalID();
    address.binaryAddress = 0x7F000001;
    return address;
}

// One manager, the kit peer that talks to it, and the marker count.
struct Pair
{
    std::unique_ptr<NetworkManager> manager;
    std::unique_ptr<RakNet::RakPeer> other;
    RakNet::SystemAddress managerAddress;
    int markers = 0;

    template <class Predicate>
    bool Pump(Predicate done)
    {
        const auto deadline = std::chrono::steady_clock::now() + kPumpLimit;
        while (!done())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            manager->NetworkUpdate();
            while (RakNet::Packet* packet = other->Receive())
                other->DeallocatePacket(packet);
            RakSleep(0);
        }
        return true;
    }

    void Mark()
    {
        manager->GetPeer().RegisterAsRemoteProcedureCall(kMarkerCall,
                                                         [this](const RakNet::RPCParameters&) { ++markers; });
    }
};

// A server manager and a kit peer connected to it that never asked to be set up.
std::unique_ptr<Pair> MakeServerPair()
{
    auto pair = std::make_unique<Pair>();
    pair->manager = QuietManager();
    pair->manager->InitializeServer(0, 4);
    pair->Mark();
    pair->other = std::make_unique<RakNet::RakPeer>();
    pair->other->Startup(1, 0);
    pair->managerAddress = LoopbackOf(pair->manager->GetPeer());
    pair->other->Connect(kLoopback, pair->managerAddress.port, nullptr, 0);
    const bool up = pair->Pump([&] { return pair->other->IsConnected(pair->managerAddress); });
    FuzzCheck(up);
    return pair;
}

// A client manager set up by a kit peer playing its server.
std::unique_ptr<Pair> MakeClientPair()
{
    auto pair = std::make_unique<Pair>();
    pair->manager = QuietManager();
    pair->other = std::make_unique<RakNet::RakPeer>();
    pair->other->Startup(2, 0);
    pair->manager->Connect(kLoopback, pair->other->GetInternalID().port, "");
    pair->Mark();
    RakNet::SystemAddress client;
    bool asked = false;
    const auto deadline = std::chrono::steady_clock::now() + kPumpLimit;
    while (!asked && std::chrono::steady_clock::now() < deadline)
    {
        pair->manager->NetworkUpdate();
        while (RakNet::Packet* packet = pair->other->Receive())
        {
            if (packet->length > 0 && packet->data[0] == kClientSetupRequest)
            {
                asked = true;
                client = packet->systemAddress;
            }
            pair->other->DeallocatePacket(packet);
        }
    }
    FuzzCheck(asked);
    RakNet::BitStream setup;
    setup.WriteBigEndian<uint8_t>(kClientSetup);
    for (int32_t value : {1, 0, 1, 50, 1, 7})
        setup.WriteBigEndian<int32_t>(value);
    pair->other->Send(&setup, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, client, false);
    pair->managerAddress = client;
    const bool up = pair->Pump([&] { return pair->manager->IsClient(); });
    FuzzCheck(up);
    return pair;
}

std::unique_ptr<Pair> g_Server;
std::unique_ptr<Pair> g_Client;

void SendThroughDispatch(std::unique_ptr<Pair>& pair, std::unique_ptr<Pair> (*make)(),
                         const std::vector<uint8_t>& packet)
{
    if (!pair || !pair->other->IsConnected(pair->managerAddress) ||
        (make == &MakeClientPair && !pair->manager->IsClient()))
        pair = make();
    if (!packet.empty())
        pair->other->Send(packet.data(), static_cast<uint32_t>(packet.size()), RakNet::kHighPriority,
                          RakNet::kReliableOrdered, 0, pair->managerAddress, false);
    const int before = pair->markers;
    pair->other->RPC(kMarkerCall, nullptr, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, pair->managerAddress,
                     false, nullptr);
    // A packet that closed the connection leaves the marker unsent; the
    // next input starts a fresh pair.
    pair->Pump([&] { return pair->markers > before || !pair->other->IsConnected(pair->managerAddress); });
    const NetworkManager::PeerRole role = pair->manager->GetPeerRole();
    FuzzCheck(role == NetworkManager::kServer || role == NetworkManager::kClient ||
              role == NetworkManager::kDisconnected);
    FuzzCheck(pair->manager->GetPlayerCount() <= 4);
}

void DecodeFrames(const FuzzInput& input)
{
    RakNet::KitFrame frame;
    if (RakNet::DecodeKitFrame(input.bytes, input.size, frame) && frame.kind == RakNet::KitFrameKind::kMessage)
        FuzzCheck(frame.messageLength + 1 == input.size);
    RakNet::RemoteCallFrame call;
    if (RakNet::ReadRemoteCall(input.bytes, input.size, call))
    {
        FuzzCheck(!call.name.empty());
        FuzzCheck(call.payload + (call.payloadBits + 7) / 8 == input.bytes + input.size);
    }
    RakNet::BitStream stream(input.bytes, static_cast<uint32_t>(input.size));
    NetworkViewID id;
    const uint32_t unread = stream.GetNumberOfUnreadBits();
    if (id.Read(stream))
        FuzzCheck(unread - stream.GetNumberOfUnreadBits() == 16 || unread - stream.GetNumberOfUnreadBits() == 32);
    else
        FuzzCheck(stream.GetNumberOfUnreadBits() == unread);
}

void CallProcedures(const FuzzInput& input)
{
    for (std::unique_ptr<Pair>* pair : {&g_Server, &g_Client})
    {
        if (!*pair)
            continue;
        RakNet::BitStream payload;
        payload.WriteBits(input.bytes, static_cast<uint32_t>(input.size) * 8, true);
        for (const char* name :
             {"__RPCNetworkInstantiate", "__RPCReceiveViewIDBatch", "__RPCRequestViewIDBatch", "__RPCNetworkDestroy"})
        {
            RakNet::BitStream call;
            RakNet::WriteRemoteCall(call, name, &payload, nullptr);
            (*pair)->manager->GetPeer().HandleRPCPacket(call.GetData(), call.GetNumberOfBytesUsed(),
                                                        (*pair)->managerAddress);
        }
    }
}
}  // namespace

void FuzzSetUp()
{
    g_Server = MakeServerPair();
    g_Client = MakeClientPair();
}

void FuzzOneInput(const FuzzInput& input)
{
    std::vector<uint8_t> packet(input.bytes, input.bytes + input.size);
    switch (input.selector % 5)
    {
        case 2: {
            std::vector<uint8_t> stamped = {RakNet::kKitTimestamp};
            const uint64_t now = RakNet::GetTime();
            for (int shift = 56; shift >= 0; shift -= 8)
                stamped.push_back(static_cast<uint8_t>(now >> shift));
            stamped.insert(stamped.end(), packet.begin(), packet.end());
            packet = stamped;
            [[fallthrough]];
        }
        case 0:
        case 1:
            if ((input.selector & 1) == 0)
                SendThroughDispatch(g_Server, &MakeServerPair, packet);
            else
                SendThroughDispatch(g_Client, &MakeClientPair, packet);
            break;
        case 3:
            DecodeFrames(input);
            break;
        case 4:
            CallProcedures(input);
            break;
    }
}
