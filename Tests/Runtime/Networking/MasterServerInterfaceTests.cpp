// The master-server client against the stand-in master server on loopback:
// registration with its guard, refusals and updates, the host-list query
// over the query peer, the master server's messages and redirect, and the
// query peer's idle shutdown. Clocks are the tests'.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Tests/Runtime/Networking/ManagedPeers.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/NetServices/MasterServerStandIn.h"

namespace
{
// One game manager's side: a network manager and its master-server client,
// both hearing into one list.
struct HostUnderTest
{
    // Hears for both sides: the hook set on `master` below pushes into this member's `heard` list
    // too. It is declared before `master`, so it is destroyed after it.
    ManagerUnderTest network;
    MasterServerInterface master{kMemManagerId, kCreateAndRegister};
    // What the local-address hook reports. Tests compare the address cell and the received host
    // entry with this list, in this order.
    std::vector<std::string> addresses{"10.0.0.2", "192.168.1.20"};

    explicit HostUnderTest(uint16_t masterServerPort)
    {
        network.masterServer = &master;
        network.manager.SetDebugLevel(kFullDetail);
        // The hooks capture `this`, so a host must stay where it was built: a moved or copied one
        // would leave them pointing at the old object.
        master.SetHooks({[this] { return &network.manager; },
                         [this](const MessageDescriptor& message, MessageData& data) {
                             // Keeps the value whatever the data's type, while the network
                             // manager's own hook stores none for a message without an integer.
                             // `HeardEvent` relies on there being a value to compare.
                             network.heard.push_back({message.name, static_cast<int32_t>(data.value)});
                         },
                         [this] { return network.now; },
                         [this](RakNet::LocalAddressEntries& entries) {
                             // `strncpy` fills the rest of an entry with zero bytes, so nothing
                             // stale follows a short address. The list must not be longer than the
                             // entries given.
                             for (size_t i = 0; i < addresses.size(); ++i)
                                 std::strncpy(entries[i].data(), addresses[i].c_str(), entries[i].size());
                             return static_cast<int>(addresses.size());
                         }});
        master.SetMasterServerAddress({0x7F000001, masterServerPort});
    }
    // Cleans up while both members are still alive, since the hooks reach into `network`.
    ~HostUnderTest() { master.CleanupBeforeDestroy(); }

    // Matches an event anywhere in the list, so one heard earlier in the test also counts. Clear
    // `heard` first where only a new event should do.
    bool HeardEvent(const char* name, int32_t value) const { return network.Heard({name, value}); }
};

struct MasterServerLink : ::testing::Test
{
    MasterServerStandIn standIn;
    std::vector<MasterServerStandIn*> standIns{&standIn};

    void SetUp() override { ASSERT_TRUE(standIn.Start(0)); }

    // Turns the hosts' frames and the stand-ins until `until` holds or the wait ends.
    bool Run(const std::vector<HostUnderTest*>& hosts, const std::function<bool()>& until,
             std::chrono::milliseconds wait = KitPeers::kMessageWait)
    {
        // The wait is measured in real time, while the hosts' own `now` stands still here. A long
        // wait therefore never makes an update or an idle shutdown due.
        const auto deadline = std::chrono::steady_clock::now() + wait;
        // The condition is checked before the deadline, so one that already holds succeeds without
        // a frame, and one met in the last turn still counts.
        while (!until())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            for (HostUnderTest* host : hosts)
            {
                host->network.manager.NetworkUpdate();
                host->master.NetworkUpdate();
            }
            for (MasterServerStandIn* server : standIns)
                server->Service();
            RakSleep(1);
        }
        return true;
    }
    // For showing that something does not happen: the condition never holds, so this runs for the
    // whole of `kQuietWait` and the false result is dropped. A stray message gets time to arrive
    // before the test looks.
    void RunQuietly(const std::vector<HostUnderTest*>& hosts)
    {
        Run(
            hosts, [] { return false; }, KitPeers::kQuietWait);
    }

    // A game type without a table counts as zero rows, so a test can poll this before the first
    // registration has arrived.
    size_t Rows(const MasterServerStandIn& server, const char* gameType = "Pellmora") const
    {
        const auto table = server.GetTables().find(gameType);
        return table == server.GetTables().end() ? 0 : table->second.rows.size();
    }

