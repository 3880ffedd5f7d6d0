// The kit's peer over real ENet hosts on 127.0.0.1: the handshake and the
// messages each side hears, every refusal and failure a connect can meet,
// disconnection and loss, sends by reliability, priority and broadcast, and
// remote procedure calls.
#include <gtest/gtest.h>

#include "Platform/NetworkKit/BitStream.h"
#include "Tests/Platform/NetworkKit/KitPeers.h"
#include "Tests/Support/LogCapture.h"

using KitPeers::HasCount;
using KitPeers::HasMessage;
using KitPeers::PumpUntil;

TEST(RakPeer, AConnectIsAcceptedAtOneEndAndAnnouncedAtTheOther)
{
    auto server = KitPeers::StartPeer(4);
    auto client = KitPeers::StartPeer(1);
    ASSERT_TRUE(client->Connect(KitPeers::kLoopback, server->GetInternalID().port, nullptr, 0));

    // The received lists follow the order of the peers passed in, so got[0] is the client's and
    // got[1] the server's. Pumping stops once both have heard something, and the size checks then
    // require exactly one message at each end.
    const auto got = KitPeers::PumpAll({client.get(), server.get()}, [](const KitPeers::ReceivedByPeer& got) {
        return !got[0].empty() && !got[1].empty();
    });
    ASSERT_EQ(1u, got[0].size());
    ASSERT_EQ(1u, got[1].size());
    EXPECT_EQ(RakNet::kKitConnectionAccepted, got[0][0].id);
    EXPECT_EQ(server->GetMyGUID(), got[0][0].guid);
    EXPECT_EQ(RakNet::kKitNewIncomingConnection, got[1][0].id);

    const KitPeers::Received& announced = got[1][0];
    EXPECT_EQ(client->GetMyGUID(), announced.guid);
    EXPECT_EQ(0x7F000001u, announced.from.binaryAddress);
    EXPECT_EQ(client->GetInternalID().port, announced.from.port);
    EXPECT_TRUE(client->IsConnected(KitPeers::LoopbackAddressOf(*server)));
    EXPECT_EQ(1, client->NumberOfConnections());
    EXPECT_EQ(1, server->NumberOfConnections());
}

TEST(RakPeer, ConnectsThatCannotSucceedArriveAsTheirFailureMessage)
{
    struct Case
    {
        const char* name;
        unsigned char expected;
    };
    // Each case pairs a set-up, picked by name in the loop below, with the one message the client
    // must hear. The names are compared as strings, so renaming a case here without its branch
    // below would silently drop its set-up.
    const Case cases[] = {
        {"closed port", RakNet::kKitConnectionAttemptFailed},   {"second connect", RakNet::kKitAlreadyConnected},
        {"full server", RakNet::kKitNoFreeIncomingConnections}, {"banned address", RakNet::kKitConnectionBanned},
        {"wrong password", RakNet::kKitInvalidPassword},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        auto server = KitPeers::StartPeer(name == "full server" ? 1 : 4);
        auto client = KitPeers::StartPeer(2);
        // Read while the server is still up: the closed-port case shuts it down next, yet the
        // connect and the final address check both need the port.
        uint16_t port = server->GetInternalID().port;
        // Declared outside the branch that fills it so that the peer lives until the end of the
        // case. If it were destroyed earlier, the full server's only place could come free before
        // the client tries.
        std::unique_ptr<RakNet::RakPeer> first;
        if (name == "closed port")
            server->Shutdown(0);
        if (name == "full server")
        {
            first = KitPeers::StartPeer(1);
            ASSERT_TRUE(KitPeers::ConnectPeers(*first, *server));
        }
        if (name == "banned address")
            server->AddToBanList(KitPeers::kLoopback);
        if (name == "wrong password")
            server->SetIncomingPassword("counter", 7);
        if (name == "second connect")
        {
            ASSERT_TRUE(KitPeers::ConnectPeers(*client, *server));
        }

        // Connect returns true in all five cases, because it only reports that the attempt began;
        // the refusal arrives later as a message. The same password "till" goes along each time
        // and matters only where the server was given "counter". The quick attempt count and
        // interval limit how long the closed port is retried.
        ASSERT_TRUE(client->Connect(KitPeers::kLoopback, port, "till", 4, KitPeers::kQuickAttempts,
                                    KitPeers::kQuickIntervalMilliseconds));
        // The server has to be pumped along with the client, or nobody would answer the attempt.
        // In the full-server case the peer holding the place is pumped too, which keeps its
        // connection serviced meanwhile.
        std::vector<RakNet::RakPeer*> others = {server.get()};
        if (first)
            others.push_back(first.get());
        const auto got = PumpUntil(*client, others, HasMessage(c.expected));
        ASSERT_FALSE(got.empty());
        // Pumping ends on the expected message, so it is the last one received, and its sender's
        // port must be the one the client tried.
        EXPECT_EQ(c.expected, got.back().id);
        EXPECT_EQ(port, got.back().from.port);
        EXPECT_FALSE(HasMessage(RakNet::kKitConnectionAccepted)(got));
    }
}

