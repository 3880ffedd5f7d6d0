// The network manager over real kit peers on 127.0.0.1: the setup handshake
// with player indices, slots and batches, the script messages on both
// sides, leaving and losing, every connect failure, the dispatch of odd
// packets, the view-ID batch procedures and the refusals of hostile setups.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Objects/MessageDescriptor.h"
#include "Tests/Platform/NetworkKit/KitPeers.h"
#include "Tests/Runtime/Networking/ManagedPeers.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Tests here start with a running server from the base fixture. RawClient adds a peer that is
// connected at the kit level but has sent no setup request, so the server holds no player record
// for it until a test sends one.
class NetworkManagerTest : public ServingManagerTest
{
protected:
    // A bare kit peer connected to the server, as a hostile or odd client is.
    std::unique_ptr<RakNet::RakPeer> RawClient()
    {
        auto raw = KitPeers::StartPeer(1);
        // EXPECT is used because the ASSERT macros return without a value and so can't stand in a
        // function that returns the peer.
        EXPECT_TRUE(raw->Connect(KitPeers::kLoopback, m_Port, nullptr, 0));
        std::vector<KitPeers::Received> got;
        // Both ends need frames for the connection to complete. Waiting for the acceptance here
        // means that callers can send at once.
        EXPECT_TRUE(RunFrames(
            {&m_Server}, {raw.get()}, [&] { return KitPeers::HasMessage(RakNet::kKitConnectionAccepted)(got); }, &got));
        return raw;
    }

    RakNet::SystemAddress ServerAddress() const { return {0x7F000001, m_Port, 0}; }
};
}  // namespace

TEST_F(NetworkManagerTest, AServerStartsAsTheServerPlayerWithItsOwnBatches)
{
    NetworkManager& server = m_Server.manager;
    EXPECT_TRUE(server.IsServer());
    EXPECT_EQ(0, server.GetPlayerIndex());
    EXPECT_EQ(NetworkManager::kAllSendingGroups, server.GetSendingGroups());
    // The position is the batch and the value its owner, so batches 0 and 1 both belong to player
    // 0.
    EXPECT_EQ((std::vector<int32_t>{0, 0}), server.GetViewIDAllocator().GetBatchOwners());
    EXPECT_NE(0, m_Port);
    EXPECT_TRUE(m_Server.Heard({"OnServerInitialized", 0}));
    // ID 99 is the last one the server owns: with 50 IDs to a batch, 99 / 50 is batch 1, and batch
    // 2 would begin at 100.
    EXPECT_TRUE(server.IsViewIDMine(NetworkViewID(0, 99, NetworkViewID::kAllocatedViewID)));
}

TEST_F(NetworkManagerTest, AClientIsSetUpWithAnIndexASlotAndTwoBatches)
{
    LogCapture log;
    ManagerUnderTest client;
    ASSERT_TRUE(Join(client));

    EXPECT_EQ(1, client.manager.GetPlayerIndex());
    // Batches are handed out in sequence over all players, so the first client gets 2 and 3 after
    // the server's 0 and 1.
    EXPECT_EQ((std::vector<uint32_t>{2, 3}), client.manager.GetViewIDAllocator().GetOwnBatches());
    EXPECT_EQ(0, client.manager.GetViewIDAllocator().GetServerPlayer());
    EXPECT_EQ(NetworkManager::kAllSendingGroups, client.manager.GetSendingGroups());
    // A client's player list holds its server, under index 0, and not the client itself.
    ASSERT_EQ(1u, client.manager.GetPlayerCount());
    EXPECT_EQ(0, client.manager.GetPlayers()[0].playerIndex);
    EXPECT_EQ(m_Port, client.manager.GetServerAddress().port);
    EXPECT_TRUE(client.Heard({"OnConnectedToServer", std::nullopt}));

    const std::vector<ConnectedPlayer> players = m_Server.manager.GetPlayers();
    ASSERT_EQ(1u, players.size());
    EXPECT_EQ(1, players[0].playerIndex);
    // Index and slot are counted separately: the server takes index 0, yet the first client still
    // gets slot 0.
    EXPECT_EQ(0, players[0].playerSlot);
    // Matching GUIDs tie the server's record to this very peer, which an index alone would not
    // show.
    EXPECT_EQ(client.manager.GetPeer().GetMyGUID().ToString(), players[0].guid);
    EXPECT_EQ((std::vector<int32_t>{0, 0, 1, 1}), m_Server.manager.GetViewIDAllocator().GetBatchOwners());

    const std::string port = std::to_string(m_Port);
    EXPECT_TRUE(log.Contains("New connection established (127.0.0.1:"));
    EXPECT_TRUE(log.Contains("Sent initalization to player 1"));
    EXPECT_TRUE(log.Contains("Connected to 127.0.0.1:" + port));
    EXPECT_TRUE(log.Contains("Set player ID to 1"));
    EXPECT_TRUE(log.Contains("Allocated 2 batches of size 50 for player 1"));
}

