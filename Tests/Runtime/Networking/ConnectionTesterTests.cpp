// The connection tester against the stand-in tester and raw kit peers on
// 127.0.0.1: each NAT kind's result, a connection back from the tester,
// a blocked port, the 60-second limit on a clock the test moves, a message
// of another identifier, the ends of the tester connection without an
// answer, an answer without a valid kind, and the reset at quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ManagedPeers.h"
#include "Platform/NetworkKit/KitMessages.h"
#include "Runtime/Networking/ConnectionTester.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/NetServices/ConnectionTesterStandIn.h"

namespace
{
constexpr uint32_t kLoopbackAddress = 0x7F000001;
constexpr int32_t kPublicAddressMode = 2;

class ConnectionTesterTest : public ServingManagerTest
{
protected:
    // Must be called before TestConnection, which connects to the address set at that time.
    void PointAt(uint16_t port) { m_Server.manager.SetConnectionTesterAddress({kLoopbackAddress, port}); }

    // Frames of the manager, the stand-in and the raw peers until the result
    // is no longer undetermined.
    bool RunUntilResult(ConnectionTesterStandIn* standIn, const std::vector<RakNet::RakPeer*>& raw = {},
                        std::vector<KitPeers::Received>* rawGot = nullptr)
    {
        return RunFrames(
            {&m_Server}, raw,
            [&] {
                if (standIn != nullptr)
                    standIn->Service();
                return m_Server.manager.GetConnectionTestResult() != kConnectionTestUndetermined;
            },
            rawGot);
    }