TEST(RakPeer, TheRightPasswordIsAcceptedWithoutEverBeingSent)
{
    auto server = KitPeers::StartPeer(2);
    auto client = KitPeers::StartPeer(1);
    server->SetIncomingPassword("counter", 7);
    EXPECT_TRUE(KitPeers::ConnectPeers(*client, *server, "counter"));

    int length = 0;
    // With no buffer to copy into, the call still fills in the length, here 7 for "counter".
    server->GetIncomingPassword(nullptr, &length);
    EXPECT_EQ(7, length);
}

TEST(RakPeer, AClosedConnectionIsADisconnectionAndASilentPeerALoss)
{
    auto server = KitPeers::StartPeer(4);
    auto closing = KitPeers::StartPeer(1);
    auto dropped = KitPeers::StartPeer(1);
    ASSERT_TRUE(KitPeers::ConnectPeers(*closing, *server));
    ASSERT_TRUE(KitPeers::ConnectPeers(*dropped, *server));

    closing->CloseConnection(KitPeers::LoopbackAddressOf(*server), true);
    const auto serverGot =
        PumpUntil(*server, {closing.get(), dropped.get()}, HasMessage(RakNet::kKitDisconnectionNotification));
    ASSERT_TRUE(HasMessage(RakNet::kKitDisconnectionNotification)(serverGot));
    // Both clients connect from the same loopback address, so only the port tells which of them
    // the server heard leaving.
    EXPECT_EQ(closing->GetInternalID().port, serverGot.back().from.port);
    // The closing end hears nothing of its own close.
    EXPECT_TRUE(KitPeers::PumpQuietly(*closing, {}).empty());

    constexpr uint32_t kShortTimeout = 300;
    // Shortened before the server goes quiet, so that the loss is noticed after about 300
    // milliseconds instead of the default wait.
    dropped->SetConnectionTimeout(kShortTimeout);
    // A shutdown with a block of 0 is expected to leave without notice, unlike the Shutdown(100)
    // of the next test. The remaining client can then learn of it only through its own timeout,
    // and hears a loss rather than a disconnection.
    server->Shutdown(0);
    const auto droppedGot = PumpUntil(*dropped, {}, HasMessage(RakNet::kKitConnectionLost));
    ASSERT_TRUE(HasMessage(RakNet::kKitConnectionLost)(droppedGot));
    EXPECT_FALSE(dropped->IsConnected(KitPeers::LoopbackAddressOf(*server)));
}

TEST(RakPeer, AShutdownWithABlockTellsTheOtherEnd)
{
    auto server = KitPeers::StartPeer(4);
    auto client = KitPeers::StartPeer(1);
    ASSERT_TRUE(KitPeers::ConnectPeers(*client, *server));
    // The server is not pumped after this call, so its notice has to go out during the shutdown
    // itself. The client is pumped alone afterwards and must still find the notification.
    server->Shutdown(100);
    EXPECT_FALSE(server->IsActive());
    EXPECT_TRUE(HasMessage(RakNet::kKitDisconnectionNotification)(
        PumpUntil(*client, {}, HasMessage(RakNet::kKitDisconnectionNotification))));
}