TEST_F(NetworkManagerTest, APlayerWhoLeavesFreesItsSlotForTheNextUnderANewIndex)
{
    ManagerUnderTest first;
    ASSERT_TRUE(Join(first));
    first.manager.Disconnect(100, true);
    EXPECT_TRUE(first.Heard({"OnDisconnectedFromServer", kNetworkDisconnected}));
    EXPECT_FALSE(first.manager.IsClient());
    // The server learns of the departure in its own frames. The second player may join only after
    // that, or slot 0 would still be taken.
    ASSERT_TRUE(RunFrames({&m_Server}, {}, [&] { return m_Server.manager.GetPlayerCount() == 0; }));
    EXPECT_TRUE(m_Server.Heard({"OnPlayerDisconnected", 1}));

    ManagerUnderTest second;
    ASSERT_TRUE(Join(second));
    // The index moves on to 2 while slot 0 is used again, so an index that scripts still remember
    // does not come to mean another player.
    EXPECT_EQ(2, second.manager.GetPlayerIndex());
    ASSERT_EQ(1u, m_Server.manager.GetPlayerCount());
    EXPECT_EQ(0, m_Server.manager.GetPlayers()[0].playerSlot);
}

TEST_F(NetworkManagerTest, AClientHearsItsServerGoOrVanish)
{
    struct Case
    {
        uint32_t shutdownMilliseconds;
        int32_t heard;
    };
    // With 100 milliseconds the server has time to tell the client that it is leaving. With 0 it
    // goes silent, and the client has to find out by its timeout.
    for (const Case& c : {Case{100, kNetworkDisconnected}, Case{0, kNetworkConnectionLost}})
    {
        SCOPED_TRACE(c.heard);
        // The first round ends with the server shut down, so the second starts it again on the
        // same port, which Join connects to.
        if (!m_Server.manager.IsServer())
        {
            ASSERT_TRUE(m_Server.manager.InitializeServer(m_Port, 4));
        }
        ManagerUnderTest client;
        ASSERT_TRUE(Join(client));
        // A short timeout keeps the silent case quick; without it the wait below would last as
        // long as the kit's own timeout.
        client.manager.GetPeer().SetConnectionTimeout(300);
        m_Server.manager.Disconnect(c.shutdownMilliseconds, true);
        // The server's scripts hear the same value in both cases, since from their side the
        // shutdown is deliberate.
        EXPECT_TRUE(m_Server.Heard({"OnDisconnectedFromServer", kNetworkDisconnected})) << "the server's own scripts";
        LogCapture log;
        // Only the client is given frames, so what it hears comes from its own view of the
        // connection.
        ASSERT_TRUE(RunFrames({&client}, {}, [&] { return !client.manager.IsClient(); }));
        EXPECT_TRUE(client.Heard({"OnDisconnectedFromServer", c.heard}));
        EXPECT_EQ(0u, client.manager.GetPlayerCount());
        // The log line is the same for both cases; scripts can tell them apart only by the value
        // they hear.
        EXPECT_TRUE(log.Contains("The server has disconnected from the client. Most likely the server has shut down."));
        // Without this, the event of the first round would satisfy the second round's check on the
        // server.
        m_Server.heard.clear();
    }
}