    // A server registered with the stand-in, its identifier received.
    void Register(HostUnderTest& host, uint16_t connections = 8)
    {
        ASSERT_TRUE(host.network.manager.InitializeServer(0, connections));
        host.master.RegisterHost("Pellmora", "Store evening", "Open till late");
        ASSERT_TRUE(Run({&host}, [&] { return host.master.GetHostIdentifier() == 1; }));
    }
};

TEST_F(MasterServerLink, ARegistrationBeforeTheConnectionIsSentOnceConnectedAndNamedByItsIdentifier)
{
    HostUnderTest host(standIn.GetPort());
    ASSERT_TRUE(host.network.manager.InitializeServer(0, 8));
    LogCapture log;
    host.master.RegisterHost("Pellmora", "Store evening", "");
    EXPECT_TRUE(
        log.Contains("Attempting to connect to master server at 127.0.0.1:" + std::to_string(standIn.GetPort())));
    // No frame has run yet, so the connection cannot have completed and the registration is held
    // until it does.
    EXPECT_TRUE(host.master.IsRegistrationPending());
    EXPECT_FALSE(host.master.IsRegistered());
    ASSERT_TRUE(Run({&host}, [&] { return host.master.GetHostIdentifier() == 1; }));
    EXPECT_TRUE(log.Contains("Connected to master server at 127.0.0.1:"));
    EXPECT_TRUE(log.Contains("Received identifier 1 from master server"));
    EXPECT_TRUE(host.HeardEvent("OnMasterServerEvent", MasterServerInterface::kRegistrationSucceeded));
    ASSERT_EQ(Rows(standIn), 1u);
    const RakNet::DataRow& row = standIn.GetTables().at("Pellmora").rows[0];
    EXPECT_EQ(row.cells[kHostListGameNameColumn].data, "Store evening");
    // Nobody has joined and 8 connections were allowed, yet the row says 1 player of 9: both
    // figures are one above the connections, as the server's own player is counted.
    EXPECT_EQ(row.cells[kHostListConnectedPlayersColumn].number, 1.0);
    EXPECT_EQ(row.cells[kHostListPlayerLimitColumn].number, 9.0);
    EXPECT_EQ(row.cells[kHostListPortColumn].number, host.network.manager.GetPort());
    // Two addresses in slots of 16 bytes make 32, with no empty slot added at the end.
    EXPECT_EQ(row.cells[kHostListAddressColumn].data.size(), 32u);
    // An empty comment travels as a cell that has a value, the empty text, and not as a cell
    // without one.
    EXPECT_TRUE(row.cells[kHostListCommentColumn].hasValue);
    EXPECT_EQ(row.cells[kHostListCommentColumn].data, "");
}

TEST_F(MasterServerLink, ASecondRegistrationWithinTwoSecondsIsNotSent)
{
    HostUnderTest host(standIn.GetPort());
    Register(host);
    // 1.5 seconds after the first registration, still inside the two-second guard.
    host.network.now += 1.5;
    host.master.RegisterHost("Pellmora", "Store evening", "Open till late");
    // A registration that was sent would need frames to show up as a row, so the count means
    // something only after this wait.
    RunQuietly({&host});
    EXPECT_EQ(Rows(standIn), 1u);
    // Now 2.5 seconds after the first registration but 1.0 after the refused one. That this call
    // goes through shows that a refused call does not restart the guard.
    host.network.now += 1.0;
    host.master.RegisterHost("Pellmora", "Store evening", "Open till late");
    // The repeat adds a second row and does not replace the first.
    EXPECT_TRUE(Run({&host}, [&] { return Rows(standIn) == 2; }));
}