TEST(RakPeer, MessagesOfEveryReliabilityArriveWhole)
{
    auto server = KitPeers::StartPeer(4);
    auto client = KitPeers::StartPeer(1);
    ASSERT_TRUE(KitPeers::ConnectPeers(*client, *server));

    const RakNet::PacketReliability reliabilities[] = {RakNet::kUnreliable, RakNet::kUnreliableSequenced,
                                                       RakNet::kReliable, RakNet::kReliableOrdered};
    for (RakNet::PacketReliability reliability : reliabilities)
    {
        SCOPED_TRACE(reliability);
        // The second byte carries the reliability, so a message left over from an earlier round
        // cannot pass for this one. The 0 in the middle shows that the payload is not cut at a
        // zero byte.
        const unsigned char message[] = {200, static_cast<unsigned char>(reliability), 0, 0xFF, 7};
        ASSERT_TRUE(client->Send(message, sizeof message, RakNet::kHighPriority, reliability, 5,
                                 KitPeers::LoopbackAddressOf(*server), false));
        // Each message is awaited before the next is sent, so the test says nothing about the
        // order between different reliabilities.
        const auto got = PumpUntil(*server, {client.get()}, HasCount(1));
        ASSERT_EQ(1u, got.size());
        EXPECT_EQ(std::vector<unsigned char>(message, message + sizeof message), got[0].bytes);
        EXPECT_EQ(client->GetMyGUID(), got[0].guid);
    }
}

TEST(RakPeer, SendsLeaveByPriorityWithinOneService)
{
    auto server = KitPeers::StartPeer(4);
    auto client = KitPeers::StartPeer(1);
    ASSERT_TRUE(KitPeers::ConnectPeers(*client, *server));

    const RakNet::SystemAddress to = KitPeers::LoopbackAddressOf(*server);
    const unsigned char low[] = {201}, medium[] = {202}, high[] = {203};
    // The three sends are made from lowest to highest priority with no pumping in between, so they
    // wait together for the first service. Arrival as 203, 202, 201 is the reverse of the call
    // order, which only the priority can explain. Pumping between the sends would let 201 leave
    // first.
    client->Send(low, 1, RakNet::kLowPriority, RakNet::kReliableOrdered, 0, to, false);
    client->Send(medium, 1, RakNet::kMediumPriority, RakNet::kReliableOrdered, 0, to, false);
    client->Send(high, 1, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, to, false);
    const auto got = PumpUntil(*server, {client.get()}, HasCount(3));
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ(203, got[0].id);
    EXPECT_EQ(202, got[1].id);
    EXPECT_EQ(201, got[2].id);
}

TEST(RakPeer, ABroadcastReachesEveryoneButTheExcludedAddress)
{
    auto server = KitPeers::StartPeer(4);
    auto first = KitPeers::StartPeer(1);
    auto second = KitPeers::StartPeer(1);
    ASSERT_TRUE(KitPeers::ConnectPeers(*first, *server));
    ASSERT_TRUE(KitPeers::ConnectPeers(*second, *server));
    const RakNet::SystemAddress excluded = KitPeers::LoopbackAddressOf(*first);
    const unsigned char message[] = {210, 1};
    // With the last argument true the address names the peer to leave out, not the one to reach.
    ASSERT_TRUE(
        server->Send(message, sizeof message, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, excluded, true));
    EXPECT_EQ(1u, PumpUntil(*second, {server.get()}, HasCount(1)).size());
    // The server is pumped here as well, so a message wrongly queued for the excluded peer would
    // still get its chance to arrive.
    EXPECT_TRUE(KitPeers::PumpQuietly(*first, {server.get()}).empty());
}

TEST(RakPeer, SendsTheKitCannotCarryAreRefused)
{
    auto server = KitPeers::StartPeer(4);
    auto client = KitPeers::StartPeer(1);
    const unsigned char message[] = {220};
    const RakNet::SystemAddress to = KitPeers::LoopbackAddressOf(*server);
    EXPECT_FALSE(client->Send(message, 1, RakNet::kHighPriority, RakNet::kReliable, 0, to, false)) << "not connected";
    ASSERT_TRUE(KitPeers::ConnectPeers(*client, *server));
    // The client is connected by now, so the refusal comes from the zero length and not from a
    // missing connection.
    EXPECT_FALSE(client->Send(message, 0, RakNet::kHighPriority, RakNet::kReliable, 0, to, false)) << "empty";
    LogCapture log;
    // The channel count is itself the first number out of range: the log names 32, so valid
    // channels run from 0 to 31.
    EXPECT_FALSE(
        client->Send(message, 1, RakNet::kHighPriority, RakNet::kReliable, RakNet::kOrderingChannelCount, to, false));
    EXPECT_TRUE(log.Contains("ordering channel 32"));
    // Constructed directly and never started, so even a broadcast, which needs no particular
    // target, has to be refused.
    RakNet::RakPeer inactive;
    EXPECT_FALSE(inactive.Send(message, 1, RakNet::kHighPriority, RakNet::kReliable, 0, to, true));
    EXPECT_FALSE(inactive.Connect(KitPeers::kLoopback, to.port, nullptr, 0));
}

