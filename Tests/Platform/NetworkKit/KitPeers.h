// Real kit peers on 127.0.0.1 for tests: each binds a free port the system
// picks, and every wait for a message is bounded.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/NetworkKit/KitClock.h"
#include "Platform/NetworkKit/KitMessages.h"
#include "Platform/NetworkKit/RakPeer.h"

namespace KitPeers
{
constexpr const char* kLoopback = "127.0.0.1";
// Generous against a loaded, sanitized machine.
constexpr std::chrono::milliseconds kMessageWait{3000};
// How long nothing must arrive to count as nothing sent: far past a
// loopback round trip.
constexpr std::chrono::milliseconds kQuietWait{300};
// Short connect attempts, so a refused or unanswered connect ends quickly.
constexpr unsigned kQuickAttempts = 4;
constexpr unsigned kQuickIntervalMilliseconds = 50;

struct Received
{
    unsigned char id = 0;
    std::vector<unsigned char> bytes;
    RakNet::SystemAddress from;
    RakNet::RakNetGUID guid;
};

inline std::unique_ptr<RakNet::RakPeer> StartPeer(uint16_t maxConnections)
{
    auto peer = std::make_unique<RakNet::RakPeer>();
    EXPECT_TRUE(peer->Startup(maxConnections, 0));
    return peer;
}

inline RakNet::SystemAddress LoopbackAddressOf(const RakNet::RakPeer& peer)
{
    RakNet::SystemAddress address = peer.GetInternalID();
    address.binaryAddress = 0x7F000001;
    return address;
}

using ReceivedByPeer = std::vector<std::vector<Received>>;

// Services every peer until `until` holds for what they received (in the
// order of peers), or the wait ends.
inline ReceivedByPeer PumpAll(const std::vector<RakNet::RakPeer*>& peers,
                              const std::function<bool(const ReceivedByPeer&)>& until, bool runRemoteCalls = true,
                              std::chrono::milliseconds wait = kMessageWait)
{
    ReceivedByPeer got(peers.size());
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!until(got) && std::chrono::steady_clock::now() < deadline)
    {
        for (size_t i = 0; i < peers.size(); ++i)
            while (RakNet::Packet* packet = runRemoteCalls ? peers[i]->Receive() : peers[i]->ReceiveIgnoreRPC())
            {
                got[i].push_back({packet->length > 0 ? packet->data[0] : static_cast<unsigned char>(0),
                                  std::vector<unsigned char>(packet->data, packet->data + packet->length),
                                  packet->systemAddress, packet->guid});
                peers[i]->DeallocatePacket(packet);
            }
        RakSleep(1);
    }
    return got;
}

// Services `watched` and the others until `until` holds for what `watched`
// received, or the wait ends. What the others receive is dropped.
inline std::vector<Received> PumpUntil(RakNet::RakPeer& watched, const std::vector<RakNet::RakPeer*>& others,
                                       const std::function<bool(const std::vector<Received>&)>& until,
                                       bool runRemoteCalls = true)
{
    std::vector<RakNet::RakPeer*> peers = {&watched};
    peers.insert(peers.end(), others.begin(), others.end());
    return PumpAll(
        peers, [&](const ReceivedByPeer& got) { return until(got[0]); }, runRemoteCalls)[0];
}

// What `watched` receives while the peers are serviced for kQuietWait.
inline std::vector<Received> PumpQuietly(RakNet::RakPeer& watched, const std::vector<RakNet::RakPeer*>& others)
{
    std::vector<RakNet::RakPeer*> peers = {&watched};
    peers.insert(peers.end(), others.begin(), others.end());
    return PumpAll(
        peers, [](const ReceivedByPeer&) { return false; }, true, kQuietWait)[0];
}

inline std::function<bool(const std::vector<Received>&)> HasMessage(unsigned char id)
{
    return [id](const std::vector<Received>& got) {
        for (const Received& message : got)
            if (message.id == id)
                return true;
        return false;
    };
}

inline std::function<bool(const std::vector<Received>&)> HasCount(size_t count)
{
    return [count](const std::vector<Received>& got) { return got.size() >= count; };
}

// Connects client to server and waits for both ends to hear of it.
inline bool ConnectPeers(RakNet::RakPeer& client, RakNet::RakPeer& server, const char* password = nullptr)
{
    const int length = password != nullptr ? static_cast<int>(std::string(password).size()) : 0;
    if (!client.Connect(kLoopback, server.GetInternalID().port, password, length))
        return false;
    // The server admits the client before its welcome leaves, so once the
    // client hears of it the server counts the connection.
    const auto clientGot = PumpUntil(client, {&server}, HasMessage(RakNet::kKitConnectionAccepted));
    return HasMessage(RakNet::kKitConnectionAccepted)(clientGot) && server.NumberOfConnections() > 0;
}
}  // namespace KitPeers