TEST_F(MasterServerLink, InvalidRegistrationsAreRefusedWithTheirEvents)
{
    HostUnderTest host(standIn.GetPort());
    struct Case
    {
        const char* gameType;
        const char* gameName;
        bool running;
        int32_t event;
        const char* error;
    };
    // The two cases that need a running server come first, so the server is started once and
    // stopped once, before the last.
    const Case cases[] = {
        {"", "Store evening", true, 0, "Empty game type given during host registration, aborting"},
        {"Pellmora", "", true, 1, "Empty game name given during host registration, aborting"},
        {"Pellmora", "Store evening", false, 2, "It's not possible to register a host until it is running."},
    };
    for (const Case& c : cases)
    {
        // Starts or stops the server only where its state differs from what the case needs.
        if (c.running != host.network.manager.GetPeer().IsActive())
        {
            if (c.running)
                ASSERT_TRUE(host.network.manager.InitializeServer(0, 8));
            else
                host.network.manager.Disconnect(0, true);
        }
        LogCapture log;
        // Drops the events of earlier cases and of starting or stopping, so the comparison below
        // sees this call's events alone.
        host.network.heard.clear();
        host.master.RegisterHost(c.gameType, c.gameName, "");
        EXPECT_TRUE(log.Contains(c.error)) << c.event;
        // Comparing the whole list shows that exactly one event came, and that it came within the
        // call, as no frame is run.
        EXPECT_EQ(host.network.heard, (std::vector<ScriptMessage>{{"OnMasterServerEvent", c.event}}));
        EXPECT_FALSE(host.master.IsRegistrationPending());
    }
}

TEST_F(MasterServerLink, APeriodicUpdateIsSentOnlyWhenTheRowChanged)
{
    HostUnderTest host(standIn.GetPort());
    Register(host);
    const double registeredAt = host.master.GetLastHostUpdateTime();
    // One second past the update rate, so an update is due and only the unchanged row can hold it
    // back.
    host.network.now += MasterServerInterface::kDefaultUpdateRate + 1;
    RunQuietly({&host});
    // Skipping leaves the time of the last update alone. The interval thus stays elapsed, and the
    // change below goes out without the clock being moved again.
    EXPECT_EQ(host.master.GetLastHostUpdateTime(), registeredAt);

    LogCapture log;
    // Setting a password changes one cell of the row, which is enough for an update.
    host.network.manager.SetIncomingPassword("secret");
    ASSERT_TRUE(Run({&host}, [&] {
        // The row count is checked first because `at` throws for a missing table and `rows[0]`
        // needs a row. A count of one also shows that the update replaced the row.
        return Rows(standIn) == 1 &&
               standIn.GetTables().at("Pellmora").rows[0].cells[kHostListPasswordColumn].number == 1.0;
    }));
    EXPECT_TRUE(log.Contains("Sent host update to master server with identifier 1"));
    EXPECT_EQ(host.master.GetLastHostUpdateTime(), host.network.now);
}

TEST_F(MasterServerLink, AOneCharacterGameNameIsNeverUpdated)
{
    HostUnderTest host(standIn.GetPort());
    ASSERT_TRUE(host.network.manager.InitializeServer(0, 8));
    // Registration itself accepts the name of one character; it is the later update that does not
    // happen.
    host.master.RegisterHost("Pellmora", "S", "");
    ASSERT_TRUE(Run({&host}, [&] { return host.master.GetHostIdentifier() == 1; }));
    const double registeredAt = host.master.GetLastHostUpdateTime();
    host.network.manager.SetIncomingPassword("secret");
    // The row has changed and the interval has passed, the same conditions under which a longer
    // name is updated, so the name's length is what differs.
    host.network.now += MasterServerInterface::kDefaultUpdateRate + 1;
    RunQuietly({&host});
    EXPECT_EQ(host.master.GetLastHostUpdateTime(), registeredAt);
}