TEST(RakPeer, RemoteCallsRunTheirHandlerWithTheirBitsTimestampAndSender)
{
    auto server = KitPeers::StartPeer(4);
    auto client = KitPeers::StartPeer(1);
    ASSERT_TRUE(KitPeers::ConnectPeers(*client, *server));

    std::vector<RakNet::RPCParameters> calls;
    std::vector<std::vector<unsigned char>> payloads;
    // The payload bytes are copied while the handler runs, because the stored parameters hold only
    // a pointer to them. The bit count is rounded up to whole bytes: 13 bits give (13 + 7) / 8 =
    // 2, and the call without a payload gives 0.
    server->RegisterAsRemoteProcedureCall("RingBell", [&](const RakNet::RPCParameters& parameters) {
        calls.push_back(parameters);
        payloads.emplace_back(parameters.input, parameters.input + (parameters.numberOfBitsOfData + 7) / 8);
    });
    RakNet::BitStream payload;
    // The low 13 bits of 0x1ABC are 1101010111100. Packed from the most significant bit they
    // become 11010101 and 11100000, the 0xD5 and 0xE0 expected below, with three zero bits filling
    // the last byte.
    payload.WriteLowBits(0x1ABC, 13);
    // Larger than 32 bits can hold, so a timestamp narrowed on the way would not compare equal.
    const uint64_t timestamp = 123456789012ull;
    const RakNet::SystemAddress to = KitPeers::LoopbackAddressOf(*server);
    ASSERT_TRUE(
        client->RPC("RingBell", &payload, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, to, false, &timestamp));
    ASSERT_TRUE(
        client->RPC("RingBell", nullptr, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, to, false, nullptr));
    // The calls run inside the pump and are counted by the handler, so the condition watches calls
    // and ignores the received messages.
    PumpUntil(*server, {client.get()}, [&](const std::vector<KitPeers::Received>&) { return calls.size() >= 2; });

    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(13u, calls[0].numberOfBitsOfData);
    EXPECT_EQ((std::vector<unsigned char>{0xD5, 0xE0}), payloads[0]);
    EXPECT_TRUE(calls[0].hasTimestamp);
    EXPECT_EQ(timestamp, calls[0].remoteTimestamp);
    EXPECT_EQ(client->GetInternalID().port, calls[0].sender.port);
    EXPECT_STREQ("RingBell", calls[0].functionName);
    EXPECT_EQ(server.get(), calls[0].recipient);
    EXPECT_EQ(0u, calls[1].numberOfBitsOfData);
    EXPECT_FALSE(calls[1].hasTimestamp);
}

TEST(RakPeer, ReceiveIgnoringCallsHandsThemOutForTheCallerToRun)
{
    auto server = KitPeers::StartPeer(4);
    auto client = KitPeers::StartPeer(1);
    ASSERT_TRUE(KitPeers::ConnectPeers(*client, *server));

    int handled = 0;
    server->RegisterAsRemoteProcedureCall("Known", [&](const RakNet::RPCParameters&) { ++handled; });
    const RakNet::SystemAddress to = KitPeers::LoopbackAddressOf(*server);
    client->RPC("Known", nullptr, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, to, false, nullptr);
    client->RPC("Unknown", nullptr, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, to, false, nullptr);
    // The final false makes the pump hand remote calls out as packets instead of running them,
    // which is why they count as messages here and handled is still 0. Both were sent reliably
    // ordered on channel 0, so "Known" comes first.
    const auto got = PumpUntil(*server, {client.get()}, HasCount(2), false);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(RakNet::kKitRemoteProcedureCall, got[0].id);
    EXPECT_EQ(0, handled);

    // An empty string means the call ran; any failure comes back as text.
    EXPECT_EQ("",
              server->HandleRPCPacket(got[0].bytes.data(), static_cast<uint32_t>(got[0].bytes.size()), got[0].from));
    EXPECT_EQ(1, handled);
    const std::string error =
        server->HandleRPCPacket(got[1].bytes.data(), static_cast<uint32_t>(got[1].bytes.size()), got[1].from);
    EXPECT_NE(std::string::npos, error.find("'Unknown'")) << error;
    // A call cut short is reported through the returned text as well, without needing a registered
    // name.
    const unsigned char truncated[] = {RakNet::kKitRemoteProcedureCall, 5, 'K'};
    EXPECT_NE(std::string::npos, server->HandleRPCPacket(truncated, 3, got[0].from).find("Malformed")) << error;
}
