// Network managers under test on real kit peers: each records what its
// scripts heard and runs on a clock the test moves, and RunFrames turns the
// managers' frames until a condition holds or a bounded wait ends.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Objects/MessageDescriptor.h"
#include "Tests/Platform/NetworkKit/KitPeers.h"

struct ScriptMessage
{
    std::string name;
    std::optional<int32_t> value;
    friend bool operator==(const ScriptMessage&, const ScriptMessage&) = default;
};

// One manager with what its scripts heard, a quit switch and its clock.
struct ManagerUnderTest
{
    std::vector<ScriptMessage> heard;
    bool quitting = false;
    // Seconds; state passes are spaced by it, so a test decides when one is due.
    double now = 0.0;
    std::function<void(const ScriptMessage&)> onMessage;
    // The master-server interface the manager routes to and unregisters; none by default.
    MasterServerInterface* masterServer = nullptr;
    NetworkManager manager{kMemManagerId, kCreateAndRegister};

    ManagerUnderTest()
    {
        manager.SetHooks({[this](const MessageDescriptor& message, MessageData& data) {
                              heard.push_back(
                                  {message.name, data.type == kMessageIntParameter
                                                     ? std::optional<int32_t>(static_cast<int32_t>(data.value))
                                                     : std::nullopt});
                              if (onMessage)
                                  onMessage(heard.back());
                          },
                          [this] { return quitting; }, [this] { return now; }, [this] { return masterServer; }});
    }

    bool Heard(const ScriptMessage& message) const
    {
        return std::find(heard.begin(), heard.end(), message) != heard.end();
    }
};

constexpr int kFullDetail = 2;

// Runs the frames of the managers and services the raw peers (dropping what
// they receive unless `rawGot` takes it) until `until` holds or the wait ends.
inline bool RunFrames(const std::vector<ManagerUnderTest*>& managers, const std::vector<RakNet::RakPeer*>& raw,
                      const std::function<bool()>& until, std::vector<KitPeers::Received>* rawGot = nullptr)
{
    const auto deadline = std::chrono::steady_clock::now() + KitPeers::kMessageWait;
    while (!until())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        for (ManagerUnderTest* managed : managers)
            managed->manager.NetworkUpdate();
        for (RakNet::RakPeer* peer : raw)
            while (RakNet::Packet* packet = peer->ReceiveIgnoreRPC())
            {
                if (rawGot != nullptr)
                    rawGot->push_back({packet->length > 0 ? packet->data[0] : static_cast<unsigned char>(0),
                                       std::vector<unsigned char>(packet->data, packet->data + packet->length),
                                       packet->systemAddress, packet->guid});
                peer->DeallocatePacket(packet);
            }
        RakSleep(1);
    }
    return true;
}

// A managed server on a free port, which clients join through the handshake.
class ServingManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Server.manager.SetDebugLevel(kFullDetail);
        ASSERT_TRUE(m_Server.manager.InitializeServer(0, 4));
        m_Port = m_Server.manager.GetPort();
    }

    // Connects a managed client and runs frames until it is set up.
    bool Join(ManagerUnderTest& client)
    {
        client.manager.SetDebugLevel(kFullDetail);
        if (!client.manager.Connect(KitPeers::kLoopback, m_Port, ""))
            return false;
        return RunFrames({&m_Server, &client}, {}, [&] {
            return client.manager.IsClient() && m_Server.Heard({"OnPlayerConnected", client.manager.GetPlayerIndex()});
        });
    }

    ManagerUnderTest m_Server;
    uint16_t m_Port = 0;
};