TEST_F(MasterServerLink, AQueryConnectsItsOwnPeerAndFillsTheHostList)
{
    HostUnderTest server(standIn.GetPort());
    Register(server);
    // This side never starts a server: a query, unlike a registration, does not need one.
    HostUnderTest client(standIn.GetPort());
    LogCapture log;
    client.master.QueryHostList("Pellmora");
    EXPECT_TRUE(client.master.IsQueryPending());
    // The query opens its peer within the call, before any frame.
    EXPECT_TRUE(client.master.GetQueryPeer()->IsActive());
    // Ignored while the first one connects.
    client.master.QueryHostList("Other");
    ASSERT_TRUE(Run({&server, &client}, [&] {
        return client.HeardEvent("OnMasterServerEvent", MasterServerInterface::kHostListReceived);
    }));
    EXPECT_TRUE(log.Contains("Incoming host list query response from master server."));
    ASSERT_EQ(client.master.GetHostList().size(), 1u);
    // The numbers arrive as floating-point cells and come out as integers. The entry's game type
    // and name show that the answer belongs to the first query and not to the ignored "Other".
    const HostEntry& entry = client.master.GetHostList()[0];
    EXPECT_EQ(entry.gameType, "Pellmora");
    EXPECT_EQ(entry.gameName, "Store evening");
    EXPECT_EQ(entry.connectedPlayers, 1);
    EXPECT_EQ(entry.playerLimit, 9);
    EXPECT_EQ(entry.ipAddresses, server.addresses);
    EXPECT_EQ(entry.port, server.network.manager.GetPort());
    EXPECT_EQ(entry.comment, "Open till late");
    EXPECT_FALSE(client.master.IsQueryPending());

    // A game type the master server lacks.
    LogCapture unknown;
    client.master.QueryHostList("Other");
    // The text is matched letter by letter against the log, so it has to keep this spelling.
    EXPECT_TRUE(Run({&server, &client}, [&] { return unknown.Contains("Unkown game type"); }));
    // A refused query leaves the list from the last good one in place.
    EXPECT_EQ(client.master.GetHostList().size(), 1u);
}

TEST_F(MasterServerLink, AFailedAttemptNoLongerBlocksTheNextQuery)
{
    HostUnderTest server(standIn.GetPort());
    Register(server);
    // First at a port where nothing answers; the kit's failure is handed in
    // rather than waited for through every attempt.
    HostUnderTest client(1);
    client.master.QueryHostList("Pellmora");
    ASSERT_TRUE(client.master.IsQueryPending());
    // Ends the real attempt without telling the interface, which still regards the query as
    // pending. The packet below is then the one failure it hears of.
    client.master.GetQueryPeer()->Shutdown(0);
    LogCapture log;
    RakNet::Packet failed;
    failed.bytes = {RakNet::kKitConnectionAttemptFailed};
    // `data` points into the packet's own `bytes`, so it is set after they are filled, and they
    // must not change size afterwards.
    failed.data = failed.bytes.data();
    failed.length = 1;
    failed.systemAddress = client.master.GetMasterServerAddress();
    // Handed over directly, so the log, the event and the pending flag can be checked without
    // running frames.
    client.master.HandleMasterServerPacket(failed);
    EXPECT_TRUE(log.Contains("Failed to connect to master server at 127.0.0.1:1"));
    EXPECT_TRUE(client.HeardEvent("OnFailedToConnectToMasterServer", 15));
    EXPECT_FALSE(client.master.IsQueryPending());

    client.master.SetMasterServerAddress({0x7F000001, standIn.GetPort()});
    client.master.QueryHostList("Pellmora");
    // Pending again at once: had the failure left the old query standing, this one would have been
    // ignored.
    EXPECT_TRUE(client.master.IsQueryPending());
    EXPECT_TRUE(Run({&server, &client}, [&] { return client.HeardEvent("OnMasterServerEvent", 4); }));
    EXPECT_EQ(client.master.GetHostList().size(), 1u);
}

TEST_F(MasterServerLink, AnEmptyGameTypeIsRefusedAndStillCountsAsAQuery)
{
    HostUnderTest client(standIn.GetPort());
    // A time other than the starting 0.0, so the check below can tell a recorded query from none.
    client.network.now = 30.0;
    LogCapture log;
    client.master.QueryHostList("");
    EXPECT_TRUE(log.Contains("Empty game type given in QueryHostList(), aborting query."));
    EXPECT_EQ(client.master.GetLastQueryTime(), 30.0);
    // The refusal comes before the connection, so no peer is opened.
    EXPECT_FALSE(client.master.GetQueryPeer()->IsActive());
}