TEST_F(NetworkManagerTest, ConnectsThatFailReachScriptsWithTheirValue)
{
    struct Case
    {
        const char* name;
        int32_t value;
        const char* logged;
    };
    // The names are compared in the loop to choose each case's preparation, so a renamed case
    // would silently lose its setup.
    const Case cases[] = {
        {"closed port", kConnectionFailed, "Are you sure the server can be connected to?"},
        {"second connect", kAlreadyConnected, "because this system is already connected"},
        {"full server", kTooManyConnections, "is not accepting new connections."},
        {"banned address", kConnectionBanned, "We are banned from the system we attempted to connect to."},
        {"wrong password", kInvalidPassword, "did not set the correct password."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        ManagerUnderTest server;
        // Port 0 lets the system choose a free one, which GetPort then reports. A limit of 0
        // connections makes the server full before anyone joins.
        ASSERT_TRUE(server.manager.InitializeServer(0, name == "full server" ? 0 : 4));
        const uint16_t port = server.manager.GetPort();
        ManagerUnderTest client;
        // The server is closed after its port has been read, which leaves a port number that was
        // just in use and has no listener now.
        if (name == "closed port")
            server.manager.Disconnect(0, true);
        if (name == "banned address")
            server.manager.GetPeer().AddToBanList(KitPeers::kLoopback);
        // The client offers "till" below, so any other password set here makes the two differ.
        if (name == "wrong password")
            server.manager.SetIncomingPassword("counter");

        LogCapture log;
        if (name == "second connect")
        {
            ASSERT_TRUE(client.manager.Connect(KitPeers::kLoopback, port, ""));
            ASSERT_TRUE(RunFrames({&server, &client}, {}, [&] { return client.manager.IsClient(); }));
            // The second request goes straight to the kit peer, past the manager's own Connect, so
            // it is the kit's answer that the manager has to turn into a script message.
            ASSERT_TRUE(client.manager.GetPeer().Connect(KitPeers::kLoopback, port, nullptr, 0));
        }
        else
        {
            // Few attempts at short intervals keep the closed port case brief, as nobody answers
            // there and each attempt has to run out.
            ASSERT_TRUE(client.manager.Connect(KitPeers::kLoopback, port, "till", KitPeers::kQuickAttempts,
                                               KitPeers::kQuickIntervalMilliseconds));
        }
        ASSERT_TRUE(RunFrames({&server, &client}, {}, [&] { return client.Heard({"OnFailedToConnect", c.value}); }));
        EXPECT_TRUE(log.Contains(c.logged));
        if (name == "closed port")
        {
            EXPECT_TRUE(log.Contains("The connection request to 127.0.0.1:" + std::to_string(port) + " failed."));
        }
    }
}

TEST_F(NetworkManagerTest, ASecondSetupRequestFromOneAddressChangesNothing)
{
    auto raw = RawClient();
    RakNet::BitStream request;
    // A setup request is one identifier byte followed by the protocol version as a big-endian
    // 32-bit integer.
    request.WriteBigEndian<uint8_t>(kClientSetupRequest);
    request.WriteBigEndian<int32_t>(NetworkManager::kProtocolVersion);
    LogCapture log;
    // Both copies go reliably over ordered channel 0, so the second is sure to reach the server
    // after the first.
    ASSERT_TRUE(raw->Send(&request, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, ServerAddress(), false));
    ASSERT_TRUE(raw->Send(&request, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, ServerAddress(), false));
    ASSERT_TRUE(RunFrames({&m_Server}, {raw.get()}, [&] { return log.Contains("Refused a second client setup"); }));

    // One request's worth of state remains: one player, one slot, index 1, and four batches, two
    // of the server's and two of the player's. A second setup carried out in full would have made
    // that six.
    EXPECT_EQ(1u, m_Server.manager.GetPlayerCount());
    EXPECT_EQ(1, m_Server.manager.GetLastPlayerIndex());
    EXPECT_EQ(1u, m_Server.manager.GetUsedPlayerSlots().size());
    EXPECT_EQ(4u, m_Server.manager.GetViewIDAllocator().GetBatchOwners().size());
    EXPECT_TRUE(log.Contains("127.0.0.1:" + std::to_string(raw->GetInternalID().port)));
}

TEST_F(NetworkManagerTest, OddPacketsAreReportedUnhandledByTheirFirstByte)
{
    auto raw = RawClient();
    const unsigned char timestampAlone[] = {RakNet::kKitTimestamp};
    // Shorter than a timestamp and its identifier: dispatched as 27.
    const unsigned char shortTimestamp[] = {RakNet::kKitTimestamp, 0, 0, 0, 0, 0, 0, 0, 0};
    // 70 stands for an identifier that the manager has no handler for; the bytes after it don't
    // affect the report.
    const unsigned char unknown[] = {70, 1, 2};
    LogCapture log;
    // The first element spells out the pair type and the others take it from there. The lengths
    // are written by hand and have to match the arrays: 1, 9 and 3.
    for (const auto& [data, length] :
         {std::pair<const unsigned char*, uint32_t>{timestampAlone, 1}, {shortTimestamp, 9}, {unknown, 3}})
    {
        ASSERT_TRUE(
            raw->Send(data, length, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, ServerAddress(), false));
    }
    ASSERT_TRUE(RunFrames({&m_Server}, {raw.get()}, [&] { return log.Count("Unhandled message") >= 3; }));
    // Both timestamp packets count under 27. The 9-byte one holds the identifier and eight bytes
    // of time, but no inner identifier to dispatch by.
    EXPECT_EQ(2u, log.Count("Unhandled message 27 from 127.0.0.1:"));
    EXPECT_EQ(1u, log.Count("Unhandled message 70 from 127.0.0.1:"));
}

TEST_F(NetworkManagerTest, AHandlerThatStopsProcessingLeavesTheRestInTheKit)
{
    auto raw = RawClient();
    // The handler runs while the manager is still working through received packets, so the switch
    // has to take effect in the middle of that loop and not just at the next update.
    m_Server.onMessage = [&](const ScriptMessage& message) {
        if (message.name == "OnPlayerConnected")
            m_Server.manager.SetProcessMessages(false);
    };
    RakNet::BitStream request;
    request.WriteBigEndian<uint8_t>(kClientSetupRequest);
    request.WriteBigEndian<int32_t>(NetworkManager::kProtocolVersion);
    const unsigned char unknown[] = {70};
    // The request and the three unknown packets share an ordered channel, so the unknown ones
    // can't be handled before the handler has stopped processing.
    raw->Send(&request, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, ServerAddress(), false);
    for (int i = 0; i < 3; ++i)
        raw->Send(unknown, 1, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, ServerAddress(), false);
    LogCapture log;
    ASSERT_TRUE(RunFrames({&m_Server}, {raw.get()}, [&] { return !m_Server.manager.GetProcessMessages(); }));
    // There is no event to wait for when nothing should happen, so a fixed twenty frames with
    // short sleeps give the packets time to arrive and be wrongly handled.
    for (int frame = 0; frame < 20; ++frame)
    {
        m_Server.manager.NetworkUpdate();
        raw->Receive();
        RakSleep(1);
    }
    EXPECT_EQ(0u, log.Count("Unhandled message 70"));

    m_Server.manager.SetProcessMessages(true);
    // All three come out once processing resumes: exactly 3 means that the pause neither dropped
    // nor repeated a packet.
    ASSERT_TRUE(RunFrames({&m_Server}, {raw.get()}, [&] { return log.Count("Unhandled message 70") == 3; }));
}

TEST_F(NetworkManagerTest, ADisconnectFromAnAddressWithoutARecordIsLoggedAndTellsNoScript)
{
    auto raw = RawClient();
    // Events from the server's start are dropped, so that an empty list at the end speaks for the
    // disconnect alone.
    m_Server.heard.clear();
    LogCapture log;
    // This peer never sent a setup request, so the server knows the connection but has no player
    // to remove or to name to scripts.
    raw->CloseConnection(ServerAddress(), true);
    ASSERT_TRUE(RunFrames({&m_Server}, {raw.get()},
                          [&] { return log.Contains("A client which was not in the connected player list"); }));
    EXPECT_TRUE(m_Server.heard.empty());
}

TEST_F(NetworkManagerTest, NetworkResetActsOnlyWhenTheApplicationQuits)
{
    // 300 differs from the 100 that a reset restores, so the same field shows both that the first
    // call did nothing and that the second did its work.
    m_Server.manager.SetMinViewIDCount(300);
    m_Server.manager.NetworkReset();
    EXPECT_TRUE(m_Server.manager.IsServer());
    EXPECT_EQ(300, m_Server.manager.GetMinViewIDCount());
    EXPECT_EQ(4, m_Server.manager.GetConnectionLimit());

    // The same call is repeated with only this flag changed, which makes quitting the one cause of
    // the different outcome.
    m_Server.quitting = true;
    m_Server.manager.NetworkReset();
    EXPECT_EQ(NetworkManager::kDisconnected, m_Server.manager.GetPeerRole());
    EXPECT_FALSE(m_Server.manager.GetPeer().IsActive());
    EXPECT_EQ(100, m_Server.manager.GetMinViewIDCount());
    EXPECT_EQ(0, m_Server.manager.GetConnectionLimit());
    // -1 is the index of a manager that is no player at all, as 0 would mean the server.
    EXPECT_EQ(-1, m_Server.manager.GetPlayerIndex());
    EXPECT_EQ(0u, m_Server.manager.GetSendingGroups());
    EXPECT_FALSE(m_Server.manager.HasIncomingPassword());
    EXPECT_TRUE(m_Server.Heard({"OnDisconnectedFromServer", kNetworkDisconnected}));
}

TEST_F(NetworkManagerTest, ABatchRequestIsAnsweredWithinThePlayersShare)
{
    ManagerUnderTest client;
    ASSERT_TRUE(Join(client));
    ASSERT_TRUE(client.manager.RequestViewIDBatch());
    // The count goes up as soon as the request is sent and comes down when the batch arrives, so
    // it is read before any frame runs.
    EXPECT_EQ(1, client.manager.GetViewIDAllocator().GetPendingRequests());
    ASSERT_TRUE(RunFrames({&m_Server, &client}, {},
                          [&] { return client.manager.GetViewIDAllocator().GetOwnBatches().size() == 3; }));
    // Batches 0 to 3 went to the server and this client during setup, which makes 4 the next.
    EXPECT_EQ(4u, client.manager.GetViewIDAllocator().GetOwnBatches()[2]);
    EXPECT_EQ(0, client.manager.GetViewIDAllocator().GetPendingRequests());

    LogCapture log;
    // The client already holds three batches, so a share of 3 is used up and the next request
    // exceeds it.
    m_Server.manager.SetMaxViewIDBatchesPerPlayer(3);
    client.manager.RequestViewIDBatch();
    ASSERT_TRUE(
        RunFrames({&m_Server, &client}, {}, [&] { return log.Contains("Refused a view ID batch to player 1"); }));
    // Five owners are batches 0 to 4; the refused request added none.
    EXPECT_EQ(5u, m_Server.manager.GetViewIDAllocator().GetBatchOwners().size());
}

TEST_F(NetworkManagerTest, BatchProceduresFromTheWrongPeerAreRefused)
{
    auto raw = RawClient();
    LogCapture log;
    RakNet::BitStream batch;
    // Receiving a batch is the client's half of the exchange, so a server that accepted this would
    // take batch 7 on a client's word.
    batch.WriteBigEndian<uint32_t>(7);
    raw->RPC("__RPCReceiveViewIDBatch", &batch, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, ServerAddress(),
             false, nullptr);
    // This is the server's own half, but the caller has no player record that a batch could be
    // charged to.
    raw->RPC("__RPCRequestViewIDBatch", nullptr, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, ServerAddress(),
             false, nullptr);
    // The two refusals log different texts, and both are awaited so that the checks below run
    // after both calls were handled.
    ASSERT_TRUE(RunFrames({&m_Server}, {raw.get()}, [&] {
        return log.Contains("Failed receiving RPC batch index") &&
               log.Contains("Failed to send RPC batch to because he is not in the player list!");
    }));
    // The server's list of own batches is empty even in normal running; its two batches show up in
    // the owner table instead.
    EXPECT_TRUE(m_Server.manager.GetViewIDAllocator().GetOwnBatches().empty());
    EXPECT_EQ(2u, m_Server.manager.GetViewIDAllocator().GetBatchOwners().size());
}

TEST(NetworkManagerSetup, ASecondSetupFromTheServerChangesNothing)
{
    // A bare peer plays the server, which lets the test write the bytes of the setup itself.
    auto fakeServer = KitPeers::StartPeer(2);
    ManagerUnderTest client;
    ASSERT_TRUE(client.manager.Connect(KitPeers::kLoopback, fakeServer->GetInternalID().port, ""));
    std::vector<KitPeers::Received> got;
    // Waiting for the client's request does two things: the client is now expecting a setup, and
    // the packet's sender is the address to answer to.
    ASSERT_TRUE(RunFrames(
        {&client}, {fakeServer.get()}, [&] { return KitPeers::HasMessage(kClientSetupRequest)(got); }, &got));
    LogCapture log;
    // The two setups differ only in the index they give the client, so a client that took the
    // second would show 5.
    for (int32_t ownIndex : {1, 5})
    {
        RakNet::BitStream setup;
        setup.WriteBigEndian<uint8_t>(kClientSetup);
        // After the first two values come the client's index, the batch size of 50, the count of 1
        // and the batch itself, 9.
        for (int32_t value : {1, 0, ownIndex, 50, 1, 9})
            setup.WriteBigEndian<int32_t>(value);
        ASSERT_TRUE(
            fakeServer->Send(&setup, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, got.back().from, false));
    }
    ASSERT_TRUE(
        RunFrames({&client}, {fakeServer.get()}, [&] { return log.Contains("Ignored a second client setup"); }));
    EXPECT_EQ(1, client.manager.GetPlayerIndex());
    EXPECT_EQ(1u, client.manager.GetPlayerCount());
    // A single 9 shows that the batch in the repeated setup was not added again.
    EXPECT_EQ((std::vector<uint32_t>{9}), client.manager.GetViewIDAllocator().GetOwnBatches());
}

TEST(NetworkManagerSetup, HostileSetupsAreRefusedAndTheConnectionClosed)
{
    struct Case
    {
        const char* name;
        uint32_t batchSize;
        uint32_t batchCount;
        std::vector<uint32_t> batches;
        const char* reason;
    };
    // In the second case, 2^29 / 50 rounds down to batch 10737418, whose IDs run from 536870900 to
    // 536870949. It starts 12 below 2^29 (536870912) and ends beyond it, so the last ID has to be
    // checked and not just the first. In the third, batch 1 would start at 2^31, and its end,
    // 2^32, no longer fits in 32 bits. The first and last announce more batches than follow.
    const Case cases[] = {
        {"four billion batches", 50, 0xFFFFFFFFu, {1}, "more batches than it holds"},
        {"IDs of 2^29", 50, 1, {(1u << 29) / 50}, "2^29 or more"},
        {"a huge batch size", 0x80000000u, 1, {1}, "2^29 or more"},
        {"cut short", 50, 2, {}, "more batches than it holds"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto fakeServer = KitPeers::StartPeer(2);
        ManagerUnderTest client;
        ASSERT_TRUE(client.manager.Connect(KitPeers::kLoopback, fakeServer->GetInternalID().port, ""));
        std::vector<KitPeers::Received> got;
        ASSERT_TRUE(RunFrames(
            {&client}, {fakeServer.get()}, [&] { return KitPeers::HasMessage(kClientSetupRequest)(got); }, &got));
        // The layout is that of a valid setup up to the count. The count is written apart from the
        // list, which lets the two disagree.
        RakNet::BitStream setup;
        setup.WriteBigEndian<uint8_t>(kClientSetup);
        setup.WriteBigEndian<int32_t>(1);
        setup.WriteBigEndian<int32_t>(0);
        setup.WriteBigEndian<int32_t>(1);
        setup.WriteBigEndian<uint32_t>(c.batchSize);
        setup.WriteBigEndian<uint32_t>(c.batchCount);
        for (uint32_t batch : c.batches)
            setup.WriteBigEndian<uint32_t>(batch);
        LogCapture log;
        // The client's address is taken from the last packet received, so this has to come before
        // the list is cleared.
        ASSERT_TRUE(
            fakeServer->Send(&setup, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, got.back().from, false));
        got.clear();
        // The notification shows that the client closed the connection openly, instead of ignoring
        // the setup and staying connected.
        ASSERT_TRUE(RunFrames(
            {&client}, {fakeServer.get()},
            [&] { return KitPeers::HasMessage(RakNet::kKitDisconnectionNotification)(got); }, &got));
        EXPECT_TRUE(log.Contains("Refused the client setup from 127.0.0.1:"));
        EXPECT_TRUE(log.Contains(c.reason));
        // A refusal leaves nothing half done: the client takes no role, keeps no batch, even one
        // read before the fault was found, and scripts are not told of a connection.
        EXPECT_FALSE(client.manager.IsClient());
        EXPECT_TRUE(client.manager.GetViewIDAllocator().GetOwnBatches().empty());
        EXPECT_FALSE(client.Heard({"OnConnectedToServer", std::nullopt}));
    }
}