    // A raw peer in the tester's place and its connection from the tester.
    RakNet::SystemAddress AcceptTester(RakNet::RakPeer& raw)
    {
        // Port 0 lets the system choose a free port, which is why the next line reads it back from
        // the peer.
        EXPECT_TRUE(raw.Startup(4, 0));
        PointAt(raw.GetInternalID().port);
        EXPECT_TRUE(m_Server.manager.TestConnection(kPublicAddressMode));
        std::vector<KitPeers::Received> got;
        RakNet::SystemAddress tester{};
        EXPECT_TRUE(RunFrames(
            {&m_Server}, {&raw},
            [&] {
                // RunFrames fills the list that this condition reads, so the manager's connection
                // is found once its message has arrived.
                for (const KitPeers::Received& message : got)
                    if (message.id == RakNet::kKitNewIncomingConnection)
                        tester = message.from;
                // The address starts zeroed, so port 0 means no connection yet. 0xFFFFFFFF is the
                // library's unassigned address.
                return tester.port != 0 && tester.binaryAddress != 0xFFFFFFFF;
            },
            &got));
        return tester;
    }
};

TEST_F(ConnectionTesterTest, EachNATKindGivesItsResultAndEndsTheTest)
{
    struct Case
    {
        RakNet::NATTypeDetectionResult kind;
        int32_t result;
    };
    // No NAT at all counts as a connectable public address. The other kinds each map to a result
    // of their own.
    const Case kCases[] = {{RakNet::NATTypeDetectionResult::kNone, kConnectionTestPublicIPIsConnectable},
                           {RakNet::NATTypeDetectionResult::kFullCone, kConnectionTestFullConeNAT},
                           {RakNet::NATTypeDetectionResult::kAddressRestricted, kConnectionTestAddressRestrictedNAT},
                           {RakNet::NATTypeDetectionResult::kPortRestricted, kConnectionTestPortRestrictedNAT},
                           {RakNet::NATTypeDetectionResult::kSymmetric, kConnectionTestSymmetricNAT}};
    // All cases use the same manager, so starting a test must set the result back to undetermined.
    // Otherwise the previous case's result could end the wait at once.
    for (const Case& each : kCases)
    {
        ConnectionTesterStandIn standIn({each.kind, false});
        ASSERT_TRUE(standIn.Start(0));
        PointAt(standIn.GetPort());
        LogCapture log;
        ASSERT_TRUE(m_Server.manager.TestConnection(ConnectionTester::kNATKindMode));
        ASSERT_TRUE(RunUntilResult(&standIn)) << static_cast<int>(each.kind);
        EXPECT_EQ(each.result, m_Server.manager.GetConnectionTestResult());
        EXPECT_TRUE(log.Contains("Starting NAT connection test.")) << log.Text();
        // The test is over: the result stays as the frames go on.
        m_Server.now += ConnectionTester::kTimeLimitSeconds * 2;
        // The clock now stands two time limits later. A test still running would time out in this
        // frame and turn the result into an error.
        m_Server.manager.NetworkUpdate();
        EXPECT_EQ(each.result, m_Server.manager.GetConnectionTestResult());
    }
}

TEST_F(ConnectionTesterTest, TheTesterConnectingBackGivesAConnectablePublicAddress)
{
    // The default scenario is used, in which the tester is able to connect back to the server.
    ConnectionTesterStandIn standIn;
    ASSERT_TRUE(standIn.Start(0));
    PointAt(standIn.GetPort());
    LogCapture log;
    ASSERT_TRUE(m_Server.manager.TestConnection(kPublicAddressMode));
    ASSERT_TRUE(RunUntilResult(&standIn));
    EXPECT_EQ(kConnectionTestPublicIPIsConnectable, m_Server.manager.GetConnectionTestResult());
    // The port named is the server's own listening port, the one the tester is asked to reach.
    EXPECT_TRUE(log.Contains("Connection Tester requesting test on external IP and port " + std::to_string(m_Port)))
        << log.Text();
    // The tester is no player.
    EXPECT_EQ(0u, m_Server.manager.GetPlayerCount());
}

TEST_F(ConnectionTesterTest, ABlockedPortGivesReachableButBlocked)
{
    // No NAT but a blocked port: the address is public, yet the tester's connection back does not
    // arrive.
    ConnectionTesterStandIn standIn({RakNet::NATTypeDetectionResult::kNone, true});
    ASSERT_TRUE(standIn.Start(0));
    PointAt(standIn.GetPort());
    ASSERT_TRUE(m_Server.manager.TestConnection(kPublicAddressMode));
    ASSERT_TRUE(RunUntilResult(&standIn));
    EXPECT_EQ(kConnectionTestPublicIPPortBlocked, m_Server.manager.GetConnectionTestResult());
}

// A tester that never answers: -2 on the first frame past 60 seconds, kept after.
TEST_F(ConnectionTesterTest, NoAnswerEndsTheTestAfterSixtySeconds)
{
    RakNet::RakPeer silent;
    // The connection is made but the peer sends nothing, so only the clock can end this test.
    AcceptTester(silent);
    // Exactly 60 seconds is still within the limit. The further second below brings it to 61, and
    // the next frame ends the test.
    m_Server.now += ConnectionTester::kTimeLimitSeconds;
    m_Server.manager.NetworkUpdate();
    EXPECT_EQ(kConnectionTestUndetermined, m_Server.manager.GetConnectionTestResult());
    LogCapture log;
    m_Server.now += 1.0;
    m_Server.manager.NetworkUpdate();
    EXPECT_EQ(kConnectionTestError, m_Server.manager.GetConnectionTestResult());
    EXPECT_TRUE(log.Contains("Timeout during connection test")) << log.Text();
    // A further frame must neither restart the test nor clear the error.
    m_Server.manager.NetworkUpdate();
    EXPECT_EQ(kConnectionTestError, m_Server.manager.GetConnectionTestResult());
}

TEST_F(ConnectionTesterTest, AnotherIdentifierIsLoggedAndTheTestGoesOn)
{
    RakNet::RakPeer raw;
    const RakNet::SystemAddress tester = AcceptTester(raw);
    LogCapture log;
    const unsigned char other = 99;
    // The first byte of a message is its identifier, so this is a message of type 99 without
    // content.
    ASSERT_TRUE(raw.Send(&other, 1, RakNet::kHighPriority, RakNet::kReliable, 0, tester, false));
    ASSERT_TRUE(RunFrames({&m_Server}, {&raw}, [&] { return log.Contains("Received invalid message type 99"); }))
        << log.Text();
    EXPECT_EQ(kConnectionTestUndetermined, m_Server.manager.GetConnectionTestResult());
    // A later answer still counts.
    const unsigned char answer[] = {RakNet::kKitNatTypeDetectionResult, 1};
    // The identifier is followed by one byte for the kind, and 1 is the full cone NAT. The result
    // also shows that the unknown message left the connection open.
    ASSERT_TRUE(raw.Send(answer, 2, RakNet::kHighPriority, RakNet::kReliable, 0, tester, false));
    ASSERT_TRUE(RunUntilResult(nullptr, {&raw}));
    EXPECT_EQ(kConnectionTestFullConeNAT, m_Server.manager.GetConnectionTestResult());
}

// Each way the tester ends the connection, and answers whose kind is no
// kind, give -2 with their own line.
TEST_F(ConnectionTesterTest, EndsWithoutAValidAnswerGiveAnError)
{
    // One way for the tester side to fail. An empty answer without a ban closes the connection,
    // and with a ban the connection is refused from the start.
    struct Case
    {
        const char* what;
        std::vector<unsigned char> answer;  // empty: the connection is closed
        bool ban;
        const char* logged;
    };
    const Case kCases[] = {
        {"closed", {}, false, "Disconnected from connection tester."},
        {"kind 5", {RakNet::kKitNatTypeDetectionResult, 5}, false, "Connection Tester returned invalid NAT type."},
        {"no kind", {RakNet::kKitNatTypeDetectionResult}, false, "Connection Tester returned invalid NAT type."},
        {"banned", {}, true, "The connection tester has banned this connection."},
    };
    for (const Case& each : kCases)
    {
        RakNet::RakPeer raw;
        // A peer that bans the server never reports an incoming connection, so AcceptTester would
        // wait in vain. Its setup is repeated here with the ban placed before the test starts,
        // since the connection attempt begins there.
        if (each.ban)
        {
            ASSERT_TRUE(raw.Startup(4, 0));
            raw.AddToBanList(KitPeers::kLoopback);
            PointAt(raw.GetInternalID().port);
            ASSERT_TRUE(m_Server.manager.TestConnection(kPublicAddressMode));
        }
        else
        {
            const RakNet::SystemAddress tester = AcceptTester(raw);
            // The second argument sends a notification, so the manager learns of the end at once
            // instead of waiting for the connection to be lost.
            if (each.answer.empty())
                raw.CloseConnection(tester, true);
            else
                ASSERT_TRUE(raw.Send(each.answer.data(), static_cast<uint32_t>(each.answer.size()),
                                     RakNet::kHighPriority, RakNet::kReliable, 0, tester, false));
        }
        // The manager handles the answer or the end of the connection only when frames run, so a
        // capture started here still catches the line.
        LogCapture log;
        ASSERT_TRUE(RunUntilResult(nullptr, {&raw})) << each.what;
        EXPECT_EQ(kConnectionTestError, m_Server.manager.GetConnectionTestResult()) << each.what;
        // All four cases give the same error result, so the logged line is what tells them apart.
        EXPECT_TRUE(log.Contains(each.logged)) << each.what << ": " << log.Text();
    }
}

TEST_F(ConnectionTesterTest, AResetAtQuitForgetsTheTestAndItsAddress)
{
    ConnectionTesterStandIn standIn({RakNet::NATTypeDetectionResult::kSymmetric, false});
    ASSERT_TRUE(standIn.Start(0));
    PointAt(standIn.GetPort());
    ASSERT_TRUE(m_Server.manager.TestConnection(ConnectionTester::kNATKindMode));
    ASSERT_TRUE(RunUntilResult(&standIn));
    // An ordinary reset keeps the result. The same call forgets it once the manager is quitting.
    m_Server.manager.NetworkReset();
    EXPECT_EQ(kConnectionTestSymmetricNAT, m_Server.manager.GetConnectionTestResult()) << "not quitting";
    m_Server.quitting = true;
    m_Server.manager.NetworkReset();
    EXPECT_EQ(kConnectionTestUndetermined, m_Server.manager.GetConnectionTestResult());
    const RakNet::SystemAddress address = m_Server.manager.GetConnectionTesterAddress();
    EXPECT_EQ(0u, address.binaryAddress);
    // The address goes back to 0 but the port to the default one, not to 0.
    EXPECT_EQ(NetworkManager::kDefaultConnectionTesterPort, address.port);
}

TEST_F(ConnectionTesterTest, AModeThatIsNotPositiveStartsNoTest)
{
    LogCapture log;
    // 0 is the boundary, being the largest mode that is refused. The refusal leaves the result
    // undetermined.
    EXPECT_FALSE(m_Server.manager.TestConnection(0));
    EXPECT_TRUE(log.Contains("A connection test takes a positive mode, not 0")) << log.Text();
    EXPECT_EQ(kConnectionTestUndetermined, m_Server.manager.GetConnectionTestResult());
}
}  // namespace

namespace
{
TEST(ConnectionTesterScenario, ItsLinesNameTheKindAndThePort)
{
    ConnectionTesterScenario scenario;
    std::string error;
    // The comment and the empty line are skipped, and 4 is the symmetric kind, the highest one
    // accepted.
    ASSERT_TRUE(ReadConnectionTesterScenario("# a symmetric NAT\nnat: 4\n\nport: blocked\n", scenario, error)) << error;
    EXPECT_EQ(RakNet::NATTypeDetectionResult::kSymmetric, scenario.natKind);
    EXPECT_TRUE(scenario.portBlocked);
    // 5 is the first number past the kinds. 12 must be read whole, because its first digit alone
    // would pass as kind 1. The other two have an unknown value and an unknown key.
    for (const char* refused : {"nat: 5\n", "nat: 12\n", "port: shut\n", "kind: 1\n"})
    {
        ConnectionTesterScenario other;
        EXPECT_FALSE(ReadConnectionTesterScenario(refused, other, error)) << refused;
        EXPECT_EQ("line 1: " + std::string(refused).substr(0, std::string(refused).size() - 1), error);
    }
}
}  // namespace