TEST_F(MasterServerLink, AnIdleQueryPeerIsShutDownAfterTwentySeconds)
{
    HostUnderTest server(standIn.GetPort());
    Register(server);
    HostUnderTest client(standIn.GetPort());
    client.master.QueryHostList("Pellmora");
    ASSERT_TRUE(Run({&server, &client}, [&] { return client.HeardEvent("OnMasterServerEvent", 4); }));
    // `Run` does not move the clock, so exactly 20.0 seconds have passed since the query. The
    // limit itself still keeps the peer; at 21.0 it goes.
    client.network.now += 20.0;
    // Called directly, as the shutdown happens inside this one update and needs no answer from a
    // server.
    client.master.NetworkUpdate();
    EXPECT_TRUE(client.master.GetQueryPeer()->IsActive());
    client.network.now += 1.0;
    client.master.NetworkUpdate();
    EXPECT_FALSE(client.master.GetQueryPeer()->IsActive());
}

TEST_F(MasterServerLink, AServerRedirectedRegistersWithTheNewMasterServer)
{
    // Started before the redirecting server, whose scenario has to name this one's port.
    MasterServerStandIn next;
    ASSERT_TRUE(next.Start(0));
    MasterServerScenario scenario;
    std::string error;
    // The redirect line gives two addresses, first the new master server and then the facilitator.
    ASSERT_TRUE(ReadMasterServerScenario("message: hello\nredirect: 127.0.0.1:" + std::to_string(next.GetPort()) +
                                             ",127.0.0.1:50005\n",
                                         scenario, error));
    MasterServerStandIn redirecting(scenario);
    ASSERT_TRUE(redirecting.Start(0));
    standIns = {&redirecting, &next};
    HostUnderTest host(redirecting.GetPort());
    ASSERT_TRUE(host.network.manager.InitializeServer(0, 8));
    LogCapture log;
    host.master.RegisterHost("Pellmora", "Store evening", "Open till late");
    // The row appears at the new server before its identifier has travelled back, so both are
    // awaited.
    ASSERT_TRUE(Run({&host}, [&] { return Rows(next) == 1 && host.master.GetHostIdentifier() == 1; }));
    EXPECT_TRUE(log.Contains("Message from master server: hello"));
    EXPECT_TRUE(log.Contains("Redirecting master server host updates to 127.0.0.1:" + std::to_string(next.GetPort())));
    EXPECT_TRUE(log.Contains("Changing facilitator location to 127.0.0.1:50005"));
    EXPECT_EQ(host.master.GetMasterServerAddress().port, next.GetPort());
    // The manager keeps the address it was redirected from, apart from the one now in use.
    EXPECT_EQ(host.network.manager.GetPreviousMasterServerAddress().port, redirecting.GetPort());
}

TEST_F(MasterServerLink, AnIdentifierTheSignedRowCannotHoldIsMalformed)
{
    HostUnderTest host(standIn.GetPort());
    RakNet::Packet packet;
    // The four bytes after the message's own are 0x80000000 with the highest first. That is
    // 2147483648, one more than a signed 32-bit integer can hold.
    packet.bytes = {kMasterServerIdentifier, 0x80, 0, 0, 0};
    packet.data = packet.bytes.data();
    packet.length = 5;
    LogCapture log;
    host.master.HandleMasterServerPacket(packet);
    EXPECT_EQ(host.master.GetHostIdentifier(), MasterServerInterface::kNoHostIdentifier);
    // No success event may be sent for an identifier that was not taken.
    EXPECT_TRUE(host.network.heard.empty());
    EXPECT_TRUE(log.Contains("Malformed identifier message from master server"));
}

TEST(MasterServerScenarios, LinesThatAreNoSettingAreRefused)
{
    // In turn: a redirect with one address instead of two, a host name where a numeric address
    // belongs, an unknown key, and a port above 65535.
    for (const char* text : {"redirect: 127.0.0.1:1", "redirect: host:1,127.0.0.1:2", "colour: red",
                             "redirect: 127.0.0.1:70000,127.0.0.1:2"})
    {
        MasterServerScenario scenario;
        std::string error;
        EXPECT_FALSE(ReadMasterServerScenario(text, scenario, error)) << text;
        EXPECT_NE(error, "") << text;
    }
}
}  // namespace
